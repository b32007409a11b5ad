#pragma once

#include "common/outcome.h"
#include "common/random.h"
#include "patterns/document.h"
#include "patterns/exclusion.h"
#include "patterns/templates.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace tsumugi {

// The generation job's input, filled before the job starts and not changed while it runs.
struct GenerationRequest {
    std::int32_t mode = Xto6;
    NumberList selected; // ticked numbers, ascending
    int selectCount = 0;
    int groupSelectCount = 0;
    int reductionLevel = 0;
    int setCount = 1;
    bool addMode = false;
    ReductionOptions rules;
    bool templateLoaded = false;
};

// Kept by the generation between runs: the count before reduction the form shows. Xto6
// adds to it in add mode; the form's Reset sets it to 0.
struct GenerationState {
    std::int32_t candidateTotal = 0;
};

// Appends every choice of six of the first n selected numbers, in lexicographic order of
// their positions: C(n, 6) patterns, ascending when the selection is.
void expandCombinations(const NumberList& selected, int n, PatternList& out);

// The start's two checks, each refused with the message to show. The
// first checks the counts and ranges of the chosen mode ("入力された値は正しくありません。");
// the second, made after the form state is copied into the document, that as many
// numbers are ticked as the mode's count asks for ("%d個の数字を選択してください。").
Outcome<void> checkGenerationValues(const GenerationRequest& request);
Outcome<void> checkSelectedCount(const GenerationRequest& request);

// What a run came to, beyond the document's lists.
struct GenerationOutcome {
    bool usedTemplate = false; // Xto6 took its patterns from a non-empty template
    // 1..3 when the new tickets keep the reduction level's guarantee (every six of the
    // ticked numbers meet a ticket in 6 - level numbers): Xto6 at that level, and no
    // exclusion rule removed a ticket. 0 otherwise.
    int guaranteeLevel = 0;
};

// The generation job's result.
struct GenerationResult {
    PatternList patterns; // the whole new list (in add mode the old list first)
    std::int32_t candidateTotal = 0;
    bool usedTemplate = false;
    int guaranteeLevel = 0; // as in GenerationOutcome
};

// The Xto6 or X/6 job on copied inputs: patterns is the current list (kept in add mode),
// candidateTotal the count before reduction so far. templates is read only when
// request.templateLoaded. progress follows the job's steps (10, 30, 40, 50, 70).
GenerationResult generatePatterns(PatternList patterns, const GenerationRequest& request,
                                  const PatternTemplateTable* templates, std::int32_t candidateTotal,
                                  RandomSource& random, std::atomic<int>& progress);

// The same job applied to a document: its m_patterns and the state's count.
GenerationOutcome runGeneration(CDocument& doc, const GenerationRequest& request,
                                const PatternTemplateTable* templates, GenerationState& state,
                                RandomSource& random, std::atomic<int>& progress);

} // namespace tsumugi

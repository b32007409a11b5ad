#pragma once

#include <atomic>
#include <cstdint>

#include "common/random.h"
#include "patterns/document.h"
#include "patterns/exclusion.h"
#include "patterns/templates.h"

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

// What a run came to, beyond the document's lists.
struct GenerationOutcome {
    bool usedTemplate = false; // Xto6 took its patterns from a non-empty template
};

// Runs the Xto6 or X/6 job on doc's lists (m_allCombinations, m_workPatterns, m_patterns)
// and sets state.candidateTotal. templates is used (and substituted in place) only when
// request.templateLoaded. progress follows the job's steps (10, 30, 40, 50, 70).
GenerationOutcome runGeneration(CTsumugiDoc& doc, const GenerationRequest& request, PatternTemplateTable* templates,
                                 GenerationState& state, RandomSource& random, std::atomic<int>& progress);

} // namespace tsumugi

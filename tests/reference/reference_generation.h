#pragma once

#include "common/random.h"
#include "patterns/generation.h"

#include <atomic>

// The generation job written out step by step, as plainly as it is described: pairs of
// patterns compared number by number, one element erased at a time, duplicates found by
// scanning. It is the oracle the fast job must match list for list, and the baseline of
// its benchmark.
namespace tsumugi::reference {

int commonCount(const Pattern& a, const Pattern& b);

void applyExclusionRules(PatternList& patterns, const ReductionOptions& options);

// The duplicate removal of the X/6 job on its own.
void removeDuplicates(PatternList& patterns);

GenerationOutcome runGeneration(CDocument& doc, const GenerationRequest& request,
                                const PatternTemplateTable* templates, GenerationState& state,
                                RandomSource& random, std::atomic<int>& progress);

} // namespace tsumugi::reference

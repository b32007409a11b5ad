#pragma once

#include "patterns/pattern.h"

namespace tsumugi {

// The four exclusion rules asked for before every generation.
struct ReductionOptions {
    bool tensRuleOn = false;
    int tensLimit = 1; // 1..6
    bool consecutiveRuleOn = false;
    int consecutiveLimit = 1; // 1..5
    bool minimumRuleOn = false;
    int minimumLimit = 1; // 1..43
    bool maximumRuleOn = false;
    int maximumLimit = 1; // 1..43
};

// Removes in place every pattern an enabled rule excludes; the rest keep their order.
void applyExclusionRules(PatternList& patterns, const ReductionOptions& options);

} // namespace tsumugi

#pragma once

#include "common/random.h"
#include "patterns/pattern.h"

namespace tsumugi {

// At reduction level 1..3 two patterns conflict when they share 5, 4..5 or 3..5 numbers.
inline bool isConflict(int common, int level) {
    return common <= 5 && common >= 6 - level;
}

// The Xto6 thinning of the full expansion: random elimination (a random pattern removes
// every pattern that conflicts with it, until ten picks in all removed nothing), then
// sweeps in list order until a sweep removes nothing. The patterns left are returned in
// their order. Draws from random exactly as the step-by-step elimination does.
PatternList eliminateConflicts(const PatternList& combinations, int level, RandomSource& random);

} // namespace tsumugi

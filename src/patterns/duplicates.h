#pragma once

#include "patterns/pattern.h"

namespace tsumugi {

// Sweeps over the list until one removes nothing. In a sweep every position k in turn
// takes the first other position holding the same six numbers (CommonCount 6), in list
// order, and removes it; when that duplicate lay before k, the pattern after k moves
// into k and is passed over in this sweep.
void removeDuplicatePatterns(PatternList& patterns);

} // namespace tsumugi

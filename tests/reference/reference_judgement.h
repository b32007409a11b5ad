#pragma once

#include "patterns/pattern.h"

#include <array>
#include <cstdint>

namespace tsumugi::reference {

// The prize rule written as it reads: count every index pair (i, j) with
// pattern[i] == main[j], look at the bonus only for five. The oracle for the fast
// judgement and the baseline of its benchmark.
std::int32_t rankOfPattern(const Pattern& pattern, const std::array<std::int32_t, 6>& main,
                           std::int32_t bonus);

// One pass over the list: ranks appended in order, winners counted per rank.
std::array<std::int32_t, 5> judgePatterns(const PatternList& patterns,
                                          const std::array<std::int32_t, 6>& main, std::int32_t bonus,
                                          NumberList& prizeRanks);

} // namespace tsumugi::reference

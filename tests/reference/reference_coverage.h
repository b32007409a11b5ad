#pragma once

#include "patterns/pattern.h"

#include <array>
#include <cstdint>

namespace tsumugi::reference {

// Every m-subset of `numbers` (ascending, distinct) taken one by one: how many have their
// best ticket matching 0..6 of them, counting a ticket's distinct numbers.
std::array<std::int64_t, 7> subsetsByBest(const PatternList& patterns, const NumberList& numbers, int m);

// Every draw of six numbers out of 43 taken one by one, each with the 37 bonus numbers:
// how many outcomes make the list's best prize 1等..5等.
std::array<std::int64_t, 5> outcomesByBestRank(const PatternList& patterns);

} // namespace tsumugi::reference

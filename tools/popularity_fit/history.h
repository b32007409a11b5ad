#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace popfit {

// One draw of the published history: its six numbers, and where known its winners and
// prize per winning ticket for 1等..5等 (0 where no ticket won).
struct DrawFacts {
    int draw = 0;
    std::array<int, 6> numbers{};
    bool known = false; // winners and prizes given
    std::array<long long, 5> winners{};
    std::array<long long, 5> prizes{};
    long long carryOut = 0; // yen carried over to the next draw (no 1等 winner)
};

struct History {
    std::vector<DrawFacts> draws; // draw 1, 2, ... in order, no gaps
};

// Reads draws.csv, winners.csv and prizes.csv of `folder` (draw,date,n1..n6,bonus;
// draw,winners1..winners5,carryover; draw,rank1..rank5). Throws std::runtime_error with
// the file and line on anything it does not understand.
History readHistory(const std::filesystem::path& folder);

} // namespace popfit

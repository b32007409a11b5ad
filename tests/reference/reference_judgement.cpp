/*
 * Assigns each pattern a prize rank from the count of index pairs matching the six main numbers.
 * The bonus decides only between ranks 2 and 3 at five matches. judgePatterns applies this in list
 * order, appending every rank and counting ranks 1..5. Example: pattern {1,2,3,4,5,9}, main
 * {1..6}, bonus 9 gives five matches with the bonus, rank 2. Bonus 8 would give rank 3.
 */
#include "reference/reference_judgement.h"

namespace tsumugi::reference {

std::int32_t rankOfPattern(const Pattern& pattern, const std::array<std::int32_t, 6>& main,
                           std::int32_t bonus) {
    int m = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            if (pattern[i] == main[static_cast<std::size_t>(j)])
                ++m;
    if (m == 6)
        return 1;
    if (m == 5) {
        for (int i = 0; i < 6; ++i)
            if (pattern[i] == bonus)
                return 2;
        return 3;
    }
    if (m == 4)
        return 4;
    if (m == 3)
        return 5;
    return 0;
}

std::array<std::int32_t, 5> judgePatterns(const PatternList& patterns,
                                          const std::array<std::int32_t, 6>& main, std::int32_t bonus,
                                          NumberList& prizeRanks) {
    std::array<std::int32_t, 5> counts{};
    // prizeRanks is cleared first, so it holds exactly one rank per pattern, 0 for no prize.
    prizeRanks.clear();
    for (const Pattern& p : patterns) {
        const std::int32_t rank = rankOfPattern(p, main, bonus);
        prizeRanks.push_back(rank);
        if (rank >= 1 && rank <= 5)
            ++counts[static_cast<std::size_t>(rank - 1)];
    }
    return counts;
}

} // namespace tsumugi::reference

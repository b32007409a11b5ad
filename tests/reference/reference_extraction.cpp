/*
 * Reduces doc.m_patterns to target patterns, clamped to 0..n, by random choice. Without axis
 * numbers, keeping more than half erases random positions in place, and otherwise random picks
 * move into a fresh list. With axis numbers each pattern gets a hit count. Erasing then prefers
 * the lowest counts and picking the highest, and the required count relaxes after more than n
 * misses in a row. hits stays parallel to whichever list is being drawn from.
 */
#include "reference/reference_extraction.h"

#include <algorithm>

namespace tsumugi::reference {

void runExtraction(CDocument& doc, int target, bool useAxis, const NumberList& axisNumbers,
                   RandomSource& random) {
    PatternList& patterns = doc.m_patterns;
    PatternList work;
    const int n = static_cast<int>(patterns.size());
    target = std::clamp(target, 0, n);

    if (!useAxis) {
        // Example n=10: target 6 erases four patterns, while target 5 picks five into a new list.
        if (target > n / 2) {
            while (static_cast<int>(patterns.size()) != target)
                patterns.erase(patterns.begin() + random.below(static_cast<int>(patterns.size())));
        } else {
            work = patterns;
            patterns.clear();
            while (static_cast<int>(patterns.size()) < target) {
                const int r = random.below(static_cast<int>(work.size()));
                patterns.push_back(work[static_cast<std::size_t>(r)]);
                work.erase(work.begin() + r);
            }
        }
        return;
    }

    NumberList hits;
    for (const Pattern& p : patterns) {
        int count = 0;
        // Counts axis entries that equal a position of the pattern, so a repeated axis number
        // counts twice.
        for (int a : axisNumbers)
            for (int i = 0; i < 6; ++i)
                if (a == p[i])
                    ++count;
        hits.push_back(count);
    }

    if (target > n / 2) {
        // level starts at the lowest possible count and rises. It is capped at the highest count
        // still present, so a count to erase always exists. Example hits {0,2,2}, target 2: only
        // the pattern with 0 goes.
        int level = 0;
        int misses = 0;
        while (static_cast<int>(patterns.size()) != target) {
            const int r = random.below(static_cast<int>(patterns.size()));
            if (misses > n) {
                ++level;
                misses = 0;
            }
            level = std::min(level, *std::max_element(hits.begin(), hits.end()));
            if (hits[static_cast<std::size_t>(r)] == level) {
                patterns.erase(patterns.begin() + r);
                hits.erase(hits.begin() + r);
            } else {
                ++misses;
            }
        }
    } else {
        work = patterns;
        patterns.clear();
        // Picking starts at the axis size, the most hits a pattern can have, and falls. It is
        // floored at the lowest count left in work.
        int level = static_cast<int>(axisNumbers.size());
        int misses = 0;
        while (static_cast<int>(patterns.size()) < target) {
            const int r = random.below(static_cast<int>(work.size()));
            if (misses > n) {
                --level;
                misses = 0;
            }
            level = std::max(level, *std::min_element(hits.begin(), hits.end()));
            if (hits[static_cast<std::size_t>(r)] == level) {
                patterns.push_back(work[static_cast<std::size_t>(r)]);
                work.erase(work.begin() + r);
                hits.erase(hits.begin() + r);
            } else {
                ++misses;
            }
        }
    }
}

} // namespace tsumugi::reference

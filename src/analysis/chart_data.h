#pragma once

#include "analysis/statistics.h"

#include <cstdint>
#include <vector>

// What the analysis charts draw, taken from one analysis: nothing here is computed again
// from the draws.

namespace tsumugi {

struct AnalysisChartData {
    NumberStats stats;
    std::vector<GapHistogram> gapHistograms; // 43 entries, or empty when not known
    std::int32_t drawsInRange = 0;           // draws analysed
    std::int32_t latestDraw = 0;             // number of the latest stored draw

    bool empty() const { return stats.empty(); }
    // The count each number would have by chance: six of 43 numbers in every draw.
    double expectedCount() const { return drawsInRange * 6.0 / 43.0; }
    // Draws since number k + 1 was last drawn as a main number.
    std::int32_t currentGap(int k) const;
};

} // namespace tsumugi

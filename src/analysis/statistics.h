#pragma once

#include "common/outcome.h"
#include "drawdb/database.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Per-number statistics over the stored draws from a start draw to the latest one.

namespace tsumugi {

inline constexpr int LottoNumbers = 43;

// Where an analysis starts: the lowest stored index whose draw number converts to the
// start draw; refused with the message for the user when no draw does.
Outcome<std::size_t> findAnalysisStart(const CDrawDatabase& db, std::int32_t startDraw);

// The highest start draw the dialog's spin control offers: the draw number 20 draws from
// the end, so that at least 20 draws are analysed. With fewer than 20 stored draws it is
// the first draw's number; never below 1.
std::int32_t analysisStartDrawBound(const CDrawDatabase& db);

// Gaps between successive main appearances of one number: entry g (0..99) counts the gaps
// of g draws, entry 100 those of 100 and more. The gap ranks come from the same counts.
using GapHistogram = std::array<std::int32_t, 101>;

// The statistics job over the draws from startIndex to the last one. progress is 30 while
// the per-number pass runs and 70 during the last-draw pass. The store's own statistics
// members are neither read nor written. gapHistograms, when given, receives the 43
// numbers' gap counts (for the charts).
NumberStats computeNumberStats(const CDrawDatabase& db, std::size_t startIndex, std::atomic<int>& progress,
                               std::vector<GapHistogram>* gapHistograms = nullptr);

struct AnalysisOutcome {
    std::optional<Refusal> refusal; // the start draw is not stored; stats are then all zero
    NumberStats stats;              // 43 entries in every array
};
// The start check and the job in one: what tsumugi-cli and the tests run.
AnalysisOutcome analyzeDraws(const CDrawDatabase& db, std::int32_t startDraw, std::atomic<int>& progress);

// Replaces the store's statistics members, leaving its draws alone.
void applyNumberStats(CDrawDatabase& db, const NumberStats& stats);

} // namespace tsumugi

#pragma once

#include "drawdb/database.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Per-number statistics over the stored draws from a start draw to the latest one.

namespace tsumugi {

inline constexpr int LottoNumbers = 43;

// Where an analysis starts: the lowest stored index whose draw number converts to the
// start draw, or the message for the user when no draw does.
struct AnalysisStart {
    std::optional<std::size_t> startIndex;
    std::optional<std::string> error;
};
AnalysisStart findAnalysisStart(const CLotoDataBase& db, std::int32_t startDraw);

// The highest start draw the dialog's spin control offers: the draw number 20 draws from
// the end, so that at least 20 draws are analysed. With fewer than 20 stored draws it is
// the first draw's number; never below 1.
std::int32_t analysisStartDrawBound(const CLotoDataBase& db);

// The statistics job over the draws from startIndex to the last one. progress is 30 while
// the per-number pass runs and 70 during the last-draw pass. The store's own statistics
// members are neither read nor written.
NumberStats computeNumberStats(const CLotoDataBase& db, std::size_t startIndex, std::atomic<int>& progress);

struct AnalysisOutcome {
    std::optional<std::string> error; // the start draw is not stored; stats are then all zero
    NumberStats stats;                // 43 entries in every array
};
// The start check and the job in one: what tsumugi-cli and the tests run.
AnalysisOutcome analyzeDraws(const CLotoDataBase& db, std::int32_t startDraw, std::atomic<int>& progress);

// Replaces the store's statistics members, leaving its draws alone.
void applyNumberStats(CLotoDataBase& db, const NumberStats& stats);

} // namespace tsumugi

#pragma once

#include "common/outcome.h"
#include "coverage/prize_table.h"
#include "judge/judgement.h"
#include "patterns/pattern.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi {

class CDrawDatabase;

// The draws by their numbers, both ends included; an end not given is open.
struct HistoryRange {
    std::optional<std::int32_t> from;
    std::optional<std::int32_t> to;
};

struct HistoryDraw {
    std::int32_t draw = 0;
    std::int32_t best = 0; // 1..5, 0 for no prize
    WinnerCounts winners{};
    bool prizesKnown = false;
    std::int64_t won = 0; // with the draw's prizes; 0 when they are not known
    // A rank the list won that nobody won in the real draw: it is counted at 0 yen.
    bool wonUnpaidRank = false;
    // What as many random tickets win on average with this draw's prizes (0 when not known).
    double expected = 0;
};

struct HistoryTotals {
    std::int64_t draws = 0;
    std::int64_t tickets = 0;
    std::int64_t cost = 0;
    std::int64_t won = 0;
    std::int64_t balance = 0;
    std::int64_t expected = 0; // rounded to the yen
    std::int64_t drawsWithoutPrizes = 0;
    // Draws where the list won a rank nobody won in the real draw (counted at 0 yen).
    std::int64_t drawsUnpaid = 0;
    double returnRate = 0; // won / cost, in percent
};

struct HistoryReport {
    std::vector<HistoryDraw> draws;
    HistoryTotals totals;
    // The database's read warning when it was damaged: these figures cannot be vouched for.
    std::string databaseWarning;
};

// Of PossibleDraws main draws, how many make one random ticket win 1等..5等.
inline constexpr std::array<std::int64_t, 5> RandomTicketWins{1, 6, 216, 9990, 155400};

// The list judged against every stored draw in the range, in stored order, with the real
// prizes. Refused for an empty list, a range whose start lies after its end, no stored draw
// in it, when stopped, and when a total would not fit in 64 bits. progress goes from 0 to 100.
Outcome<HistoryReport> judgeHistory(const PatternList& patterns, const CDrawDatabase& db,
                                    const PrizeTable& prizes, const HistoryRange& range,
                                    std::atomic<int>& progress, const std::atomic<bool>& keepRunning);

} // namespace tsumugi

#pragma once

#include "patterns/document.h"
#include "patterns/pattern.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace tsumugi {

// What one ticket costs, in yen.
inline constexpr std::int64_t TicketPrice = 200;
// 5等 pays this much in every draw, so it is known even where no prize was typed.
inline constexpr std::int64_t FifthPrize = 1000;

// The draw a judgement runs against: six main numbers in field order and the bonus.
// Values are taken as converted from the fields; they are not required to be distinct
// or in range (a downloaded draw is judged without those checks).
struct WinningNumbers {
    std::array<std::int32_t, 6> main{};
    std::int32_t bonus = 0;
};

// Winner counts of one run, ranks 1 to 5.
using WinnerCounts = std::array<std::int32_t, 5>;

// The winners among tickets given by the masks of regular patterns, against six different
// main numbers (drawMask) and the bonus (bonusBit, 0 when it is outside the masks' range).
WinnerCounts countWinners(const std::uint64_t* masks, std::size_t count, std::uint64_t drawMask,
                          std::uint64_t bonusBit);

// 0 = no prize, 1..5 = 1等..5等. m is the number of index pairs with
// pattern[i] == main[j]; the bonus matters only when m is 5.
std::int32_t rankOfPattern(const Pattern& pattern, const WinningNumbers& winning);

// The judgement job: replaces prizeRanks with one rank per pattern in list order and
// returns the winners per rank. progress goes from 0 to 100.
WinnerCounts judgePatterns(const PatternList& patterns, const WinningNumbers& winning, NumberList& prizeRanks,
                           std::atomic<int>& progress);
// The same on the document's m_patterns and m_prizeRanks.
WinnerCounts judgePatterns(CDocument& doc, const WinningNumbers& winning);

// The result text: per rank a "<n等>" header, then the winning patterns in pane format
// or "なし". Empty when no judgement has been made.
std::string renderResultText(const PatternList& patterns, const NumberList& prizeRanks);
std::string renderResultText(const CDocument& doc);

} // namespace tsumugi

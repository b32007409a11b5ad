#pragma once

#include "patterns/document.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tsumugi {

// The largest prize per ticket accepted for ranks 1 to 5, in yen. The 1等 prize has
// reached 600,000,000 since 2013.
inline constexpr std::array<std::int64_t, 5> PrizeLimit = {600000000, 150000000, 10000000, 1000000, 10000};

// "1234567" -> "1,234,567", "-1234567" -> "-1,234,567"; three digits or fewer come back
// unchanged.
std::string groupThousands(std::string_view digits);

// A prize as typed: digits and "," only (empty is 0), at most the rank's limit.
bool isAcceptablePrizeText(int rank, std::string_view text);

// A prize that reached the fields from outside the keyboard (a results page): a run of
// digits and commas worth more than the rank's limit, or a negative one. Other texts
// ("該当なし") pass.
bool exceedsPrizeLimit(int rank, std::string_view text);
// Empties every prize that exceeds its rank's limit or is negative, as the field does with
// a typed one;
// returns how many were emptied.
int refuseOversizedPrizes(std::array<std::string, 5>& prizeTexts);

// Won amount per rank and the total, grouped by thousands, from the prize texts as
// typed and the winner counts. A rank won whose prize is empty is "不明" (and so is the
// total), except 5等, whose prize is fixed. A prize above its rank's limit or below 0 (only a damaged
// or crafted document can hold one) counts as no prize, so the 64-bit sums cannot overflow.
std::array<std::string, 6> computeWinAmounts(const std::array<std::string, 5>& prizeTexts,
                                             const std::array<std::int32_t, 5>& winnerCounts);

// Refreshes m_winAmountText from m_prizeAmountText and m_winnerCount; sets the
// modified flag.
void recomputeWinAmounts(CDocument& doc);

// The result reset's effect on the document: prize ranks and result text emptied,
// winning, bonus and prize texts emptied, winner counts 0, amounts "0". The draw
// number stays.
void resetResult(CDocument& doc);

// The form's Reset on the document: lists and texts emptied, no number ticked, Xto6 with
// six numbers, no reduction and one set, both counts 0, the result reset.
void resetForm(CDocument& doc);

} // namespace tsumugi

#pragma once

#include "common/random.h"
#include "drawdb/database.h"
#include "patterns/pattern.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

// The scoring core shared by number prediction, pattern prediction and extraction by
// prediction data: every function is a pure function of its inputs (and the random
// source it is given); nothing is kept between runs.

namespace tsumugi {

inline constexpr int PredictionNumbers = 43;

// The options of one run, exactly as the dialog held them when the run started. A count
// is used only when its check box is on.
struct PredictionOptions {
    bool m_cycleMethod = false;
    bool m_eliminationMethod = false;
    bool m_excludePrevious = false;
    bool m_excludeFrequent = false;
    std::int32_t m_frequentCount = 0;
    bool m_excludeRare = false;
    std::int32_t m_rareCount = 0;
};

// The stored draw that stands for the draw before the one predicted.
struct ReferenceDraw {
    std::array<std::string, 6> mainNumbers;
    std::string bonusNumber;
    bool found = false; // it is the draw numbered target - 1, not the latest stored draw

    std::array<std::int32_t, 6> mainValues() const;
    std::int32_t bonusValue() const;
};

struct PredictionInput {
    const CDrawDatabase& database;
    std::int32_t target = 0; // the draw number predicted
    ReferenceDraw reference;
    PredictionOptions options;
};

// Entry n - 1 is the score of number n.
using NumberScores = std::array<std::int32_t, PredictionNumbers>;
// Distinct numbers 1..43, best first.
using RankedNumbers = NumberList;

// The number n when text is its two-digit form "%02d" (01..43), else 0.
int matchedNumber(const std::string& text);
// The draw number of the last stored draw, 0 for an empty store.
std::int32_t latestDrawNumber(const CDrawDatabase& db);

// The draw numbered target - 1 (the first stored whose number text is its "%d" form),
// else the latest stored draw with found = false (empty texts for an empty store).
ReferenceDraw FindReferenceDraw(const CDrawDatabase& db, std::int32_t target);

// The per-number steps: cycle ladder, frequent gaps, bonus cycle, rarity, repeat.
void ScoreEachNumber(const PredictionInput& input, NumberScores& scores);
// The steps over the whole array: companions, cycle method, elimination method, floor at 0.
void AdjustScores(const PredictionInput& input, NumberScores& scores);
// Both, from all-zero scores.
NumberScores ScoreNumbers(const PredictionInput& input);

// Points of the cycle ladder for x = (mean gap, truncated) - (current gap).
int CycleLadder(std::int64_t x);

// All 43 numbers by descending score; equal scores in random order.
RankedNumbers RankNumbers(const NumberScores& scores, RandomSource& random);

// Removes the excluded numbers from ranked, in place.
void ApplyExclusions(RankedNumbers& ranked, const PredictionInput& input);

// The number of index pairs (i, j) with p[j] == p[i] + 1.
int consecutivePairs(const Pattern& p);
bool PassesShapeRules(const Pattern& p);

// Cuts a list of more than 1000 candidates toward 1000 by their overlap with the stored
// draws (6, then 5, then 4 numbers in common), keeping the order of the rest.
void PruneByHistory(PatternList& candidates, const CDrawDatabase& db, const std::atomic<bool>& keepRunning);

// The sum of its numbers' scores (a value outside 1..43 adds nothing), plus 12 for exactly
// one consecutive pair, plus 12 for exactly one number among the reference draw's six.
std::int32_t ScorePattern(const Pattern& p, const NumberScores& scores, const ReferenceDraw& reference);

// Moves the best `count` candidates, by descending score and ties in candidate order, out
// of candidates into the result.
PatternList SelectByScore(PatternList& candidates, const NumberScores& scores, const ReferenceDraw& reference,
                          int count, const std::atomic<bool>& keepRunning);

// "本命◎" for positions 1..6, "対抗○" for 7..12, "穴▲" from 13 (1-based).
const char* PredictionMark(int position);

} // namespace tsumugi

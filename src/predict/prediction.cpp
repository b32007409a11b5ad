/*
 * Scores the 43 numbers for a target draw and turns those scores into ranked numbers and chosen
 * patterns. ScoreEachNumber gives each number points from its gap since it last appeared, the
 * stored cycle, gap, rate and repeat statistics, and whether it is in the reference draw;
 * AdjustScores must run after it, because its companion step reads those scores, and it then adds
 * the cycle and elimination method points and floors every score at 0. RankNumbers orders numbers
 * by score with random tie-breaks and ApplyExclusions removes numbers from that order. On the
 * pattern side, PassesShapeRules filters candidates, PruneByHistory hands the list to the list
 * operations, and SelectByScore ranks candidates with ScorePattern. Statistics are read through
 * statAt, so short arrays read as zero instead of out of range.
 */
#include "predict/prediction.h"

#include "common/textnum.h"
#include "predict/list_ops.h"
#include "predict/predict_texts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tsumugi {

namespace {

constexpr std::size_t N = PredictionNumbers;

// A stored text, or "" where a damaged load left the array short.
const std::string& textAt(const std::vector<std::string>& array, std::size_t i) {
    // Static, so the returned reference is still valid after the call returns.
    static const std::string empty;
    return i < array.size() ? array[i] : empty;
}

// Statistics arrays hold 43 entries after an analysis; anything shorter reads as 0, so a
// store without statistics scores nothing instead of reading past its arrays.
template <typename T> T statAt(const std::vector<T>& array, std::size_t i) {
    return i < array.size() ? array[i] : T{};
}

// A double truncated toward zero, kept within a range no sum below can overflow.
std::int64_t truncated(double value) {
    if (!std::isfinite(value))
        return 0;
    // NaN and infinities give 0; anything else is truncated and then clamped, so 1e20 becomes 1e12
    // and -3.7 becomes -3.
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -1e12, 1e12));
}

// Columns 0..4 map to the first five main-number arrays; any other value, 5 included, returns the
// sixth.
const std::vector<std::string>& mainColumn(const CDrawDatabase& db, int column) {
    switch (column) {
    case 0:
        return db.m_mainNumbers1;
    case 1:
        return db.m_mainNumbers2;
    case 2:
        return db.m_mainNumbers3;
    case 3:
        return db.m_mainNumbers4;
    case 4:
        return db.m_mainNumbers5;
    default:
        return db.m_mainNumbers6;
    }
}

// Per number, the draw number of the latest stored draw that holds it (as a main number,
// or as the bonus number); nullopt when none does.
struct LastAppearances {
    std::array<std::optional<std::int32_t>, N> main;
    std::array<std::optional<std::int32_t>, N> bonus;
};

// Walks the draws from newest to oldest and keeps only the first hit for each number, which is
// therefore its latest appearance. The walk stops early once every number has both a main and a
// bonus appearance.
LastAppearances lastAppearances(const CDrawDatabase& db) {
    LastAppearances last;
    std::size_t missingMain = N;
    std::size_t missingBonus = N;
    for (std::size_t i = db.size(); i-- > 0 && (missingMain > 0 || missingBonus > 0);) {
        const std::int32_t drawNumber = atoiRule(db.m_drawNumbers[i]);
        for (int column = 0; column < 6; ++column) {
            // Texts that are not two digits in 01..43 give 0 and are skipped.
            if (const int n = matchedNumber(textAt(mainColumn(db, column), i)); n != 0) {
                auto& slot = last.main[static_cast<std::size_t>(n - 1)];
                if (!slot) {
                    slot = drawNumber;
                    --missingMain;
                }
            }
        }
        if (const int n = matchedNumber(textAt(db.m_bonusNumbers, i)); n != 0) {
            auto& slot = last.bonus[static_cast<std::size_t>(n - 1)];
            if (!slot) {
                slot = drawNumber;
                --missingBonus;
            }
        }
    }
    return last;
}

bool validNumber(std::int32_t v) {
    return v >= 1 && v <= static_cast<std::int32_t>(N);
}

// The rules of the elimination method: k-th latest draw, column (0..5 main, 6 bonus), offset.
struct EliminationRule {
    int draw;
    int column;
    int offset;
};
// Each rule takes one stored value and costs the number it points to 12 points. For example {2, 5,
// -7} reads the sixth main number of the second-latest draw: a 5 gives -2, which wraps to 41.
constexpr std::array<EliminationRule, 15> EliminationRules = {{
    {1, 0, +10},
    {1, 1, +18},
    {2, 0, 0},
    {2, 5, -7},
    {2, 6, +8},
    {6, 1, -5},
    {7, 0, +3},
    {7, 4, +11},
    {7, 5, +14},
    {8, 0, +7},
    {8, 4, +16},
    {8, 6, -9},
    {9, 0, +4},
    {9, 1, +1},
    {9, 3, +19},
}};

} // namespace

// Only exactly two digits count: "7", " 7" and "007" all give 0, and so does "44", because it is
// outside 1..43.
int matchedNumber(const std::string& text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return 0;
    const int n = (text[0] - '0') * 10 + (text[1] - '0');
    return validNumber(n) ? n : 0;
}

std::int32_t latestDrawNumber(const CDrawDatabase& db) {
    return db.empty() ? 0 : atoiRule(db.m_drawNumbers.back());
}

std::array<std::int32_t, 6> ReferenceDraw::mainValues() const {
    std::array<std::int32_t, 6> values{};
    for (std::size_t i = 0; i < 6; ++i)
        values[i] = atoiRule(mainNumbers[i]);
    return values;
}

std::int32_t ReferenceDraw::bonusValue() const {
    return atoiRule(bonusNumber);
}

// The target minus one is formatted as an int64, so even the smallest int32 target cannot
// overflow. A target of 1500 looks up the text "1499"; on a miss, the last stored draw is used and
// found stays false.
ReferenceDraw FindReferenceDraw(const CDrawDatabase& db, std::int32_t target) {
    ReferenceDraw reference;
    if (db.empty())
        return reference;
    const std::string previous = std::to_string(static_cast<std::int64_t>(target) - 1);
    std::size_t at = db.size() - 1;
    if (const std::optional<std::size_t> hit = db.findDrawNumberText(previous)) {
        at = *hit;
        reference.found = true;
    }
    for (int column = 0; column < 6; ++column)
        reference.mainNumbers[static_cast<std::size_t>(column)] = textAt(mainColumn(db, column), at);
    reference.bonusNumber = textAt(db.m_bonusNumbers, at);
    return reference;
}

// Points are 4 - x, clamped to 0..10: x = 0 gives 4, x = 3 gives 1, any x of 4 or more gives 0,
// and any x of -6 or less gives 10.
int CycleLadder(std::int64_t x) {
    return static_cast<int>(std::clamp<std::int64_t>(4 - x, 0, 10));
}

void ScoreEachNumber(const PredictionInput& input, NumberScores& scores) {
    const CDrawDatabase& db = input.database;
    const std::int64_t target = input.target;
    const LastAppearances last = lastAppearances(db);
    for (std::size_t k = 0; k < N; ++k) {
        std::int32_t points = 0;
        // A number never drawn as a main number has no current gap: the ladder and the
        // frequent gaps give it nothing, and the bonus cycle uses its last bonus
        // appearance alone, when there is one.
        if (last.main[k]) {
            // For example, with target 1500 and last main appearance 1493 the gap is 7; a cycle of
            // 9.6 truncates to 9, so x = 2 and the ladder gives 2 points.
            const std::int64_t gap = std::llabs(target - *last.main[k]);
            points += CycleLadder(truncated(statAt(db.m_cycle, k)) - gap);
            const GapRank ranks = statAt(db.m_gapRanks, k);
            // The first rank entry equal to the gap gives 5 - e points, so a match at e = 0 gives
            // 5; later matches are not counted.
            for (std::size_t e = 0; e < ranks.values.size(); ++e) {
                if (ranks.values[e] == gap) {
                    points += static_cast<std::int32_t>(5 - e);
                    break;
                }
            }
        }
        // With no bonus appearance, the number's last main appearance stands in for it.
        const std::optional<std::int32_t> lastBonus = last.bonus[k] ? last.bonus[k] : last.main[k];
        if (lastBonus) {
            // y is the truncated bonus cycle minus the gap; y = 0 gives 3 points and y = ±1 gives
            // 2, for example.
            const std::int64_t y = truncated(statAt(db.m_bonusCycle, k)) - std::llabs(target - *lastBonus);
            if (y == 0)
                points += 3;
            else if (y == 1 || y == -1)
                points += 2;
            else if (y == 2 || y == -2)
                points += 1;
        }
        // The lower the rate, the more points: a rate of 12.5 gives 2.
        const double rate = statAt(db.m_rate, k);
        if (rate < 12)
            points += 3;
        else if (rate < 13)
            points += 2;
        else if (rate < 14)
            points += 1;
        const int n = static_cast<int>(k) + 1;
        const bool inReference =
            std::any_of(input.reference.mainNumbers.begin(), input.reference.mainNumbers.end(),
                        [n](const std::string& text) { return matchedNumber(text) == n; });
        if (inReference) {
            const double repeat = statAt(db.m_consecutiveRate, k);
            if (repeat > 18)
                points += 5;
            else if (repeat > 16.5)
                points += 3;
            else if (repeat > 15)
                points += 1;
        }
        // Points are added, not assigned, so the scores the caller passes in are kept;
        // ScoreNumbers passes all zeros.
        scores[k] += points;
    }
}

void AdjustScores(const PredictionInput& input, NumberScores& scores) {
    const CDrawDatabase& db = input.database;

    // Companions: the best companions of the highest-scoring numbers gain a point, until
    // five numbers have passed theirs on.
    int boosted = 0;
    // Scores are visited from 9 down to 0 and, within a score, in ascending number order; the
    // first five numbers found each give +1 to the valid values in entries 43..45 of their
    // companion row. Numbers scoring above 9 never pass theirs on, and a raised companion can
    // change which later numbers match m.
    for (std::int32_t m = 9; m >= 0 && boosted < 5; --m) {
        for (std::size_t k = 0; k < N && boosted < 5; ++k) {
            if (scores[k] != m)
                continue;
            const CompanionRow row = statAt(db.m_companionRows, k);
            for (std::size_t e = 43; e <= 45; ++e) {
                const std::int32_t companion = row.values[e];
                if (validNumber(companion))
                    scores[static_cast<std::size_t>(companion - 1)] += 1;
            }
            ++boosted;
        }
    }

    const std::size_t count = db.size();
    // A stored value outside 1..43 addresses no number and is skipped; so is a draw the
    // methods would read before the first stored one.
    auto addTo = [&scores](std::int32_t value, std::int32_t points) {
        if (validNumber(value))
            scores[static_cast<std::size_t>(value - 1)] += points;
    };

    if (input.options.m_cycleMethod) {
        // The 12th- and 13th-latest draws: each of their seven numbers gains 12 points, and a
        // number that appears twice gains the points twice.
        for (std::size_t back : {std::size_t{12}, std::size_t{13}}) {
            if (count < back)
                continue;
            const std::size_t at = count - back;
            for (int column = 0; column < 6; ++column)
                addTo(atoiRule(textAt(mainColumn(db, column), at)), 12);
            addTo(atoiRule(textAt(db.m_bonusNumbers, at)), 12);
        }
    }

    if (input.options.m_eliminationMethod) {
        for (const EliminationRule& rule : EliminationRules) {
            // A rule whose draw lies before the first stored draw adds nothing.
            if (count < static_cast<std::size_t>(rule.draw))
                continue;
            const std::size_t at = count - static_cast<std::size_t>(rule.draw);
            const std::int32_t v = atoiRule(rule.column == 6 ? textAt(db.m_bonusNumbers, at)
                                                             : textAt(mainColumn(db, rule.column), at));
            if (!validNumber(v))
                continue;
            // A single wrap is enough for offsets within ±42: a 40 with +10 gives 50, which wraps
            // to 7.
            std::int32_t d = v + rule.offset;
            if (d > 43)
                d -= 43;
            else if (d <= 0)
                d += 43;
            addTo(d, -12);
        }
    }

    // The elimination method can push scores below zero; the floor keeps every score at 0 or
    // above.
    for (std::int32_t& s : scores)
        s = std::max(s, 0);
}

NumberScores ScoreNumbers(const PredictionInput& input) {
    NumberScores scores{};
    ScoreEachNumber(input, scores);
    AdjustScores(input, scores);
    return scores;
}

RankedNumbers RankNumbers(const NumberScores& scores, RandomSource& random) {
    // Scores stay within 0..55 on real statistics; the walk starts at 70 or above the
    // highest score so that every number is ranked whatever the statistics held.
    const std::int32_t top = std::max<std::int32_t>(70, *std::max_element(scores.begin(), scores.end()));
    RankedNumbers ranked;
    ranked.reserve(N);
    std::vector<std::int32_t> pool;
    // Each score's numbers are removed from the pool at the index random.below returns until the
    // pool is empty, so ties come out in an order set by the random source.
    for (std::int32_t s = top; s >= 0; --s) {
        pool.clear();
        for (std::size_t k = 0; k < N; ++k)
            if (scores[k] == s)
                pool.push_back(static_cast<std::int32_t>(k) + 1);
        while (!pool.empty()) {
            const int r = random.below(static_cast<int>(pool.size()));
            ranked.push_back(pool[static_cast<std::size_t>(r)]);
            pool.erase(pool.begin() + r);
        }
    }
    return ranked;
}

void ApplyExclusions(RankedNumbers& ranked, const PredictionInput& input) {
    const PredictionOptions& o = input.options;
    // Returns whether the number was present, so the exclusion counts below count only real
    // removals.
    auto removeNumber = [&ranked](std::int32_t n) {
        auto it = std::find(ranked.begin(), ranked.end(), n);
        if (it == ranked.end())
            return false;
        ranked.erase(it);
        return true;
    };
    if (o.m_excludePrevious) {
        removeNumber(input.reference.bonusValue());
        for (std::int32_t v : input.reference.mainValues())
            removeNumber(v);
    }
    if (!o.m_excludeFrequent && !o.m_excludeRare)
        return;
    // Numbers by rate, lowest first; equal rates keep ascending number order.
    std::array<std::int32_t, N> byRate{};
    for (std::size_t k = 0; k < N; ++k)
        byRate[k] = static_cast<std::int32_t>(k) + 1;
    // stable_sort keeps equal rates in ascending number order.
    std::stable_sort(byRate.begin(), byRate.end(), [&input](std::int32_t a, std::int32_t b) {
        return statAt(input.database.m_rate, static_cast<std::size_t>(a - 1)) <
               statAt(input.database.m_rate, static_cast<std::size_t>(b - 1));
    });
    if (o.m_excludeFrequent) {
        std::int32_t removed = 0;
        // The highest-rate numbers are tried first; with a count of 3, a number already removed is
        // passed over and the next one is taken instead.
        for (auto it = byRate.rbegin(); it != byRate.rend() && removed < o.m_frequentCount; ++it)
            removed += removeNumber(*it) ? 1 : 0;
    }
    if (o.m_excludeRare) {
        std::int32_t removed = 0;
        for (auto it = byRate.begin(); it != byRate.end() && removed < o.m_rareCount; ++it)
            removed += removeNumber(*it) ? 1 : 0;
    }
}

// The pairs are ordered, so with six distinct values each adjacent pair of values counts once:
// {3,4,5,20,30,40} gives 2.
int consecutivePairs(const Pattern& p) {
    int pairs = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            pairs += p[j] == p[i] + 1 ? 1 : 0;
    return pairs;
}

// Decade buckets cover 1..9, 10..19, 20..29 and 30..39, while 40..43 are left out. A pattern fails
// with four or more numbers in one bucket, when its smallest number is above 18 or its largest
// below 25, or when it has two or more consecutive pairs.
bool PassesShapeRules(const Pattern& p) {
    std::array<int, 4> decade{};
    std::int32_t smallest = p[0];
    std::int32_t largest = p[0];
    for (int i = 0; i < 6; ++i) {
        const std::int32_t v = p[i];
        if (v >= 1 && v <= 39)
            ++decade[static_cast<std::size_t>(v / 10)];
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    if (*std::max_element(decade.begin(), decade.end()) >= 4)
        return false;
    if (smallest > 18 || largest < 25)
        return false;
    return consecutivePairs(p) <= 1;
}

void PruneByHistory(PatternList& candidates, const CDrawDatabase& db, const std::atomic<bool>& keepRunning) {
    pruneCandidatesByHistory(candidates, db, keepRunning);
}

std::int32_t ScorePattern(const Pattern& p, const NumberScores& scores, const ReferenceDraw& reference) {
    std::int32_t score = 0;
    for (int i = 0; i < 6; ++i)
        if (validNumber(p[i]))
            score += scores[static_cast<std::size_t>(p[i] - 1)];
    if (consecutivePairs(p) == 1)
        score += 12;
    const std::array<std::int32_t, 6> previous = reference.mainValues();
    int shared = 0;
    for (int i = 0; i < 6; ++i)
        shared += std::find(previous.begin(), previous.end(), p[i]) != previous.end() ? 1 : 0;
    if (shared == 1)
        score += 12;
    return score;
}

PatternList SelectByScore(PatternList& candidates, const NumberScores& scores, const ReferenceDraw& reference,
                          int count, const std::atomic<bool>& keepRunning) {
    // Each candidate is scored once up front, so the selection only compares stored integers.
    std::vector<std::int32_t> patternScores(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        patternScores[i] = ScorePattern(candidates[i], scores, reference);
    return selectByPatternScores(candidates, patternScores, count, keepRunning);
}

// Any position of 6 or less, 0 and negatives included, gets the first mark.
const char* PredictionMark(int position) {
    if (position <= 6)
        return predict_text::MarkFavourite;
    if (position <= 12)
        return predict_text::MarkRival;
    return predict_text::MarkOutsider;
}

} // namespace tsumugi

/*
 * Backtests the number and pattern prediction. Each of the last draws is predicted from only the
 * draws stored before it, the drawn numbers are scored against the ranking and, when asked,
 * against the proposed tickets, and the totals are tested against chance. runBacktest hands out
 * draw indices through an atomic counter to the calling thread and its helpers. Each thread owns a
 * DrawTester whose private store only grows, and scoreBacktestDraw fills each draw's record,
 * including exact chance figures for its tickets. summarizeBacktest turns the completed draws into
 * z-tests, and the remaining functions render lines and CSV. checkBacktestStart gives the reasons
 * that runBacktest only answers with an empty result.
 */
#include "predict/backtest.h"

#include "analysis/statistics.h"
#include "common/textnum.h"
#include "judge/judgement.h"
#include "predict/predict_texts.h"
#include "predict/prediction_jobs.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>

namespace tsumugi {

namespace {

// Text longer than the 255 characters the buffer holds is cut short.
std::string format(const char* fmt, auto... values) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, values...);
    return buf;
}

// Each step yields C(n - k + i, i), which is a whole number. For example, binomial(6, 2) runs
// 1·5/1 = 5, then 5·6/2 = 15.
double binomial(int n, int k) {
    if (k < 0 || k > n)
        return 0;
    double value = 1;
    for (int i = 1; i <= k; ++i)
        value = value * (n - k + i) / i;
    return value;
}

// The draws that can be tested: each needs the start draw stored before it.
std::size_t testableDraws(const CDrawDatabase& db, std::size_t startIndex) {
    // Tested indices run from startIndex + 1 to the end. For example, 100 stored draws with
    // startIndex 10 leave 89.
    return db.size() > startIndex + 1 ? db.size() - startIndex - 1 : 0;
}

// Progress only ever rises even when threads finish out of order. A failed compare_exchange_weak
// reloads `seen`, and the loop stops once another thread has stored a value at least as high.
void raiseTo(std::atomic<int>& progress, int value) {
    int seen = progress.load(std::memory_order_relaxed);
    while (seen < value && !progress.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

// Gives a two-sided normal test with p = erfc(|z|/√2). For example, observed 12, expected 10 and
// variance 4 give z = 1 and p ≈ 0.317, which is not significant. With zero variance the means are
// still set but `tested` stays false.
BacktestTest zTest(double observed, double expected, double variance, int draws) {
    BacktestTest t;
    if (draws <= 0)
        return t;
    t.mean = observed / draws;
    t.baseline = expected / draws;
    if (variance > 0) {
        t.z = (observed - expected) / std::sqrt(variance);
        t.p = std::erfc(std::fabs(t.z) / std::sqrt(2.0));
        t.significant = t.p < 0.05;
        t.tested = true;
    }
    return t;
}

// One worker's state: its own copy of the draws before the one it tests (extended as it
// moves on, since each worker takes later draws only) and its pattern request, which holds
// the template tables once.
class DrawTester {
public:
    // Keeps references to the database and request, so both must outlive the tester.
    DrawTester(const CDrawDatabase& db, const BacktestRequest& request, std::size_t startIndex)
        : m_db(db), m_request(request), m_startIndex(startIndex) {
        if (request.patterns) {
            m_patternRequest.options = request.options;
            m_patternRequest.count = request.patternCount;
            m_patternRequest.reductionRead = request.reductionRead;
            m_patternRequest.predictionRead = request.predictionRead;
            m_patternRequest.reductionTemplates = request.reductionTemplates;
            m_patternRequest.predictionTemplates = request.predictionTemplates;
        }
    }

    // False when the run was stopped before the draw was done.
    bool test(std::size_t index, BacktestDraw& out, const std::atomic<bool>& keepRunning) {
        // Indices passed here must rise from call to call: rows are only appended, so a lower
        // index would leave later draws in the store.
        for (std::size_t i = m_store.size(); i < index; ++i)
            m_store.append(m_db.row(i));

        const DrawRecord drawn = m_db.row(index);
        out.drawText = drawn.drawNumber;
        out.drawNumber = atoiRule(drawn.drawNumber);
        for (std::size_t k = 0; k < 6; ++k)
            out.mainNumbers[k] = atoiRule(drawn.mainNumbers[k]);
        out.bonusNumber = atoiRule(drawn.bonusNumber);

        // A draw whose number does not come after the latest stored one is recorded as skipped,
        // not predicted.
        const std::int32_t target = out.drawNumber;
        if (target <= latestDrawNumber(m_store)) {
            out.skipped = predict_text::OutOfOrder;
            return true;
        }
        const ReferenceDraw reference = FindReferenceDraw(m_store, target);
        if (m_request.options.m_excludePrevious && !reference.found) {
            out.skipped = predict_text::NoPreviousDraw;
            return true;
        }

        // This progress is local and thrown away; runBacktest reports progress by completed draws.
        std::atomic<int> progress{0};
        // Statistics are recomputed from the store for every draw, so they reflect only earlier
        // draws.
        applyNumberStats(m_store, computeNumberStats(m_store, m_startIndex, progress));

        // The seed depends only on the request seed and the draw number. A draw's result therefore
        // does not depend on which thread tests it or in what order.
        const std::uint32_t seed = backtestDrawSeed(m_request.seed, target);
        NumberPredictionRequest numbers;
        numbers.target = target;
        numbers.reference = reference;
        numbers.options = m_request.options;
        numbers.count = m_request.top;
        RandomSource random(seed);
        const NumberPredictionResult ranked = runNumberPrediction(m_store, numbers, random, progress);

        PatternList tickets;
        if (m_request.patterns) {
            m_patternRequest.target = target;
            m_patternRequest.reference = reference;
            // The same seed gives the pattern run the same ranking as the number run.
            RandomSource patternRandom(seed);
            PatternPredictionResult result =
                runPatternPrediction(m_store, m_patternRequest, patternRandom, progress, keepRunning);
            // A stopped pattern run leaves the draw incomplete; runBacktest then drops it and
            // marks the result stopped.
            if (result.stopped)
                return false;
            tickets = std::move(result.patterns);
        }
        scoreBacktestDraw(out, ranked.ranking, m_request.top, tickets, m_request.patterns);
        return true;
    }

private:
    const CDrawDatabase& m_db;
    const BacktestRequest& m_request;
    std::size_t m_startIndex;
    CDrawDatabase m_store;
    PatternPredictionRequest m_patternRequest;
};

} // namespace

// Zero draws and zero patterns get their own messages before the general range check. Top must lie
// in 1..PredictionNumbers, the exclusion counts in 0..6, and the pattern count in 1..100.
Outcome<void> checkBacktestStart(const CDrawDatabase& db, const BacktestRequest& request) {
    const PredictionOptions& o = request.options;
    if (request.lastDraws == 0)
        return Refusal{predict_text::NoLastDraws};
    if (request.patterns && request.patternCount == 0)
        return Refusal{predict_text::NoPatternCount};
    if (request.lastDraws < 0 || request.top < 1 || request.top > PredictionNumbers ||
        o.m_frequentCount < 0 || o.m_frequentCount > 6 || o.m_rareCount < 0 || o.m_rareCount > 6 ||
        (request.patterns && (request.patternCount < 0 || request.patternCount > 100)))
        return Refusal{predict_text::InvalidInput};
    const Outcome<std::size_t> start = findAnalysisStart(db, request.startDraw);
    if (!start)
        return start.refusal();
    const std::size_t testable = testableDraws(db, *start);
    // The message names how many draws can be tested.
    if (static_cast<std::size_t>(request.lastDraws) > testable)
        return Refusal{format(predict_text::TooManyDraws, static_cast<int>(testable))};
    return {};
}

// Counts back (total + 3) / 6 draws from the end, which is the total of m_count divided by six and
// rounded to nearest. For example, a total of 600 gives 100 and returns the number of the 100th
// draw from the end. When that count is 0 or more than the stored draws, it returns the first draw
// instead.
std::int32_t analysedStartDraw(const CDrawDatabase& db) {
    if (db.empty())
        return 0;
    const std::int32_t first = atoiRule(db.m_drawNumbers.front());
    std::int64_t total = 0;
    for (std::int32_t c : db.m_count)
        total += c;
    const auto range = static_cast<std::size_t>((total + 3) / 6);
    if (range == 0 || range > db.size())
        return first;
    return atoiRule(db.m_drawNumbers[db.size() - range]);
}

std::uint32_t backtestDrawSeed(std::uint32_t seed, std::int32_t drawNumber) {
    // splitmix64 over both values: neighbouring draws get unrelated seeds.
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) | static_cast<std::uint32_t>(drawNumber);
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x >> 32);
}

// `place` maps each number to its 1-based position in the ranking, or 0 when unranked. topCount is
// `top` clamped to 0..ranking size. For example, with ranking 7, 3, … and top 2, both 7 and 3
// count as hits.
void scoreBacktestDraw(BacktestDraw& draw, const RankedNumbers& ranking, int top, const PatternList& tickets,
                       bool patterns) {
    std::array<int, PredictionNumbers + 1> place{};
    for (std::size_t i = 0; i < ranking.size(); ++i)
        if (ranking[i] >= 1 && ranking[i] <= PredictionNumbers)
            place[static_cast<std::size_t>(ranking[i])] = static_cast<int>(i) + 1;
    draw.topCount = std::min(std::max(top, 0), static_cast<int>(ranking.size()));
    auto placeOf = [&place](std::int32_t n) {
        return n >= 1 && n <= PredictionNumbers ? place[static_cast<std::size_t>(n)] : 0;
    };
    auto inTop = [&](std::int32_t n) {
        const int p = placeOf(n);
        return p != 0 && p <= draw.topCount;
    };

    draw.hits = 0;
    draw.hitNumbers.clear();
    for (std::size_t k = 0; k < 6; ++k) {
        const std::int32_t n = draw.mainNumbers[k];
        draw.ranks[k] = placeOf(n);
        // A number stored twice counts once.
        const bool repeated = std::find(draw.mainNumbers.begin(), draw.mainNumbers.begin() + k, n) !=
                              draw.mainNumbers.begin() + k;
        if (!repeated && inTop(n)) {
            ++draw.hits;
            draw.hitNumbers.push_back(n);
        }
    }
    std::sort(draw.hitNumbers.begin(), draw.hitNumbers.end());
    draw.bonusRank = placeOf(draw.bonusNumber);
    draw.bonusHit = inTop(draw.bonusNumber);

    // Every ticket figure is reset first, so without patterns the record holds zeros, not earlier
    // values.
    draw.tickets = 0;
    draw.bestRank = 0;
    draw.tickets3 = 0;
    draw.winners = {};
    draw.tickets3Mean = 0;
    draw.tickets3Variance = 0;
    draw.prizeChance = 0;
    if (!patterns)
        return;
    WinningNumbers winning;
    winning.main = draw.mainNumbers;
    winning.bonus = draw.bonusNumber;
    draw.tickets = static_cast<int>(tickets.size());
    const TicketsChance chance = ticketsPrizeChance(tickets);
    draw.tickets3Mean = chance.mean;
    draw.tickets3Variance = chance.variance;
    draw.prizeChance = anyTicketPrizeProbability(tickets);
    for (const Pattern& ticket : tickets) {
        // Ranks outside 1..5 are no prize. tickets3 counts every winning ticket, which is the
        // observed side of tickets3Mean.
        const std::int32_t rank = rankOfPattern(ticket, winning);
        if (rank < 1 || rank > 5)
            continue;
        ++draw.winners[static_cast<std::size_t>(rank - 1)];
        ++draw.tickets3;
        if (draw.bestRank == 0 || rank < draw.bestRank)
            draw.bestRank = rank;
    }
}

// Every case is divided by C(43,6). Rank 3 is five main numbers plus one of the 36 numbers that
// are neither main nor bonus. Rank 4 is 15 · 666 = 9,990, and rank 5 is 20 · 7,770 = 155,400.
double ticketRankProbability(int rank) {
    // Tickets by the main numbers they share with the draw (and, for five, the bonus).
    double ways = 0;
    switch (rank) {
    case 1:
        ways = binomial(6, 6);
        break;
    case 2:
        ways = binomial(6, 5) * binomial(1, 1);
        break;
    case 3:
        ways = binomial(6, 5) * binomial(36, 1);
        break;
    case 4:
        ways = binomial(6, 4) * binomial(37, 2);
        break;
    case 5:
        ways = binomial(6, 3) * binomial(37, 3);
        break;
    default:
        return 0;
    }
    return ways / binomial(PredictionNumbers, 6);
}

// (1 + 6 + 216 + 9,990 + 155,400) / 6,096,454 ≈ 0.0272.
double ticketPrizeProbability() {
    double p = 0;
    for (int r = 1; r <= 5; ++r)
        p += ticketRankProbability(r);
    return p;
}

namespace {

constexpr int Numbers = PredictionNumbers; // 43
// Bits 1..43 are set and bit 0 is clear, so a ticket's mask can be tested against it directly.
constexpr std::uint64_t AllNumbers = ((std::uint64_t{1} << (Numbers + 1)) - 1) & ~std::uint64_t{1};

double allDraws() {
    return binomial(Numbers, 6);
}

// Six different numbers in 1..43: the ticket is its mask.
bool plainTicket(const Pattern& p) {
    return p.isRegular() && (p.mask() & ~AllNumbers) == 0;
}

// How often a ticket holds each number 1..43 (index 0 unused).
using NumberWeights = std::array<int, Numbers + 1>;

// A number entered twice counts twice, matching how the judgement counts it.
NumberWeights weightsOf(const Pattern& p) {
    NumberWeights w{};
    for (std::int32_t n : p.numbers())
        if (n >= 1 && n <= Numbers)
            ++w[static_cast<std::size_t>(n)];
    return w;
}

// The draws (of C(43, 6)) in which both tickets count 3 or more: a walk over the numbers,
// each drawn or not, keeping how many are drawn and each ticket's count (capped at 3).
double bothThreeOrMoreDraws(const NumberWeights& a, const NumberWeights& b) {
    using Table = std::array<std::array<std::array<double, 4>, 4>, 7>;
    Table ways{};
    ways[0][0][0] = 1;
    for (int n = 1; n <= Numbers; ++n) {
        const int wa = a[static_cast<std::size_t>(n)];
        const int wb = b[static_cast<std::size_t>(n)];
        for (int k = 5; k >= 0; --k)
            for (int ca = 3; ca >= 0; --ca)
                for (int cb = 3; cb >= 0; --cb) {
                    const double w = ways[static_cast<std::size_t>(k)][static_cast<std::size_t>(ca)]
                                         [static_cast<std::size_t>(cb)];
                    if (w == 0)
                        continue;
                    ways[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(std::min(3, ca + wa))]
                        [static_cast<std::size_t>(std::min(3, cb + wb))] += w;
                }
    }
    return ways[6][3][3];
}

// The draws that leave every plain ticket below 3: the six numbers are chosen in rising
// order, and a number that would give some ticket its third is never taken. Those
// numbers, `reach`, are the numbers of every ticket holding two of the numbers chosen:
// per pair of numbers the union of the tickets holding both. The sixth number is then
// counted with one popcount.
class LosingDraws {
public:
    // pairReach[a][b] is the union of the masks of every ticket holding both a and b. Once two of
    // a ticket's numbers are drawn, all of its other numbers are forbidden.
    explicit LosingDraws(const PatternList& tickets) {
        for (const Pattern& t : tickets)
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j)
                    if (i != j)
                        m_pairReach[static_cast<std::size_t>(t[i])][static_cast<std::size_t>(t[j])] |=
                            t.mask();
    }

    std::uint64_t count() { return walk(0, 1, 0); }

private:
    std::uint64_t walk(int depth, int from, std::uint64_t reach) {
        // The candidates are numbers from `from` upward that are not forbidden. At depth 5 the
        // sixth number is free among them, so their count is the number of losing draws.
        std::uint64_t open = AllNumbers & ~((std::uint64_t{1} << from) - 1) & ~reach;
        if (depth == 5)
            return static_cast<std::uint64_t>(std::popcount(open));
        // Room for the numbers still to come after this one.
        open &= (std::uint64_t{1} << (Numbers - (5 - depth) + 1)) - 1;
        std::uint64_t total = 0;
        for (; open != 0; open &= open - 1) {
            const int n = std::countr_zero(open);
            std::uint64_t nextReach = reach;
            // Adding n makes a new pair with each number already chosen, and each such pair
            // forbids its tickets' numbers.
            for (int i = 0; i < depth; ++i)
                nextReach |= m_pairReach[static_cast<std::size_t>(m_chosen[static_cast<std::size_t>(i)])]
                                        [static_cast<std::size_t>(n)];
            m_chosen[static_cast<std::size_t>(depth)] = n;
            total += walk(depth + 1, n + 1, nextReach);
        }
        return total;
    }

    std::array<std::array<std::uint64_t, Numbers + 1>, Numbers + 1> m_pairReach{};
    std::array<int, 6> m_chosen{};
};

// The same for tickets of any entries: each ticket's count is kept as the judgement
// counts it (slower; templates are meant to give plain tickets).
class LosingDrawsByCount {
public:
    // m_holders[n] lists (ticket, how often it holds n). m_counts is each ticket's count under the
    // current partial draw.
    explicit LosingDrawsByCount(const PatternList& tickets)
        : m_holders(static_cast<std::size_t>(Numbers + 1)), m_counts(tickets.size(), 0) {
        for (std::size_t t = 0; t < tickets.size(); ++t) {
            const NumberWeights w = weightsOf(tickets[t]);
            for (int n = 1; n <= Numbers; ++n)
                if (w[static_cast<std::size_t>(n)] > 0)
                    m_holders[static_cast<std::size_t>(n)].emplace_back(t, w[static_cast<std::size_t>(n)]);
        }
    }

    std::uint64_t count() { return walk(0, 1); }

private:
    std::uint64_t walk(int depth, int from) {
        if (depth == 6)
            return 1;
        std::uint64_t total = 0;
        for (int n = from; n <= Numbers - (5 - depth); ++n) {
            const auto& holders = m_holders[static_cast<std::size_t>(n)];
            bool prize = false;
            for (const auto& [t, w] : holders)
                prize = prize || m_counts[t] + w >= 3;
            if (prize)
                continue;
            for (const auto& [t, w] : holders)
                m_counts[t] += w;
            total += walk(depth + 1, n + 1);
            // The counts are restored so the next candidate starts from the same state.
            for (const auto& [t, w] : holders)
                m_counts[t] -= w;
        }
        return total;
    }

    std::vector<std::vector<std::pair<std::size_t, int>>> m_holders;
    std::vector<int> m_counts;
};

} // namespace

// Two plain tickets share `shared` numbers, and the 43 − (12 − shared) numbers are on neither.
// Requiring i + j + k ≤ 6 keeps the rest non-negative. shared = 6 gives one ticket's chance:
// 165,613 / 6,096,454.
double ticketPairPrizeProbability(int shared) {
    if (shared < 0 || shared > 6)
        return 0;
    // i of the shared numbers drawn, j of the first ticket's own, k of the second's own,
    // the rest from the 31 + shared numbers on neither ticket.
    const int own = 6 - shared;
    double ways = 0;
    for (int i = 0; i <= shared; ++i)
        for (int j = 0; j <= own; ++j)
            for (int k = 0; k <= own; ++k)
                if (i + j >= 3 && i + k >= 3 && i + j + k <= 6)
                    ways += binomial(shared, i) * binomial(own, j) * binomial(own, k) *
                            binomial(Numbers - 12 + shared, 6 - i - j - k);
    return ways / allDraws();
}

// The mean is the sum of the per-ticket chances. Pairs of plain tickets look up their shared
// count, and any other pair runs the table walk; every pair is visited, so 100 tickets take 4,950
// pairs.
TicketsChance ticketsPrizeChance(const PatternList& tickets) {
    std::array<double, 7> pair{};
    for (int s = 0; s <= 6; ++s)
        pair[static_cast<std::size_t>(s)] = ticketPairPrizeProbability(s);
    const std::size_t count = tickets.size();
    std::vector<char> plain(count);
    std::vector<NumberWeights> weights(count);
    std::vector<double> single(count);
    for (std::size_t i = 0; i < count; ++i) {
        plain[i] = plainTicket(tickets[i]) ? 1 : 0;
        weights[i] = weightsOf(tickets[i]);
        single[i] = plain[i] ? pair[6] : bothThreeOrMoreDraws(weights[i], weights[i]) / allDraws();
    }
    // Var = sum p_i (1 - p_i) + 2 sum over i < j of (P(both) - p_i p_j).
    TicketsChance chance;
    for (std::size_t i = 0; i < count; ++i) {
        chance.mean += single[i];
        chance.variance += single[i] * (1 - single[i]);
        for (std::size_t j = i + 1; j < count; ++j) {
            const double both =
                plain[i] && plain[j]
                    ? pair[static_cast<std::size_t>(std::popcount(tickets[i].mask() & tickets[j].mask()))]
                    : bothThreeOrMoreDraws(weights[i], weights[j]) / allDraws();
            chance.variance += 2 * (both - single[i] * single[j]);
        }
    }
    // The true variance is never negative; the clamp keeps floating-point error from showing as
    // one.
    chance.variance = std::max(chance.variance, 0.0);
    return chance;
}

// The fast walk is used only when every ticket is plain; with no tickets the chance is 0.
double anyTicketPrizeProbability(const PatternList& tickets) {
    if (tickets.empty())
        return 0;
    const bool plain = std::all_of(tickets.begin(), tickets.end(), plainTicket);
    const std::uint64_t losing = plain ? LosingDraws(tickets).count() : LosingDrawsByCount(tickets).count();
    return 1 - static_cast<double>(losing) / allDraws();
}

// Each of the t top numbers is drawn with chance 6/43. For example, t = 10 gives ≈ 1.395.
double expectedHits(int t) {
    return t * 6.0 / PredictionNumbers;
}

// This is the hypergeometric variance of drawing six of 43, so t = 43 gives 0.
double hitsVariance(int t) {
    const double n = PredictionNumbers;
    return t * (6.0 / n) * ((n - 6.0) / n) * ((n - t) / (n - 1.0));
}

BacktestSummary summarizeBacktest(const std::vector<BacktestDraw>& draws, bool patterns) {
    BacktestSummary s;
    double hits = 0, hitsExpected = 0, hitsVar = 0;
    double tickets3 = 0, ticketsExpected = 0, ticketsVar = 0;
    double prizeVar = 0;
    // Skipped draws count nowhere. Each counted draw adds its own expected figures, so the
    // baselines follow the actual top counts and tickets.
    for (const BacktestDraw& d : draws) {
        if (!d.skipped.empty())
            continue;
        ++s.draws;
        hits += d.hits;
        hitsExpected += expectedHits(d.topCount);
        hitsVar += hitsVariance(d.topCount);
        s.bonusHits += d.bonusHit ? 1 : 0;
        s.bonusBaseline += static_cast<double>(d.topCount) / PredictionNumbers;
        if (!patterns)
            continue;
        tickets3 += d.tickets3;
        // Each draw is random and independent of the tickets proposed before it: the
        // chance figures of the actual tickets add up over the draws.
        ticketsExpected += d.tickets3Mean;
        ticketsVar += d.tickets3Variance;
        s.drawsWithPrize += d.bestRank != 0 ? 1 : 0;
        s.prizeDrawBaseline += d.prizeChance;
        prizeVar += d.prizeChance * (1 - d.prizeChance);
        for (std::size_t r = 0; r < 5; ++r) {
            s.winners[r] += d.winners[r];
            s.winnerBaseline[r] += d.tickets * ticketRankProbability(static_cast<int>(r) + 1);
        }
    }
    s.hits = zTest(hits, hitsExpected, hitsVar, s.draws);
    if (patterns) {
        s.tickets3 = zTest(tickets3, ticketsExpected, ticketsVar, s.draws);
        s.prizeDraws = zTest(s.drawsWithPrize, s.prizeDrawBaseline, prizeVar, s.draws);
    }
    return s;
}

// Tests the last `count` draws. A missing start or a non-positive lastDraws returns an empty
// result without a refusal.
BacktestResult runBacktest(const CDrawDatabase& db, const BacktestRequest& request,
                           std::atomic<int>& progress, const std::atomic<bool>& keepRunning) {
    BacktestResult result;
    progress = 0;
    const Outcome<std::size_t> start = findAnalysisStart(db, request.startDraw);
    if (!start || request.lastDraws <= 0)
        return result;
    const std::size_t startIndex = *start;
    const std::size_t count =
        std::min(static_cast<std::size_t>(request.lastDraws), testableDraws(db, startIndex));
    const std::size_t first = db.size() - count;

    std::vector<BacktestDraw> draws(count);
    std::vector<char> complete(count, 0);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> completed{0};
    std::atomic<bool> outOfMemory{false};

    // Each thread builds its own tester and takes the next index until all are taken or the run is
    // stopped. For example, finishing the 3rd of 12 draws reports 25.
    auto work = [&] {
        try {
            DrawTester tester(db, request, startIndex);
            while (keepRunning.load(std::memory_order_relaxed)) {
                const std::size_t k = next.fetch_add(1);
                if (k >= count)
                    break;
                if (!tester.test(first + k, draws[k], keepRunning))
                    break;
                complete[k] = 1;
                const std::size_t done = completed.fetch_add(1) + 1;
                raiseTo(progress, static_cast<int>(done * 100 / count));
            }
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    };

    std::vector<std::thread> helpers;
    // Starts at most threads − 1 helpers and no more than there are draws, since the calling
    // thread works too.
    for (int t = 1; t < request.threads && static_cast<std::size_t>(t) < count; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads: the others take the draws
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();

    if (outOfMemory) {
        result.refusal = Refusal{predict_text::OutOfMemory};
        return result;
    }
    // Results are kept in draw order. Any draw left incomplete is dropped and marks the run as
    // stopped.
    for (std::size_t k = 0; k < count; ++k) {
        if (complete[k])
            result.draws.push_back(std::move(draws[k]));
        else
            result.stopped = true;
    }
    result.summary = summarizeBacktest(result.draws, request.patterns);
    return result;
}

// If the 64-byte buffer is too short for the value, the text is "nan".
std::string formatDecimal(double value, int decimals) {
    // Independent of the locale the GUI sets.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return "nan";
    return std::string(buf, end);
}

std::string joinNumbers(const NumberList& numbers, char separator) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i)
            out += separator;
        out += std::to_string(numbers[i]);
    }
    return out;
}

// A skipped draw shows only its reason.
std::string backtestDrawLine(const BacktestDraw& draw, bool patterns) {
    std::string line = std::to_string(draw.drawNumber);
    if (!draw.skipped.empty())
        return line + " skipped: " + draw.skipped;
    line += " hits=" + std::to_string(draw.hits) + " numbers=" + joinNumbers(draw.hitNumbers, ',');
    if (patterns)
        line += " best=" + std::to_string(draw.bestRank) + " tickets3=" + std::to_string(draw.tickets3);
    return line;
}

namespace {

// An untested figure reports no variance. A significant z is better than chance when positive and
// worse when negative.
std::string verdict(const char* test, const BacktestTest& t) {
    std::string line = std::string(test) + " ";
    if (!t.tested)
        return line + predict_text::NoVariance;
    line += "z=" + formatDecimal(t.z, 2) + " p=" + formatDecimal(t.p, 3) + " ";
    if (!t.significant)
        return line + predict_text::WithinChance;
    return line + (t.z > 0 ? predict_text::BetterThanChance : predict_text::WorseThanChance);
}

} // namespace

// The ticket lines appear only when patterns were made. Each rank shows observed winners over the
// expected count.
std::vector<std::string> backtestSummaryLines(const BacktestSummary& s, bool patterns) {
    std::vector<std::string> lines;
    lines.push_back("mean=" + formatDecimal(s.hits.mean, 3) +
                    " baseline=" + formatDecimal(s.hits.baseline, 3));
    lines.push_back(verdict(predict_text::HitsTest, s.hits));
    if (!patterns)
        return lines;
    lines.push_back("tickets3-mean=" + formatDecimal(s.tickets3.mean, 3) +
                    " baseline=" + formatDecimal(s.tickets3.baseline, 3) + " prize-draws=" +
                    std::to_string(s.drawsWithPrize) + " baseline=" + formatDecimal(s.prizeDrawBaseline, 3));
    std::string ranks = "winners";
    for (std::size_t r = 0; r < 5; ++r)
        ranks += " " + std::to_string(r + 1) + "=" + std::to_string(s.winners[r]) + "/" +
                 formatDecimal(s.winnerBaseline[r], 3);
    lines.push_back(ranks);
    lines.push_back(verdict(predict_text::TicketsTest, s.tickets3));
    lines.push_back(verdict(predict_text::PrizeDrawsTest, s.prizeDraws));
    return lines;
}

std::string backtestBonusLine(const BacktestSummary& s) {
    return "draws=" + std::to_string(s.draws) + " bonus=" + std::to_string(s.bonusHits) +
           " baseline=" + formatDecimal(s.bonusBaseline, 3);
}

// Exclusion counts show only when their option is on; otherwise they show the off text.
std::vector<std::string> backtestOptionLines(const BacktestRequest& r) {
    namespace t = predict_text;
    auto onOff = [](bool on) { return on ? t::On : t::Off; };
    auto count = [](bool on, int n) { return on ? std::to_string(n) + t::Pieces : std::string(t::Off); };
    auto used = [](bool read) { return read ? t::Used : t::Off; };
    const PredictionOptions& o = r.options;
    std::vector<std::string> lines;
    lines.push_back(t::StartDrawPrefix + std::to_string(r.startDraw) + t::DrawSuffix);
    lines.push_back(t::LastDrawsPrefix + std::to_string(r.lastDraws) + t::DrawSuffix);
    lines.push_back(t::TopPrefix + std::to_string(r.top) + t::Pieces);
    lines.push_back(std::string(t::CycleMethodPrefix) + onOff(o.m_cycleMethod));
    lines.push_back(std::string(t::EliminationMethodPrefix) + onOff(o.m_eliminationMethod));
    lines.push_back(std::string(t::ExcludePreviousPrefix) + onOff(o.m_excludePrevious));
    lines.push_back(t::ExcludeFrequentPrefix + count(o.m_excludeFrequent, o.m_frequentCount));
    lines.push_back(t::ExcludeRarePrefix + count(o.m_excludeRare, o.m_rareCount));
    if (r.patterns) {
        lines.push_back(t::PatternCountPrefix + std::to_string(r.patternCount) + t::Pieces);
        lines.push_back(std::string(t::ReductionTemplateFile) + t::Colon + used(r.reductionRead));
        lines.push_back(std::string(t::PredictionTemplateFile) + t::Colon + used(r.predictionRead));
    }
    lines.push_back(t::SeedPrefix + std::to_string(r.seed));
    return lines;
}

// A skipped draw's row keeps the drawn numbers, then the reason. After a blank line come the
// summary lines and the bonus line, and after another blank line the options.
std::vector<std::string> backtestCsvLines(const BacktestRequest& request, const BacktestResult& result) {
    std::vector<std::string> lines;
    std::string header = predict_text::CsvHeader;
    if (request.patterns)
        header += predict_text::CsvTicketColumns;
    lines.push_back(header);
    for (const BacktestDraw& d : result.draws) {
        const NumberList drawn(d.mainNumbers.begin(), d.mainNumbers.end());
        std::string line = std::to_string(d.drawNumber) + "," + joinNumbers(drawn, ' ') + "," +
                           std::to_string(d.bonusNumber) + ",";
        if (!d.skipped.empty()) {
            lines.push_back(line + d.skipped);
            continue;
        }
        const NumberList ranks(d.ranks.begin(), d.ranks.end());
        line += std::to_string(d.topCount) + "," + std::to_string(d.hits) + "," +
                joinNumbers(d.hitNumbers, ' ') + "," + (d.bonusHit ? "1" : "0") + "," +
                joinNumbers(ranks, ' ') + "," + std::to_string(d.bonusRank);
        if (request.patterns) {
            line += "," + std::to_string(d.tickets) + "," + std::to_string(d.bestRank) + "," +
                    std::to_string(d.tickets3);
            for (int w : d.winners)
                line += "," + std::to_string(w);
        }
        lines.push_back(std::move(line));
    }
    lines.emplace_back();
    for (const std::string& s : backtestSummaryLines(result.summary, request.patterns))
        lines.push_back(s);
    lines.push_back(backtestBonusLine(result.summary));
    lines.emplace_back();
    for (const std::string& s : backtestOptionLines(request))
        lines.push_back(s);
    return lines;
}

} // namespace tsumugi

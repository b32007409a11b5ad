#include "analysis/statistics.h"
#include "common/textnum.h"
#include "judge/judgement.h"
#include "predict/backtest.h"
#include "predict/predict_texts.h"
#include "predict/prediction_jobs.h"
#include "reference/prediction_fixture.h"
#include "reference/reference_backtest.h"
#include "support/draws.h"
#include "support/refusals.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using namespace tsumugi;
namespace fs = std::filesystem;

using tsumugi::test::drawOf;
using tsumugi::test::twoDigits;

namespace {

const fs::path SourceDir = TSUMUGI_SOURCE_DIR;

const CDrawDatabase& sampleStore() {
    static const CDrawDatabase db = reference::loadSampleStore(SourceDir);
    return db;
}

// Twenty draws with numbers spread by a formula, then five written out: each of the last
// four shares a known set with the draw before it (main numbers and bonus).
CDrawDatabase handMadeStore() {
    CDrawDatabase db;
    for (int i = 1; i <= 19; ++i) {
        std::array<int, 6> main{};
        for (int j = 0; j < 6; ++j)
            main[static_cast<std::size_t>(j)] = (i * 5 + j * 7) % 43 + 1;
        db.append(drawOf(i, main, (i * 5 + 42) % 43 + 1));
    }
    db.append(drawOf(20, {1, 2, 3, 4, 5, 6}, 7));
    db.append(drawOf(21, {1, 2, 3, 10, 11, 12}, 13));    // shares 1, 2, 3
    db.append(drawOf(22, {13, 20, 21, 22, 23, 24}, 30)); // shares 13, the bonus before it
    db.append(drawOf(23, {30, 31, 32, 33, 34, 35}, 24)); // shares 30; its bonus 24 was drawn before
    db.append(drawOf(24, {40, 41, 42, 43, 36, 37}, 1));  // shares nothing
    return db;
}

BacktestRequest numbersRequest(int last, int top, std::uint32_t seed = 11) {
    BacktestRequest r;
    r.startDraw = 1;
    r.lastDraws = last;
    r.top = top;
    r.seed = seed;
    return r;
}

BacktestResult run(const CDrawDatabase& db, const BacktestRequest& request) {
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    BacktestResult result = runBacktest(db, request, progress, keepRunning);
    EXPECT_EQ(progress.load(), 100);
    return result;
}

void expectSameDraw(const BacktestDraw& a, const BacktestDraw& b) {
    EXPECT_EQ(a.drawNumber, b.drawNumber);
    EXPECT_EQ(a.mainNumbers, b.mainNumbers) << a.drawNumber;
    EXPECT_EQ(a.topCount, b.topCount) << a.drawNumber;
    EXPECT_EQ(a.hits, b.hits) << a.drawNumber;
    EXPECT_EQ(a.hitNumbers, b.hitNumbers) << a.drawNumber;
    EXPECT_EQ(a.bonusHit, b.bonusHit) << a.drawNumber;
    EXPECT_EQ(a.ranks, b.ranks) << a.drawNumber;
    EXPECT_EQ(a.bonusRank, b.bonusRank) << a.drawNumber;
    EXPECT_EQ(a.tickets, b.tickets) << a.drawNumber;
    EXPECT_EQ(a.bestRank, b.bestRank) << a.drawNumber;
    EXPECT_EQ(a.tickets3, b.tickets3) << a.drawNumber;
    EXPECT_EQ(a.winners, b.winners) << a.drawNumber;
}

void expectSameDraws(const std::vector<BacktestDraw>& a, const std::vector<BacktestDraw>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        expectSameDraw(a[i], b[i]);
}

} // namespace

// The chance figures against counts made by hand: tickets of C(43, 6) = 6 096 454 by
// prize rank, and the hypergeometric mean and variance of hits among t fixed numbers.
TEST(BacktestChance, ExactHypergeometricValues) {
    const double all = 6096454.0;
    const std::array<double, 5> tickets = {1, 6, 216, 9990, 155400};
    double prize = 0;
    for (int r = 1; r <= 5; ++r) {
        EXPECT_NEAR(ticketRankProbability(r) * all, tickets[static_cast<std::size_t>(r - 1)], 1e-6) << r;
        prize += tickets[static_cast<std::size_t>(r - 1)];
    }
    EXPECT_NEAR(ticketPrizeProbability() * all, prize, 1e-6);
    EXPECT_EQ(ticketRankProbability(0), 0);
    EXPECT_EQ(ticketRankProbability(6), 0);

    EXPECT_EQ(formatDecimal(expectedHits(10), 3), "1.395");
    // The variance from the distribution itself: P(k) = C(6, k) C(37, t - k) / C(43, t).
    auto choose = [](int n, int k) {
        if (k < 0 || k > n)
            return 0.0;
        double v = 1;
        for (int i = 1; i <= k; ++i)
            v = v * (n - k + i) / i;
        return v;
    };
    for (int t : {1, 6, 10, 24, 42, 43}) {
        double mean = 0, square = 0;
        for (int k = 0; k <= 6; ++k) {
            const double p = choose(6, k) * choose(37, t - k) / choose(43, t);
            mean += k * p;
            square += k * k * p;
        }
        EXPECT_NEAR(expectedHits(t), mean, 1e-12) << t;
        EXPECT_NEAR(hitsVariance(t), square - mean * mean, 1e-12) << t;
    }
}

TEST(BacktestChance, SummaryBaselineAndTest) {
    // 100 draws of 10 numbers with 3 hits each: far above chance.
    std::vector<BacktestDraw> draws(100);
    for (BacktestDraw& d : draws) {
        d.topCount = 10;
        d.hits = 3;
        d.tickets = 5;
        d.tickets3 = 0;
        d.tickets3Mean = 0.08;
        d.tickets3Variance = 0.05;
        d.prizeChance = 0.04;
    }
    draws[0].bestRank = 5;
    draws[0].tickets3 = 1;
    draws[0].winners[4] = 1;
    draws[1].skipped = predict_text::NoPreviousDraw; // left out of every figure
    draws[1].hits = 6;
    BacktestSummary s = summarizeBacktest(draws, true);
    EXPECT_EQ(s.draws, 99);
    EXPECT_DOUBLE_EQ(s.hits.mean, 3.0);
    EXPECT_NEAR(s.hits.baseline, 60.0 / 43, 1e-12);
    EXPECT_NEAR(s.hits.z, (3.0 - 60.0 / 43) * 99 / std::sqrt(99 * hitsVariance(10)), 1e-9);
    EXPECT_TRUE(s.hits.significant);
    EXPECT_NEAR(s.bonusBaseline, 99 * 10.0 / 43, 1e-9);
    // The ticket figures from each draw's own chance figures.
    EXPECT_NEAR(s.tickets3.baseline, 0.08, 1e-12);
    EXPECT_NEAR(s.tickets3.z, (1 - 99 * 0.08) / std::sqrt(99 * 0.05), 1e-9);
    EXPECT_NEAR(s.prizeDrawBaseline, 99 * 0.04, 1e-9);
    EXPECT_NEAR(s.prizeDraws.mean, 1.0 / 99, 1e-12);
    EXPECT_NEAR(s.prizeDraws.z, (1 - 99 * 0.04) / std::sqrt(99 * 0.04 * 0.96), 1e-9);
    EXPECT_EQ(s.drawsWithPrize, 1);
    EXPECT_EQ(s.winners[4], 1);
    EXPECT_NEAR(s.winnerBaseline[4], 99 * 5 * ticketRankProbability(5), 1e-9);
    // A significant verdict names its direction: hits above chance, tickets below it.
    std::vector<std::string> lines = backtestSummaryLines(s, true);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[1].find(predict_text::BetterThanChance), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "tickets3-mean=0.010 baseline=0.080 prize-draws=1 baseline=3.960");
    EXPECT_NE(lines[4].find(predict_text::WorseThanChance), std::string::npos) << lines[4];
    EXPECT_EQ(lines[4].rfind(predict_text::TicketsTest, 0), 0u);
    EXPECT_NE(lines[5].find(predict_text::WithinChance), std::string::npos) << lines[5];
    EXPECT_EQ(lines[5].rfind(predict_text::PrizeDrawsTest, 0), 0u);

    // Hits at chance on average: within chance; z and p as a normal table gives them.
    for (std::size_t i = 0; i < draws.size(); ++i)
        draws[i].hits = i % 5 < 2 ? 2 : 1; // mean 1.4 over 100 draws
    draws[1].skipped.clear();
    s = summarizeBacktest(draws, false);
    EXPECT_DOUBLE_EQ(s.hits.mean, 1.4);
    EXPECT_FALSE(s.hits.significant);
    EXPECT_NEAR(s.hits.p, std::erfc(std::fabs(s.hits.z) / std::sqrt(2.0)), 1e-12);
    lines = backtestSummaryLines(s, false);
    EXPECT_EQ(lines[0], "mean=1.400 baseline=1.395");
    EXPECT_NE(lines[1].find(predict_text::WithinChance), std::string::npos);

    // All 43 numbers predicted: six hits always, nothing to test.
    for (BacktestDraw& d : draws) {
        d.topCount = 43;
        d.hits = 6;
    }
    s = summarizeBacktest(draws, false);
    EXPECT_FALSE(s.hits.tested);
    EXPECT_NE(backtestSummaryLines(s, false)[1].find(predict_text::NoVariance), std::string::npos);
}

// The chance figures of given tickets against every one of the C(43, 6) draws, judged by
// the judgement itself: tickets sharing 0..6 numbers with the first (6: the same ticket
// twice), and two the judgement counts entry by entry (a number held twice, entries
// outside 1..43).
TEST(BacktestChance, TicketFiguresAgainstEveryDraw) {
    const PatternList tickets = {
        {1, 2, 3, 4, 5, 6},     {10, 11, 12, 13, 14, 15}, {1, 20, 21, 22, 23, 24}, {1, 2, 30, 31, 32, 33},
        {4, 3, 2, 40, 41, 42},  {1, 2, 3, 4, 34, 35},     {6, 5, 1, 2, 3, 43},     {6, 1, 2, 3, 4, 5},
        {2, 2, 20, 21, 36, 37}, {0, 44, 3, 10, 20, 30},
    };
    constexpr std::size_t Plain = 8;
    const auto all = static_cast<double>(6096454);
    // A draw acts only through the numbers it shares with the tickets: each set of at most
    // six of those stands for the C(outside, 6 - k) draws completing it from the others.
    NumberList held, outside;
    for (int n = 1; n <= 43; ++n) {
        const bool inSome = std::any_of(tickets.begin(), tickets.end(), [n](const Pattern& t) {
            return std::find(t.numbers().begin(), t.numbers().end(), n) != t.numbers().end();
        });
        (inSome ? held : outside).push_back(n);
    }
    auto choose = [](std::size_t n, std::size_t k) {
        double v = 1;
        for (std::size_t i = 1; i <= k; ++i)
            v = v * static_cast<double>(n - k + i) / static_cast<double>(i);
        return k > n ? 0.0 : v;
    };
    std::array<double, 7> both{}; // first ticket and the one sharing s numbers
    double draws = 0, sum = 0, squares = 0, anyPlain = 0, anyTicket = 0;
    NumberList chosen, ranks;
    std::atomic<int> progress{0};
    auto visit = [&](auto& self, std::size_t from) -> void {
        const std::size_t k = chosen.size();
        const double weight = choose(outside.size(), 6 - k);
        WinningNumbers drawn;
        for (std::size_t i = 0; i < 6; ++i)
            drawn.main[i] = i < k ? chosen[i] : outside[i - k];
        judgePatterns(tickets, drawn, ranks, progress);
        int winners = 0, plainWinners = 0;
        for (std::size_t t = 0; t < tickets.size(); ++t) {
            winners += ranks[t] != 0 ? 1 : 0;
            plainWinners += t < Plain && ranks[t] != 0 ? 1 : 0;
        }
        draws += weight;
        sum += weight * winners;
        squares += weight * winners * winners;
        anyTicket += winners > 0 ? weight : 0;
        anyPlain += plainWinners > 0 ? weight : 0;
        if (ranks[0] != 0)
            for (std::size_t s = 0; s <= 6; ++s)
                both[s] += ranks[s + 1] != 0 ? weight : 0;
        if (k == 6)
            return;
        for (std::size_t i = from; i < held.size(); ++i) {
            chosen.push_back(held[i]);
            self(self, i + 1);
            chosen.pop_back();
        }
    };
    visit(visit, 0);
    ASSERT_EQ(draws, all);
    for (std::size_t s = 0; s <= 6; ++s)
        EXPECT_NEAR(ticketPairPrizeProbability(static_cast<int>(s)) * all, both[s], 1e-6) << s;
    // One ticket: 1 + 6 x 37 + 15 x 666 + 20 x 7770 draws give it 3 or more.
    EXPECT_NEAR(ticketPairPrizeProbability(6) * all, 165613, 1e-6);
    EXPECT_NEAR(anyTicketPrizeProbability({tickets[0]}) * all, 165613, 1e-6);
    EXPECT_EQ(anyTicketPrizeProbability({}), 0);
    // Two tickets by inclusion and exclusion.
    for (std::size_t s = 0; s <= 6; ++s)
        EXPECT_NEAR(anyTicketPrizeProbability({tickets[0], tickets[s + 1]}) * all, 2 * 165613 - both[s], 1e-6)
            << s;

    const PatternList plain(tickets.begin(), tickets.begin() + Plain);
    EXPECT_NEAR(anyTicketPrizeProbability(plain) * all, anyPlain, 1e-6);
    EXPECT_NEAR(anyTicketPrizeProbability(tickets) * all, anyTicket, 1e-6);
    const TicketsChance chance = ticketsPrizeChance(tickets);
    EXPECT_NEAR(chance.mean, sum / all, 1e-12);
    EXPECT_NEAR(chance.variance, squares / all - (sum / all) * (sum / all), 1e-12);
}

// A hundred overlapping tickets, as the prediction proposes them: the count by masks
// against the count ticket by ticket, which a ticket that can never win (numbers above
// 43) brings about.
TEST(BacktestChance, AnyPrizeForManyTickets) {
    std::mt19937 random(17);
    std::array<int, 43> numbers{};
    for (int n = 0; n < 43; ++n)
        numbers[static_cast<std::size_t>(n)] = n + 1;
    PatternList tickets;
    for (int i = 0; i < 100; ++i) {
        // Drawn from the first 16 numbers: much overlap, as the prediction's tickets have.
        std::shuffle(numbers.begin(), numbers.begin() + 16, random);
        tickets.emplace_back(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    }
    PatternList withNoWinner = tickets;
    withNoWinner.emplace_back(44, 45, 46, 47, 48, 49);
    const double p = anyTicketPrizeProbability(tickets);
    EXPECT_EQ(p, anyTicketPrizeProbability(withNoWinner));
    EXPECT_GT(p, anyTicketPrizeProbability(PatternList(tickets.begin(), tickets.begin() + 64)));
    EXPECT_LT(p, 1 - std::pow(1 - ticketPrizeProbability(), 100)); // overlapping tickets win together
}

// Hits, ranks, bonus and the judgement of tickets from a given ranking.
TEST(BacktestScore, DrawAgainstRankingAndTickets) {
    RankedNumbers ranking;
    for (int n = 43; n >= 1; --n)
        if (n != 20)              // 20 excluded
            ranking.push_back(n); // 43 is first, 1 last
    struct Case {
        std::array<std::int32_t, 6> main;
        std::int32_t bonus;
        int top;
        int hits;
        NumberList hitNumbers;
        bool bonusHit;
        std::array<int, 6> ranks;
    };
    const Case cases[] = {
        {{43, 1, 40, 20, 35, 34}, 42, 10, 4, {34, 35, 40, 43}, true, {1, 42, 4, 0, 9, 10}},
        {{43, 1, 40, 20, 35, 34}, 33, 9, 3, {35, 40, 43}, false, {1, 42, 4, 0, 9, 10}},
        {{1, 2, 3, 4, 5, 6}, 7, 10, 0, {}, false, {42, 41, 40, 39, 38, 37}},
        {{43, 43, 42, 0, 44, 41}, 0, 2, 2, {42, 43}, false, {1, 1, 2, 0, 0, 3}}, // repeated and out of range
        {{1, 2, 3, 4, 5, 6}, 7, 43, 6, {1, 2, 3, 4, 5, 6}, true, {42, 41, 40, 39, 38, 37}},
    };
    for (const Case& c : cases) {
        BacktestDraw d;
        d.mainNumbers = c.main;
        d.bonusNumber = c.bonus;
        scoreBacktestDraw(d, ranking, c.top, {}, false);
        EXPECT_EQ(d.topCount, std::min(c.top, 42));
        EXPECT_EQ(d.hits, c.hits) << c.main[0] << " top " << c.top;
        EXPECT_EQ(d.hitNumbers, c.hitNumbers);
        EXPECT_EQ(d.bonusHit, c.bonusHit) << c.bonus << " top " << c.top;
        EXPECT_EQ(d.ranks, c.ranks);
        EXPECT_EQ(d.tickets, 0);
    }

    // Tickets judged with the program's rule: 1等 six, 2等 five and the bonus, 3等 five,
    // 4等 four, 5等 three.
    BacktestDraw d;
    d.mainNumbers = {1, 2, 3, 4, 5, 6};
    d.bonusNumber = 7;
    const PatternList tickets = {
        {1, 2, 10, 11, 12, 13}, {1, 2, 3, 10, 11, 12}, {1, 2, 3, 4, 7, 12},
        {6, 5, 4, 3, 2, 30},    {1, 2, 3, 4, 5, 7},    {20, 21, 22, 23, 24, 25},
    };
    scoreBacktestDraw(d, ranking, 10, tickets, true);
    EXPECT_EQ(d.tickets, 6);
    EXPECT_EQ(d.tickets3, 4);
    EXPECT_EQ(d.bestRank, 2);
    EXPECT_EQ(d.winners, (std::array<int, 5>{0, 1, 1, 1, 1}));
    scoreBacktestDraw(d, ranking, 10, {{10, 11, 12, 13, 14, 15}}, true);
    EXPECT_EQ(d.bestRank, 0);
    EXPECT_EQ(d.tickets3, 0);
}

// With 前回の数字は除外する and all numbers counted, a draw's hits are its six numbers less
// those the draw before it held (main numbers and bonus): known for the hand-made history.
TEST(Backtest, HandMadeHistoryKnownHits) {
    const CDrawDatabase db = handMadeStore();
    BacktestRequest request = numbersRequest(4, 43);
    request.options.m_excludePrevious = true;
    ASSERT_EQ(test::refusalText(checkBacktestStart(db, request)), "");
    const BacktestResult result = run(db, request);
    ASSERT_EQ(result.draws.size(), 4u);
    EXPECT_FALSE(result.stopped);

    struct Expected {
        int draw;
        int hits;
        NumberList hitNumbers;
        bool bonusHit;
        std::array<bool, 6> excluded;
    };
    const Expected expected[] = {
        {21, 3, {10, 11, 12}, true, {true, true, true, false, false, false}},
        {22, 5, {20, 21, 22, 23, 24}, true, {true, false, false, false, false, false}},
        {23, 5, {31, 32, 33, 34, 35}, false, {true, false, false, false, false, false}},
        {24, 6, {36, 37, 40, 41, 42, 43}, true, {false, false, false, false, false, false}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const BacktestDraw& d = result.draws[i];
        const Expected& e = expected[i];
        EXPECT_EQ(d.drawNumber, e.draw);
        EXPECT_EQ(d.topCount, 36);
        EXPECT_EQ(d.hits, e.hits) << e.draw;
        EXPECT_EQ(d.hitNumbers, e.hitNumbers) << e.draw;
        EXPECT_EQ(d.bonusHit, e.bonusHit) << e.draw;
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(d.ranks[k] == 0, e.excluded[k]) << e.draw << " number " << d.mainNumbers[k];
            EXPECT_LE(d.ranks[k], 36);
        }
    }
    EXPECT_DOUBLE_EQ(result.summary.hits.mean, 19.0 / 4);
    EXPECT_NEAR(result.summary.hits.baseline, 36 * 6.0 / 43, 1e-12);
    EXPECT_EQ(result.summary.bonusHits, 3);

    // The draw before a tested one is missing: with the option on it is skipped, as the
    // prediction dialog refuses it, and left out of the figures.
    CDrawDatabase gap = db;
    gap.m_drawNumbers[19] = "19"; // no draw 20 before 21
    gap.m_drawNumbers[22] = "22"; // 22 twice, and no draw 23 before 24
    const BacktestResult skipped = run(gap, request);
    ASSERT_EQ(skipped.draws.size(), 4u);
    EXPECT_EQ(skipped.draws[0].skipped, predict_text::NoPreviousDraw);
    EXPECT_EQ(skipped.draws[1].skipped, "");
    EXPECT_EQ(skipped.draws[2].skipped, predict_text::OutOfOrder);
    EXPECT_EQ(skipped.draws[3].skipped, predict_text::NoPreviousDraw);
    EXPECT_EQ(skipped.summary.draws, 1);
    EXPECT_DOUBLE_EQ(skipped.summary.hits.mean, skipped.draws[1].hits);
}

// Each draw is predicted from the draws before it only: changing every later draw leaves
// its result as it was, though the statistics over the whole store would differ.
TEST(Backtest, UsesOnlyTheDrawsBeforeEachDraw) {
    const CDrawDatabase& db = sampleStore();
    CDrawDatabase changed = db;
    std::mt19937 random(3);
    for (std::size_t i = db.size() - 30; i < db.size(); ++i) {
        std::array<int, 43> numbers{};
        for (int n = 0; n < 43; ++n)
            numbers[static_cast<std::size_t>(n)] = n + 1;
        std::shuffle(numbers.begin(), numbers.end(), random);
        DrawRecord r = db.row(i);
        for (std::size_t k = 0; k < 6; ++k)
            r.mainNumbers[k] = twoDigits(numbers[k]);
        r.bonusNumber = twoDigits(numbers[6]);
        changed.setRow(i, r);
    }
    BacktestRequest request = numbersRequest(60, 10);
    request.options.m_cycleMethod = true;
    request.options.m_eliminationMethod = true;
    request.options.m_excludeFrequent = true;
    request.options.m_frequentCount = 3;
    const BacktestResult before = run(db, request);
    const BacktestResult after = run(changed, request);
    ASSERT_EQ(before.draws.size(), 60u);
    ASSERT_EQ(after.draws.size(), 60u);
    for (std::size_t i = 0; i < 30; ++i)
        expectSameDraw(before.draws[i], after.draws[i]);
    bool laterDiffer = false;
    for (std::size_t i = 30; i < 60; ++i)
        laterDiffer = laterDiffer || before.draws[i].ranks != after.draws[i].ranks;
    EXPECT_TRUE(laterDiffer);

    // The control: had the whole store been analysed, the first tested draw's scores
    // would have changed.
    auto scoresFromWholeStore = [&](CDrawDatabase store) {
        std::atomic<int> progress{0};
        applyNumberStats(store, analyzeDraws(store, 1, progress).stats);
        const std::int32_t target = before.draws[0].drawNumber;
        return ScoreNumbers(
            PredictionInput{store, target, FindReferenceDraw(store, target), request.options});
    };
    EXPECT_NE(scoresFromWholeStore(db), scoresFromWholeStore(changed));
}

// The fast run against the literal one: every draw copied afresh, the step-by-step
// statistics and pattern prediction.
TEST(Backtest, SameResultAsTheLiteralRun) {
    const CDrawDatabase& db = sampleStore();
    BacktestRequest request = numbersRequest(15, 10, 5);
    request.options.m_cycleMethod = true;
    request.options.m_excludePrevious = true;
    request.options.m_excludeRare = true;
    request.options.m_rareCount = 2;
    expectSameDraws(run(db, request).draws, reference::runBacktest(db, request));
}

TEST(Backtest, SamePatternResultAsTheLiteralRun) {
    const CDrawDatabase& db = sampleStore();
    BacktestRequest request = numbersRequest(3, 12, 9);
    request.options.m_eliminationMethod = true;
    request.patterns = true;
    request.patternCount = 30;
    loadPredictionTemplates(SourceDir / "data", request.reductionTemplates, request.reductionRead,
                            request.predictionTemplates, request.predictionRead);
    ASSERT_TRUE(request.reductionRead && request.predictionRead);
    const BacktestResult fast = run(db, request);
    expectSameDraws(fast.draws, reference::runBacktest(db, request));
    for (const BacktestDraw& d : fast.draws)
        EXPECT_EQ(d.tickets, 30);
}

TEST(Backtest, RepeatableWithTheSameSeedOnAnyNumberOfThreads) {
    const CDrawDatabase& db = sampleStore();
    BacktestRequest request = numbersRequest(100, 10, 42);
    const BacktestResult twoThreads = run(db, request);
    request.threads = 1;
    const BacktestResult oneThread = run(db, request);
    expectSameDraws(twoThreads.draws, oneThread.draws);
    EXPECT_EQ(backtestSummaryLines(twoThreads.summary, false),
              backtestSummaryLines(oneThread.summary, false));

    // Another seed orders the numbers of equal score otherwise somewhere.
    request.seed = 43;
    const BacktestResult other = run(db, request);
    bool differs = false;
    for (std::size_t i = 0; i < other.draws.size(); ++i)
        differs = differs || other.draws[i].ranks != oneThread.draws[i].ranks;
    EXPECT_TRUE(differs);
    EXPECT_NE(backtestDrawSeed(42, 2000), backtestDrawSeed(42, 2001));
    EXPECT_NE(backtestDrawSeed(42, 2000), backtestDrawSeed(43, 2000));
}

TEST(Backtest, StopsAtOnceKeepingTheDrawsDone) {
    const CDrawDatabase& db = sampleStore();
    BacktestRequest request = numbersRequest(40, 10, 8);
    request.patterns = true; // without templates: the longest runs
    request.patternCount = 5;
    {
        const std::atomic<bool> stopped{false};
        std::atomic<int> progress{0};
        const BacktestResult result = runBacktest(db, request, progress, stopped);
        EXPECT_TRUE(result.stopped);
        EXPECT_TRUE(result.draws.empty());
    }
    std::atomic<bool> keep{true};
    std::atomic<int> progress{0};
    auto job = std::async(std::launch::async, [&] { return runBacktest(db, request, progress, keep); });
    while (progress.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    keep = false;
    const auto stoppedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(job.wait_for(std::chrono::milliseconds(500)), std::future_status::ready);
    const BacktestResult result = job.get();
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, std::chrono::milliseconds(500));
    EXPECT_TRUE(result.stopped);
    ASSERT_FALSE(result.draws.empty());
    EXPECT_LT(result.draws.size(), 40u);
    // The draws kept are finished ones, in order.
    for (std::size_t i = 1; i < result.draws.size(); ++i)
        EXPECT_LT(result.draws[i - 1].drawNumber, result.draws[i].drawNumber);
    for (const BacktestDraw& d : result.draws)
        EXPECT_EQ(d.tickets, 5);
    EXPECT_EQ(result.summary.draws, static_cast<int>(result.draws.size()));
}

TEST(Backtest, StartChecksInOrder) {
    const CDrawDatabase& db = sampleStore(); // draws 1 .. 2099
    struct Case {
        int last, top, from;
        bool patterns;
        int count, frequent;
        std::string message;
    };
    const Case cases[] = {
        {100, 10, 1, false, 0, 1, ""},
        {2098, 10, 1, false, 0, 1, ""},
        {99, 43, 2000, true, 100, 6, ""},
        {0, 10, 1, false, 0, 1, predict_text::NoLastDraws},
        {0, 0, 1, true, 0, 1, predict_text::NoLastDraws},
        {10, 10, 1, true, 0, 1, predict_text::NoPatternCount},
        {-1, 10, 1, false, 0, 1, predict_text::InvalidInput},
        {10, 0, 1, false, 0, 1, predict_text::InvalidInput},
        {10, 44, 1, false, 0, 1, predict_text::InvalidInput},
        {10, 10, 1, true, 101, 1, predict_text::InvalidInput},
        {10, 10, 1, false, 0, 7, predict_text::InvalidInput},
        {10, 10, 5000, false, 0, 1, "指定した開催回のデータが見つかりませんでした。"},
        {2099, 10, 1, false, 0, 1, "検証できるのは開始回より後の2098回までです。"},
        {100, 10, 2000, false, 0, 1, "検証できるのは開始回より後の99回までです。"},
    };
    for (const Case& c : cases) {
        BacktestRequest r = numbersRequest(c.last, c.top);
        r.startDraw = c.from;
        r.patterns = c.patterns;
        r.patternCount = c.count;
        r.options.m_excludeFrequent = true;
        r.options.m_frequentCount = c.frequent;
        EXPECT_EQ(test::refusalText(checkBacktestStart(db, r)), c.message)
            << c.last << " " << c.top << " " << c.from;
    }
}

TEST(Backtest, LinesAndCsv) {
    BacktestDraw d;
    d.drawNumber = 2001;
    d.mainNumbers = {5, 9, 12, 30, 33, 41};
    d.bonusNumber = 2;
    d.topCount = 10;
    d.hits = 2;
    d.hitNumbers = {9, 30};
    d.ranks = {0, 4, 15, 1, 20, 43};
    d.bonusRank = 7;
    d.bonusHit = true;
    EXPECT_EQ(backtestDrawLine(d, false), "2001 hits=2 numbers=9,30");
    d.tickets = 3;
    d.bestRank = 5;
    d.tickets3 = 1;
    d.winners = {0, 0, 0, 0, 1};
    EXPECT_EQ(backtestDrawLine(d, true), "2001 hits=2 numbers=9,30 best=5 tickets3=1");
    BacktestDraw none = d;
    none.hits = 0;
    none.hitNumbers.clear();
    EXPECT_EQ(backtestDrawLine(none, false), "2001 hits=0 numbers=");
    BacktestDraw skipped = d;
    skipped.skipped = predict_text::NoPreviousDraw;
    EXPECT_EQ(backtestDrawLine(skipped, true), "2001 skipped: 前回のデータがありません。");

    BacktestRequest request = numbersRequest(1, 10, 77);
    request.patterns = true;
    BacktestResult result;
    result.draws = {d, skipped};
    result.summary = summarizeBacktest(result.draws, true);
    const std::vector<std::string> lines = backtestCsvLines(request, result);
    EXPECT_EQ(lines[0], "開催回,本数字,ボーナス数字,上位の数字数,的中数,的中数字,ボーナス的中,本数字の順位,"
                        "ボーナス数字の順位,口数,最高等級,3個以上一致の口数,1等,2等,3等,4等,5等");
    EXPECT_EQ(lines[1], "2001,5 9 12 30 33 41,2,10,2,9 30,1,0 4 15 1 20 43,7,3,5,1,0,0,0,0,1");
    EXPECT_EQ(lines[2], "2001,5 9 12 30 33 41,2,前回のデータがありません。");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "mean=2.000 baseline=1.395");
    EXPECT_EQ(lines.back(), "乱数の種：77");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "draws=1 bonus=1 baseline=0.233"), lines.end());
}

TEST(Backtest, StartDrawProposedFromTheStatistics) {
    CDrawDatabase db = sampleStore();
    EXPECT_EQ(analysedStartDraw(db), 1); // no statistics
    for (std::int32_t from : {1, 1500, 2080}) {
        std::atomic<int> progress{0};
        applyNumberStats(db, analyzeDraws(db, from, progress).stats);
        EXPECT_EQ(analysedStartDraw(db), from);
    }
    EXPECT_EQ(analysedStartDraw(CDrawDatabase()), 0);
}

namespace {

// A store of draws 1..count, each six main numbers and a bonus drawn uniformly at random.
CDrawDatabase randomStore(std::uint32_t seed, int count) {
    std::mt19937 random(seed);
    std::array<int, 43> numbers{};
    for (int n = 0; n < 43; ++n)
        numbers[static_cast<std::size_t>(n)] = n + 1;
    CDrawDatabase db;
    for (int i = 1; i <= count; ++i) {
        for (std::size_t k = 0; k < 7; ++k)
            std::swap(numbers[k], numbers[k + std::uniform_int_distribution<std::size_t>(0, 42 - k)(random)]);
        db.append(
            drawOf(i, {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]}, numbers[6]));
    }
    return db;
}

} // namespace

// On random draws there is nothing to predict: the ticket test at 5 % raises a false alarm
// in about one run in twenty, and its z, like the z of the draws with a prize, spreads as a
// standard normal one about 0. (The tickets of one draw share most of their numbers, so
// their wins come in clusters: taken as independent tickets, z spread about 2.)
TEST(BacktestChance, TestsHoldOnRandomDraws) {
#ifdef __SANITIZE_ADDRESS__           // set by the compiler under AddressSanitizer
    const int runs = 12, allowed = 2; // P(3 or more of 12 at 5 %) = 2 %
#else
    const int runs = 40, allowed = 5; // P(6 or more of 40 at 5 %) = 1.4 %
#endif
    BacktestRequest request = numbersRequest(20, 10);
    request.patterns = true;
    request.patternCount = 100;
    loadPredictionTemplates(SourceDir / "data", request.reductionTemplates, request.reductionRead,
                            request.predictionTemplates, request.predictionRead);
    ASSERT_TRUE(request.reductionRead && request.predictionRead);
    int flagged = 0;
    std::vector<double> tickets, prizes;
    for (int k = 0; k < runs; ++k) {
        const CDrawDatabase db = randomStore(static_cast<std::uint32_t>(1000 + k), 80);
        request.seed = static_cast<std::uint32_t>(k);
        const BacktestSummary s = run(db, request).summary;
        ASSERT_EQ(s.draws, 20);
        ASSERT_TRUE(s.tickets3.tested && s.prizeDraws.tested);
        flagged += s.tickets3.significant ? 1 : 0;
        tickets.push_back(s.tickets3.z);
        prizes.push_back(s.prizeDraws.z);
    }
    auto meanAndSpread = [](const std::vector<double>& z) {
        double sum = 0, squares = 0;
        for (double v : z) {
            sum += v;
            squares += v * v;
        }
        const double mean = sum / static_cast<double>(z.size());
        return std::pair(mean, std::sqrt(squares / static_cast<double>(z.size()) - mean * mean));
    };
    const auto [ticketMean, ticketSpread] = meanAndSpread(tickets);
    const auto [prizeMean, prizeSpread] = meanAndSpread(prizes);
    std::printf("ticket test: %d of %d runs flagged, z mean %.3f spread %.3f; prize draws: z mean %.3f "
                "spread %.3f\n",
                flagged, runs, ticketMean, ticketSpread, prizeMean, prizeSpread);
    EXPECT_LE(flagged, allowed);
    // The mean of n standard normal values has the spread 1 / sqrt(n); their spread is
    // within about 1 +- 0.3 for n = 12 and closer for 40.
    const double meanBound = 3 / std::sqrt(static_cast<double>(runs));
    EXPECT_LT(std::fabs(ticketMean), meanBound);
    EXPECT_LT(std::fabs(prizeMean), meanBound);
    EXPECT_NEAR(ticketSpread, 1, 0.4);
    EXPECT_NEAR(prizeSpread, 1, 0.4);
}

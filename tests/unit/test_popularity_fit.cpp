#include "common/files.h"
#include "popularity/popularity_fit.h"
#include "popularity/popularity_model.h"
#include "popularity/popularity_texts.h"
#include "popularity/ticket_features.h"
#include "report.h"
#include "results/results_record.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <sstream>

namespace tsumugi::popfit {
namespace {

// A synthetic history whose winners follow a known popularity exactly: ln(winners) is a
// slow sales wave, plus the sales term of the carry-over, plus the planted weights times
// the drawn ticket's features.
struct Planted {
    std::vector<double> weights; // one per ticket feature
    double sales = 0.0;          // weight of the sales term
};

Planted plantedWeights() {
    Planted p;
    for (int n = 1; n <= 43; ++n)
        p.weights.push_back(0.18 - 0.009 * n + (n % 7 == 0 ? 0.1 : 0.0));
    p.weights.push_back(-0.05); // decade pairs
    p.weights.push_back(0.03);  // date pairs
    p.weights.push_back(0.06);  // month pairs
    p.sales = 0.2;
    return p;
}

History syntheticHistory(const Planted& planted, int draws) {
    std::mt19937 random(2024);
    History history;
    for (int d = 1; d <= draws; ++d) {
        DrawFacts f;
        f.draw = d;
        std::vector<int> pool(43);
        for (int n = 0; n < 43; ++n)
            pool[static_cast<std::size_t>(n)] = n + 1;
        std::shuffle(pool.begin(), pool.end(), random);
        std::copy(pool.begin(), pool.begin() + 6, f.numbers.begin());
        std::sort(f.numbers.begin(), f.numbers.end());
        f.known = true;
        f.carryOut = random() % 3 == 0 ? static_cast<long long>(random() % 500000000) : 0;
        history.draws.push_back(f);
    }
    for (int d = 1; d <= draws; ++d) {
        DrawFacts& f = history.draws[static_cast<std::size_t>(d - 1)];
        const double carryIn =
            d > 1 ? static_cast<double>(history.draws[static_cast<std::size_t>(d - 2)].carryOut) : 0;
        const double score = tsumugi::featureScore(planted.weights, tsumugi::ticketFeatures(f.numbers)) +
                             planted.sales * std::log1p(carryIn) / 20.0 + 0.3 * std::sin(d / 150.0);
        for (int rank = 3; rank <= 5; ++rank)
            f.winners[static_cast<std::size_t>(rank - 1)] =
                std::llround(std::exp(score) * std::pow(15.0, rank) * 2.0);
    }
    return history;
}

TEST(PopularityFit, RecoversPlantedWeights) {
    const Planted planted = plantedWeights();
    const History history = syntheticHistory(planted, 2000);
    for (int rank = 3; rank <= 5; ++rank) {
        const std::vector<double> dev = winnerDeviations(history, rank);
        const LinearFit fit = fitDeviations(history, dev, {1, 2000, 0.0, 0.5, {true, true}});
        ASSERT_EQ(fit.weights.size(), planted.weights.size() + 1);
        // The per-number weights are known only up to a shift (every ticket has six), so
        // compare them about their means.
        double fittedMean = 0.0;
        double plantedMean = 0.0;
        for (int n = 0; n < 43; ++n) {
            fittedMean += fit.weights[static_cast<std::size_t>(n)] / 43.0;
            plantedMean += planted.weights[static_cast<std::size_t>(n)] / 43.0;
        }
        for (std::size_t i = 0; i < planted.weights.size(); ++i) {
            const double shift = i < 43 ? fittedMean - plantedMean : 0.0;
            EXPECT_NEAR(fit.weights[i] - shift, planted.weights[i], 0.03)
                << "rank " << rank << " feature " << i;
        }
        EXPECT_NEAR(fit.weights.back(), planted.sales, 0.03) << "rank " << rank;
        // And it predicts draws it was not fitted on. Its tickets' own part (the sales term
        // held at its training mean) explains less: the carry-over weeks are no ticket's.
        const LinearFit early = fitDeviations(history, dev, {1, 1500, 0.0, 0.5, {true, true}});
        const double whole = validate(history, dev, early, {true, true}, 1501, 2000).r2;
        const double tickets = validate(history, dev, early, {true, true}, 1501, 2000, true).r2;
        EXPECT_GT(whole, 0.9) << "rank " << rank;
        EXPECT_LT(tickets, whole - 0.01) << "rank " << rank;
        EXPECT_GT(tickets, 0.5) << "rank " << rank;
    }
}

TEST(PopularityFit, DeviationIsLogAgainstNeighboursMedian) {
    History history;
    const long long winners[] = {100, 200, 400, 800, 50};
    for (int d = 1; d <= 5; ++d) {
        DrawFacts f;
        f.draw = d;
        f.known = true;
        f.winners[3] = winners[d - 1];
        history.draws.push_back(f);
    }
    const std::vector<double> dev = winnerDeviations(history, 4);
    // Draw 3: neighbours 100, 200, 800, 50 (all within ten); median of their logs is the
    // mean of ln 100 and ln 200.
    EXPECT_NEAR(dev[2], std::log(400.0) - (std::log(100.0) + std::log(200.0)) / 2.0, 1e-12);
    // Draw 1: neighbours 200, 400, 800, 50 -> median of ln 200 and ln 400.
    EXPECT_NEAR(dev[0], std::log(100.0) - (std::log(200.0) + std::log(400.0)) / 2.0, 1e-12);
}

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped results table as the record holds it.
ResultsRecord shippedRecord() {
    const auto table =
        parseResultsTable(readAll(std::string(TSUMUGI_SOURCE_DIR) + "/data/" + ResultsTableFileName));
    EXPECT_TRUE(table.ok()) << table.message();
    ResultsRecord record;
    if (table.ok())
        for (const DrawResult& r : *table)
            record.draws[r.draw] = r;
    return record;
}

// The shipped model and its report are what the tool makes from the shipped history.
TEST(PopularityFit, ShippedModelAndReportComeFromShippedHistory) {
    const std::string data = std::string(TSUMUGI_SOURCE_DIR) + "/data/";
    const auto shipped = tsumugi::parsePopularityModel(readAll(data + tsumugi::PopularityModelFileName));
    ASSERT_TRUE(shipped.ok()) << shipped.message();
    Build build = buildModel(historyFromRecord(shippedRecord()), Method{}, shipped->made);
    build.returns = expectedReturnRange(build.model);

    EXPECT_EQ(formatReport(build), readAll(data + "popularity-report.md"));
    const tsumugi::PopularityModel& m = build.model;
    EXPECT_EQ(m.trainFirst, shipped->trainFirst);
    EXPECT_EQ(m.trainLast, shipped->trainLast);
    EXPECT_EQ(m.testFirst, shipped->testFirst);
    EXPECT_EQ(m.testLast, shipped->testLast);
    EXPECT_EQ(m.averagePrize, shipped->averagePrize);
    for (int rank = 3; rank <= 5; ++rank) {
        const tsumugi::RankFit& a = m.fit(rank);
        const tsumugi::RankFit& b = shipped->fit(rank);
        ASSERT_TRUE(a.ticketR2 && b.ticketR2);
        EXPECT_NEAR(*a.ticketR2, *b.ticketR2, 1e-9);
        EXPECT_NEAR(a.wholeR2, b.wholeR2, 1e-9);
        EXPECT_NEAR(a.baselineR2, b.baselineR2, 1e-9);
        EXPECT_NEAR(a.sigma, b.sigma, 1e-9);
        EXPECT_NEAR(a.logNormaliser, b.logNormaliser, 1e-9);
        ASSERT_EQ(a.weights.size(), b.weights.size());
        for (std::size_t i = 0; i < a.weights.size(); ++i)
            EXPECT_NEAR(a.weights[i], b.weights[i], 1e-9) << "rank " << rank << " weight " << i;
        // The model ships only because its tickets' part beats the plain one on draws it has
        // not seen, like for like.
        EXPECT_GT(*a.ticketR2, a.baselineR2) << "rank " << rank;
    }
}

// The expected return against what the real draws paid. Over the draws the model is made
// from, every prize paid over the tickets sold (from the 5等 winners: a draw's 5等 winners
// over the chance of 5等 count its tickets) is what an average ticket got back; the model's
// average ticket must say about as much, and no ticket may come near its price.
TEST(PopularityFit, ExpectedReturnAgainstTheHistory) {
    const std::string data = std::string(TSUMUGI_SOURCE_DIR) + "/data/";
    const History history = historyFromRecord(shippedRecord());
    const auto model = tsumugi::parsePopularityModel(readAll(data + tsumugi::PopularityModelFileName));
    ASSERT_TRUE(model.ok()) << model.message();

    double paid = 0.0;
    double fifthWinners = 0.0;
    for (const DrawFacts& f : history.draws) {
        if (!f.known || f.draw < model->trainFirst || f.draw > model->trainLast)
            continue;
        for (std::size_t r = 0; r < 5; ++r)
            paid += static_cast<double>(f.prizes[r]) * static_cast<double>(f.winners[r]);
        fifthWinners += static_cast<double>(f.winners[4]);
    }
    const double paidPerTicket = paid / (fifthWinners * 6096454.0 / 155400.0);
    EXPECT_NEAR(paidPerTicket, 90.4, 0.1); // what the history says: 45 % back
    EXPECT_NEAR(paidBack(history, model->trainFirst, model->trainLast).perTicket, paidPerTicket, 1e-9);

    // An average ticket, and the mean over random tickets.
    EXPECT_NEAR(tsumugi::plainExpectedReturn(*model), paidPerTicket, 3.0);
    std::mt19937 random(11);
    std::array<int, 43> pool{};
    std::iota(pool.begin(), pool.end(), 1);
    double sum = 0.0;
    const int samples = 100000;
    for (int i = 0; i < samples; ++i) {
        std::shuffle(pool.begin(), pool.end(), random);
        sum += tsumugi::expectedReturn(
            *model, tsumugi::Pattern(pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]));
    }
    EXPECT_NEAR(sum / samples, paidPerTicket, 3.0);
    const ReturnRange range = expectedReturnRange(*model);
    EXPECT_NEAR(range.mean, sum / samples, 0.3);

    // The highest of any ticket, bounded from the least popular ticket of each fit.
    const auto most = [&](int rank) {
        const tsumugi::RankFit& fit = model->fit(rank);
        return std::exp(fit.logNormaliser - tsumugi::summarizeScores(fit.weights).lowest) /
               fit.meanInversePopularity;
    };
    const auto prize = [&](int rank) { return model->averagePrize[static_cast<std::size_t>(rank - 1)]; };
    const double bound = tsumugi::rankChance(1) * std::min(prize(1) * most(3), tsumugi::FirstPrizeCap) +
                         (tsumugi::rankChance(2) * prize(2) + tsumugi::rankChance(3) * prize(3)) * most(3) +
                         tsumugi::rankChance(4) * prize(4) * most(4) + tsumugi::rankChance(5) * prize(5);
    EXPECT_LE(range.highest, bound + 1e-9);
    EXPECT_LT(bound, 200.0);

    // What the drawn tickets themselves would have paid their buyer, one more winner at each
    // rank, against what the model says of them: the model is not above the history, also
    // for the least popular tenth.
    struct Drawn {
        double model;
        double history;
    };
    std::vector<Drawn> drawn;
    for (const DrawFacts& f : history.draws) {
        if (!f.known || f.draw < model->testFirst || f.draw > model->testLast)
            continue;
        double back = 0.0;
        for (std::size_t r = 0; r < 5; ++r) {
            const double w = static_cast<double>(f.winners[r]);
            double amount = static_cast<double>(f.prizes[r]) * w / (w + 1.0);
            // Nobody won 1等: the buyer alone is paid the pool that was carried, up to the cap.
            if (r == 0 && f.winners[0] == 0)
                amount = std::min(static_cast<double>(f.carryOut), tsumugi::FirstPrizeCap);
            back += tsumugi::rankChance(static_cast<int>(r) + 1) * amount;
        }
        drawn.push_back({tsumugi::expectedReturn(*model, tsumugi::Pattern(f.numbers)), back});
    }
    std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.model > b.model; });
    // The model's mean of those draws may exceed the history's by no more than the
    // history's own chance spread (two standard errors of its mean).
    const auto check = [&drawn](std::size_t count) {
        double model = 0.0;
        double history = 0.0;
        double squares = 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            model += drawn[i].model;
            history += drawn[i].history;
            squares += drawn[i].history * drawn[i].history;
        }
        const double n = static_cast<double>(count);
        const double spread = std::sqrt((squares / n - (history / n) * (history / n)) / n);
        EXPECT_LE(model / n, history / n + 2.0 * spread) << count << " draws, spread " << spread;
        EXPECT_LT(spread, 2.0) << count;
    };
    check(drawn.size());
    check(drawn.size() / 10);
}

TEST(PopularityFit, ValidationKeepsThreeQuartersInWholeHundreds) {
    const std::pair<int, int> cases[] = {
        {2085, 1501}, {2099, 1501}, {2133, 1501}, {2134, 1601}, {400, 301}, {200, 101}, {133, 100}, {120, 91},
    };
    for (const auto& [lastKnown, first] : cases)
        EXPECT_EQ(validationStart(lastKnown), first) << lastKnown;
}

// What the record does not know stays out of the fit: a draw is known only with its
// numbers, every winner count and every prize; an unknown carry-over is none.
TEST(PopularityFit, HistoryFromRecordKnowsOnlyWholeDraws) {
    ResultsRecord record;
    const auto whole = [](std::int32_t draw) {
        DrawResult r;
        r.draw = draw;
        r.numbers = std::array<std::int32_t, 6>{1, 2, 3, 4, 5, draw + 5};
        r.bonus = 40;
        for (std::size_t i = 0; i < 5; ++i) {
            r.winners[i] = static_cast<std::int64_t>(i + 1);
            r.prizes[i] = 1000 * static_cast<std::int64_t>(6 - i);
        }
        r.carryover = 7;
        return r;
    };
    record.draws[1] = whole(1);
    DrawResult noPrize = whole(2);
    noPrize.prizes[2].reset();
    noPrize.carryover.reset();
    record.draws[2] = noPrize;
    DrawResult noNumbers = whole(4);
    noNumbers.numbers.reset();
    record.draws[4] = noNumbers;
    record.draws[5] = whole(5);

    const History h = historyFromRecord(record);
    ASSERT_EQ(h.draws.size(), 5u);
    const bool known[] = {true, false, false, false, true};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(h.draws[i].draw, static_cast<int>(i + 1));
        EXPECT_EQ(h.draws[i].known, known[i]) << i + 1;
    }
    EXPECT_EQ(h.draws[1].numbers, (std::array<int, 6>{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(h.draws[1].carryOut, 0);
    EXPECT_EQ(h.draws[4].carryOut, 7);
    EXPECT_EQ(h.draws[4].winners, (std::array<long long, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(h.draws[4].prizes, (std::array<long long, 5>{6000, 5000, 4000, 3000, 2000}));
}

// A refit runs as a job: progress to 100, and a cleared flag stops it before the end.
TEST(PopularityFit, ProgressAndStop) {
    const History history = syntheticHistory(plantedWeights(), 400);
    std::atomic<int> progress{-1};
    std::atomic<bool> keepRunning{true};
    const std::optional<Build> done = buildModel(history, Method{}, "2026-01-01", progress, keepRunning);
    ASSERT_TRUE(done);
    EXPECT_EQ(progress.load(), 100);
    EXPECT_EQ(done->model.testFirst, 301);
    EXPECT_EQ(done->model.trainLast, 400);

    // Stopped: the flag is read before every fit, and a stopped fit gives no model.
    keepRunning = false;
    progress = -1;
    EXPECT_FALSE(buildModel(history, Method{}, "2026-01-01", progress, keepRunning));
    EXPECT_EQ(progress.load(), 0);

    // Too few known draws refuse with the program's message.
    try {
        buildModel(syntheticHistory(plantedWeights(), 60), Method{}, "2026-01-01");
        ADD_FAILURE() << "a 60-draw history was fitted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), popularity_text::RefitTooFewDraws);
    }
}

// The return of a coming draw from what the shipped record paid: an average ticket without a
// carry-over gets exactly what the history paid per ticket; a carry-over raises it, the more
// the larger, and most for the tickets few others hold.
TEST(PopularityReturn, AgainstTheShippedHistory) {
    const History history = historyFromRecord(shippedRecord());
    const HistoryReturns returns = historyReturns(history);
    ASSERT_EQ(returns.draws, 2085);
    const PaidBack paid = paidBack(history, 1, returns.lastDraw);
    EXPECT_NEAR(averageReturn(returns, 0.0), paid.perTicket, 1e-9);
    EXPECT_NEAR(averageReturn(returns, 0.0), 90.44, 0.005);
    EXPECT_NEAR(returns.ticketsSold, paid.ticketsSold, 1e-3);

    double previous = averageReturn(returns, 0.0);
    for (double carryover : {1e8, 5e8, 1e9, 3e9}) {
        const double now = averageReturn(returns, carryover);
        EXPECT_GT(now, previous) << carryover;
        previous = now;
    }
    // However large the carry-over, a ticket wins 1等 at most once, capped.
    EXPECT_LT(averageReturn(returns, 1e12),
              averageReturn(returns, 0.0) + rankChance(1) * FirstPrizeCapCarried);

    const auto model =
        parsePopularityModel(readAll(std::string(TSUMUGI_SOURCE_DIR) + "/data/" + PopularityModelFileName));
    ASSERT_TRUE(model.ok()) << model.message();
    const Pattern popular(1, 2, 3, 4, 5, 6);
    const Pattern unpopular(30, 34, 38, 40, 42, 43);
    ASSERT_GT(ticketPopularity(*model, popular), 1.5);
    ASSERT_LT(ticketPopularity(*model, unpopular), 0.7);
    EXPECT_LT(ticketReturn(*model, returns, popular, 0.0), averageReturn(returns, 0.0));
    EXPECT_GT(ticketReturn(*model, returns, unpopular, 0.0), averageReturn(returns, 0.0));
    const auto gain = [&](const Pattern& p) {
        return ticketReturn(*model, returns, p, 1e9) - ticketReturn(*model, returns, p, 0.0);
    };
    EXPECT_GT(gain(unpopular), gain(popular));
    EXPECT_GT(gain(popular), 0.0);

    // Over random tickets the mean is about the average ticket's (the ratios average 1; the
    // caps take a little off the least popular).
    std::mt19937 random(5);
    std::array<int, 43> pool{};
    std::iota(pool.begin(), pool.end(), 1);
    double sum = 0.0;
    const int samples = 20000;
    for (int i = 0; i < samples; ++i) {
        std::shuffle(pool.begin(), pool.end(), random);
        sum +=
            ticketReturn(*model, returns, Pattern(pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]), 0.0);
    }
    EXPECT_NEAR(sum / samples, averageReturn(returns, 0.0), 2.0);
}

// 1等 with a payout ratio, counted by hand: each winning draw's prize times the ratio, held
// to the cap that draw had.
TEST(PopularityReturn, FirstPrizeHeldToEachDrawsCap) {
    History history;
    const auto draw = [&history](int number, long long winners1, long long prize1, long long carryOut) {
        DrawFacts f;
        f.draw = number;
        f.known = true;
        f.numbers = {1, 2, 3, 4, 5, 6};
        f.winners = {winners1, 0, 0, 0, 155400}; // 6,096,454 tickets sold
        f.prizes = {prize1, 0, 0, 0, 1000};
        f.carryOut = carryOut;
        history.draws.push_back(f);
    };
    draw(1, 1, 150000000, 0); // no carry-over in: cap 200,000,000
    draw(2, 0, 0, 500000000); // nobody won: carried on
    draw(3, 2, 300000000, 0); // carried in, before the cap rose: 400,000,000
    const HistoryReturns returns = historyReturns(history);
    const double sold = 3 * 6096454.0;
    struct Case {
        double ratio;
        double paid; // yen to the 1等 winners
    };
    const Case cases[] = {
        {1.0, 150e6 + 2 * 300e6}, {0.5, 75e6 + 2 * 150e6},  {1.2, 180e6 + 2 * 360e6},
        {1.5, 200e6 + 2 * 400e6}, {4.0, 200e6 + 2 * 400e6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(firstPrizePaid(returns, c.ratio), c.paid / sold, 1e-9) << c.ratio;
    EXPECT_NEAR(returns.paidPerTicket[0], (150e6 + 600e6) / sold, 1e-9);
    // The pool a ticket put in: what was paid and what the last draw carries on (none).
    EXPECT_NEAR(returns.firstPoolPerTicket, returns.paidPerTicket[0], 1e-9);
}

} // namespace
} // namespace tsumugi::popfit

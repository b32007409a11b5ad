#include "common/files.h"
#include "popularity/popularity_fit.h"
#include "popularity/popularity_model.h"
#include "report.h"
#include "results/results_record.h"
#include "popularity/ticket_features.h"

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
    const auto table = parseResultsTable(readAll(std::string(TSUMUGI_SOURCE_DIR) + "/data/" + ResultsTableFileName));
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

} // namespace
} // namespace tsumugi::popfit

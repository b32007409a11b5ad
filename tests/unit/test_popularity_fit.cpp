#include "fit.h"
#include "history.h"
#include "popularity/popularity_model.h"
#include "popularity/ticket_features.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace popfit {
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
        // And it predicts draws it was not fitted on.
        const LinearFit early = fitDeviations(history, dev, {1, 1500, 0.0, 0.5, {true, true}});
        EXPECT_GT(validate(history, dev, early, {true, true}, 1501, 2000).r2, 0.9) << "rank " << rank;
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

// The shipped model and its report are what the tool makes from the shipped history.
TEST(PopularityFit, ShippedModelAndReportComeFromShippedHistory) {
    const std::string data = std::string(TSUMUGI_SOURCE_DIR) + "/data/";
    const auto shipped = tsumugi::parsePopularityModel(readAll(data + tsumugi::PopularityModelFileName));
    ASSERT_TRUE(shipped.ok()) << shipped.message();
    const Build build = buildModel(readHistory(data + "popularity"), Method{}, shipped->made);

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
        EXPECT_NEAR(a.r2, b.r2, 1e-9);
        EXPECT_NEAR(a.baselineR2, b.baselineR2, 1e-9);
        EXPECT_NEAR(a.sigma, b.sigma, 1e-9);
        EXPECT_NEAR(a.logNormaliser, b.logNormaliser, 1e-9);
        ASSERT_EQ(a.weights.size(), b.weights.size());
        for (std::size_t i = 0; i < a.weights.size(); ++i)
            EXPECT_NEAR(a.weights[i], b.weights[i], 1e-9) << "rank " << rank << " weight " << i;
        // The model ships only because it beats the plain one on draws it has not seen.
        EXPECT_GT(a.r2, a.baselineR2) << "rank " << rank;
    }
}

} // namespace
} // namespace popfit

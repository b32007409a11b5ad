/*
 * Exercises ticket features, the popularity model built on them, and its text file. A ticket's
 * features are 43 number flags and three pair counts. A fit's weights score those features, and
 * its log normaliser (the log of the mean exp score over all tickets) turns exp(score) into a
 * popularity that averages 1 over all tickets. Payout ratios, expected returns, list summaries and
 * least-popular extraction all follow from that popularity. The file tests check that formatting
 * and parsing round-trip and that each damaged line is reported by its number.
 */
#include "popularity/popularity_model.h"
#include "popularity/popularity_texts.h"
#include "popularity/ticket_features.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <span>
#include <string>

namespace tsumugi {
namespace {

TEST(TicketFeatures, PairTermsAndIrregularEntries) {
    struct Case {
        std::array<int, 6> numbers;
        int decadePairs;
        int datePairs;
        int monthPairs;
        int numbersOn;
    };
    // Pairs are counted over distinct valid numbers. Decade pairs share n / 10, date pairs both
    // lie in 1..31, and month pairs both lie in 1..12. Example: 43, 12, 31, 32, 9, 40 has decade
    // pairs 31-32 and 40-43, three date pairs among 9, 12 and 31, and one month pair, 9-12.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, 15, 15, 15, 6},
        {{10, 19, 20, 29, 30, 43}, 2, 10, 0, 6},
        {{43, 12, 31, 32, 9, 40}, 2, 3, 1, 6},
        // A template leftover: out of range and repeated entries add nothing.
        {{5, 5, 0, 50, 11, 44}, 0, 1, 1, 2},
    };
    for (const Case& c : cases) {
        const TicketFeatures f = ticketFeatures(c.numbers);
        // Indices 43, 44 and 45 hold the pair counts after the number flags.
        EXPECT_EQ(f[43], c.decadePairs) << c.numbers[0];
        EXPECT_EQ(f[44], c.datePairs) << c.numbers[0];
        EXPECT_EQ(f[45], c.monthPairs) << c.numbers[0];
        double on = 0.0;
        // The flags count distinct valid numbers: the repeated 5 counts once, and 0, 50 and 44
        // count not at all.
        for (int n = 0; n < 43; ++n)
            on += f[static_cast<std::size_t>(n)];
        EXPECT_EQ(on, c.numbersOn) << c.numbers[0];
    }
}

// A model whose every fit puts ln 2 on number 1 and one more weight where asked.
PopularityModel smallModel() {
    PopularityModel m;
    m.made = "2026-01-02";
    m.trainFirst = 1;
    m.trainLast = 100;
    m.testFirst = 81;
    m.testLast = 100;
    m.halfLife = 30;
    m.lambda = 5;
    m.averagePrize = {200000000, 10000000, 500000, 9000, 1000};
    for (RankFit& fit : m.fits) {
        fit.weights.assign(TicketFeatureCount, 0.0);
        fit.weights[0] = std::log(2.0);
        // The normaliser is derived from these weights rather than set. The parser refuses a rank
        // whose normaliser does not match its weights, as the damaged-file cases show.
        fit.logNormaliser = logMeanExpScore(fit.weights);
        fit.sigma = 0.1;
        fit.r2 = 0.6;
        fit.baselineR2 = 0.4;
    }
    return m;
}

TEST(PopularityModel, PopularityAgainstHandCount) {
    const PopularityModel m = smallModel();
    // 6 of 43 tickets hold number 1 and are chosen twice as often: the mean is 1 + 6/43.
    const double mean = 1.0 + 6.0 / 43.0;
    EXPECT_NEAR(m.fit(4).logNormaliser, std::log(mean), 1e-12);
    const Pattern withOne(1, 8, 15, 22, 29, 36);
    const Pattern without(2, 8, 15, 22, 29, 36);
    // Popularity is exp(score) over exp(normaliser): about 1.755 with number 1 and about 0.878
    // without.
    EXPECT_NEAR(ticketPopularity(m, withOne), 2.0 / mean, 1e-12);
    EXPECT_NEAR(ticketPopularity(m, without), 1.0 / mean, 1e-12);

    // Payout ratio per rank: 1 / popularity with one spread either side; 5等 is fixed.
    for (int rank = 1; rank <= 4; ++rank) {
        // The ratio is the inverse popularity. Low and high divide and multiply it by e^sigma,
        // with sigma 0.1 here.
        const PayoutRatio r = payoutRatio(m, withOne, rank);
        EXPECT_NEAR(r.ratio, mean / 2.0, 1e-12) << rank;
        EXPECT_NEAR(r.low, mean / 2.0 / std::exp(0.1), 1e-12) << rank;
        EXPECT_NEAR(r.high, mean / 2.0 * std::exp(0.1), 1e-12) << rank;
    }
    const PayoutRatio fixed = payoutRatio(m, withOne, 5);
    EXPECT_EQ(fixed.ratio, 1.0);
    EXPECT_EQ(fixed.low, 1.0);

    // Expected yen on a 200円 ticket, by the chances of each rank against one draw.
    const double all = 6096454.0;
    // 6096454 is C(43,6), the count of all tickets. Each rank's ticket count is weighted by its
    // average prize.
    const double plain =
        (1 * 200000000.0 + 6 * 10000000.0 + 216 * 500000.0 + 9990 * 9000.0 + 155400 * 1000.0) / all;
    EXPECT_NEAR(plainExpectedReturn(m), plain, 1e-9);
    const double pools = (1 * 200000000.0 + 6 * 10000000.0 + 216 * 500000.0 + 9990 * 9000.0) / all;
    // Only the pools of ranks 1 to 4 scale with the payout ratio. The 5等 share stays fixed.
    EXPECT_NEAR(expectedReturn(m, withOne), pools * mean / 2.0 + 155400 * 1000.0 / all, 1e-9);
    EXPECT_NEAR(expectedReturn(m, without), pools * mean + 155400 * 1000.0 / all, 1e-9);

    // The summary averages per ticket with duplicates counted, giving (2 + 1 + 1) / 3 over the
    // mean. An empty list gives 0.
    const ListPopularity list = summarizeListPopularity(m, {withOne, without, without});
    EXPECT_EQ(list.tickets, 3u);
    EXPECT_NEAR(list.meanPopularity, 4.0 / 3.0 / mean, 1e-12);
    EXPECT_NEAR(list.expectedReturn, (expectedReturn(m, withOne) + 2 * expectedReturn(m, without)) / 3, 1e-9);
    EXPECT_NEAR(list.plainReturn, plain, 1e-9);
    EXPECT_EQ(summarizeListPopularity(m, {}).meanPopularity, 0.0);
}

// The normaliser walks every ticket with the score built up number by number; a sample
// of tickets scored feature by feature must agree with it.
TEST(PopularityModel, NormaliserAgreesWithSampledTickets) {
    std::vector<double> weights(TicketFeatureCount);
    for (int n = 0; n < 43; ++n)
        weights[static_cast<std::size_t>(n)] = 0.3 * std::sin(n * 1.7);
    weights[43] = -0.15;
    weights[44] = 0.08;
    weights[45] = 0.2;
    std::mt19937 random(7);
    std::array<int, 43> pool{};
    std::iota(pool.begin(), pool.end(), 1);
    double sum = 0.0;
    const int samples = 400000;
    for (int i = 0; i < samples; ++i) {
        std::shuffle(pool.begin(), pool.end(), random);
        std::array<int, 6> t{};
        std::copy(pool.begin(), pool.begin() + 6, t.begin());
        sum += std::exp(featureScore(weights, ticketFeatures(t)));
    }
    // The fixed seed makes the run repeat. The 0.01 tolerance in the log absorbs the sampling
    // noise of 400000 draws.
    EXPECT_NEAR(logMeanExpScore(weights), std::log(sum / samples), 0.01);
}

TEST(PopularityModel, LeastPopularKeepsTiesInListOrder) {
    PopularityModel m = smallModel();
    // Number 1 doubles, number 2 halves the fit's popularity.
    m.fits[1].weights[1] = -std::log(2.0);
    const Pattern a(1, 8, 15, 22, 29, 36);  // 2
    const Pattern b(3, 8, 15, 22, 29, 36);  // 1
    const Pattern c(2, 9, 15, 22, 29, 36);  // 1/2
    const Pattern d(4, 8, 15, 22, 29, 36);  // 1
    const Pattern e(2, 10, 15, 22, 29, 36); // 1/2
    const PatternList list{a, b, c, d, e};
    // Least popular comes first. Equal popularities keep list order, so c precedes e and b
    // precedes d.
    EXPECT_EQ(extractLeastPopular(list, 1, m), (PatternList{c}));
    EXPECT_EQ(extractLeastPopular(list, 3, m), (PatternList{c, e, b}));
    EXPECT_EQ(extractLeastPopular(list, 4, m), (PatternList{c, e, b, d}));
}

TEST(PopularityModelFile, RoundTrip) {
    const PopularityModel m = smallModel();
    // Formatting then parsing must return the same fields, with weights equal bit for bit.
    const auto back = parsePopularityModel(formatPopularityModel(m));
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back->made, m.made);
    EXPECT_EQ(back->testFirst, 81);
    EXPECT_EQ(back->averagePrize, m.averagePrize);
    for (int rank = 3; rank <= 5; ++rank) {
        EXPECT_EQ(back->fit(rank).weights, m.fit(rank).weights);
        EXPECT_EQ(back->fit(rank).logNormaliser, m.fit(rank).logNormaliser);
    }
    // Windows line ends and comments read the same.
    std::string crlf;
    // This prepends a comment line and turns every LF into CR LF.
    for (char ch : "# comment\n" + formatPopularityModel(m))
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_TRUE(parsePopularityModel(crlf).ok());
}

TEST(PopularityModelFile, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = formatPopularityModel(smallModel());
    // Copies the text with its 1-based file line `line` replaced, so each case damages one line.
    const auto replaceLine = [&good](int line, const std::string& with) {
        std::string out;
        std::size_t start = 0;
        for (int i = 1; start < good.size(); ++i) {
            const std::size_t end = good.find('\n', start);
            out += i == line ? with + "\n" : good.substr(start, end - start + 1);
            start = end + 1;
        }
        return out;
    };
    const std::string prefix = popularity_text::ModelDamagedPrefix;
    const std::string suffix = popularity_text::ModelDamagedSuffix;
    // A bad-line message puts the line's number between the shared prefix and suffix.
    const auto lineBad = [&](int line) {
        return prefix + std::to_string(line) + popularity_text::DamagedLine + suffix;
    };
    // One bad value plus 45 zeros makes the 46 weights a full count, so only that value is at
    // fault.
    std::string zeros45;
    for (int i = 0; i < 45; ++i)
        zeros45 += " 0";
    struct Case {
        std::string text;
        std::string message;
    };
    // Other weights with their own normaliser, for contrast; with the old one, every ticket's
    // popularity would be off by the same factor (the fuzz target's normaliser 1.1e17 made
    // every ticket 0.00).
    PopularityModel reweighted = smallModel();
    reweighted.fits[1].weights[0] = 0.5;
    const std::string staleNormaliser = formatPopularityModel(reweighted);
    reweighted.fits[1].logNormaliser = logMeanExpScore(reweighted.fits[1].weights);
    const Case cases[] = {
        {formatPopularityModel(reweighted), ""},
        {staleNormaliser, lineBad(10)},
        {replaceLine(12, "rank 5 113129575631891077 0.1 0.6 0.4"), lineBad(12)},
        {"", prefix + popularity_text::DamagedFormat + suffix},
        {"PK\x03\x04 binary", prefix + popularity_text::DamagedFormat + suffix},
        {replaceLine(1, "tsumugi-popularity 2"), prefix + popularity_text::DamagedFormat + suffix},
        {replaceLine(2, "made yesterday"), lineBad(2)},
        {replaceLine(3, "train 100 1"), lineBad(3)},
        {replaceLine(7, "prizes 1 2 3 4"), lineBad(7)},
        {replaceLine(8, "rank 3 0.1 -1 0.5 0.4"), lineBad(8)},
        {replaceLine(9, "weights 3 0.1 0.2"), lineBad(9)},
        {replaceLine(9, "weights 3 nan" + zeros45), lineBad(9)},
        {replaceLine(11, "weights 4 1e300" + zeros45), lineBad(11)},
        {replaceLine(11, "weights 4 0.5x" + zeros45), lineBad(11)},
        {replaceLine(12, "rank 9 0 0 0 0"), lineBad(12)},
        {replaceLine(13, "colour blue"), lineBad(13)},
        {replaceLine(13, ""), prefix + popularity_text::DamagedMissing + suffix},
        {good + "made 2026-01-02\n", lineBad(14)},
        {good.substr(0, good.size() / 2), ""}, // cut part-way: line or missing, below
    };
    // The reweighted model with a fresh normaliser must parse, so the stale case fails only on the
    // mismatch.
    EXPECT_TRUE(parsePopularityModel(cases[0].text).ok());
    for (const Case& c : std::span(cases).subspan(1)) {
        const auto parsed = parsePopularityModel(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text.substr(0, 60);
        if (!c.message.empty())
            EXPECT_EQ(parsed.message(), c.message) << c.text.substr(0, 60);
        else
            EXPECT_EQ(parsed.message().rfind(prefix, 0), 0u);
    }
}

TEST(PopularityModelFile, MissingFileSaysSoAndShippedFileReads) {
    // A path that does not exist gives the ModelMissing text, not a damaged-file message.
    const auto missing =
        readPopularityModel(std::filesystem::path(::testing::TempDir()) / "no-such-model.txt");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.message(), popularity_text::ModelMissing);

    const auto shipped =
        readPopularityModel(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" / PopularityModelFileName);
    ASSERT_TRUE(shipped.ok()) << shipped.message();
    // Date-like tickets are chosen more than tickets of high numbers.
    EXPECT_GT(ticketPopularity(*shipped, Pattern(1, 2, 3, 7, 11, 12)), 1.5);
    EXPECT_LT(ticketPopularity(*shipped, Pattern(32, 35, 37, 39, 41, 43)), 0.8);
}

} // namespace
} // namespace tsumugi

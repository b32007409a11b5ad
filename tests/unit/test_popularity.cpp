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
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, 15, 15, 15, 6},
        {{10, 19, 20, 29, 30, 43}, 2, 10, 0, 6},
        {{43, 12, 31, 32, 9, 40}, 2, 3, 1, 6},
        // A template leftover: out of range and repeated entries add nothing.
        {{5, 5, 0, 50, 11, 44}, 0, 1, 1, 2},
    };
    for (const Case& c : cases) {
        const TicketFeatures f = ticketFeatures(c.numbers);
        EXPECT_EQ(f[43], c.decadePairs) << c.numbers[0];
        EXPECT_EQ(f[44], c.datePairs) << c.numbers[0];
        EXPECT_EQ(f[45], c.monthPairs) << c.numbers[0];
        double on = 0.0;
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
        setNormalisers(fit);
        fit.sigma = 0.1;
        fit.ticketR2 = 0.5;
        fit.baselineR2 = 0.4;
        fit.wholeR2 = 0.6;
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
    EXPECT_NEAR(ticketPopularity(m, withOne), 2.0 / mean, 1e-12);
    EXPECT_NEAR(ticketPopularity(m, without), 1.0 / mean, 1e-12);

    // 1 / popularity is mean/2 on the 6 in 43 tickets with number 1 and mean on the rest, so
    // its mean is mean * 40/43; the payout ratios are 43/80 and 43/40, and average 1.
    EXPECT_NEAR(m.fit(3).meanInversePopularity, mean * 40.0 / 43.0, 1e-12);
    for (int rank = 1; rank <= 4; ++rank) {
        const PayoutRatio r = payoutRatio(m, withOne, rank);
        EXPECT_NEAR(r.ratio, 43.0 / 80.0, 1e-12) << rank;
        EXPECT_NEAR(r.low, 43.0 / 80.0 / std::exp(0.1), 1e-12) << rank;
        EXPECT_NEAR(r.high, 43.0 / 80.0 * std::exp(0.1), 1e-12) << rank;
        EXPECT_NEAR(payoutRatio(m, without, rank).ratio, 43.0 / 40.0, 1e-12) << rank;
    }
    const PayoutRatio fixed = payoutRatio(m, withOne, 5);
    EXPECT_EQ(fixed.ratio, 1.0);
    EXPECT_EQ(fixed.low, 1.0);

    // Expected yen on a 200円 ticket, by the chances of each rank against one draw.
    const double all = 6096454.0;
    const double plain =
        (1 * 200000000.0 + 6 * 10000000.0 + 216 * 500000.0 + 9990 * 9000.0 + 155400 * 1000.0) / all;
    EXPECT_NEAR(plainExpectedReturn(m), plain, 1e-9);
    const double lower = (6 * 10000000.0 + 216 * 500000.0 + 9990 * 9000.0) / all;
    const double fifth = 155400 * 1000.0 / all;
    EXPECT_NEAR(expectedReturn(m, withOne), (200000000.0 / all + lower) * 43.0 / 80.0 + fifth, 1e-9);
    // 200,000,000 * 43/40 is above the cap, which holds the unpopular ticket's 1等.
    EXPECT_NEAR(expectedReturn(m, without), 200000000.0 / all + lower * 43.0 / 40.0 + fifth, 1e-9);

    const ListPopularity list = summarizeListPopularity(m, {withOne, without, without});
    EXPECT_EQ(list.tickets, 3u);
    EXPECT_NEAR(list.meanPopularity, 4.0 / 3.0 / mean, 1e-12);
    EXPECT_NEAR(list.expectedReturn, (expectedReturn(m, withOne) + 2 * expectedReturn(m, without)) / 3, 1e-9);
    EXPECT_NEAR(list.plainReturn, plain, 1e-9);
    EXPECT_EQ(summarizeListPopularity(m, {}).meanPopularity, 0.0);
}

// The oracle: every ticket a < b < ... < f, its score built up number by number (a number
// adds its weight and a pair term for each earlier number it pairs with).
ScoreSummary everyTicket(const std::vector<double>& w) {
    double up = 0.0;
    double down = 0.0;
    double count = 0.0;
    ScoreSummary s{0.0, 0.0, 1e300, -1e300};
    std::array<int, 5> decades{};
    auto walk = [&](auto&& self, int depth, int from, double score, int dates, int months) -> void {
        if (depth == 6) {
            up += std::exp(score);
            down += std::exp(-score);
            count += 1.0;
            s.lowest = std::min(s.lowest, score);
            s.highest = std::max(s.highest, score);
            return;
        }
        for (int n = from; n <= 43 - (5 - depth); ++n) {
            const auto decade = static_cast<std::size_t>(n / 10);
            const double add = w[static_cast<std::size_t>(n - 1)] + w[43] * decades[decade] +
                               (n <= 31 ? w[44] * dates : 0.0) + (n <= 12 ? w[45] * months : 0.0);
            ++decades[decade];
            self(self, depth + 1, n + 1, score + add, dates + (n <= 31), months + (n <= 12));
            --decades[decade];
        }
    };
    walk(walk, 0, 1, 0.0, 0, 0);
    s.logMeanExp = std::log(up / count);
    s.logMeanExpNegative = std::log(down / count);
    return s;
}

// The summary by number classes is exact: it agrees with every ticket listed, and a sample
// of tickets scored feature by feature agrees with both.
TEST(PopularityModel, ScoreSummaryAgreesWithEveryTicket) {
    std::vector<double> weights(TicketFeatureCount);
    for (int n = 0; n < 43; ++n)
        weights[static_cast<std::size_t>(n)] = 0.3 * std::sin(n * 1.7);
    weights[43] = -0.15;
    weights[44] = 0.08;
    weights[45] = 0.2;
    std::vector<double> strong = weights;
    strong[43] = 2.5;
    strong[45] = -1.5;
    strong[42] = 4.0;
    for (const std::vector<double>& w : {weights, strong}) {
        const ScoreSummary exact = summarizeScores(w);
        const ScoreSummary listed = everyTicket(w);
        EXPECT_NEAR(exact.logMeanExp, listed.logMeanExp, 1e-10);
        EXPECT_NEAR(exact.logMeanExpNegative, listed.logMeanExpNegative, 1e-10);
        EXPECT_NEAR(exact.lowest, listed.lowest, 1e-10);
        EXPECT_NEAR(exact.highest, listed.highest, 1e-10);
    }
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
    EXPECT_NEAR(logMeanExpScore(weights), std::log(sum / samples), 0.01);
}

// Tinted by the value shown: 0.8005 shows 0.80 and 1.2466 shows 1.25.
TEST(PopularityModel, TintFollowsTheShownValue) {
    struct Case {
        double popularity;
        PopularityTint tint;
    };
    const Case cases[] = {
        {0.8005, PopularityTint::Unpopular}, {0.8049, PopularityTint::Unpopular},
        {0.8051, PopularityTint::None},      {0.5, PopularityTint::Unpopular},
        {1.0, PopularityTint::None},         {1.2449, PopularityTint::None},
        {1.2466, PopularityTint::Popular},   {1.25, PopularityTint::Popular},
        {3.0, PopularityTint::Popular},
    };
    for (const Case& c : cases)
        EXPECT_EQ(popularityTint(c.popularity), c.tint) << c.popularity;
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
    EXPECT_EQ(extractLeastPopular(list, 1, m), (PatternList{c}));
    EXPECT_EQ(extractLeastPopular(list, 3, m), (PatternList{c, e, b}));
    EXPECT_EQ(extractLeastPopular(list, 4, m), (PatternList{c, e, b, d}));
}

std::string replaceLine(const std::string& text, int line, const std::string& with) {
    std::string out;
    std::size_t start = 0;
    for (int i = 1; start < text.size(); ++i) {
        const std::size_t end = text.find('\n', start);
        out += i == line ? with + "\n" : text.substr(start, end - start + 1);
        start = end + 1;
    }
    return out;
}

TEST(PopularityModelFile, RoundTrip) {
    const PopularityModel m = smallModel();
    const auto back = parsePopularityModel(formatPopularityModel(m));
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back->made, m.made);
    EXPECT_EQ(back->testFirst, 81);
    EXPECT_EQ(back->averagePrize, m.averagePrize);
    for (int rank = 3; rank <= 5; ++rank) {
        EXPECT_EQ(back->fit(rank).weights, m.fit(rank).weights);
        EXPECT_EQ(back->fit(rank).logNormaliser, m.fit(rank).logNormaliser);
        EXPECT_EQ(back->fit(rank).ticketR2, 0.5);
        EXPECT_EQ(back->fit(rank).baselineR2, 0.4);
        EXPECT_EQ(back->fit(rank).wholeR2, 0.6);
        EXPECT_NEAR(back->fit(rank).meanInversePopularity, m.fit(rank).meanInversePopularity, 1e-12);
    }
    // The windows quote the tickets' own part, not the whole fit with the sales term.
    EXPECT_NE(popularityModelSummary(m).find("0.50"), std::string::npos);
    EXPECT_EQ(popularityModelSummary(m).find("0.60"), std::string::npos);
    // Windows line ends, comments and a BOM in front read the same.
    std::string crlf;
    for (char ch : "# comment\n" + formatPopularityModel(m))
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_TRUE(parsePopularityModel(crlf).ok());
    EXPECT_TRUE(parsePopularityModel("\xEF\xBB\xBF" + formatPopularityModel(m)).ok());
}

// A file of the first format has no R^2 of the tickets' part; its R^2 is the whole fit's.
TEST(PopularityModelFile, FirstFormatStillReads) {
    std::string text = replaceLine(formatPopularityModel(smallModel()), 1, "tsumugi-popularity 1");
    for (std::size_t at = text.find("\nrank "); at != std::string::npos; at = text.find("\nrank ", at + 1))
        text.replace(text.find(" 0.5 0.4 0.6\n", at), 12, " 0.6 0.4");
    const auto old = parsePopularityModel(text);
    ASSERT_TRUE(old.ok()) << old.message();
    EXPECT_FALSE(old->fit(4).ticketR2.has_value());
    EXPECT_EQ(old->fit(4).wholeR2, 0.6);
    EXPECT_EQ(old->fit(4).baselineR2, 0.4);
    EXPECT_EQ(popularityModelSummary(*old).find("0.60"), std::string::npos);
    // Written back as it came, never with the whole fit's R^2 passed off as the tickets'.
    const std::string again = formatPopularityModel(*old);
    EXPECT_EQ(again.rfind("tsumugi-popularity 1\n", 0), 0u);
    const auto back = parsePopularityModel(again);
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_FALSE(back->fit(4).ticketR2.has_value());
    EXPECT_EQ(back->fit(4).wholeR2, 0.6);
}

TEST(PopularityModelFile, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = formatPopularityModel(smallModel());
    const auto line = [&good](int n, const std::string& with) { return replaceLine(good, n, with); };
    // A pair weight that makes some tickets e^270 times rarer than the average, with the
    // normaliser that goes with it.
    PopularityModel extreme = smallModel();
    extreme.fits[1].weights[43] = 19.9;
    setNormalisers(extreme.fits[1]);
    const std::string prefix = popularity_text::ModelDamagedPrefix;
    const std::string suffix = popularity_text::ModelDamagedSuffix;
    const auto lineBad = [&](int n) {
        return prefix + std::to_string(n) + popularity_text::DamagedLine + suffix;
    };
    const std::string format = prefix + popularity_text::DamagedFormat + suffix;
    std::string zeros45;
    for (int i = 0; i < 45; ++i)
        zeros45 += " 0";
    // "rank 3 LOGNORM" as written, for lines that change what follows.
    const std::size_t rankAt = good.find("rank 3 ");
    const std::string rank3 = good.substr(rankAt, good.find(' ', rankAt + 7) - rankAt);
    struct Case {
        std::string text;
        std::string message; // "" for a file that reads
    };
    const Case cases[] = {
        {good, ""},
        {line(2, "made 2024-02-29"), ""},
        {"", format},
        {"PK\x03\x04 binary", format},
        {line(1, "tsumugi-popularity 3"), format},
        {line(2, "made yesterday"), lineBad(2)},
        {line(2, "made 2026-13-45"), lineBad(2)},
        {line(2, "made 2023-02-29"), lineBad(2)},
        {line(2, "made 1999-12-31"), lineBad(2)},
        {line(3, "train 100 1"), lineBad(3)},
        {line(4, "test 1 100"), lineBad(4)},
        {line(4, "test 81 101"), lineBad(4)},
        {line(5, "halflife -1"), lineBad(5)},
        {line(6, "lambda 1e300"), lineBad(6)},
        {line(8, "prizes 1 2 3 4"), lineBad(8)},
        {line(8, "prizes 1e300 10000000 500000 9000 1000"), lineBad(8)},
        {line(8, "prizes 200000000 10000000 500000 1000 9000"), lineBad(8)},
        {line(8, "prizes 0 0 0 0 0"), lineBad(8)},
        // In order and within the highest prize, but more back than a ticket costs.
        {line(8, "prizes 600000000 600000000 600000000 9000 1000"), lineBad(8)},
        {line(10, "rank 3 1e300 0.1 0.5 0.4 0.6"), lineBad(10)},
        {line(10, rank3 + " 0.1 0.5 0.4"), lineBad(10)},
        {line(10, rank3 + " -1 0.5 0.4 0.6"), lineBad(10)},
        {line(10, rank3 + " 1e300 0.5 0.4 0.6"), lineBad(10)},
        {line(10, rank3 + " 0.1 7.5 0.4 0.6"), lineBad(10)},
        {line(10, rank3 + " 0.1 0.5 0.4 1.01"), lineBad(10)},
        {line(11, "weights 3 0.1 0.2"), lineBad(11)},
        {line(11, "weights 3 nan" + zeros45), lineBad(11)},
        {line(11, "weights 3 1e300" + zeros45), lineBad(11)},
        {line(11, "weights 3 0.5x" + zeros45), lineBad(11)},
        // Well-formed weights whose normaliser the rank line does not hold.
        {line(11, "weights 3 0.5" + zeros45), lineBad(10)},
        {formatPopularityModel(extreme), lineBad(13)},
        {line(14, "rank 9 0 0 0 0 0"), lineBad(14)},
        {line(15, "colour blue"), lineBad(15)},
        {line(15, ""), prefix + popularity_text::DamagedMissing + suffix},
        {good + "made 2026-01-02\n", lineBad(16)},
        {good.substr(0, good.size() / 2), "?"}, // cut part-way: line or missing
    };
    for (const Case& c : cases) {
        const auto parsed = parsePopularityModel(c.text);
        if (c.message.empty()) {
            EXPECT_TRUE(parsed.ok()) << parsed.message() << c.text.substr(0, 60);
            continue;
        }
        EXPECT_FALSE(parsed.ok()) << c.text.substr(0, 60);
        if (parsed.ok())
            continue;
        if (c.message != "?")
            EXPECT_EQ(parsed.message(), c.message) << c.text.substr(0, 60);
        else
            EXPECT_EQ(parsed.message().rfind(prefix, 0), 0u);
    }
}

TEST(PopularityModelFile, MissingFileSaysSoAndShippedFileReads) {
    const auto missing =
        readPopularityModel(std::filesystem::path(::testing::TempDir()) / "no-such-model.txt");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.message(), popularity_text::ModelMissing);

    const auto shipped =
        readPopularityModel(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" / PopularityModelFileName);
    ASSERT_TRUE(shipped.ok()) << shipped.message();
    // What an average ticket's payout ratio is divided by, as the real prizes bear out
    // (a draw's prize per winning ticket over the mean over the draws: 0.937 and 0.962).
    EXPECT_NEAR(shipped->fit(3).meanInversePopularity, 1.0635, 0.002);
    EXPECT_NEAR(shipped->fit(4).meanInversePopularity, 1.0352, 0.002);
    // Date-like tickets are chosen more than tickets of high numbers.
    EXPECT_GT(ticketPopularity(*shipped, Pattern(1, 2, 3, 7, 11, 12)), 1.5);
    EXPECT_LT(ticketPopularity(*shipped, Pattern(32, 35, 37, 39, 41, 43)), 0.8);
}

} // namespace
} // namespace tsumugi

#include "cli/cli.h"
#include "common/files.h"
#include "patterns/docfile.h"
#include "patterns/render.h"
#include "popularity/popularity_model.h"
#include "popularity/popularity_texts.h"
#include "popularity/ticket_features.h"
#include "support/cli_fixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

// The model file of a model in which number 1 doubles and number 43 halves how often a
// ticket is chosen, and nothing else counts.
std::string handModelText() {
    PopularityModel m;
    m.made = "2026-01-02";
    m.trainFirst = 1;
    m.trainLast = 100;
    m.testFirst = 81;
    m.testLast = 100;
    m.averagePrize = {200000000, 10000000, 500000, 9000, 1000};
    const double r2[3][3] = {{0.4554, 0.3471, 0.55}, {0.5358, 0.4436, 0.71}, {0.4506, 0.4007, 0.74}};
    for (std::size_t r = 0; r < 3; ++r) {
        RankFit& fit = m.fits[r];
        fit.weights.assign(TicketFeatureCount, 0.0);
        fit.weights[0] = std::log(2.0);
        fit.weights[42] = -std::log(2.0);
        setNormalisers(fit);
        fit.ticketR2 = r2[r][0];
        fit.baselineR2 = r2[r][1];
        fit.wholeR2 = r2[r][2];
    }
    return formatPopularityModel(m);
}

// The mean over all tickets of 2^(holds 1) * (1/2)^(holds 43), counted by hand.
double handMean() {
    const double both = 6.0 * 5.0 / (43.0 * 42.0);
    const double one = 6.0 / 43.0 - both;
    return (1.0 - 2.0 * one - both) + 2.0 * one + 0.5 * one + both;
}

std::string twoDecimals(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

class CliPopularity : public test::CliFolderTest {
protected:
    void SetUp() override { makeFolder("tsumugi_cli_popularity_"); }

    void writeModel(const std::string& text) {
        std::ofstream(m_dir / PopularityModelFileName, std::ios::binary) << text;
    }
    void writeDoc(const PatternList& patterns) {
        CTsumugiDoc doc;
        doc.m_patterns = patterns;
        doc.m_patternText = renderPatterns(patterns);
        doc.m_countAfter = static_cast<std::int32_t>(patterns.size());
        ASSERT_TRUE(saveDocumentFile(doc, m_dir / "a.tsg").ok());
    }
    PatternList readPatterns() {
        CTsumugiDoc doc;
        EXPECT_TRUE(loadDocumentFile(doc, m_dir / "a.tsg", PrintSettings{}).ok());
        return doc.m_patterns;
    }
};

TEST_F(CliPopularity, OneTicketAgainstTheHandCount) {
    writeModel(handModelText());
    const double mean = handMean();
    struct Case {
        const char* numbers;
        double expected;
    };
    const Case cases[] = {
        {"1,8,15,22,29,36", 2.0 / mean},
        {"43,8,15,22,29,36", 0.5 / mean},
        {"1,8,15,22,29,43", 1.0 / mean},
        {"2,8,15,22,29,36", 1.0 / mean},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run({"popularity", "--numbers", c.numbers}), 0) << m_err;
        EXPECT_EQ(m_out, "popularity=" + twoDecimals(c.expected) + "\n") << c.numbers;
    }
}

TEST_F(CliPopularity, EachTicketOfTheDocumentThenTheMeanAndTheReturn) {
    writeModel(handModelText());
    const PatternList list{Pattern(1, 8, 15, 22, 29, 36), Pattern(36, 29, 22, 15, 8, 43),
                           Pattern(2, 8, 15, 22, 29, 36)};
    writeDoc(list);
    ASSERT_EQ(run({"popularity", "a.tsg"}), 0) << m_err;
    const double mean = handMean();
    const auto model = parsePopularityModel(handModelText());
    ASSERT_TRUE(model.ok());
    const ListPopularity summary = summarizeListPopularity(*model, list);
    EXPECT_EQ(m_out, "1 8 15 22 29 36 popularity=" + twoDecimals(2.0 / mean) + "\n" +
                         "36 29 22 15 8 43 popularity=" + twoDecimals(0.5 / mean) + "\n" +
                         "2 8 15 22 29 36 popularity=" + twoDecimals(1.0 / mean) + "\n" +
                         "mean=" + twoDecimals(3.5 / 3.0 / mean) + "\n" +
                         "return=" + twoDecimals(summary.expectedReturn) +
                         " plain=" + twoDecimals(summary.plainReturn) + "\n");
    // The plain figure is the prizes by their chances; the popular list gets less.
    const double plain =
        (200000000.0 + 6 * 10000000.0 + 216 * 500000.0 + 9990 * 9000.0 + 155400 * 1000.0) / 6096454.0;
    EXPECT_NEAR(summary.plainReturn, plain, 1e-9);
    EXPECT_LT(summary.expectedReturn, plain);
}

TEST_F(CliPopularity, TheModelInUse) {
    writeModel(handModelText());
    ASSERT_EQ(run({"popularity", "--model"}), 0) << m_err;
    EXPECT_EQ(m_out,
              "made=2026-01-02 train=1-100 test=81-100 file=" + (m_dir / PopularityModelFileName).string() +
                  "\n"
                  "rank=3 r2=0.455 plain=0.347\n"
                  "rank=4 r2=0.536 plain=0.444\n"
                  "rank=5 r2=0.451 plain=0.401\n");
    EXPECT_EQ(run({"popularity", "--model", "a.tsg"}), 2);
    EXPECT_EQ(run({"popularity", "--model", "--numbers", "1,2,3,4,5,6"}), 2);
}

TEST_F(CliPopularity, ExtractUnpopularKeepsTheLeastPopularTiesInListOrder) {
    writeModel(handModelText());
    const Pattern popular(1, 8, 15, 22, 29, 36);
    const Pattern plainA(2, 8, 15, 22, 29, 36);
    const Pattern rareA(43, 8, 15, 22, 29, 36);
    const Pattern plainB(3, 8, 15, 22, 29, 36);
    const Pattern rareB(43, 9, 15, 22, 29, 36);
    const Pattern plainC(4, 8, 15, 22, 29, 36);
    const PatternList list{popular, plainA, rareA, plainB, rareB, plainC};
    struct Case {
        int count;
        PatternList kept;
    };
    const Case cases[] = {
        {1, {rareA}},
        {3, {rareA, rareB, plainA}},
        {5, {rareA, rareB, plainA, plainB, plainC}},
    };
    for (const Case& c : cases) {
        writeDoc(list);
        ASSERT_EQ(run({"extract", "a.tsg", "--count", std::to_string(c.count), "--unpopular"}), 0) << m_err;
        EXPECT_EQ(m_out, std::to_string(c.count) + "口抽出完了\n");
        EXPECT_EQ(readPatterns(), c.kept) << c.count;
    }
}

TEST_F(CliPopularity, RefusalsAndUsage) {
    writeDoc({Pattern(1, 8, 15, 22, 29, 36), Pattern(2, 8, 15, 22, 29, 36)});
    const std::string missing = std::string(popularity_text::ModelMissing) + "\n";
    const std::string damaged = std::string(popularity_text::ModelDamagedPrefix) + "3" +
                                popularity_text::DamagedLine + popularity_text::ModelDamagedSuffix + "\n";
    std::string cut = handModelText();
    cut.replace(cut.find("train"), 5, "trian");
    // A normaliser that would make every ticket 0.00 and 1-2-3-4-5-6 the least popular.
    std::string scaled = handModelText();
    const std::size_t rank4 = scaled.find("rank 4 ") + 7;
    scaled.replace(rank4, scaled.find(' ', rank4) - rank4, "1e300");
    const std::string badNormaliser = std::string(popularity_text::ModelDamagedPrefix) + "12" +
                                      popularity_text::DamagedLine + popularity_text::ModelDamagedSuffix +
                                      "\n";
    struct Case {
        std::string model; // "" for none
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"", {"popularity", "--numbers", "1,2,3,4,5,6"}, 1, missing},
        {cut, {"popularity", "a.tsg"}, 1, damaged},
        {cut, {"extract", "a.tsg", "--count", "1", "--unpopular"}, 1, damaged},
        {scaled, {"popularity", "a.tsg"}, 1, badNormaliser},
        {scaled, {"popularity", "--model"}, 1, badNormaliser},
        {scaled, {"extract", "a.tsg", "--count", "1", "--unpopular"}, 1, badNormaliser},
        {handModelText(),
         {"popularity", "--numbers", "1,2,3,4,5"},
         1,
         std::string(popularity_text::BadTicket) + "\n"},
        {handModelText(),
         {"popularity", "--numbers", "1,2,3,4,5,5"},
         1,
         std::string(popularity_text::BadTicket) + "\n"},
        {handModelText(),
         {"popularity", "--numbers", "0,2,3,4,5,6"},
         1,
         std::string(popularity_text::BadTicket) + "\n"},
        {handModelText(),
         {"popularity", "--numbers", "1,2,3,4,5,44"},
         1,
         std::string(popularity_text::BadTicket) + "\n"},
        {handModelText(),
         {"extract", "a.tsg", "--count", "2", "--unpopular"},
         1,
         "作成されたパターン数より少ない口数を入力してください。\n"},
    };
    for (const Case& c : cases) {
        fs::remove(m_dir / PopularityModelFileName);
        if (!c.model.empty())
            writeModel(c.model);
        const std::string before = readFileBytes(m_dir / "a.tsg");
        EXPECT_EQ(run(c.args), c.status) << c.args[1];
        EXPECT_EQ(m_err, c.err) << c.args[1];
        EXPECT_EQ(m_out, "");
        EXPECT_EQ(readFileBytes(m_dir / "a.tsg"), before);
    }
    writeModel(handModelText());
    EXPECT_EQ(run({"extract", "a.tsg", "--count", "1", "--unpopular", "--axis", "1"}), 2);
    EXPECT_EQ(run({"popularity", "a.tsg", "--numbers", "1,2,3,4,5,6"}), 2);
}

} // namespace
} // namespace tsumugi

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
    for (RankFit& fit : m.fits) {
        fit.weights.assign(TicketFeatureCount, 0.0);
        fit.weights[0] = std::log(2.0);
        fit.weights[42] = -std::log(2.0);
        fit.logNormaliser = logMeanExpScore(fit.weights);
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

TEST_F(CliPopularity, EachTicketOfTheDocumentThenTheMean) {
    writeModel(handModelText());
    writeDoc({Pattern(1, 8, 15, 22, 29, 36), Pattern(36, 29, 22, 15, 8, 43), Pattern(2, 8, 15, 22, 29, 36)});
    ASSERT_EQ(run({"popularity", "a.tsg"}), 0) << m_err;
    const double mean = handMean();
    EXPECT_EQ(m_out, "1 8 15 22 29 36 popularity=" + twoDecimals(2.0 / mean) + "\n" +
                         "36 29 22 15 8 43 popularity=" + twoDecimals(0.5 / mean) + "\n" +
                         "2 8 15 22 29 36 popularity=" + twoDecimals(1.0 / mean) + "\n" +
                         "mean=" + twoDecimals(3.5 / 3.0 / mean) + "\n");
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

/*
 * Tests the popularity commands of the command-line program against a hand-made model. In that
 * model, holding number 1 doubles how often a ticket is chosen, holding 43 halves it, and nothing
 * else counts. The expected figures can therefore be worked out by hand. The fixture from
 * `CliFolderTest` runs `runCli` in a per-test folder and keeps its output and error text in
 * `m_out` and `m_err`. The model file, the results table and the document a.tsg are placed in that
 * folder before each run. `runInstalled` adds the installed program's user data folder, where
 * refit saves its model. Usage errors end with status 2, refusals with 1, and refusals leave the
 * document's bytes unchanged.
 */
#include "cli/cli.h"
#include "common/files.h"
#include "patterns/docfile.h"
#include "patterns/render.h"
#include "popularity/popularity_model.h"
#include "popularity/popularity_texts.h"
#include "popularity/ticket_features.h"
#include "results/results_record.h"
#include "support/cli_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

// The model file of a model in which number 1 doubles and number 43 halves how often a
// ticket is chosen, and nothing else counts.
std::string handModelText() {
    // All three rank fits get the same weights; only their R² figures differ.
    PopularityModel m;
    m.made = "2026-01-02";
    m.trainFirst = 1;
    m.trainLast = 100;
    m.testFirst = 81;
    m.testLast = 100;
    m.averagePrize = {200000000, 10000000, 500000, 9000, 1000};
    // Per rank: ticket R², baseline R² and whole R². The `--model` listing prints the first two
    // rounded to three places, so 0.4554 appears as 0.455 and 0.3471 as plain=0.347.
    const double r2[3][3] = {{0.4554, 0.3471, 0.55}, {0.5358, 0.4436, 0.71}, {0.4506, 0.4007, 0.74}};
    for (std::size_t r = 0; r < 3; ++r) {
        RankFit& fit = m.fits[r];
        fit.weights.assign(TicketFeatureCount, 0.0);
        // Weight index 0 stands for number 1 and index 42 for number 43. With ln 2 and −ln 2 as
        // weights, exponentiating gives factors of 2 and 1/2.
        fit.weights[0] = std::log(2.0);
        fit.weights[42] = -std::log(2.0);
        // The normalisers are set only after the weights, so they are derived from the weights
        // just written.
        setNormalisers(fit);
        fit.ticketR2 = r2[r][0];
        fit.baselineR2 = r2[r][1];
        fit.wholeR2 = r2[r][2];
    }
    return formatPopularityModel(m);
}

// The mean over all tickets of 2^(holds 1) * (1/2)^(holds 43), counted by hand.
double handMean() {
    // The chance that a ticket holds both 1 and 43 is C(41,4)/C(43,6) = 6·5/(43·42) ≈ 0.016611.
    const double both = 6.0 * 5.0 / (43.0 * 42.0);
    // The chance of holding exactly one given number: 6/43 ≈ 0.139535, minus the chance of holding
    // both, ≈ 0.122924.
    const double one = 6.0 / 43.0 - both;
    // The four terms are: neither number (weight 1), only 1 (×2), only 43 (×½), and both (×1). The
    // sum is 1 + one/2 ≈ 1.061462, so a ticket with only 1 scores 2/1.061462 ≈ 1.88.
    return (1.0 - 2.0 * one - both) + 2.0 * one + 0.5 * one + both;
}

// Formats a value as the CLI prints it, with two decimals: 0.471 becomes "0.47".
std::string twoDecimals(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// A results table of two draws, 6,096,454 tickets each by their 5等 winners: the first
// without a carry-over, the second with nobody at 1等.
const char* const HandResults =
    "draw,date,n1,n2,n3,n4,n5,n6,bonus,winners1,winners2,winners3,winners4,winners5,"
    "prize1,prize2,prize3,prize4,prize5,carryover\r\n"
    "1,2000-10-05,2,8,10,13,27,30,39,1,2,100,5000,155400,200000000,10000000,500000,9000,1000,0\r\n"
    "2,2000-10-12,1,9,16,20,21,43,5,0,3,200,9990,155400,0,12000000,400000,8000,1000,100000000\r\n";

// What those two draws paid back per ticket, by hand.
double handPaidBack() {
    // The second draw had no 1等 winner, so its 1等 prize is left out. The total is 821,720,000 yen
    // over 12,192,908 tickets, about 67.39 per ticket.
    const double paid = 200000000.0 + 2 * 10000000.0 + 100 * 500000.0 + 5000 * 9000.0 + 155400 * 1000.0 +
                        3 * 12000000.0 + 200 * 400000.0 + 9990 * 8000.0 + 155400 * 1000.0;
    return paid / (2 * 6096454.0);
}

class CliPopularity : public test::CliFolderTest {
protected:
    // The player's data folder is the test's own (the folder's "user"): no store of the
    // machine's user is read.
    void SetUp() override { makeFolder("tsumugi_cli_popularity_"); }
    // As the installed program runs: with the user data folder.
    int runInstalled(std::vector<std::string> words) {
        // Like the fixture's `run`, but it also hands the path of the built program to `runCli`,
        // which gives it the user data folder.
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_dir, TSUMUGI_CLI_PATH);
        m_out = out.str();
        m_err = err.str();
        return status;
    }
    // Where refit saves the model inside the test folder's user data area.
    fs::path userModel() const { return m_dir / "user" / "Tsumugi" / PopularityModelFileName; }

    // A model file in the start folder is the one used first, as `RefitIsTheModelInUse` shows.
    void writeModel(const std::string& text) {
        std::ofstream(m_dir / PopularityModelFileName, std::ios::binary) << text;
    }
    void writeDoc(const PatternList& patterns) {
        CDocument doc;
        doc.m_patterns = patterns;
        doc.m_patternText = renderPatterns(patterns);
        // The count after extraction equals the number of tickets, so the document is as if
        // nothing had been extracted yet.
        doc.m_countAfter = static_cast<std::int32_t>(patterns.size());
        ASSERT_TRUE(saveDocumentFile(doc, m_dir / "a.tsg").ok());
    }
    PatternList readPatterns() {
        CDocument doc;
        EXPECT_TRUE(loadDocumentFile(doc, m_dir / "a.tsg", PrintSettings{}).ok());
        return doc.m_patterns;
    }
};

// Popularity is how often a ticket is chosen relative to the mean ticket. Holding 1 gives 2/mean ≈
// 1.88, holding 43 gives 0.47, and holding both or neither gives 1/mean ≈ 0.94.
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

// With a document, each ticket is listed with its score, in the order and form stored. Two summary
// lines follow: the list's mean score and the list's return next to the plain per-ticket payout.
TEST_F(CliPopularity, EachTicketOfTheDocumentThenTheMeanAndTheReturn) {
    writeModel(handModelText());
    std::ofstream(m_dir / ResultsTableFileName, std::ios::binary) << HandResults;
    const PatternList list{Pattern(1, 8, 15, 22, 29, 36), Pattern(36, 29, 22, 15, 8, 43),
                           Pattern(2, 8, 15, 22, 29, 36)};
    writeDoc(list);
    ASSERT_EQ(run({"popularity", "a.tsg"}), 0) << m_err;
    const double mean = handMean();
    // Three ticket lines, then mean= and then return=, five lines in all.
    const std::vector<std::string> lines = test::lines(m_out);
    ASSERT_EQ(lines.size(), 5u) << m_out;
    EXPECT_EQ(lines[0], "1 8 15 22 29 36 popularity=" + twoDecimals(2.0 / mean));
    EXPECT_EQ(lines[1], "36 29 22 15 8 43 popularity=" + twoDecimals(0.5 / mean));
    EXPECT_EQ(lines[2], "2 8 15 22 29 36 popularity=" + twoDecimals(1.0 / mean));
    // The list's mean is (2 + 0.5 + 1)/3 ÷ mean ≈ 1.10.
    EXPECT_EQ(lines[3], "mean=" + twoDecimals(3.5 / 3.0 / mean));
    // Without a carry-over an average ticket gets what the record's draws paid per ticket;
    // the popular list gets less.
    double listReturn = 0.0;
    // The list's return is read out of the line itself, and the whole line is then checked against
    // that value and the hand payout. Its own figure is only required to be below the plain one.
    ASSERT_EQ(std::sscanf(lines[4].c_str(), "return=%lf", &listReturn), 1) << lines[4];
    EXPECT_EQ(lines[4], "return=" + twoDecimals(listReturn) + " plain=" + twoDecimals(handPaidBack()));
    // The list's mean score is above 1, so it shares prizes with more tickets on average and gets
    // back less than the plain figure.
    EXPECT_LT(listReturn, handPaidBack());

    // A carry-over into 1等 raises both, and a larger one more.
    double previousList = listReturn;
    double previousPlain = handPaidBack();
    // Each larger carry-over must raise both figures above the previous run's.
    for (const char* carryover : {"100000000", "1000000000"}) {
        ASSERT_EQ(run({"popularity", "a.tsg", "--carryover", carryover}), 0) << m_err;
        double r = 0.0;
        double plain = 0.0;
        ASSERT_EQ(std::sscanf(test::lines(m_out).back().c_str(), "return=%lf plain=%lf", &r, &plain), 2);
        EXPECT_GT(r, previousList) << carryover;
        EXPECT_GT(plain, previousPlain) << carryover;
        previousList = r;
        previousPlain = plain;
    }
    // A carry-over of 0 prints exactly the same return line as giving none.
    ASSERT_EQ(run({"popularity", "a.tsg", "--carryover", "0"}), 0) << m_err;
    EXPECT_EQ(test::lines(m_out).back(), lines[4]);
    // A negative carry-over is a usage error, as is a carry-over combined with `--numbers`.
    EXPECT_EQ(run({"popularity", "a.tsg", "--carryover", "-1"}), 2);
    EXPECT_EQ(run({"popularity", "--numbers", "1,2,3,4,5,6", "--carryover", "1"}), 2);
}

// A refit on the shipped record gives the shipped model's validation; saved in the user data
// folder, it is the model in use from then on, unless the start folder has one.
TEST_F(CliPopularity, RefitIsTheModelInUse) {
    // Before the refit, neither the start folder nor the user data folder holds a model.
    ASSERT_EQ(runInstalled({"popularity", "--model"}), 1);
    EXPECT_EQ(m_err, std::string(popularity_text::ModelMissing) + "\n");
    ASSERT_EQ(runInstalled({"popularity", "refit"}), 0) << m_err;
    // Refitting on the shipped record trains on draws 1 to 2085, holds out 1501 to 2085, and
    // writes to the user data folder.
    const std::string figures = " train=1-2085 test=1501-2085 file=" + userModel().string() +
                                "\n"
                                "rank=3 r2=0.455 plain=0.347\n"
                                "rank=4 r2=0.536 plain=0.444\n"
                                "rank=5 r2=0.451 plain=0.401\n";
    // The output must begin with "made="; the date after it varies by day and is skipped.
    ASSERT_EQ(m_out.rfind("made=", 0), 0u) << m_out;
    // Offset 15 skips "made=" (5 characters) and a 10-character date, so the comparison starts at
    // " train=".
    EXPECT_EQ(m_out.substr(15), figures);
    const std::string refitted = m_out;
    ASSERT_EQ(runInstalled({"popularity", "--model"}), 0) << m_err;
    EXPECT_EQ(m_out, refitted);
    // The weights are the shipped ones.
    const auto shipped = readPopularityModel(fs::path(TSUMUGI_SOURCE_DIR) / "data" / PopularityModelFileName);
    const auto saved = readPopularityModel(userModel());
    ASSERT_TRUE(shipped.ok() && saved.ok());
    for (int rank = 3; rank <= 5; ++rank)
        EXPECT_EQ(saved->fit(rank).weights, shipped->fit(rank).weights) << rank;

    // A model in the start folder now takes precedence over the refitted one in the user data
    // folder.
    writeModel(handModelText());
    ASSERT_EQ(runInstalled({"popularity", "--model"}), 0) << m_err;
    EXPECT_EQ(test::lines(m_out).front(),
              "made=2026-01-02 train=1-100 test=81-100 file=" + (m_dir / PopularityModelFileName).string());
}

// --out writes a new file or replaces a model file, and nothing else; a record too short to
// fit is refused with nothing written.
TEST_F(CliPopularity, RefitOut) {
    // A file that does not read as a model is refused with status 1 and left exactly as it was.
    std::ofstream(m_dir / "notes.txt", std::ios::binary) << "mine\n";
    ASSERT_EQ(run({"popularity", "refit", "--out", "notes.txt"}), 1);
    EXPECT_EQ(m_err, (m_dir / "notes.txt").string() + popularity_text::RefitNotAModelSuffix + "\n");
    EXPECT_EQ(readFileBytes(m_dir / "notes.txt"), "mine\n");

    std::ofstream(m_dir / "old-model.txt", std::ios::binary) << handModelText();
    // An existing model file may be replaced; afterwards it reads back with training up to draw
    // 2085.
    ASSERT_EQ(run({"popularity", "refit", "--out", "old-model.txt"}), 0) << m_err;
    EXPECT_EQ(test::lines(m_out).front().substr(15),
              " train=1-2085 test=1501-2085 file=" + (m_dir / "old-model.txt").string());
    const auto replaced = readPopularityModel(m_dir / "old-model.txt");
    ASSERT_TRUE(replaced.ok()) << replaced.message();
    EXPECT_EQ(replaced->trainLast, 2085);
    ASSERT_EQ(run({"popularity", "refit", "--out", "new-model.txt"}), 0) << m_err;
    // A second refit to a new file gives the same bytes as the replaced one.
    EXPECT_EQ(readFileBytes(m_dir / "new-model.txt"), readFileBytes(m_dir / "old-model.txt"));

    // Without a user data folder there is nowhere to put it but --out.
    EXPECT_EQ(run({"popularity", "refit"}), 1);
    // The plain `run` has no user data folder, so a refit without `--out` has nowhere to go.
    EXPECT_EQ(m_err, std::string(popularity_text::RefitNoUserFolder) + "\n");

    // A results table in the start folder replaces the shipped record; its two draws are too few
    // to fit, and nothing is written.
    std::ofstream(m_dir / ResultsTableFileName, std::ios::binary) << HandResults;
    ASSERT_EQ(run({"popularity", "refit", "--out", "short.txt"}), 1);
    EXPECT_EQ(m_err, std::string(popularity_text::RefitTooFewDraws) + "\n");
    EXPECT_FALSE(fs::exists(m_dir / "short.txt"));
    // A player's store that cannot be read is said, and the fit goes on without it.
    fs::remove(m_dir / ResultsTableFileName);
    const fs::path store = m_dir / "user" / "Tsumugi" / ResultsStoreFileName;
    fs::create_directories(store.parent_path());
    std::ofstream(store, std::ios::binary) << "not a store";
    // The unreadable store is named on the error stream, yet the refit still succeeds with status
    // 0 on the shipped record.
    ASSERT_EQ(run({"popularity", "refit", "--out", "new-model.txt"}), 0) << m_err;
    EXPECT_NE(m_err.find(ResultsStoreFileName), std::string::npos) << m_err;
    EXPECT_EQ(test::lines(m_out).front().substr(15),
              " train=1-2085 test=1501-2085 file=" + (m_dir / "new-model.txt").string());
    // `refit` with `--model`, and a document with `--out`, are each usage errors.
    EXPECT_EQ(run({"popularity", "refit", "--model"}), 2);
    EXPECT_EQ(run({"popularity", "a.tsg", "--out", "x.txt"}), 2);
}

// `--model` prints the model's dates, its file, and the rounded R² figures for ranks 3 to 5; it
// takes no ticket or document.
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

// `--unpopular` keeps the N least popular tickets, least popular first, and breaks ties by list
// position. For N=3 that gives rareA, rareB, then plainA; the one ticket holding 1 is dropped
// last.
TEST_F(CliPopularity, ExtractUnpopularKeepsTheLeastPopularTiesInListOrder) {
    writeModel(handModelText());
    const Pattern popular(1, 8, 15, 22, 29, 36);
    const Pattern plainA(2, 8, 15, 22, 29, 36);
    const Pattern rareA(43, 8, 15, 22, 29, 36);
    const Pattern plainB(3, 8, 15, 22, 29, 36);
    const Pattern rareB(43, 9, 15, 22, 29, 36);
    const Pattern plainC(4, 8, 15, 22, 29, 36);
    // Scores: popular 2/mean; both rare tickets hold 43 and score 0.5/mean; the three plain
    // tickets score 1/mean.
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
    // The document is rewritten before each case because each extraction overwrites it.
    for (const Case& c : cases) {
        writeDoc(list);
        ASSERT_EQ(run({"extract", "a.tsg", "--count", std::to_string(c.count), "--unpopular"}), 0) << m_err;
        EXPECT_EQ(m_out, std::to_string(c.count) + "口抽出完了\n");
        EXPECT_EQ(readPatterns(), c.kept) << c.count;
    }
}

// Each refusal must print only its message on the error stream, nothing on standard output, and
// must leave a.tsg unchanged.
TEST_F(CliPopularity, RefusalsAndUsage) {
    writeDoc({Pattern(1, 8, 15, 22, 29, 36), Pattern(2, 8, 15, 22, 29, 36)});
    const std::string missing = std::string(popularity_text::ModelMissing) + "\n";
    const std::string damaged = std::string(popularity_text::ModelDamagedPrefix) + "3" +
                                popularity_text::DamagedLine + popularity_text::ModelDamagedSuffix + "\n";
    std::string cut = handModelText();
    cut.replace(cut.find("train"), 5, "trian");
    // A normaliser that would make every ticket 0.00 and 1-2-3-4-5-6 the least popular.
    std::string scaled = handModelText();
    // Skips past "rank 4 " (7 characters) to the next field and replaces it up to the next space.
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
    // Cases: no model at all, the misspelled model, and the bad normaliser, each for scoring and
    // extracting. Then five numbers, a repeated number, 0, and 44, each a bad ticket. Last,
    // extracting 2 from a two-ticket document.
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
        // The model file is removed first so that a case with an empty model string runs with no
        // model in the folder.
        fs::remove(m_dir / PopularityModelFileName);
        if (!c.model.empty())
            writeModel(c.model);
        // The document's bytes before the run, compared after it to show a refusal wrote nothing.
        const std::string before = readFileBytes(m_dir / "a.tsg");
        EXPECT_EQ(run(c.args), c.status) << c.args[1];
        EXPECT_EQ(m_err, c.err) << c.args[1];
        EXPECT_EQ(m_out, "");
        EXPECT_EQ(readFileBytes(m_dir / "a.tsg"), before);
    }
    writeModel(handModelText());
    // `--axis` with `--unpopular`, and a document together with `--numbers`, are usage errors.
    EXPECT_EQ(run({"extract", "a.tsg", "--count", "1", "--unpopular", "--axis", "1"}), 2);
    EXPECT_EQ(run({"popularity", "a.tsg", "--numbers", "1,2,3,4,5,6"}), 2);
}

} // namespace
} // namespace tsumugi

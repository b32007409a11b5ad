/*
 * Checks the extract and delete commands against documents saved by writeDoc. Each such document
 * looks already judged: result text, winning numbers, prize fields and winner counts are filled,
 * and numbers 1, 5 and 7 to 43 are ticked. After a command, expectResultReset checks that those
 * fields were cleared while the draw number and the before count stayed. runCli runs in process on
 * the test's folder and stores its streams in m_out and m_err; one test runs the built program
 * through the shell. Success returns 0 and rewrites the file, refusals return 1 and leave it
 * untouched, and wrong usage returns 2 with a usage line.
 */
#include "cli/cli.h"
#include "common/files.h"
#include "patterns/docfile.h"
#include "patterns/extraction.h"
#include "patterns/patterns_texts.h"
#include "patterns/render.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

// 16 patterns; the first 8 hold both 1 and 5. Numbers 1, 5 and 7..43 are ticked, 2 is
// used by a pattern but not ticked.
PatternList sixteen() {
    // k = 0 gives 5,1,10,20,30,7 (2 + 5·1) and k = 1 gives 5,1,11,21,31,2; for k of 8 and more the
    // last number runs from 43 down to 36 and neither 1 nor 5 appears, for example k = 8 gives
    // 18,28,7,8,9,43.
    PatternList list;
    for (int k = 0; k < 16; ++k) {
        if (k < 8)
            list.emplace_back(5, 1, 10 + k, 20 + k, 30 + k, 2 + 5 * (k % 2 == 0));
        else
            list.emplace_back(10 + k, 20 + k, 7, 8, 9, 43 - (k - 8));
    }
    return list;
}

class CliExtract : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins gtest's random seed with the test name; remove_all first clears
        // anything left from an earlier run.
        m_dir = fs::temp_directory_path() /
                ("tsumugi_cli_extract_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A document that has been judged: every field resetResult clears is filled.
    void writeDoc(const std::string& name, const PatternList& patterns) {
        CDocument doc;
        doc.m_patterns = patterns;
        doc.m_patternText = renderPatterns(patterns);
        // countBefore is set to 100, a value no pattern list here has, so the tests can tell it
        // was kept rather than recomputed; countAfter equals the pattern count.
        doc.m_countBefore = 100;
        doc.m_countAfter = static_cast<std::int32_t>(patterns.size());
        doc.m_prizeRanks.assign(patterns.size(), 5);
        doc.m_resultText = "result\r\n";
        doc.m_winningNumberText = {"1", "5", "10", "20", "30", "40"};
        doc.m_bonusNumberText = "43";
        doc.m_drawNumberText = "1234";
        doc.m_prizeAmountText = {"1", "2", "3", "4", "1,000"};
        doc.m_winnerCount = {0, 0, 0, 0, static_cast<std::int32_t>(patterns.size())};
        doc.m_winAmountText = {"0", "0", "0", "0", "16,000", "16,000"};
        // Leaves 2, 3, 4 and 6 unticked; 2 still appears in the odd-k patterns, which the
        // AxisNotTicked case relies on.
        for (int n = 1; n <= 43; ++n)
            doc.m_numberChecked[static_cast<std::size_t>(n - 1)] = n == 1 || n == 5 || n >= 7 ? 1 : 0;
        // ASSERT in a void helper ends only the helper, so a failed save shows up as a failure and
        // the test goes on.
        ASSERT_TRUE(saveDocumentFile(doc, m_dir / name).ok());
    }

    CDocument readDoc(const std::string& name) {
        CDocument doc;
        // Loads with default print settings; EXPECT is used because an ASSERT cannot appear in a
        // function that returns a value.
        EXPECT_TRUE(loadDocumentFile(doc, m_dir / name, PrintSettings{}).ok());
        return doc;
    }

    // Keeps both streams in members so that tests can check m_out and m_err after comparing the
    // status.
    int run(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int status = cli::runCli(args, out, err, m_dir);
        m_out = out.str();
        m_err = err.str();
        return status;
    }

    fs::path m_dir;
    std::string m_out;
    std::string m_err;
};

// After a command, the result fields are back to their empty state: six "0" amounts and zero
// winner counts. The draw number "1234" and countBefore 100 from writeDoc survive, and the pattern
// text and countAfter describe the remaining patterns.
void expectResultReset(const CDocument& doc) {
    EXPECT_TRUE(doc.m_prizeRanks.empty());
    EXPECT_EQ(doc.m_resultText, "");
    for (const std::string& t : doc.m_winningNumberText)
        EXPECT_EQ(t, "");
    EXPECT_EQ(doc.m_bonusNumberText, "");
    for (const std::string& t : doc.m_prizeAmountText)
        EXPECT_EQ(t, "");
    EXPECT_EQ(doc.m_winnerCount, (std::array<std::int32_t, 5>{}));
    EXPECT_EQ(doc.m_winAmountText, (std::array<std::string, 6>{"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(doc.m_drawNumberText, "1234"); // the draw number stays
    EXPECT_EQ(doc.m_patternText, renderPatterns(doc.m_patterns));
    EXPECT_EQ(doc.m_countAfter, static_cast<std::int32_t>(doc.m_patterns.size()));
    EXPECT_EQ(doc.m_countBefore, 100);
}

TEST_F(CliExtract, ExtractKeepsTheCountFromTheOriginalAndIsRepeatable) {
    const PatternList original = sixteen();
    // 5 and 8 are at most the eight patterns holding both 1 and 5, and 9 and 15 are above that and
    // below the 16 patterns.
    for (int count : {5, 8, 9, 15}) {
        writeDoc("a.tsg", original);
        ASSERT_EQ(run({"extract", "a.tsg", "--count", std::to_string(count), "--seed", "11"}), 0) << m_err;
        EXPECT_EQ(m_out, std::to_string(count) + "口抽出完了\n");
        const CDocument doc = readDoc("a.tsg");
        ASSERT_EQ(doc.m_patterns.size(), static_cast<std::size_t>(count));
        std::vector<std::ptrdiff_t> at;
        for (const Pattern& p : doc.m_patterns) {
            // The index of each kept pattern in the original; 16 would mean it was not found
            // there.
            at.push_back(std::find(original.begin(), original.end(), p) - original.begin());
            EXPECT_LT(at.back(), 16);
        }
        // A set as large as the list means no original pattern was kept twice.
        EXPECT_EQ(std::set<std::ptrdiff_t>(at.begin(), at.end()).size(), at.size());
        // Only counts above 8 are required to keep the original order; for 5 and 8 the test checks
        // no order.
        if (count > 8) {
            EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << count;
        }
        expectResultReset(doc);
        EXPECT_FALSE(doc.isModified());

        // The same seed gives the same file.
        const std::string first = readFileBytes(m_dir / "a.tsg");
        // extract rewrote a.tsg, so the original is saved again before the second run with the
        // same seed, which must give identical bytes.
        writeDoc("a.tsg", original);
        ASSERT_EQ(run({"extract", "a.tsg", "--count", std::to_string(count), "--seed", "11"}), 0);
        EXPECT_EQ(readFileBytes(m_dir / "a.tsg"), first);
    }
}

TEST_F(CliExtract, AxisExtractionTakesPatternsWithTheAxisNumbers) {
    writeDoc("a.tsg", sixteen());
    // Empty boxes are skipped; the order of the boxes does not matter.
    ASSERT_EQ(run({"extract", "a.tsg", "--count", "3", "--axis", ",5,,1", "--seed", "4"}), 0) << m_err;
    const CDocument doc = readDoc("a.tsg");
    ASSERT_EQ(doc.m_patterns.size(), 3u);
    // Each of the three kept patterns holds both axis numbers, so each counts 2 hits.
    EXPECT_EQ(axisHits(doc.m_patterns, {1, 5}), (NumberList{2, 2, 2}));
    expectResultReset(doc);
}

TEST_F(CliExtract, RefusalsLeaveTheFileAlone) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The "--count 16 --axis 2" case still reports the count, so the count is checked before the
    // axis. An empty axis is a refusal, not wrong usage. 99999999999 does not fit an int and gets
    // the integer message. The "1,2" case fails because 2 is not ticked.
    const std::vector<Case> cases = {
        {{"extract", "a.tsg", "--count", "16"}, patterns_text::CountNotBelowPatterns},
        {{"extract", "a.tsg", "--count", "0"}, patterns_text::BadNumber},
        {{"extract", "a.tsg", "--count", "99999999999"}, "整数を入力してください。"},
        {{"extract", "a.tsg", "--count", "16", "--axis", "2"}, patterns_text::CountNotBelowPatterns},
        {{"extract", "a.tsg", "--count", "3", "--axis", ""}, patterns_text::NoAxisNumbers},
        {{"extract", "a.tsg", "--count", "3", "--axis", "0,00"}, patterns_text::AxisNumbersInvalid},
        {{"extract", "a.tsg", "--count", "3", "--axis", "44,45,46,47,48,49"},
         patterns_text::AxisNumbersInvalid},
        {{"extract", "a.tsg", "--count", "3", "--axis", "1,2"}, patterns_text::AxisNotTicked},
        {{"extract", "empty.tsg", "--count", "1"}, patterns_text::NoPatterns},
        {{"delete", "a.tsg", "--number", "17"}, patterns_text::BadNumber},
        {{"delete", "a.tsg", "--number", "0"}, patterns_text::BadNumber},
        {{"delete", "empty.tsg", "--number", "1"}, patterns_text::NoPatterns},
    };
    writeDoc("a.tsg", sixteen());
    writeDoc("empty.tsg", {});
    const std::string before = readFileBytes(m_dir / "a.tsg");
    const std::string emptyBefore = readFileBytes(m_dir / "empty.tsg");
    // Every refusal must leave both documents byte for byte as before.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 1) << c.message;
        EXPECT_EQ(m_err, c.message + "\n");
        EXPECT_EQ(readFileBytes(m_dir / "a.tsg"), before);
        EXPECT_EQ(readFileBytes(m_dir / "empty.tsg"), emptyBefore);
    }
    // A missing file gives some message and is not created by the refusal.
    EXPECT_EQ(run({"extract", "missing.tsg", "--count", "1"}), 1);
    EXPECT_FALSE(m_err.empty());
    EXPECT_FALSE(fs::exists(m_dir / "missing.tsg"));
}

TEST_F(CliExtract, WrongUsage) {
    writeDoc("a.tsg", sixteen());
    // Seven axis numbers and a negative one are usage errors (status 2), while six out-of-range
    // numbers were a refusal (status 1); delete needs --number and takes no --count.
    const std::vector<std::vector<std::string>> cases = {
        {"extract", "a.tsg"},
        {"extract", "--count", "3"},
        {"extract", "a.tsg", "--count", "x"},
        {"extract", "a.tsg", "--count", "3", "--axis", "1,5,7,8,9,10,11"},
        {"extract", "a.tsg", "--count", "3", "--axis", "1,-5"},
        {"delete", "a.tsg"},
        {"delete", "a.tsg", "--number", "1", "--count", "2"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), 2) << args.size();
        // The usage line shown names the subcommand that was misused.
        EXPECT_NE(m_err.find("usage: tsumugi-cli " + args[0]), std::string::npos) << m_err;
    }
}

TEST_F(CliExtract, DeletingNumberOneRenumbersThePane) {
    const PatternList three = {Pattern(1, 2, 3, 4, 5, 6), Pattern(7, 8, 9, 10, 11, 12),
                               Pattern(43, 14, 15, 16, 17, 18)};
    writeDoc("d.tsg", three);
    // Through the real program, as a script would call it.
    const std::string command = std::string("cd '") + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH +
                                "' delete d.tsg --number 1 > out.txt 2> err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFileBytes(m_dir / "err.txt");
    EXPECT_EQ(readFileBytes(m_dir / "out.txt"), "1番を削除しました\n");
    const CDocument doc = readDoc("d.tsg");
    // Deleting number 1 leaves the second and third patterns, renumbered 00001 and 00002 in the
    // pattern text.
    EXPECT_EQ(doc.m_patterns, (PatternList{three[1], three[2]}));
    EXPECT_EQ(doc.m_patternText, "00001:  [07] [08] [09] [10] [11] [12] \r\n"
                                 "00002:  [43] [14] [15] [16] [17] [18] \r\n");
    expectResultReset(doc);
}

} // namespace
} // namespace tsumugi

// tsumugi-cli generate: the document changes パターン作成 makes, on a temporary folder.

#include "cli/cli.h"
#include "common/archive.h"
#include "common/files.h"
#include "patterns/docfile.h"
#include "patterns/generation.h"
#include "patterns/patterns_texts.h"
#include "patterns/render.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

// The folder is named by test name alone and cleared first, so a leftover from an earlier run
// cannot affect the test.
class CliGenerate : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("tsumugi_cli_generate_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Appends the profile words every time, so tests that write no profile.ini get a missing
    // profile and hence the defaults.
    int run(std::vector<std::string> words) {
        // The profile is always named so that the user's own settings never leak in.
        words.push_back("--profile");
        words.push_back((m_dir / "profile.ini").string());
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_dir);
        m_out = out.str();
        m_err = err.str();
        return status;
    }

    // On a failed load the outcome's message is shown, and the empty document is still returned.
    CDocument load(const std::string& name) {
        CDocument doc;
        const Outcome<void> r = loadDocumentFile(doc, m_dir / name, PrintSettings{});
        EXPECT_TRUE(r.ok()) << r.message();
        return doc;
    }

    fs::path m_dir;
    std::string m_out, m_err;
};

TEST_F(CliGenerate, NewDocumentHoldsTheRunAndTheFormState) {
    // NKU and BIN from the profile are expected in the new document as m_printSettings.unitCount 5
    // and printIndex 0.
    std::ofstream(m_dir / "profile.ini") << "[PS]\nNKU=5\nBIN=0\n";
    // Seven numbers at level 0 give all C(7,6) = 7 tickets. The typed order does not matter: the
    // first ticket is 1..6 and the last is 2..7.
    ASSERT_EQ(run({"generate", "a.tsg", "--numbers", "7,1,2,3,4,5,6", "--seed", "3"}), 0) << m_err;
    EXPECT_EQ(m_err, "") << "no template file is needed at level 0";

    const CDocument doc = load("a.tsg");
    ASSERT_EQ(doc.m_patterns.size(), 7u);
    EXPECT_EQ(doc.m_patterns[0], Pattern(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(doc.m_patterns[6], Pattern(2, 3, 4, 5, 6, 7));
    EXPECT_EQ(doc.m_patternText, renderPatterns(doc.m_patterns));
    EXPECT_EQ(doc.m_countBefore, 7);
    EXPECT_EQ(doc.m_countAfter, 7);
    // Exactly the selected numbers 1 to 7 are ticked.
    for (int n = 1; n <= 43; ++n)
        EXPECT_EQ(doc.m_numberChecked[static_cast<std::size_t>(n - 1)], n <= 7 ? 1 : 0) << n;
    EXPECT_EQ(doc.m_selectCount, 7);
    EXPECT_EQ(doc.m_groupSelectCount, 7);
    EXPECT_EQ(doc.m_reductionLevel, 0);
    EXPECT_EQ(doc.m_generationMode, Xto6);
    EXPECT_EQ(doc.m_printSettings.unitCount, 5);
    EXPECT_EQ(doc.m_printSettings.printIndex, 0);
}

TEST_F(CliGenerate, SeedRepeatsTheRunOfTheCore) {
    // Twelve numbers give C(12,6) = 924 tickets before reduction, which is the countBefore
    // expected.
    const std::vector<std::string> args = {
        "generate", "b.tsg",         "--numbers", "2,4,6,8,10,12,14,16,18,20,22,24", "--level", "2", "--seed",
        "99",       "--consecutive", "3"};
    ASSERT_EQ(run(args), 0);
    // m_dir has no template file, so level 2 reports the open failure on the error stream and
    // still returns 0.
    EXPECT_EQ(m_err, "ファイルオープン失敗\n") << "a missing template file is reported and the run goes on";
    const std::string first = readFileBytes(m_dir / "b.tsg");
    // Removing the file makes the second run create the document fresh instead of replacing a
    // loaded one.
    fs::remove(m_dir / "b.tsg");
    ASSERT_EQ(run(args), 0);
    EXPECT_EQ(readFileBytes(m_dir / "b.tsg"), first);

    // Runs the core directly with the same numbers, level, consecutive rule and RandomSource seed,
    // and with no template table. The test requires the command to give the same patterns, so
    // --seed 99 and --consecutive 3 must reach the core as these values.
    CDocument expected;
    GenerationRequest request;
    request.selected = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    request.selectCount = request.groupSelectCount = 12;
    request.reductionLevel = 2;
    request.rules.consecutiveRuleOn = true;
    request.rules.consecutiveLimit = 3;
    GenerationState state;
    RandomSource random(99);
    std::atomic<int> progress{0};
    runGeneration(expected, request, nullptr, state, random, progress);
    const CDocument doc = load("b.tsg");
    EXPECT_EQ(doc.m_patterns, expected.m_patterns);
    EXPECT_EQ(doc.m_countBefore, 924);
    EXPECT_EQ(doc.m_countAfter, static_cast<int>(expected.m_patterns.size()));
}

TEST_F(CliGenerate, TemplatesFromTheTemplateFolder) {
    fs::create_directories(m_dir / "t");
    {
        // Writes a template file of 45 lists, each a count followed by that many int32 values.
        // Only the list at listIndex(3, 8) holds one entry of six values; the others are empty.
        std::ofstream file(m_dir / "t" / "Zazo6PA.dat", std::ios::binary);
        ArchiveWriter w(file);
        for (int list = 0; list < 45; ++list) {
            const bool wanted = list == PatternTemplateTable::listIndex(3, 8);
            w.writeCount(wanted ? 1 : 0);
            if (wanted)
                for (int v : {107, 106, 105, 104, 103, 102})
                    w.writeInt32(v);
        }
    }
    ASSERT_EQ(run({"generate", "c.tsg", "--numbers", "11,12,13,14,15,16,17,18", "--level", "3", "--templates",
                   (m_dir / "t").string(), "--seed", "1"}),
              0);
    EXPECT_EQ(m_err, "");
    const CDocument doc = load("c.tsg");
    ASSERT_EQ(doc.m_patterns.size(), 1u);
    // Eight numbers give C(8,6) = 28 before reduction, and the single template entry gives one
    // pattern. Every number in that pattern must be one of the eight typed numbers.
    EXPECT_EQ(doc.m_countBefore, 28);
    for (int n : doc.m_patterns[0].numbers())
        EXPECT_TRUE(n >= 11 && n <= 18);
}

TEST_F(CliGenerate, SixNumbersWithTheShippedTemplatesGiveOneAscendingTicket) {
    // With the shipped data folder, each level reduces six numbers to their one ticket, sorted
    // whatever the typed order.
    for (const char* level : {"1", "2", "3"}) {
        ASSERT_EQ(run({"generate", "six.tsg", "--numbers", "43,1,20,5,7,9", "--level", level, "--templates",
                       TSUMUGI_SOURCE_DIR "/data", "--seed", "4"}),
                  0)
            << m_err;
        const CDocument doc = load("six.tsg");
        ASSERT_EQ(doc.m_patterns.size(), 1u) << "level " << level;
        EXPECT_EQ(doc.m_patterns[0], Pattern(1, 5, 7, 9, 20, 43)) << "level " << level;
    }
}

TEST_F(CliGenerate, CountBeforeCarriesOnInAddMode) {
    ASSERT_EQ(run({"generate", "d.tsg", "--numbers", "1,2,3,4,5,6,7"}), 0);
    // The second run with --add appends to the first: 7 + 7 = 14 patterns, and both counts carry
    // on to 14.
    ASSERT_EQ(run({"generate", "d.tsg", "--numbers", "1,2,3,4,5,6,7", "--add"}), 0);
    CDocument doc = load("d.tsg");
    EXPECT_EQ(doc.m_countBefore, 14);
    EXPECT_EQ(doc.m_countAfter, 14);
    EXPECT_EQ(doc.m_patterns.size(), 14u) << "Xto6 keeps duplicates";
    EXPECT_EQ(doc.m_patternText, renderPatterns(doc.m_patterns));

    // In X/6 mode with --add, the 14 earlier patterns and the new sets together leave 7 after
    // duplicates are removed, and countBefore follows to 7.
    ASSERT_EQ(run({"generate", "d.tsg", "--numbers", "1,2,3,4,5,6", "--x6", "--sets", "4", "--add"}), 0);
    doc = load("d.tsg");
    EXPECT_EQ(doc.m_patterns.size(), 7u) << "X/6 removes duplicates across old and new";
    EXPECT_EQ(doc.m_countBefore, 7);
    EXPECT_EQ(doc.m_generationMode, X6);
    EXPECT_EQ(doc.m_setCount, 4);

    // Without --add, the document is replaced and countBefore is that of this run alone.
    ASSERT_EQ(run({"generate", "d.tsg", "--numbers", "1,2,3,4,5,6,7"}), 0);
    EXPECT_EQ(load("d.tsg").m_countBefore, 7) << "without add mode the count starts again";
}

TEST_F(CliGenerate, AnAddPastTheDocumentLimitIsRefusedAndTheFileKept) {
    // 27 adds of all 38,760 tickets of 20 numbers would write 67,970,623 bytes, past the
    // limit: the 27th add is run by the program on the 26 before it, which are built here
    // to keep the test short.
    const std::string twenty = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20";
    ASSERT_EQ(run({"generate", "w.tsg", "--numbers", twenty}), 0) << m_err;
    CDocument doc = load("w.tsg");
    const PatternList wheel = doc.m_patterns;
    ASSERT_EQ(wheel.size(), 38760u);
    // Adds 25 more copies to make 26, that is 1,007,760 patterns; the 27th add would bring
    // 1,046,520.
    for (int add = 1; add < 26; ++add)
        doc.m_patterns.insert(doc.m_patterns.end(), wheel.begin(), wheel.end());
    // The pattern text is rendered again so that the saved document's text matches its 26 copies.
    doc.m_patternText = renderPatterns(doc.m_patterns);
    doc.m_countBefore = doc.m_countAfter = 26 * 38760;
    ASSERT_TRUE(saveDocumentFile(doc, m_dir / "w.tsg").ok());
    const std::string before = readFileBytes(m_dir / "w.tsg");

    // The add is refused with status 1 and the size message built from the size the file would
    // have had and DocumentSizeLimit.
    EXPECT_EQ(run({"generate", "w.tsg", "--numbers", twenty, "--add"}), 1);
    EXPECT_EQ(m_err, patterns_text::documentTooLargeText(67970623, DocumentSizeLimit) + "\n");
    // EXPECT_TRUE with == keeps a failure from printing two files of tens of megabytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(readFileBytes(m_dir / "w.tsg") == before) << "the 26 adds are kept as they were";
}

TEST_F(CliGenerate, ResultFieldsAreResetButTheDrawNumberStays) {
    ASSERT_EQ(run({"generate", "e.tsg", "--numbers", "1,2,3,4,5,6,7,8,9,10,11,12", "--x6", "--sets", "2"}),
              0);
    CDocument doc = load("e.tsg");
    // Fills the result fields by hand and saves them, so the next run starts from a judged
    // document.
    doc.m_drawNumberText = "2099";
    doc.m_winningNumberText[0] = "5";
    doc.m_prizeAmountText[4] = "1000";
    doc.m_resultText = "old result";
    doc.m_winnerCount[4] = 3;
    doc.m_prizeRanks.assign(doc.m_patterns.size(), 5);
    ASSERT_TRUE(saveDocumentFile(doc, m_dir / "e.tsg").ok());

    // A run without --add, with 13 numbers and the --tens and --min options, must clear the result
    // fields but keep the draw number "2099".
    ASSERT_EQ(run({"generate", "e.tsg", "--numbers", "1,2,3,4,5,6,7,8,9,10,11,12,13", "--x6", "--sets", "1",
                   "--tens", "6", "--min", "10"}),
              0);
    doc = load("e.tsg");
    EXPECT_EQ(doc.m_drawNumberText, "2099");
    EXPECT_EQ(doc.m_winningNumberText[0], "");
    EXPECT_EQ(doc.m_prizeAmountText[4], "");
    EXPECT_EQ(doc.m_resultText, "");
    EXPECT_EQ(doc.m_winnerCount[4], 0);
    EXPECT_TRUE(doc.m_prizeRanks.empty());
    EXPECT_EQ(doc.m_countBefore, static_cast<int>(doc.m_patterns.size()));
    // Every pattern is expected to have its smallest number below 10.
    for (const Pattern& p : doc.m_patterns) {
        EXPECT_LT(*std::min_element(p.numbers().begin(), p.numbers().end()), 10)
            << "--min 10 excludes the rest";
    }
}

TEST_F(CliGenerate, RefusedInputsLeaveNoDocument) {
    struct Case {
        std::vector<std::string> extra;
        std::string message;
    };
    const std::string invalid = "入力された値は正しくありません。\n";
    // Each case must return 1 with exactly its message and create no f.tsg. The cases are numbers
    // outside 1 to 43, a repeated number, too few or more than 20 numbers, levels outside 0 to 3,
    // 101 sets, and five numbers in X/6 mode. The option ranges are 1 to 6 for tens, 1 to 5 for
    // consecutive, and 1 to 43 for min and max.
    const Case cases[] = {
        {{"--numbers", "1,2,3,4,5,44"}, invalid},
        {{"--numbers", "0,1,2,3,4,5"}, invalid},
        {{"--numbers", "1,2,3,4,5,5"}, invalid},
        {{"--numbers", "1,2,3,4,5"}, invalid},
        {{"--numbers", ""}, invalid},
        {{"--numbers", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21"}, invalid},
        {{"--numbers", "1,2,3,4,5,6", "--level", "4"}, invalid},
        {{"--numbers", "1,2,3,4,5,6", "--level", "-1"}, invalid},
        {{"--numbers", "1,2,3,4,5,6", "--x6", "--sets", "101"}, invalid},
        {{"--numbers", "1,2,3,4,5", "--x6"}, invalid},
        {{"--numbers", "1,2,3,4,5,6", "--tens", "7"}, "1 から 6 までの整数を入力してください。\n"},
        {{"--numbers", "1,2,3,4,5,6", "--consecutive", "0"}, "1 から 5 までの整数を入力してください。\n"},
        {{"--numbers", "1,2,3,4,5,6", "--min", "44"}, "1 から 43 までの整数を入力してください。\n"},
        {{"--numbers", "1,2,3,4,5,6", "--max", "0"}, "1 から 43 までの整数を入力してください。\n"},
        // The count is checked before the options dialog would open.
        {{"--numbers", "1,2,3", "--max", "0"}, invalid},
        // Numbers beyond 32 or 64 bits are out of range too, not wrapped (2^32 + 1 is no 1).
        {{"--numbers", "4294967297,2,3,4,5,6"}, invalid},
        {{"--numbers", "1,2,3,4,5,-4294967295"}, invalid},
        {{"--numbers", "1,2,3,4,5,18446744073709551622"}, invalid},
        {{"--numbers", "1,2,3,4,5,6", "--level", "4294967296"}, invalid},
        {{"--numbers", "1,2,3,4,5,6", "--x6", "--sets", "18446744073709551617"}, invalid},
        {{"--numbers", "1,2,3,4,5,6", "--min", "4294967297"}, "1 から 43 までの整数を入力してください。\n"},
        {{"--numbers", "1,2,3,4,5,6", "--max", "-99999999999999999999"},
         "1 から 43 までの整数を入力してください。\n"},
    };
    // c.extra[1], the value given, names the failing case in the output.
    for (const Case& c : cases) {
        std::vector<std::string> words = {"generate", "f.tsg"};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(run(words), 1) << c.extra[1];
        EXPECT_EQ(m_err, c.message) << c.extra[1];
        EXPECT_FALSE(fs::exists(m_dir / "f.tsg")) << c.extra[1];
    }
    // A missing --numbers, a non-numeric entry and a non-integer --tens are usage errors (status
    // 2), not refusals.
    EXPECT_EQ(run({"generate", "f.tsg"}), 2) << "--numbers is required";
    EXPECT_EQ(run({"generate", "f.tsg", "--numbers", "1,2,x"}), 2);
    EXPECT_EQ(run({"generate", "f.tsg", "--numbers", "1,2,3,4,5,6", "--tens", "1.5"}), 2);
    // A seed is a 32-bit value: one beyond is refused, not wrapped onto another seed.
    for (const char* seed : {"4294967296", "4294967297", "-1", "99999999999999999999"})
        EXPECT_EQ(run({"generate", "f.tsg", "--numbers", "1,2,3,4,5,6", "--seed", seed}), 2) << seed;
    EXPECT_FALSE(fs::exists(m_dir / "f.tsg"));
    // 4294967295, which is 2^32 − 1, is the largest seed accepted.
    EXPECT_EQ(run({"generate", "f.tsg", "--numbers", "1,2,3,4,5,6", "--seed", "4294967295"}), 0) << m_err;
}

TEST_F(CliGenerate, ThroughTheProgram) {
    // p.ini does not exist, so the defaults apply; the stream is redirected so only the error text
    // lands in err.txt.
    const std::string command =
        std::string("cd '") + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH +
        "' generate g.tsg --numbers 3,9,15,21,27,33,39,43 --level 1 --seed 5 --profile p.ini "
        "2>err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // m_dir holds no template file, so the level-1 run reports the open failure and still exits 0.
    EXPECT_EQ(readFileBytes(m_dir / "err.txt"), "ファイルオープン失敗\n");
    const CDocument doc = load("g.tsg");
    // Eight numbers give C(8,6) = 28 before reduction; at level 1 with no templates, the test
    // still expects some patterns removed and some kept.
    EXPECT_EQ(doc.m_countBefore, 28);
    EXPECT_GT(doc.m_countAfter, 0);
    EXPECT_LT(doc.m_countAfter, 28);
}

} // namespace
} // namespace tsumugi

/*
 * Drives the predict command of the command-line front end through the CliFolderTest fixture and
 * checks its exit status, its output and the documents it saves. The marks printed by the numbers
 * subcommand are compared with a direct call of the prediction core on the same analysed store.
 * The patterns and extract subcommands are checked through documents written by writeDoc and read
 * back by readDoc. Refusals must return status 1 with nothing on standard output, and usage errors
 * return 2. Every run takes a fixed seed, so each test can rerun a command and expect the same
 * output.
 */
#include "analysis/statistics.h"
#include "cli/cli.h"
#include "common/files.h"
#include "common/textnum.h"
#include "patterns/docfile.h"
#include "patterns/render.h"
#include "predict/prediction_jobs.h"
#include "support/cli_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

using test::lines;

class CliPredict : public test::CliFolderTest {
protected:
    void SetUp() override {
        makeFolder("tsumugi_cli_predict_");
        // An empty folder that tests pass as --templates when a run must find no template file at
        // all.
        fs::create_directories(m_dir / "none");
    }

    // Fills the form fields with values that are not defaults: 500 before, one checked number, a
    // select count of 9, a result text and winning numbers. Later checks can then tell which
    // fields a command resets and which it keeps. The count after and the prize ranks follow the
    // size of the pattern list. The ASSERT only returns from this helper, so callers go on after a
    // failed save.
    void writeDoc(const std::string& name, const PatternList& patterns, const std::string& drawText = "") {
        CDocument doc;
        doc.m_patterns = patterns;
        doc.m_patternText = renderPatterns(patterns);
        doc.m_countBefore = 500;
        doc.m_countAfter = static_cast<std::int32_t>(patterns.size());
        doc.m_prizeRanks.assign(patterns.size(), 0);
        doc.m_resultText = "result\r\n";
        doc.m_winningNumberText = {"1", "5", "10", "20", "30", "40"};
        doc.m_drawNumberText = drawText;
        doc.m_numberChecked[4] = 1;
        doc.m_selectCount = 9;
        ASSERT_TRUE(saveDocumentFile(doc, m_dir / name).ok());
    }

    // EXPECT is used because ASSERT cannot appear in a function that returns a value; a failed
    // load still returns the default-constructed document.
    CDocument readDoc(const std::string& name) {
        CDocument doc;
        EXPECT_TRUE(loadDocumentFile(doc, m_dir / name, PrintSettings{}).ok());
        return doc;
    }
};

// Each ticket is the first six of a shuffled 1..43, and the fixed seed 11 gives the same list on
// every run. Nothing checks for repeats, so two tickets may hold the same six numbers.
PatternList randomPatterns(std::size_t count) {
    std::mt19937 random(11);
    PatternList list;
    while (list.size() < count) {
        // The array is refilled before each shuffle, so each ticket depends only on the
        // generator's state and not on the previous shuffle.
        std::array<int, 43> numbers{};
        for (int n = 0; n < 43; ++n)
            numbers[static_cast<std::size_t>(n)] = n + 1;
        std::shuffle(numbers.begin(), numbers.end(), random);
        list.emplace_back(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    }
    return list;
}

} // namespace

TEST_F(CliPredict, NumbersPrintsTheRowsWithTheirMarks) {
    ASSERT_EQ(run({"predict", "numbers", "--from", "1", "--count", "20", "--seed", "5"}), 0) << m_err;
    const std::vector<std::string> rows = lines(m_out);
    // One row per number 1..43 in order, so row n - 1 belongs to number n.
    ASSERT_EQ(rows.size(), 43u);
    std::map<std::string, int> marks;
    for (int n = 1; n <= 43; ++n) {
        const std::string& row = rows[static_cast<std::size_t>(n - 1)];
        char number[4];
        std::snprintf(number, sizeof number, "%02d", n);
        ASSERT_EQ(row.substr(0, 2), number);
        // A marked row holds the two-digit number, one separator character and then the mark, so
        // the mark starts at index 3.
        if (row.size() > 2)
            ++marks[row.substr(3)];
    }
    // The 20 predicted numbers split 6, 6 and 8 among the three marks.
    EXPECT_EQ(marks, (std::map<std::string, int>{{"本命◎", 6}, {"対抗○", 6}, {"穴▲", 8}}));

    // The same seed gives the same rows; the rows are the core's prediction on the analysed store.
    const std::string first = m_out;
    ASSERT_EQ(run({"predict", "numbers", "--from", "1", "--count", "20", "--seed", "5"}), 0);
    EXPECT_EQ(m_out, first);

    // The CLI's steps repeated by hand: load the store in the fixture folder, analyse from draw 1,
    // apply the statistics, aim at the next draw and its reference draw, then predict 20 numbers
    // with the same seed 5.
    CDrawDatabase db;
    readDrawDatabase(db, readFileBytes(m_dir / "Zazo6DB.dat"));
    std::atomic<int> progress{0};
    applyNumberStats(db, analyzeDraws(db, 1, progress).stats);
    NumberPredictionRequest request;
    request.target = atoiRule(db.nextDrawNumberText());
    request.reference = FindReferenceDraw(db, request.target);
    request.count = 20;
    RandomSource random(5);
    const NumberPredictionResult expected = runNumberPrediction(db, request, random, progress);
    // predicted holds numbers 1..43 in rank order, so its p-th entry must carry the mark of rank p
    // + 1 on row number - 1.
    for (std::size_t p = 0; p < expected.predicted.size(); ++p)
        EXPECT_EQ(rows[static_cast<std::size_t>(expected.predicted[p] - 1)].substr(3),
                  PredictionMark(static_cast<int>(p) + 1));

    // Three numbers: three favourites.
    ASSERT_EQ(run({"predict", "numbers", "--from", "1", "--count", "3", "--exclude-previous",
                   "--exclude-frequent", "6", "--exclude-rare", "6", "--cycle", "--elimination"}),
              0)
        << m_err;
    // Counts the rows that carry any mark: every exclusion option together must still leave
    // exactly the three numbers asked for.
    int marked = 0;
    for (const std::string& row : lines(m_out))
        marked += row.size() > 2 ? 1 : 0;
    EXPECT_EQ(marked, 3);
}

// Each refusal must give status 1, exactly one message line on standard error and nothing on
// standard output. The cases show the accepted ranges: 1..20 numbers, 1..100 patterns, and at most
// 6 for --exclude-rare.
TEST_F(CliPredict, RefusalsAndUsage) {
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"predict", "numbers", "--from", "99999"}, 1, "指定した開催回のデータが見つかりませんでした。\n"},
        {{"predict", "numbers", "--from", "1", "--target", "2099"},
         1,
         // The terminal gets the message box's lines with LF.
         "すでに結果が出ています。\n現時点でのデータを元に予想しますので\n過去の予想は意味がありません。\n"},
        {{"predict", "numbers", "--from", "1", "--target", ""}, 1, "今回の開催回を入力してください。\n"},
        {{"predict", "numbers", "--from", "1", "--count", "0"}, 1, "予想数字数を決めてください。\n"},
        {{"predict", "numbers", "--from", "1", "--count", "21"}, 1, "入力されたデータは正しくありません。\n"},
        {{"predict", "numbers", "--from", "1", "--exclude-rare", "7"},
         1,
         "入力されたデータは正しくありません。\n"},
        {{"predict", "numbers", "--from", "1", "--target", "2101", "--exclude-previous"},
         1,
         "前回のデータがありません。\n"},
        {{"predict", "patterns", "--from", "1", "--count", "0"}, 1, "予想パターン数を決めてください。\n"},
        {{"predict", "patterns", "--from", "1", "--count", "101"},
         1,
         "入力されたデータは正しくありません。\n"},
    };
    for (const Case& c : cases) {
        // The subcommand and the last word are printed to tell the cases apart when one fails.
        EXPECT_EQ(run(c.words), c.status) << c.words[1] << " " << c.words.back();
        EXPECT_EQ(m_err, c.err);
        EXPECT_EQ(m_out, "");
    }
    // Usage errors give status 2: no subcommand, an unknown one, numbers without --from, --out
    // given to numbers, and extract without a document name.
    EXPECT_EQ(run({"predict"}), 2);
    EXPECT_NE(m_err.find("usage: tsumugi-cli predict numbers"), std::string::npos);
    EXPECT_EQ(run({"predict", "guess"}), 2);
    EXPECT_EQ(run({"predict", "numbers"}), 2);
    EXPECT_EQ(run({"predict", "numbers", "--from", "1", "--out", "x.tsg"}), 2);
    EXPECT_EQ(run({"predict", "extract", "--from", "1", "--count", "3"}), 2);
}

TEST_F(CliPredict, PatternsWithTemplatesAndIntoADocument) {
    const std::vector<std::string> words = {
        "predict", "patterns", "--from",      "1000",
        "--count", "30",       "--templates", (m_dir / "templates").string(),
        "--seed",  "9",        "--out",       "p.tsg"};
    // The document already holds 5 patterns, so the checks below show that the 30 new ones replace
    // them.
    writeDoc("p.tsg", randomPatterns(5));
    ASSERT_EQ(run(words), 0) << m_err;
    EXPECT_EQ(m_err, "");
    const std::vector<std::string> printed = lines(m_out);
    ASSERT_EQ(printed.size(), 30u);
    // Each printed line begins with a five-digit serial, a colon and two spaces.
    EXPECT_EQ(printed[0].substr(0, 8), "00001:  ");

    const CDocument doc = readDoc("p.tsg");
    EXPECT_EQ(doc.m_patterns.size(), 30u);
    EXPECT_EQ(doc.m_drawNumberText, "2100");
    EXPECT_EQ(doc.m_countBefore, 30);
    EXPECT_EQ(doc.m_countAfter, 30);
    // The whole form is reset: the draw number becomes 2100, both counts become 30, the checked
    // number is cleared, the select count falls to 6, and the result and prize ranks are emptied.
    EXPECT_EQ(doc.m_numberChecked[4], 0); // the form was reset
    EXPECT_EQ(doc.m_selectCount, 6);
    EXPECT_EQ(doc.m_resultText, "");
    EXPECT_TRUE(doc.m_prizeRanks.empty());
    std::string shown = doc.m_patternText;
    // The document stores CR LF line ends and the terminal gets LF alone, so the CRs are removed
    // before the two texts are compared.
    std::erase(shown, '\r');
    EXPECT_EQ(shown, m_out);

    // The same seed overwrites the same document and prints the same 30 lines.
    const std::string first = m_out;
    ASSERT_EQ(run(words), 0);
    EXPECT_EQ(m_out, first);
}

TEST_F(CliPredict, PatternsWithoutTemplateFilesReportBothAndGoOn) {
    ASSERT_EQ(run({"predict", "patterns", "--from", "1", "--count", "100", "--templates",
                   (m_dir / "none").string(), "--seed", "3"}),
              0);
    // A missing template file is reported, once for each of the two opens, and the run still
    // prints all 100 patterns.
    EXPECT_EQ(m_err, "ファイルオープン失敗\nファイルオープン失敗\n");
    EXPECT_EQ(lines(m_out).size(), 100u);
}

// Without the template files the same ticket could come twice (15 times among 100 with
// these options): each is proposed once.
TEST_F(CliPredict, PatternsProposeNoTicketTwice) {
    ASSERT_EQ(run({"predict", "patterns", "--from", "500", "--count", "100", "--exclude-previous",
                   "--exclude-frequent", "6", "--exclude-rare", "6", "--templates", (m_dir / "none").string(),
                   "--seed", "1"}),
              0)
        << m_err;
    const std::vector<std::string> printed = lines(m_out);
    ASSERT_EQ(printed.size(), 100u);
    std::set<std::string> tickets;
    for (const std::string& line : printed) {
        // "00001:  [nn] [nn] ... ": the six numbers in any order
        std::vector<std::string> numbers;
        // Each number is the two characters after a '['.
        for (std::size_t at = line.find('['); at != std::string::npos; at = line.find('[', at + 1))
            numbers.push_back(line.substr(at + 1, 2));
        ASSERT_EQ(numbers.size(), 6u) << line;
        // Sorting makes the key independent of the printed order, so the same six numbers printed
        // in another order count as one ticket.
        std::sort(numbers.begin(), numbers.end());
        std::string key;
        for (const std::string& n : numbers)
            key += n;
        tickets.insert(key);
    }
    // 100 distinct keys for 100 lines means that no ticket came twice.
    EXPECT_EQ(tickets.size(), 100u);
}

TEST_F(CliPredict, ExtractNarrowsTheDocumentTwice) {
    writeDoc("e.tsg", randomPatterns(200));
    // 200 stored patterns narrowed to 50 with the --cycle option; the command prints only a short
    // completion line.
    ASSERT_EQ(run({"predict", "extract", "e.tsg", "--from", "1", "--count", "50", "--cycle"}), 0) << m_err;
    EXPECT_EQ(m_out, "50口抽出完了\n");
    const CDocument fifty = readDoc("e.tsg");
    ASSERT_EQ(fifty.m_patterns.size(), 50u);
    EXPECT_EQ(fifty.m_drawNumberText, "2100");
    EXPECT_EQ(fifty.m_resultText, "");
    EXPECT_TRUE(fifty.m_prizeRanks.empty());
    EXPECT_EQ(fifty.m_winningNumberText[0], "");
    // Unlike patterns, extract keeps the form: the checked number, the select count of 9 and the
    // 500 before all stay. The draw number becomes 2100, and the result, the prize ranks and the
    // first winning number are cleared.
    EXPECT_EQ(fifty.m_numberChecked[4], 1); // the form's numbers stay
    EXPECT_EQ(fifty.m_selectCount, 9);
    EXPECT_EQ(fifty.m_countBefore, 500);
    EXPECT_EQ(fifty.m_countAfter, 50);
    EXPECT_EQ(fifty.m_patternText, renderPatterns(fifty.m_patterns));

    ASSERT_EQ(run({"predict", "extract", "e.tsg", "--from", "1", "--count", "10", "--cycle"}), 0) << m_err;
    // A second narrowing to 10 keeps the first ten of the fifty in their stored order.
    EXPECT_EQ(readDoc("e.tsg").m_patterns,
              PatternList(fifty.m_patterns.begin(), fifty.m_patterns.begin() + 10));

    // The same request without --cycle is refused with the invalid-data message.
    EXPECT_EQ(run({"predict", "extract", "e.tsg", "--from", "1", "--count", "10"}), 1);
    EXPECT_EQ(m_err, "入力されたデータは正しくありません。\n");

    // The document's own draw number is the form's draw text, and so the default target.
    writeDoc("judged.tsg", randomPatterns(20), "2099");
    // The draw text 2099 saved in the document becomes the target and is refused, while an
    // explicit --target 2100 is accepted.
    EXPECT_EQ(run({"predict", "extract", "judged.tsg", "--from", "1", "--count", "5"}), 1);
    EXPECT_EQ(m_err, "今回の開催回を入力してください。\n");
    EXPECT_EQ(run({"predict", "extract", "judged.tsg", "--from", "1", "--count", "5", "--target", "2100"}),
              0);
}

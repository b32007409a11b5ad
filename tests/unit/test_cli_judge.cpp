/*
 * Checks the judge, download and history commands on week.tsg, a document whose six tickets are
 * built against draw 155. Draw results come from typed numbers, from an HTTP test server serving
 * the published pages, or from results tables in the start folder. The player's results store sits
 * under the test folder through m_dataHome. Each test has an empty profile unless it writes one,
 * so no results host is set. totalOf reads the printed total so that judge runs can be compared
 * with history.
 */
#include "cli/cli.h"
#include "patterns/docfile.h"
#include "results/results_record.h"
#include "support/data_home.h"
#include "support/loto6_pages.h"
#include "support/no_proxy.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <unistd.h>

using namespace tsumugi;
using tsumugi::test::HttpReply;
using tsumugi::test::HttpTestServer;

namespace {

struct CliResult {
    int status;
    std::string out;
    std::string err;
};

class CliJudge : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("tsumugi_cli_judge_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // An empty profile: no results host unless a test names one.
        std::ofstream(m_dir / "profile.ini") << "";
        // The player's results store is the test's.
        m_dataHome.emplace(m_dir / "user");
    }
    void TearDown() override {
        m_dataHome.reset();
        std::filesystem::remove_all(m_dir);
    }

    // A results table in the start folder that holds draw 1 only: the download is then the
    // route for every other draw.
    void recordWithoutTheDraws() {
        // Parses the built-in table and writes only its first entry back as the results table in
        // the start folder.
        const Outcome<std::vector<DrawResult>> shipped = parseResultsTable(builtinResultsTableText());
        ASSERT_TRUE(shipped.ok());
        std::ofstream(m_dir / ResultsTableFileName, std::ios::binary)
            << formatResultsTable({shipped->front()});
    }

    CliResult run(std::vector<std::string> words) {
        words.push_back("--profile");
        // The profile words are appended every time, so the empty profile.ini from SetUp applies
        // unless a test rewrote it.
        words.push_back((m_dir / "profile.ini").string());
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_dir);
        return {status, out.str(), err.str()};
    }

    // 第155回 (2003-10-02): 05 06 07 18 22 27, bonus 41.
    void writeDocument(const PatternList& patterns) {
        CDocument doc;
        // A blank new document with default print settings is prepared before the patterns are put
        // in, and the result fields are left empty.
        doc.clearContents();
        doc.initNew(PrintSettings{});
        doc.m_patterns = patterns;
        ASSERT_TRUE(saveDocumentFile(doc, m_dir / "week.tsg").ok());
    }
    CDocument readDocument() {
        CDocument doc;
        EXPECT_TRUE(loadDocumentFile(doc, m_dir / "week.tsg", PrintSettings{}).ok());
        return doc;
    }

    const PatternList m_patterns{
        {5, 6, 7, 18, 22, 27},  // 1等
        {5, 6, 7, 18, 22, 41},  // 2等
        {5, 6, 7, 18, 22, 1},   // 3等
        {5, 6, 7, 18, 1, 2},    // 4等
        {1, 2, 3, 4, 8, 9},     // none
        {27, 22, 18, 9, 10, 11} // 5等
    };
    std::filesystem::path m_dir;
    std::optional<test::ScopedDataHome> m_dataHome;
};

// "total=1,234" -> 1234
long long totalOf(const std::string& out) {
    // Reads from after "total=" to the end of that line and drops the commas before converting:
    // "total=210,510,000\n" gives 210510000.
    const std::size_t at = out.find("total=");
    std::string digits;
    for (std::size_t i = at + 6; i < out.size() && out[i] != '\n'; ++i)
        if (out[i] != ',')
            digits += out[i];
    return std::stoll(digits);
}

HttpReply publishedPages(const std::string& path) {
    // The published draws are loaded once, on the first call, and shared by every later request
    // and test.
    static const auto draws = tsumugi::test::loadPublishedDraws();
    std::string body = tsumugi::test::pageForPath(draws, path);
    // A path with no page gets 404, as the server would answer for a month with no draws.
    if (body.empty())
        return HttpReply::notFound();
    return {200, body, HttpReply::Mode::Complete, {}};
}

} // namespace

TEST_F(CliJudge, JudgesTypedNumbersAndStoresTheResult) {
    writeDocument(m_patterns);
    // Each rank has one winner, so each amount equals its prize: 200,000,000 + 10,000,000 +
    // 500,000 + 9,000 + 1,000 = 210,510,000.
    const CliResult r = run({"judge", "week.tsg", "--main", "05,06,07,18,22,27", "--bonus", "41", "--draw",
                             "155", "--prizes", "200000000,10000000,500000,9000,1000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "winners1=1\nwinners2=1\nwinners3=1\nwinners4=1\nwinners5=1\n"
              "amount1=200,000,000\namount2=10,000,000\namount3=500,000\namount4=9,000\namount5=1,000\n"
              "total=210,510,000\n");
    const CDocument doc = readDocument();
    // One rank per ticket in document order; 0 marks the fifth ticket, which wins nothing.
    EXPECT_EQ(doc.m_prizeRanks, (NumberList{1, 2, 3, 4, 0, 5}));
    EXPECT_EQ(doc.m_winnerCount, (std::array<std::int32_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(doc.m_winningNumberText, (std::array<std::string, 6>{"05", "06", "07", "18", "22", "27"}));
    EXPECT_EQ(doc.m_bonusNumberText, "41");
    EXPECT_EQ(doc.m_drawNumberText, "155");
    EXPECT_EQ(doc.m_winAmountText[5], "210,510,000");
    // The stored result text groups tickets under rank headings with CR LF line ends; show
    // --result prints the same lines with LF.
    EXPECT_NE(doc.m_resultText.find("<5等>\r\n00006:  [27] [22] [18] [09] [10] [11] \r\n"),
              std::string::npos);

    // show --result prints what was stored.
    const CliResult shown = run({"show", "week.tsg", "--result"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("<1等>\n00001:  [05] [06] [07] [18] [22] [27] \n"), std::string::npos)
        << shown.out;
}

TEST_F(CliJudge, RefusalsLeaveTheDocumentAlone) {
    // A document with no patterns is refused before the numbers are looked at.
    writeDocument({});
    EXPECT_EQ(run({"judge", "week.tsg", "--main", "1,2,3,4,5,6", "--bonus", "7"}).err,
              "パターンを作成してください。\n");

    writeDocument(m_patterns);
    // A repeated main number and a bonus equal to a main number get the duplicate message; 0, five
    // numbers or 44 get the input message. --draw 0 alone is invalid.
    const struct {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"--main", "1,2,3,4,5,5", "--bonus", "7"}, "入力された数字に重複があります。\n"},
        {{"--main", "1,2,3,4,5,6", "--bonus", "6"}, "入力された数字に重複があります。\n"},
        {{"--main", "1,2,3,4,5,6", "--bonus", "0"}, "数字が正しく入力されていません。\n"},
        {{"--main", "1,2,3,4,5", "--bonus", "7"}, "数字が正しく入力されていません。\n"},
        {{"--main", "44,44,3,4,5,6", "--bonus", "7"}, "数字が正しく入力されていません。\n"},
        {{"--draw", "0"}, "入力された値は正しくありません。\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"judge", "week.tsg"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const CliResult r = run(words);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, c.message);
    }
    // No refusal stored a judgement.
    EXPECT_TRUE(readDocument().m_prizeRanks.empty());

    EXPECT_EQ(run({"judge", "week.tsg"}).status, 2);
    // Seven main numbers are wrong usage (status 2), while five were a refusal (status 1).
    EXPECT_EQ(run({"judge", "week.tsg", "--main", "1,2,3,4,5,6,7", "--bonus", "8"}).status, 2);
    EXPECT_EQ(run({"judge", "missing.tsg", "--main", "1,2,3,4,5,6", "--bonus", "8"}).status, 1);
}

TEST_F(CliJudge, ARefusedPrizeIsReportedAndEmptied) {
    writeDocument(m_patterns);
    // 10,001 yen is over the 5等 limit: the field is emptied and the judgement goes on.
    const CliResult r =
        run({"judge", "week.tsg", "--main", "5,6,7,18,22,27", "--bonus", "41", "--prizes", "1,1,1,1,10001"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "入力された数値は正しくありません。\n");
    const CDocument doc = readDocument();
    EXPECT_EQ(doc.m_prizeAmountText, (std::array<std::string, 5>{"1", "1", "1", "1", ""}));
    // The emptied 5等 still pays its fixed prize.
    EXPECT_EQ(doc.m_winAmountText[4], "1,000");
}

TEST_F(CliJudge, PrizesTheFieldWouldRefuseAreEmptiedNotUsageErrors) {
    writeDocument(m_patterns);
    // "1000.5" and "abc" are each refused with its own message, in field order, and emptied;
    // neither is a usage error.
    const CliResult r = run(
        {"judge", "week.tsg", "--main", "5,6,7,18,22,27", "--bonus", "41", "--prizes", "1,1,1,1000.5,abc"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "入力された数値は正しくありません。\n入力された数値は正しくありません。\n");
    EXPECT_EQ(readDocument().m_prizeAmountText, (std::array<std::string, 5>{"1", "1", "1", "", ""}));
}

// Amounts written as the prize fields take them, with thousands separators: the five are
// then separated by ";" or "/".
TEST_F(CliJudge, PrizesWithThousandsSeparators) {
    const std::array<std::string, 5> grouped = {"200,000,000", "10,000,000", "500,000", "9,000", "1,000"};
    const struct {
        const char* prizes;
        std::array<std::string, 5> stored;
    } cases[] = {
        {"200,000,000;10,000,000;500,000;9,000;1,000", grouped},
        {"200,000,000/10,000,000/500,000/9,000/1,000", grouped},
        {"200000000;10,000,000;500000;9,000;1000", {"200000000", "10,000,000", "500000", "9,000", "1000"}},
        {"200000000,10000000,500000,9000,1000", {"200000000", "10000000", "500000", "9000", "1000"}},
    };
    for (const auto& c : cases) {
        writeDocument(m_patterns);
        const CliResult r =
            run({"judge", "week.tsg", "--main", "5,6,7,18,22,27", "--bonus", "41", "--prizes", c.prizes});
        ASSERT_EQ(r.status, 0) << c.prizes << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.prizes;
        EXPECT_NE(r.out.find("amount1=200,000,000\n"), std::string::npos) << c.prizes;
        EXPECT_NE(r.out.find("total=210,510,000\n"), std::string::npos) << c.prizes;
        EXPECT_EQ(readDocument().m_prizeAmountText, c.stored) << c.prizes;
    }

    // Not five amounts, or two kinds of separator: wrong usage, the document untouched.
    writeDocument(m_patterns);
    // A comma list of grouped amounts splits into more than five, four or six amounts are wrong,
    // and ";" mixed with "/" is refused; all are usage errors, status 2.
    for (const char* prizes :
         {"200,000,000,10,000,000,500,000,9,000,1,000", "1;2;3;4", "1;2;3;4;5;6", "1;2/3;4;5"}) {
        const CliResult r =
            run({"judge", "week.tsg", "--main", "5,6,7,18,22,27", "--bonus", "41", "--prizes", prizes});
        EXPECT_EQ(r.status, 2) << prizes;
        EXPECT_NE(r.err.find("[--prizes P1,P2,P3,P4,P5]  (amounts with thousands separators: --prizes "
                             "\"P1;P2;P3;P4;P5\" or P1/P2/P3/P4/P5)"),
                  std::string::npos)
            << r.err;
    }
    // The document was written fresh before the loop, and none of the refused runs judged it.
    EXPECT_TRUE(readDocument().m_prizeRanks.empty());
}

TEST_F(CliJudge, APagePrizeAboveTheLimitIsRefused) {
    writeDocument(m_patterns);
    // The start folder's table has draw 1 only, so draw 155 must be downloaded.
    recordWithoutTheDraws();
    // 第155回's page with a 5等 prize no ticket can win; 1,000 yen is its real value.
    HttpTestServer server([](const std::string& path) {
        HttpReply reply = publishedPages(path);
        const std::string real = "<td> 1,000";
        // Swaps the first "<td> 1,000" on the page for a 20-digit amount, so the page's 5等 prize
        // is out of range.
        if (auto at = reply.body.find(real); at != std::string::npos)
            reply.body.replace(at, real.size(), "<td> 99999999999999999999");
        return reply;
    });
    const CliResult r =
        run({"judge", "week.tsg", "--draw", "155", "--host", server.hostSetting(), "--today", "2003-10-05"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "入力された数値は正しくありません。\n");
    const CDocument doc = readDocument();
    EXPECT_EQ(doc.m_prizeAmountText[4], "");
    // The emptied 5等 still pays its fixed prize.
    EXPECT_EQ(doc.m_winAmountText[4], "1,000");
    // 42,285,800 + 17,564,700 + 431,500 + 6,700 + 1,000 = 60,289,700, so the emptied 5等 field
    // still pays 1,000.
    EXPECT_EQ(doc.m_winAmountText[5], "60,289,700");
}

TEST_F(CliJudge, DrawNumberAloneDownloadsThenJudges) {
    writeDocument(m_patterns);
    recordWithoutTheDraws();
    HttpTestServer server(publishedPages);
    // --today sets the date the search for the draw's page starts from.
    const CliResult r =
        run({"judge", "week.tsg", "--draw", "155", "--host", server.hostSetting(), "--today", "2003-11-05"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(server.paths().size(), 2u); // November has no page, October has the draw
    const CDocument doc = readDocument();
    EXPECT_EQ(doc.m_winningNumberText, (std::array<std::string, 6>{"05", "06", "07", "18", "22", "27"}));
    EXPECT_EQ(doc.m_bonusNumberText, "41");
    EXPECT_EQ(doc.m_prizeRanks, (NumberList{1, 2, 3, 4, 0, 5}));
    // The page's amounts, as the prize fields hold them.
    EXPECT_EQ(doc.m_prizeAmountText,
              (std::array<std::string, 5>{"42,285,800", "17,564,700", "431,500", "6,700", "1,000"}));
    EXPECT_EQ(doc.m_winAmountText[5], "60,289,700");
}

TEST_F(CliJudge, DownloadPrintsTheFormFields) {
    HttpTestServer server(publishedPages);
    // The host comes from the profile this time.
    std::ofstream(m_dir / "profile.ini") << "[Download]\nHost=" << server.hostSetting() << "\n";
    const CliResult r = run({"download", "--draw", "131", "--today", "2003-04-30"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "main=06,30,33,34,40,43\nbonus=01\nprize1=該当なし\nprize2=57,762,100\nprize3=1,188,200\n"
              "prize4=19,900\nprize5=1,000\n");

    // A draw with no published page fails with status 1 and the download failure message.
    const CliResult missing = run({"download", "--draw", "999", "--today", "2003-04-30"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ダウンロード失敗\n");
}

TEST_F(CliJudge, DownloadFailures) {
    // An empty --draw and a non-numeric one get different messages. No --draw at all, or a date
    // without zero padding, is wrong usage.
    EXPECT_EQ(run({"download", "--draw="}).err, "開催回を入力してください。\n");
    EXPECT_EQ(run({"download", "--draw", "abc"}).err, "入力された値は正しくありません。\n");
    EXPECT_EQ(run({"download"}).status, 2);
    EXPECT_EQ(run({"download", "--draw", "5", "--today", "2003-4-1", "--host", "127.0.0.1:1"}).status, 2);
    // No host anywhere: the message names the setting.
    const CliResult noHost = run({"download", "--draw", "155"});
    EXPECT_EQ(noHost.status, 1);
    EXPECT_NE(noHost.err.find("[Download]"), std::string::npos) << noHost.err;
    EXPECT_NE(noHost.err.find("ダウンロード失敗"), std::string::npos);
}

// A draw the results record holds is judged from it, with no results host: its numbers and
// prizes fill the fields as a download would (該当なし where nobody won), a document judged
// for another draw before takes the new draw's prizes, and the amounts are history's.
TEST_F(CliJudge, AStoredDrawIsJudgedFromTheRecordWithoutAServer) {
    writeDocument(m_patterns);
    // Copies the shipped results table into the start folder; no host is given and the profile is
    // empty, so any network use would fail.
    std::filesystem::copy_file(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" / "Zazo6DB.dat",
                               m_dir / "Zazo6DB.dat");
    const struct {
        const char* draw;
        std::array<std::string, 6> main;
        std::array<std::string, 5> prizes;
    } cases[] = {
        {"155",
         {"05", "06", "07", "18", "22", "27"},
         {"42,285,800", "17,564,700", "431,500", "6,700", "1,000"}},
        {"131",
         {"06", "30", "33", "34", "40", "43"},
         {"該当なし", "57,762,100", "1,188,200", "19,900", "1,000"}},
    };
    // Draw 155 is judged first and draw 131 second on the same document, so 131's prizes,
    // including the one nobody won, must replace 155's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        const CliResult r = run({"judge", "week.tsg", "--draw", c.draw});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const CDocument doc = readDocument();
        EXPECT_EQ(doc.m_winningNumberText, c.main);
        EXPECT_EQ(doc.m_prizeAmountText, c.prizes);
        // history over that single draw must report as won the same total judge printed.
        const CliResult history = run({"history", "week.tsg", "--from", c.draw, "--to", c.draw});
        ASSERT_EQ(history.status, 0) << history.err;
        EXPECT_NE(history.out.find(" won=" + std::to_string(totalOf(r.out)) + "\n"), std::string::npos)
            << r.out << history.out;
    }
    // Draw 155 against the six tickets: one of each rank.
    EXPECT_EQ(totalOf(run({"judge", "week.tsg", "--draw", "155"}).out),
              42285800 + 17564700 + 431500 + 6700 + 1000);
}

// Typed numbers that are the record's for the draw (in any order) take its prizes for the
// empty fields; a typed prize stands, and other numbers take nothing from the record.
TEST_F(CliJudge, TypedNumbersTakeTheRecordsPrizesButNeverReplaceTypedOnes) {
    const struct {
        std::vector<std::string> words;
        std::array<std::string, 5> prizes;
    } cases[] = {
        {{"--main", "27,22,18,7,6,5", "--bonus", "41", "--draw", "155"},
         {"42,285,800", "17,564,700", "431,500", "6,700", "1,000"}},
        {{"--main", "5,6,7,18,22,27", "--bonus", "41", "--draw", "155", "--prizes", "1;2;;;1000"},
         {"1", "2", "431,500", "6,700", "1000"}},
        {{"--draw", "155", "--prizes", "1;2;3;4;1000"}, {"1", "2", "3", "4", "1000"}},
        {{"--main", "5,6,7,18,22,27", "--bonus", "40", "--draw", "155"}, {"", "", "", "", ""}},
        {{"--main", "5,6,7,18,22,28", "--bonus", "41", "--draw", "155"}, {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        writeDocument(m_patterns);
        std::vector<std::string> words{"judge", "week.tsg"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const CliResult r = run(words);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readDocument().m_prizeAmountText, c.prizes) << r.out;
    }
}

// A draw past the shipped prizes that the player's store completes is judged with them.
TEST_F(CliJudge, TheRecordIncludesThePlayersStore) {
    writeDocument({{2, 3, 6, 9, 24, 36}, {2, 3, 6, 9, 24, 5}});
    // Loads the record from the start folder and the player's store, and copies draw 2090 from it
    // to give that draw prizes and winners.
    ResultsRecord record = loadResultsRecord({m_dir, {}, {}}, defaultResultsStorePath());
    DrawResult d2090 = *record.find(2090);
    d2090.winners = {1, 8, 300, 15000, 250000};
    d2090.prizes = {300000000, 9000000, 300000, 7000, 1000};
    d2090.carryover = 0;
    // Merges the completed draw into the player's store, which lies under the test folder.
    ASSERT_TRUE(mergeIntoStore(defaultResultsStorePath(), record, {d2090}).ok());
    const CliResult r = run({"judge", "week.tsg", "--draw", "2090"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 300,000,000 + 9,000,000 = 309,000,000: the first two prizes, one ticket each.
    EXPECT_EQ(totalOf(r.out), 309000000);
}

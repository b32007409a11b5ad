#include "cli/cli.h"
#include "patterns/docfile.h"
#include "support/loto6_pages.h"
#include "support/no_proxy.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    CliResult run(std::vector<std::string> words) {
        words.push_back("--profile");
        words.push_back((m_dir / "profile.ini").string());
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_dir);
        return {status, out.str(), err.str()};
    }

    // 第155回 (2003-10-02): 05 06 07 18 22 27, bonus 41.
    void writeDocument(const PatternList& patterns) {
        CTsumugiDoc doc;
        doc.clearContents();
        doc.initNew(PrintSettings{});
        doc.m_patterns = patterns;
        ASSERT_TRUE(saveDocumentFile(doc, m_dir / "week.tsg").ok());
    }
    CTsumugiDoc readDocument() {
        CTsumugiDoc doc;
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
};

HttpReply publishedPages(const std::string& path) {
    static const auto draws = tsumugi::test::loadPublishedDraws();
    std::string body = tsumugi::test::pageForPath(draws, path);
    if (body.empty())
        return HttpReply::notFound();
    return {200, body, HttpReply::Mode::Complete, {}};
}

} // namespace

TEST_F(CliJudge, JudgesTypedNumbersAndStoresTheResult) {
    writeDocument(m_patterns);
    const CliResult r = run({"judge", "week.tsg", "--main", "05,06,07,18,22,27", "--bonus", "41", "--draw",
                             "155", "--prizes", "200000000,10000000,500000,9000,1000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "winners1=1\nwinners2=1\nwinners3=1\nwinners4=1\nwinners5=1\n"
              "amount1=200,000,000\namount2=10,000,000\namount3=500,000\namount4=9,000\namount5=1,000\n"
              "total=210,510,000\n");
    const CTsumugiDoc doc = readDocument();
    EXPECT_EQ(doc.m_prizeRanks, (NumberList{1, 2, 3, 4, 0, 5}));
    EXPECT_EQ(doc.m_winnerCount, (std::array<std::int32_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(doc.m_winningNumberText, (std::array<std::string, 6>{"05", "06", "07", "18", "22", "27"}));
    EXPECT_EQ(doc.m_bonusNumberText, "41");
    EXPECT_EQ(doc.m_drawNumberText, "155");
    EXPECT_EQ(doc.m_winAmountText[5], "210,510,000");
    EXPECT_NE(doc.m_resultText.find("<5等>\r\n00006:  [27] [22] [18] [09] [10] [11] \r\n"),
              std::string::npos);

    // show --result prints what was stored.
    const CliResult shown = run({"show", "week.tsg", "--result"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("<1等>\n00001:  [05] [06] [07] [18] [22] [27] \n"), std::string::npos)
        << shown.out;
}

TEST_F(CliJudge, RefusalsLeaveTheDocumentAlone) {
    writeDocument({});
    EXPECT_EQ(run({"judge", "week.tsg", "--main", "1,2,3,4,5,6", "--bonus", "7"}).err,
              "パターンを作成してください。\n");

    writeDocument(m_patterns);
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
    EXPECT_TRUE(readDocument().m_prizeRanks.empty());

    EXPECT_EQ(run({"judge", "week.tsg"}).status, 2);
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
    const CTsumugiDoc doc = readDocument();
    EXPECT_EQ(doc.m_prizeAmountText, (std::array<std::string, 5>{"1", "1", "1", "1", ""}));
    EXPECT_EQ(doc.m_winAmountText[4], "0");
}

TEST_F(CliJudge, PrizesTheFieldWouldRefuseAreEmptiedNotUsageErrors) {
    writeDocument(m_patterns);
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
    EXPECT_TRUE(readDocument().m_prizeRanks.empty());
}

TEST_F(CliJudge, APagePrizeAboveTheLimitIsRefused) {
    writeDocument(m_patterns);
    // 第155回's page with a 5等 prize no ticket can win; 1,000 yen is its real value.
    HttpTestServer server([](const std::string& path) {
        HttpReply reply = publishedPages(path);
        const std::string real = "<td> 1,000";
        if (auto at = reply.body.find(real); at != std::string::npos)
            reply.body.replace(at, real.size(), "<td> 99999999999999999999");
        return reply;
    });
    const CliResult r =
        run({"judge", "week.tsg", "--draw", "155", "--host", server.hostSetting(), "--today", "2003-10-05"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "入力された数値は正しくありません。\n");
    const CTsumugiDoc doc = readDocument();
    EXPECT_EQ(doc.m_prizeAmountText[4], "");
    EXPECT_EQ(doc.m_winAmountText[4], "0");
    EXPECT_EQ(doc.m_winAmountText[5], "60,288,700");
}

TEST_F(CliJudge, DrawNumberAloneDownloadsThenJudges) {
    writeDocument(m_patterns);
    HttpTestServer server(publishedPages);
    const CliResult r =
        run({"judge", "week.tsg", "--draw", "155", "--host", server.hostSetting(), "--today", "2003-11-05"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(server.paths().size(), 2u); // November has no page, October has the draw
    const CTsumugiDoc doc = readDocument();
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

    const CliResult missing = run({"download", "--draw", "999", "--today", "2003-04-30"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ダウンロード失敗\n");
}

TEST_F(CliJudge, DownloadFailures) {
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

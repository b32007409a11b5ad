/*
 * Runs predict backtest through the shared folder fixture and checks its output line by line. It
 * expects one line per tested draw whose listed numbers agree with its hit count, then a summary
 * against the chance baseline and the test verdicts. A fixed seed must give identical output on a
 * second run. Pattern mode adds ticket columns, extra summary and verdict lines, and a CP932 CSV
 * with CR LF ends. Each refusal leaves stdout empty and exits 1 with its message, or 2 for usage.
 */
#include "cli/cli.h"
#include "common/files.h"
#include "common/sjis.h"
#include "support/cli_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

using test::lines;

// Each test works in its own folder, made by makeFolder with this prefix.
class CliBacktest : public test::CliFolderTest {
protected:
    void SetUp() override { makeFolder("tsumugi_cli_backtest_"); }
};

} // namespace

// The sample database holds draws 1 to 2099: the last 100 are 2000 to 2099, each a line,
// then the summary with the chance baseline 10 x 6 / 43.
TEST_F(CliBacktest, HundredDrawsAndTheSummary) {
    ASSERT_EQ(run({"predict", "backtest", "--from", "1", "--last", "100", "--top", "10", "--seed", "3"}), 0)
        << m_err;
    const std::vector<std::string> out = lines(m_out);
    ASSERT_GE(out.size(), 101u);
    // The numbers group is optional, since a draw with no hits prints nothing after numbers=.
    const std::regex drawLine(R"((\d+) hits=(\d) numbers=((\d+(,\d+)*)?))");
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(out[static_cast<std::size_t>(i)], m, drawLine))
            << out[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::stoi(m[1]), 2000 + i);
        const int h = std::stoi(m[2]);
        hits += h;
        const std::string numbers = m[3];
        // The commas plus one count the listed numbers, so "4,17" has one comma and stands for two
        // hits.
        EXPECT_EQ(numbers.empty() ? 0 : std::count(numbers.begin(), numbers.end(), ',') + 1, h);
    }
    char expected[64];
    // The mean is printed with three decimals, so a total of 142 hits gives mean=1.420.
    std::snprintf(expected, sizeof expected, "mean=%.3f baseline=1.395", hits / 100.0);
    EXPECT_EQ(out[100], expected);
    // 100 draw lines, the mean line, and one line with the z-test verdict.
    ASSERT_EQ(out.size(), 102u);
    EXPECT_NE(out[101].find("z検定（両側、有意水準5%"), std::string::npos);
    EXPECT_EQ(m_err, "");

    // The same seed, the same lines.
    const std::string first = m_out;
    ASSERT_EQ(run({"predict", "backtest", "--from", "1", "--last", "100", "--top", "10", "--seed", "3"}), 0);
    EXPECT_EQ(m_out, first);
}

TEST_F(CliBacktest, PatternsWithTheirJudgementAndCsv) {
    ASSERT_EQ(
        run({"predict", "backtest", "--from", "1", "--last", "3", "--patterns", "--count", "20", "--cycle",
             "--exclude-frequent", "2", "--seed", "9", "--templates", "templates", "--csv", "bt.csv"}),
        0)
        << m_err;
    const std::vector<std::string> out = lines(m_out);
    ASSERT_GE(out.size(), 4u);
    // In pattern mode each draw line also carries best, a single digit from 0 to 5, and tickets3.
    const std::regex drawLine(R"(\d+ hits=\d numbers=(\d+(,\d+)*)? best=[0-5] tickets3=\d+)");
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(std::regex_match(out[i], drawLine)) << out[i];
    EXPECT_EQ(out[3].rfind("mean=", 0), 0u);
    // Then the hits' verdict, the ticket figures beside chance, and the verdicts on the
    // tickets and on the draws with a prize.
    ASSERT_EQ(out.size(), 9u);
    EXPECT_TRUE(std::regex_match(out[5], std::regex(R"(tickets3-mean=\d+\.\d{3} baseline=\d+\.\d{3} )"
                                                    R"(prize-draws=\d+ baseline=\d+\.\d{3})")))
        << out[5];
    EXPECT_EQ(out[7].rfind("検定：1回あたりの3個以上一致の口数の平均のz検定", 0), 0u) << out[7];
    EXPECT_EQ(out[8].rfind("検定：当せんのあった回数のz検定", 0), 0u) << out[8];

    const std::string bytes = readFileBytes(m_dir / "bt.csv");
    const std::string header =
        utf8ToCp932("開催回,本数字,ボーナス数字,上位の数字数,的中数,的中数字,ボーナス的中,"
                    "本数字の順位,ボーナス数字の順位,口数,最高等級,3個以上一致の口数,1等,"
                    "2等,3等,4等,5等\r\n");
    EXPECT_EQ(bytes.rfind(header, 0), 0u);
    // With --last 3 the tested draws are 2097 to 2099, so the first row after the header is 2097.
    EXPECT_EQ(bytes.substr(header.size(), 5), "2097,");
    // The first LF ends the header, so the header itself holds no other line break.
    EXPECT_EQ(bytes.find('\n') + 1, header.size());
    // Every line ends in CR LF.
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        EXPECT_EQ(bytes[at - 1], '\r');
    // The CSV also records the chosen settings, here the cycle option and two excluded frequent
    // numbers.
    EXPECT_NE(cp932ToUtf8(bytes).find("周期予想法：あり"), std::string::npos);
    EXPECT_NE(cp932ToUtf8(bytes).find("出現回数が多い数字を除外する：2個"), std::string::npos);
}

TEST_F(CliBacktest, RefusedAndWrongUsage) {
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string err;
    };
    // A missing or non-numeric --from or --last is a usage error, while 3000 asks for more than
    // the 2098 draws after draw 1.
    const Case cases[] = {
        {{"predict", "backtest", "--last", "10"}, 2, ""},
        {{"predict", "backtest", "--from", "1"}, 2, ""},
        {{"predict", "backtest", "--from", "1", "--last", "x"}, 2, ""},
        {{"predict", "backtest", "--from", "1", "--last", "0"}, 1, "検証する回数を決めてください。\n"},
        {{"predict", "backtest", "--from", "1", "--last", "3000"},
         1,
         "検証できるのは開始回より後の2098回までです。\n"},
        {{"predict", "backtest", "--from", "9999", "--last", "3"},
         1,
         "指定した開催回のデータが見つかりませんでした。\n"},
        {{"predict", "backtest", "--from", "1", "--last", "3", "--top", "44"},
         1,
         "入力されたデータは正しくありません。\n"},
        {{"predict", "backtest", "--from", "1", "--last", "3", "--patterns", "--count", "0"},
         1,
         "予想パターン数を決めてください。\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.words), c.status) << c.words.back();
        if (!c.err.empty()) {
            EXPECT_NE(m_err.find(c.err), std::string::npos) << m_err;
        }
        // Whatever the cause, a refusal prints nothing on stdout.
        EXPECT_EQ(m_out, "");
    }
}

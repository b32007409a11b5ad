#include "cli/cli.h"
#include "coverage/coverage_texts.h"
#include "patterns/docfile.h"
#include "reference/reference_coverage.h"
#include "reference/reference_judgement.h"
#include "results/results_record.h"
#include "support/cli_fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using namespace tsumugi;

namespace {

using test::lines;

class CliCoverage : public test::CliFolderTest {
protected:
    void SetUp() override { makeFolder("tsumugi_cli_coverage_"); }

    PatternList patternsOf(const std::string& name) {
        CDocument doc;
        EXPECT_TRUE(loadDocumentFile(doc, m_dir / name, PrintSettings{}).ok());
        return doc.m_patterns;
    }

    std::string joined(const auto& values) {
        std::string text;
        for (const auto& v : values)
            text += (text.empty() ? "" : ",") + std::to_string(v);
        return text;
    }
};

} // namespace

// A generated list: the four table lines and the chances, beside the literal counts.
TEST_F(CliCoverage, CoverageOfAGeneratedList) {
    ASSERT_EQ(run({"generate", "a.tsg", "--numbers", "2,7,11,19,24,30,36,41", "--level", "1"}), 0) << m_err;
    ASSERT_EQ(run({"coverage", "a.tsg"}), 0) << m_err;
    const PatternList list = patternsOf("a.tsg");
    const NumberList numbers{2, 7, 11, 19, 24, 30, 36, 41};
    const std::vector<std::string> out = lines(m_out);
    ASSERT_EQ(out.size(), 5u);
    const long long subsets[] = {28, 56, 70, 56};
    for (int i = 0; i < 4; ++i) {
        const int m = 6 - i;
        EXPECT_EQ(out[static_cast<std::size_t>(i)],
                  "m=" + std::to_string(m) + " subsets=" + std::to_string(subsets[i]) +
                      " best=" + joined(reference::subsetsByBest(list, numbers, m)));
    }
    const auto o = reference::outcomesByBestRank(list);
    EXPECT_EQ(out[4], "rank1=" + std::to_string(o[0]) + " rank2=" + std::to_string(o[1]) +
                          " rank3=" + std::to_string(o[2]) + " rank4=" + std::to_string(o[3]) +
                          " rank5=" + std::to_string(o[4]) +
                          " any=" + std::to_string(o[0] + o[1] + o[2] + o[3] + o[4]) + " total=225568798");

    // Over numbers of one's own choosing: only the table changes.
    ASSERT_EQ(run({"coverage", "a.tsg", "--numbers", "2,7,11,12,13,14,15"}), 0) << m_err;
    const std::vector<std::string> chosen = lines(m_out);
    ASSERT_EQ(chosen.size(), 5u);
    EXPECT_EQ(chosen[0],
              "m=6 subsets=7 best=" + joined(reference::subsetsByBest(list, {2, 7, 11, 12, 13, 14, 15}, 6)));
    EXPECT_EQ(chosen[4], out[4]);
}

// One line a stored draw, then the totals, beside a literal judgement with the prizes of
// the shipped table; draws past the table print "?".
TEST_F(CliCoverage, HistoryOfAGeneratedList) {
    ASSERT_EQ(run({"generate", "h.tsg", "--numbers", "3,8,15,22,27,33,38,43,5", "--level", "2"}), 0) << m_err;
    ASSERT_EQ(run({"history", "h.tsg", "--from", "2080", "--to", "2090"}), 0) << m_err;
    const PatternList list = patternsOf("h.tsg");
    const std::vector<std::string> out = lines(m_out);
    ASSERT_EQ(out.size(), 12u);
    // Draws 2080 .. 2090 of the sample, and the prizes of 2080 .. 2085 as the table has them.
    ASSERT_EQ(run({"db", "list"}), 0);
    const std::vector<std::string> stored = lines(m_out);
    // draw, date, six numbers, bonus, five winners, five prizes (0 where nobody won)
    std::ifstream resultsFile(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" / "Loto6Results.csv");
    std::map<int, std::vector<long long>> prizes;
    for (std::string line; std::getline(resultsFile, line);) {
        std::smatch m;
        if (std::regex_search(
                line, m, std::regex(R"(^(\d+),[-\d]+,(?:\d+,){7}(?:\d+,){5}(\d+),(\d+),(\d+),(\d+),(\d+))")))
            for (int r = 2; r <= 6; ++r)
                prizes[std::stoi(m[1])].push_back(std::stoll(m[r]));
    }
    long long won = 0;
    int unknown = 0;
    int unpaid = 0;
    for (int draw = 2080; draw <= 2090; ++draw) {
        std::istringstream row(stored[static_cast<std::size_t>(draw) - 1]);
        int number = 0, bonus = 0;
        std::array<std::int32_t, 6> main{};
        row >> number >> main[0] >> main[1] >> main[2] >> main[3] >> main[4] >> main[5] >> bonus;
        ASSERT_EQ(number, draw);
        NumberList ranks;
        const auto winners = reference::judgePatterns(list, main, bonus, ranks);
        int best = 0;
        for (int r = 5; r >= 1; --r)
            if (winners[static_cast<std::size_t>(r) - 1])
                best = r;
        std::string amount = "?";
        if (prizes.count(draw)) {
            long long sum = 0;
            bool wonUnpaid = false;
            for (std::size_t r = 0; r < 5; ++r) {
                sum += winners[r] * prizes[draw][r];
                wonUnpaid |= winners[r] > 0 && prizes[draw][r] == 0; // 該当なし
            }
            won += sum;
            unpaid += wonUnpaid;
            amount = std::to_string(sum);
        } else {
            ++unknown;
        }
        EXPECT_EQ(out[static_cast<std::size_t>(draw - 2080)],
                  std::to_string(draw) + " best=" + std::to_string(best) + " winners=" + joined(winners) +
                      " won=" + amount);
    }
    long double expected = 0;
    for (int draw = 2080; draw <= 2085; ++draw) {
        const auto& p = prizes[draw];
        expected += static_cast<long double>(list.size()) *
                    (p[0] + 6.0L * p[1] + 216.0L * p[2] + 9990.0L * p[3] + 155400.0L * p[4]) / 6096454.0L;
    }
    const long long tickets = 11 * static_cast<long long>(list.size());
    EXPECT_EQ(out[11], "draws=11 tickets=" + std::to_string(tickets) +
                           " cost=" + std::to_string(200 * tickets) + " won=" + std::to_string(won) +
                           " balance=" + std::to_string(won - 200 * tickets) +
                           " expected=" + std::to_string(std::llround(expected)) +
                           " unknown=" + std::to_string(unknown) + " unpaid=" + std::to_string(unpaid));
    EXPECT_EQ(unknown, 5);
}

// The history's prizes are the results record's: a table in the start folder over the
// shipped one, a table that cannot be read left out with its warning on stderr, and the
// player's store over both. The totals count the draws without prizes and those where a rank
// the list won was won by nobody else (draw 2's 1等).
TEST_F(CliCoverage, HistoryTakesItsPrizesFromTheResultsRecord) {
    ASSERT_EQ(run({"generate", "d.tsg", "--numbers", "1,9,16,20,21,43"}), 0) << m_err;
    ASSERT_EQ(run({"history", "d.tsg", "--to", "2"}), 0) << m_err;
    EXPECT_EQ(lines(m_out)[1], "2 best=1 winners=1,0,0,0,0 won=0");
    EXPECT_EQ(lines(m_out)[2],
              "draws=2 tickets=2 cost=400 won=0 balance=-400 expected=175 unknown=0 unpaid=1");

    Outcome<std::vector<DrawResult>> shipped = parseResultsTable(builtinResultsTableText());
    ASSERT_TRUE(shipped.ok());
    std::vector<DrawResult> table{(*shipped)[0], (*shipped)[1]};
    table[0].prizes = {}; // draw 1: prizes not known
    table[0].winners = {};
    table[1].winners[0] = 1; // draw 2: a 1等 won after all
    table[1].prizes[0] = 777000;
    std::ofstream(m_dir / ResultsTableFileName, std::ios::binary) << formatResultsTable(table);
    ASSERT_EQ(run({"history", "d.tsg", "--to", "2"}), 0) << m_err;
    EXPECT_EQ(m_err, "");
    std::vector<std::string> out = lines(m_out);
    EXPECT_EQ(out[0], "1 best=0 winners=0,0,0,0,0 won=?");
    EXPECT_EQ(out[1], "2 best=1 winners=1,0,0,0,0 won=777000");
    const auto& p = table[1].prizes;
    const long double perTicket =
        (*p[0] + 6.0L * *p[1] + 216.0L * *p[2] + 9990.0L * *p[3] + 155400.0L * *p[4]) / 6096454.0L;
    EXPECT_EQ(out[2], "draws=2 tickets=2 cost=400 won=777000 balance=776600 expected=" +
                          std::to_string(std::llround(perTicket)) + " unknown=1 unpaid=0");

    // Cut inside its last line: left out, said so, and the shipped prizes stand in.
    const std::string whole = formatResultsTable(table);
    std::ofstream(m_dir / ResultsTableFileName, std::ios::binary | std::ios::trunc)
        << whole.substr(0, whole.size() - 4);
    const std::string warning = loadResultsRecord({m_dir, {}, {}}, {}).warning;
    ASSERT_NE(warning, "");
    ASSERT_EQ(run({"history", "d.tsg", "--to", "2"}), 0) << m_err;
    EXPECT_EQ(m_err, warning + "\n");
    EXPECT_EQ(lines(m_out)[1], "2 best=1 winners=1,0,0,0,0 won=0");
    std::filesystem::remove(m_dir / ResultsTableFileName);

    // A draw past the shipped prizes counts once the player's store has them.
    ASSERT_EQ(run({"generate", "late.tsg", "--numbers", "2,3,6,9,24,36"}), 0) << m_err;
    ASSERT_EQ(run({"history", "late.tsg", "--from", "2090", "--to", "2090"}), 0) << m_err;
    EXPECT_EQ(lines(m_out)[0], "2090 best=1 winners=1,0,0,0,0 won=?");
    ResultsRecord record = loadResultsRecord({m_dir, {}, {}}, defaultResultsStorePath());
    DrawResult late = *record.find(2090);
    late.winners = {1, 8, 300, 15000, 250000};
    late.prizes = {300000000, 9000000, 300000, 7000, 1000};
    ASSERT_TRUE(mergeIntoStore(defaultResultsStorePath(), record, {late}).ok());
    ASSERT_EQ(run({"history", "late.tsg", "--from", "2090", "--to", "2090"}), 0) << m_err;
    out = lines(m_out);
    EXPECT_EQ(out[0], "2090 best=1 winners=1,0,0,0,0 won=300000000");
    EXPECT_NE(out[1].find(" won=300000000 "), std::string::npos) << out[1];
    EXPECT_NE(out[1].find(" unknown=0 "), std::string::npos) << out[1];
}

// The damaged database of the report: the shipped one cut at 30,000 bytes, where draw 1's
// numbers are partly missing. The lines are printed as read, with the warning, and exit 1.
TEST_F(CliCoverage, HistoryOfADamagedDatabaseSaysSoAndFails) {
    ASSERT_EQ(run({"generate", "w.tsg", "--numbers", "2,8,10,13,27,30,39"}), 0) << m_err;
    const std::filesystem::path file = m_dir / "Zazo6DB.dat";
    ASSERT_EQ(run({"history", "w.tsg", "--to", "1"}), 0) << m_err;
    EXPECT_EQ(lines(m_out)[0], "1 best=1 winners=1,6,0,0,0 won=291285000");
    const std::string whole = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, 30000);
    EXPECT_EQ(run({"history", "w.tsg", "--to", "1"}), 1);
    EXPECT_EQ(m_err,
              file.string() +
                  ": データベースファイルを正しく読み込めませんでした（ファイルが途中で終わっています）。"
                  "上書きしないよう保存しません。\n");
    EXPECT_EQ(lines(m_out).size(), 2u);
}

// Without a database in the folder there is nothing to judge against, and no file is left.
TEST_F(CliCoverage, HistoryWithoutADatabaseMakesNone) {
    ASSERT_EQ(run({"generate", "n.tsg", "--numbers", "1,2,3,4,5,6"}), 0) << m_err;
    std::filesystem::remove(m_dir / "Zazo6DB.dat");
    EXPECT_EQ(run({"history", "n.tsg"}), 1);
    EXPECT_EQ(m_err, std::string(coverage_text::NoDraws) + "\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Zazo6DB.dat"));
}

TEST_F(CliCoverage, UsageAndRefusals) {
    ASSERT_EQ(run({"generate", "u.tsg", "--numbers", "1,2,3,4,5,6,7"}), 0) << m_err;
    EXPECT_EQ(run({"coverage"}), 2);
    EXPECT_EQ(run({"history", "u.tsg", "--from", "x"}), 2);
    EXPECT_EQ(run({"coverage", "u.tsg", "--numbers", "1,2,44"}), 1);
    EXPECT_EQ(m_err, std::string(coverage_text::BadNumbers) + "\n");
    EXPECT_EQ(run({"history", "u.tsg", "--from", "20", "--to", "10"}), 1);
    EXPECT_EQ(m_err, std::string(coverage_text::BadRange) + "\n");
    ASSERT_EQ(run({"new", "empty.tsg"}), 0);
    EXPECT_EQ(run({"coverage", "empty.tsg"}), 1);
    EXPECT_EQ(m_err, std::string(coverage_text::NoPatterns) + "\n");
}

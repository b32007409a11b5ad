/*
 * Drives the analyze command through runCli in a fresh temporary folder holding a copy of the
 * sample database. The written exports are read back from CP932 with CR LF line ends, then
 * compared with the terminal output and with known values. The fixture's run keeps the stdout and
 * stderr of the last call, and fileLines decodes a file from that folder. Refusals are checked by
 * exit status: 1 with a fixed message, or 2 with the usage text.
 */
#include "cli/cli.h"
#include "common/files.h"
#include "common/sjis.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

// Cuts text at every end marker; a final piece without its marker fails the test and is dropped,
// so a file must end with a line end.
std::vector<std::string> splitLines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = text.find(end, at);
        EXPECT_NE(next, std::string::npos) << "last line without its end";
        if (next == std::string::npos)
            break;
        lines.push_back(text.substr(at, next - at));
        at = next + end.size();
    }
    return lines;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> v;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, ','))
        v.push_back(f);
    // getline yields no empty field after a trailing comma, so it is added here: "a,b," gives a, b
    // and an empty third field.
    if (!line.empty() && line.back() == ',')
        v.emplace_back();
    return v;
}

class CliAnalyze : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and separate tests from sharing a
        // folder.
        m_dir = fs::temp_directory_path() / ("tsumugi_cli_analyze_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::copy_file(fs::path(TSUMUGI_SOURCE_DIR) / "data" / "Zazo6DB.dat", m_dir / "Zazo6DB.dat");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    int run(std::vector<std::string> words) {
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_dir);
        m_out = out.str();
        m_err = err.str();
        return status;
    }
    std::vector<std::string> fileLines(const std::string& name) {
        return splitLines(cp932ToUtf8(readFileBytes(m_dir / name)), "\r\n");
    }

    fs::path m_dir;
    std::string m_out, m_err;
};

TEST_F(CliAnalyze, csvOfTheSampleDatabase) {
    ASSERT_EQ(run({"analyze", "--from", "1", "--csv", "out.csv"}), 0) << m_err;
    const std::vector<std::string> lines = fileLines("out.csv");
    // A header line, then one line for each of the numbers 1 to 43.
    ASSERT_EQ(lines.size(), 44u);
    // Number 1 over draws 1..2099 of the published history.
    EXPECT_EQ(lines[1], "01,,289,13.77,7.28,36,12.46,37　　35　　14,2098,,42,2.00,45.98");
    for (int n = 1; n <= 43; ++n) {
        const std::vector<std::string> f = fields(lines[n]);
        ASSERT_EQ(f.size(), 13u) << lines[n];
        EXPECT_EQ(std::stoi(f[0]), n);
    }
    // The terminal shows the same list in UTF-8 with LF.
    EXPECT_EQ(splitLines(m_out, "\n"), lines);
}

TEST_F(CliAnalyze, sortedExportsAndTheReportTitle) {
    ASSERT_EQ(run({"analyze", "--from", "2000", "--csv", "a.csv", "--text", "a.txt", "--sort", "count:desc"}),
              0)
        << m_err;
    const std::vector<std::string> csv = fileLines("a.csv");
    ASSERT_EQ(csv.size(), 44u);
    // Starts above any count, so the first row always passes the descending check.
    int previous = 1 << 30;
    std::vector<std::string> order;
    for (std::size_t i = 1; i < csv.size(); ++i) {
        const std::vector<std::string> f = fields(csv[i]);
        EXPECT_LE(std::stoi(f[2]), previous);
        previous = std::stoi(f[2]);
        order.push_back(f[0]);
    }
    const std::vector<std::string> text = fileLines("a.txt");
    ASSERT_EQ(text.size(), 4u + 43u + 3u + 43u);
    EXPECT_EQ(text[0], "第2000回から現在までのデータの分析結果");
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(text[4 + i].substr(0, 2), order[i]);
        EXPECT_EQ(text[50 + i].substr(0, 2), order[i]);
    }

    ASSERT_EQ(run({"analyze", "--from", "2000", "--csv", "b.csv", "--sort", "2"}), 0) << m_err;
    const std::vector<std::string> ascending = fileLines("b.csv");
    // Sorting by column 2 puts first the count that count:desc put last.
    EXPECT_EQ(fields(ascending[1])[2], fields(csv[43])[2]);
}

TEST_F(CliAnalyze, refusals) {
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string err;
    };
    // The last word doubles as the trace label. 99999999999 is rejected as usage, like a missing
    // or non-numeric --from.
    const std::vector<Case> cases = {
        {{"analyze", "--from", "2100"}, 1, "指定した開催回のデータが見つかりませんでした。\n"},
        {{"analyze", "--from", "1", "--csv", "no/such/folder.csv"}, 1, "エラーが発生しました。\n"},
        {{"analyze"}, 2, ""},
        {{"analyze", "--from", "x"}, 2, ""},
        {{"analyze", "--from", "1", "--sort", "colour"}, 2, ""},
        {{"analyze", "--from", "1", "--sort", "count:down"}, 2, ""},
        {{"analyze", "--from", "99999999999"}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(run(c.words), c.status);
        if (c.status == 1)
            EXPECT_EQ(m_err, c.err);
        else
            EXPECT_NE(m_err.find("usage: tsumugi-cli analyze --from N"), std::string::npos) << m_err;
    }
    // The refused export creates no folder on its way.
    EXPECT_FALSE(fs::exists(m_dir / "no"));
}

} // namespace

/*
 * Checks the new and show commands by calling cli::runCli in process with string streams, and once
 * by running the built program through the shell. SetUp gives each test its own temporary folder,
 * named by process id and test name, and TearDown removes it. runCli takes that folder as the
 * place relative document names resolve against. The run helper adds a profile path that does not
 * exist unless the test names one, so written documents can be compared byte for byte with
 * fixtures. Success is status 0, a failure with a message on the error stream is 1, and wrong
 * usage is 2.
 */
#include "cli/cli.h"
#include "common/files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

// Reads a reference document from the docfile folder under the fixtures directory set at build
// time; the tests compare whole files against these bytes.
std::string fixture(const std::string& name) {
    return readFileBytes(fs::path(TSUMUGI_FIXTURES_DIR) / "docfile" / name);
}

// Exit status and the two captured streams of one in-process run.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

class CliDocument : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent test processes and tests apart;
        // remove_all first clears anything an interrupted earlier run left behind.
        m_dir = fs::temp_directory_path() / ("tsumugi_cli_doc_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Takes args by value so the profile words can be appended without touching the caller's list.
    CliRun run(std::vector<std::string> args) {
        // An explicit profile that does not exist: the defaults, whatever the user's own settings are.
        if (std::find(args.begin(), args.end(), "--profile") == args.end()) {
            args.push_back("--profile");
            args.push_back((m_dir / "no-profile.ini").string());
        }
        std::ostringstream out, err;
        // m_dir is the folder relative names resolve against, which is why the expected messages
        // print m_dir / name.
        const int status = cli::runCli(args, out, err, m_dir);
        return {status, out.str(), err.str()};
    }
    void put(const std::string& name, const std::string& bytes) {
        // Binary mode writes fixture bytes unchanged; the temporary stream is closed at the end of
        // the statement, so the file is complete before the next command reads it.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }

    fs::path m_dir;
};

} // namespace

// A fresh document matches the new.tsg fixture and prints nothing; refusing to overwrite returns 1
// and leaves the old bytes, and --force writes the fresh document over them.
TEST_F(CliDocument, NewWritesTheNewDocument) {
    const CliRun r = run({"new", "a.tsg"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFileBytes(m_dir / "a.tsg"), fixture("new.tsg"));

    // An existing document is replaced only with --force.
    put("b.tsg", fixture("filled.tsg"));
    const CliRun refused = run({"new", "b.tsg"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              (m_dir / "b.tsg").string() + " は既に存在します。置き換えるには --force を付けてください。\n");
    EXPECT_EQ(readFileBytes(m_dir / "b.tsg"), fixture("filled.tsg"));
    EXPECT_EQ(run({"new", "b.tsg", "--force"}).status, 0);
    EXPECT_EQ(readFileBytes(m_dir / "b.tsg"), fixture("new.tsg"));
}

// Settings an edited file holds outside the print settings dialog's ranges would put
// marks outside the grid or off the page: a new document takes the defaults instead.
TEST_F(CliDocument, NewTakesProfileValuesOutsideTheDialogsRangesAsTheDefaults) {
    // Every key here is given a value different from the one the next test accepts, yet the
    // written file must equal the unchanged new.tsg fixture.
    put("p.ini", "[PS]\nPPX=99999\nPPY=-3001\nPTY=2\nBKU=-1\nBKE=7\nNKU=0\nNKE=-3\nBIN=2\n");
    const CliRun r = run({"new", "a.tsg", "--profile", (m_dir / "p.ini").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFileBytes(m_dir / "a.tsg"), fixture("new.tsg"));
}

TEST_F(CliDocument, NewTakesThePrintSettingsFromTheProfile) {
    put("p.ini", "[PS]\nPPX=5\nPPY=-2\nPTY=1\nBKU=1\nBKE=1\nNKU=4\nNKE=3\nBIN=0\n");
    const CliRun r = run({"new", "a.tsg", "--profile", (m_dir / "p.ini").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = fixture("new.tsg");
    // Writes value as four little-endian bytes at offset at: -2 becomes 0xFFFFFFFE, stored as FE
    // FF FF FF.
    auto setInt = [&](std::size_t at, int value) {
        for (int i = 0; i < 4; ++i)
            expected[at + static_cast<std::size_t>(i)] =
                static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
    };
    // The values patched in at offsets 0, 4, 16 and 75 to 91 (four bytes apart) are the profile's
    // PPX, PPY, PTY, BKU, BKE, NKU, NKE and BIN values in that order; every other byte must stay
    // as in new.tsg.
    setInt(0, 5);
    setInt(4, -2);
    setInt(16, 1);
    setInt(75, 1);
    setInt(79, 1);
    setInt(83, 4);
    setInt(87, 3);
    setInt(91, 0);
    EXPECT_EQ(readFileBytes(m_dir / "a.tsg"), expected);
}

TEST_F(CliDocument, ShowPrintsTheStoredTextsWithLf) {
    put("f.tsg", fixture("filled.tsg"));
    // The stored pattern text ends its lines with CR LF, as the delete test's m_patternText shows;
    // show prints each line with LF only.
    const CliRun patterns = run({"show", "f.tsg"});
    EXPECT_EQ(patterns.status, 0) << patterns.err;
    EXPECT_EQ(patterns.out, "00001:  [01] [05] [12] [23] [34] [43] \n"
                            "00002:  [43] [02] [17] [08] [30] [11] \n"
                            "00003:  [03] [04] [05] [06] [07] [08] \n");
    // --result prints the stored result text instead of the patterns, with the same LF line ends.
    const CliRun result = run({"show", "f.tsg", "--result"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "1等 当選 ～ ① －\n\\ 表示\n");

    // A fresh document has no patterns, so show succeeds and prints nothing.
    EXPECT_EQ(run({"new", "n.tsg"}).status, 0);
    const CliRun empty = run({"show", "n.tsg"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
}

TEST_F(CliDocument, FailuresExitOneWithTheMessage) {
    const CliRun missing = run({"show", "missing.tsg"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, (m_dir / "missing.tsg").string() + " が見つかりませんでした。\n");
    EXPECT_EQ(missing.out, "");

    const std::string bytes = fixture("filled.tsg");
    // The first 100 bytes of a valid file fail to load with the general format message, which
    // names no path.
    put("short.tsg", bytes.substr(0, 100));
    const CliRun damaged = run({"show", "short.tsg"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "予期しないファイル形式です。\n");

    // plain is a regular file, so plain/a.tsg has a file where its folder should be; new reports
    // the path as invalid instead of throwing.
    put("plain", "x");
    const CliRun unwritable = run({"new", "plain/a.tsg"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, (m_dir / "plain" / "a.tsg").string() + " のパスが正しくありません。\n");

    // A missing file argument and an extra one are both usage errors, status 2.
    EXPECT_EQ(run({"show"}).status, 2);
    EXPECT_EQ(run({"new", "a.tsg", "b.tsg"}).status, 2);
}

// An empty name is wrong usage, never a file system error escaping the command.
TEST_F(CliDocument, EmptyFileNamesAreWrongUsage) {
    put("f.tsg", fixture("filled.tsg"));
    // Each command's path option is given an empty name, both as a separate empty word and as
    // "--opt=".
    const std::vector<std::vector<std::string>> cases = {
        {"new", "n.tsg", "--profile", ""},
        {"new", "n.tsg", "--profile="},
        {"new", ""},
        {"show", ""},
        {"generate", "n.tsg", "--numbers", "1,2,3,4,5,6", "--level", "1", "--templates", ""},
        {"db", "list", "--db", ""},
        {"db", "list", "--db="},
        {"analyze", "--from", "1", "--db", ""},
        {"predict", "numbers", "--from", "1", "--db", ""},
    };
    for (const std::vector<std::string>& words : cases) {
        std::ostringstream out, err;
        int status = -1;
        // The assignment inside EXPECT_NO_THROW keeps the status; an exception escaping runCli
        // would fail here rather than end the test.
        EXPECT_NO_THROW(status = cli::runCli(words, out, err, m_dir)) << words[0] << " " << words[1];
        EXPECT_EQ(status, 2) << words[0] << " " << words[1] << ": " << err.str();
        EXPECT_NE(err.str().find("usage: tsumugi-cli"), std::string::npos) << err.str();
    }
    // After every case, no new document was created and the filled one is unchanged.
    EXPECT_FALSE(fs::exists(m_dir / "n.tsg"));
    EXPECT_EQ(readFileBytes(m_dir / "f.tsg"), fixture("filled.tsg"));
}

// The real program, run from the document's folder as a script would.
TEST_F(CliDocument, BuiltProgramRoundTrip) {
    // The single quotes keep spaces in paths intact for the shell, and && stops the chain if new
    // fails. Only show's error stream goes to err.txt, so the exit status checked is show's.
    const std::string command = "cd '" + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH +
                                "' new x.tsg --profile none.ini && '" + TSUMUGI_CLI_PATH +
                                "' show missing.tsg --profile none.ini 2> err.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, so WIFEXITED and WEXITSTATUS are needed to get the exit
    // code of the last command.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFileBytes(m_dir / "x.tsg"), fixture("new.tsg"));
    EXPECT_EQ(readFileBytes(m_dir / "err.txt"),
              (m_dir / "missing.tsg").string() + " が見つかりませんでした。\n");

    // An empty path ends with a usage line, not an abort.
    const std::string empty =
        "cd '" + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH + "' db list --db '' 2> err.txt";
    const int emptyStatus = std::system(empty.c_str());
    ASSERT_TRUE(WIFEXITED(emptyStatus));
    EXPECT_EQ(WEXITSTATUS(emptyStatus), 2);
    // rfind with position 0 finds the line only at the start, so this checks that err.txt begins
    // with it.
    EXPECT_EQ(readFileBytes(m_dir / "err.txt").rfind("tsumugi-cli: --db needs a file name\n", 0), 0u);
}

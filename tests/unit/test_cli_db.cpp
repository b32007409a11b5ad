// tsumugi-cli db: list, add, change, download, update and import on a database in the
// start folder (or --db), with a results server on 127.0.0.1.
#include "cli/cli.h"
#include "common/files.h"
#include "drawdb/database.h"
#include "drawdb/download.h"
#include "drawdb/drawdb_texts.h"
#include "results/results_download.h"
#include "results/results_record.h"
#include "results/results_texts.h"
#include "support/data_home.h"
#include "support/loto6_pages.h"
#include "support/no_proxy.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace tsumugi;
using tsumugi::test::HttpReply;
using tsumugi::test::HttpTestServer;
namespace fs = std::filesystem;

namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

class CliDb : public ::testing::Test {
protected:
    // Each test gets a fresh folder named from the process id and the test name, so parallel runs
    // never share one. Leftovers from an earlier run are removed first. The empty profile means no
    // command picks up a download host unless a test writes one. The scoped data home points the
    // player's results store into the same folder.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tsumugi_cli_db_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "profile.ini") << "";
        // The player's results store is the test's own.
        m_dataHome.emplace(m_dir / "data");
    }
    // The data home is dropped before the folder goes. Owner permissions are restored first
    // because one test leaves the folder read-only, and remove_all could not empty it then.
    void TearDown() override {
        m_dataHome.reset();
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    // This path only exists once some command has written to the record, which is why several
    // tests check that it is absent.
    fs::path resultsStore() const { return m_dir / "data" / "Tsumugi" / ResultsStoreFileName; }
    // The record as the commands read it, from the start folder's tables and the test's store.
    ResultsRecord record() const { return loadResultsRecord(DataFolders{m_dir, {}, {}}, resultsStore()); }

    // Every command gets the test's profile and the test folder as its start folder. The status
    // follows a convention the tests below rely on: 0 for success, 1 for a refusal or failure, and
    // 2 for wrong usage with a usage line on standard error.
    CliRun run(std::vector<std::string> words) {
        words.push_back("--profile");
        words.push_back((m_dir / "profile.ini").string());
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_dir);
        return {status, out.str(), err.str()};
    }
    std::string dbBytes() { return readFileBytes(m_dir / DrawDatabaseFileName); }
    // The database is loaded as a command would load it. A refusal, meaning a damaged or foreign
    // file, fails the calling test here instead of returning a half-read store silently.
    CDrawDatabase store() {
        CDrawDatabase db;
        EXPECT_FALSE(loadDrawDatabaseFile(db, m_dir / DrawDatabaseFileName).refusal);
        return db;
    }
    // This writes draws first through last inclusive, all with the same numbers 01 to 06 and bonus
    // 07. For example, 1 to 120 gives a 120-row file, so update starts at 121.
    void writeDraws(int first, int last) {
        CDrawDatabase db;
        for (int d = first; d <= last; ++d)
            db.append({std::to_string(d), {"01", "02", "03", "04", "05", "06"}, "07"});
        ASSERT_TRUE(saveDrawDatabaseFile(db, m_dir / DrawDatabaseFileName).ok());
    }
    // This is the same as writeDraws but takes the draw names given, in the order given. It lets a
    // test seed sparse or non-numeric draw labels.
    void writeStore(std::initializer_list<const char*> draws) {
        CDrawDatabase db;
        for (const char* d : draws)
            db.append({d, {"01", "02", "03", "04", "05", "06"}, "07"});
        ASSERT_TRUE(saveDrawDatabaseFile(db, m_dir / DrawDatabaseFileName).ok());
    }

    fs::path m_dir;
    std::optional<test::ScopedDataHome> m_dataHome;
};

} // namespace

TEST_F(CliDb, AddChangeAndListAsStored) {
    // A missing database lists as empty; the first add makes it.
    CliRun r = run({"db", "list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(m_dir / DrawDatabaseFileName));

    // The draws are added as 101, 110, 102, yet the list below comes out ascending. Add therefore
    // places each draw by its number, not at the end.
    for (const char* draw : {"101", "110", "102"})
        ASSERT_EQ(run({"db", "add", draw, "5", "12", "17", "28", "33", "41", "09"}).status, 0);
    // This add differs from the earlier ones only in writing the bonus as "9" and the first number
    // as "05". The identical listed line shows that padding makes the two spellings equal.
    ASSERT_EQ(run({"db", "add", "105", "05", "12", "17", "28", "33", "41", "9"}).status, 0);
    // One-digit numbers are stored with two digits, as the analysis matches them.
    r = run({"db", "list"});
    EXPECT_EQ(r.out, "101 05 12 17 28 33 41 09\n"
                     "102 05 12 17 28 33 41 09\n"
                     "105 05 12 17 28 33 41 09\n"
                     "110 05 12 17 28 33 41 09\n");

    // 変更 of row 3 (1-based) in place: a new number is not sorted.
    r = run({"db", "change", "3", "200", "1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(store().m_drawNumbers, (std::vector<std::string>{"101", "102", "200", "110"}));
    // Changing row 3 again to the same draw 200 is accepted. The duplicate check for change
    // therefore skips the row being changed.
    EXPECT_EQ(run({"db", "change", "3", "200", "1", "2", "3", "4", "5", "6", "8"}).status, 0);
    EXPECT_EQ(store().row(2), (DrawRecord{"200", {"01", "02", "03", "04", "05", "06"}, "08"}));
}

// Each refused command must exit 1 with exactly its message. The file must also be byte-identical
// to before, so a refusal never writes anything.
TEST_F(CliDb, RefusalsLeaveTheFileAsItWas) {
    writeStore({"101", "102"});
    const std::string before = dbBytes();
    // The cases cover a draw already present (102), a main number of 0, a bonus of 44, a bonus
    // equal to a main number, and a change onto another row's draw. They also cover rows 3 and 0
    // on a two-row file and an empty draw for download.
    const struct {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"db", "add", "102", "1", "2", "3", "4", "5", "6", "7"}, "開催回が重複しています。"},
        {{"db", "add", "103", "0", "2", "3", "4", "5", "6", "7"}, "数字が正しく入力されていません。"},
        {{"db", "add", "103", "1", "2", "3", "4", "5", "6", "44"}, "数字が正しく入力されていません。"},
        {{"db", "add", "103", "1", "2", "3", "4", "5", "6", "6"}, "入力された数字に重複があります。"},
        {{"db", "change", "2", "101", "1", "2", "3", "4", "5", "6", "7"}, "開催回が重複しています。"},
        {{"db", "change", "3", "103", "1", "2", "3", "4", "5", "6", "7"},
         "更新するデータを選択してください。"},
        {{"db", "change", "0", "103", "1", "2", "3", "4", "5", "6", "7"},
         "更新するデータを選択してください。"},
        {{"db", "download", ""}, "開催回を入力してください。"},
    };
    // Streaming the message into each expectation identifies which case failed.
    for (const auto& c : cases) {
        const CliRun r = run(c.words);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, c.message + "\n");
        EXPECT_EQ(dbBytes(), before);
    }
}

// These differ from the refusals above by shape, not value. Seven numbers instead of eight, a
// non-numeric bonus or row, no file for import, and "12a" for download all exit 2, while "44" or
// "" exit 1.
TEST_F(CliDb, WrongUsage) {
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"db"},
             {"db", "remove"},
             {"db", "list", "extra"},
             {"db", "add", "103", "1", "2", "3", "4", "5", "6"},
             {"db", "add", "103", "1", "2", "3", "4", "5", "6", "x"},
             {"db", "change", "x", "103", "1", "2", "3", "4", "5", "6", "7"},
             {"db", "import"},
             {"db", "download", "12a"},
         }) {
        const CliRun r = run(words);
        // The word count is streamed so a failing case can be told apart from the others.
        EXPECT_EQ(r.status, 2) << words.size();
        EXPECT_NE(r.err.find("usage: tsumugi-cli db "), std::string::npos);
    }
}

// --db given after the numbers still names the file. The default database in the start folder is
// then neither read nor created.
TEST_F(CliDb, DbOptionNamesTheFile) {
    fs::create_directories(m_dir / "other");
    ASSERT_EQ(run({"db", "add", "7", "1", "2", "3", "4", "5", "6", "7", "--db",
                   (m_dir / "other" / "x.dat").string()})
                  .status,
              0);
    EXPECT_FALSE(fs::exists(m_dir / DrawDatabaseFileName));
    EXPECT_EQ(run({"db", "list", "--db", (m_dir / "other" / "x.dat").string()}).out,
              "7 01 02 03 04 05 06 07\n");
}

// Permission bits do not stop root, so under root the save would succeed and the test would prove
// nothing.
TEST_F(CliDb, SaveThatFailsKeepsTheOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    writeStore({"101"});
    const std::string before = dbBytes();
    // With read and execute only, the folder can be listed and its file read, but nothing in it
    // can be created or replaced.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    const CliRun r = run({"db", "add", "102", "1", "2", "3", "4", "5", "6", "7"});
    // Write access is restored before any expectation, so a failed one cannot leave the folder
    // locked for the remaining checks.
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ファイルオープン失敗\n");
    // The old bytes survive, which shows that a failed save does not truncate or replace the
    // existing file.
    EXPECT_EQ(dbBytes(), before);
}

namespace {

// Draws 121 to 123 on the page of October 2003; every other page is missing.
HttpReply octoberPage(const std::string& path) {
    // Only this one path answers; any other request gets a not-found reply.
    if (path != "/miniloto/lt6-h1510.html")
        return HttpReply::notFound();
    std::vector<tsumugi::test::PublishedDraw> draws;
    // For draw d the day is d - 120 and the sixth main number is d - 100, with bonus 43. For
    // example, 122 gives 01 02 03 04 05 22 43, the line the download test expects.
    for (int d = 121; d <= 123; ++d) {
        tsumugi::test::PublishedDraw p;
        p.draw = d;
        p.year = 2003;
        p.month = 10;
        p.day = d - 120;
        p.main = {1, 2, 3, 4, 5, d - 100};
        p.bonus = 43;
        draws.push_back(p);
    }
    return {200, tsumugi::test::monthPage(draws, 2003, 10), HttpReply::Mode::Complete, {}};
}

} // namespace

// Download prints the fetched draw and exits 0, but the database file stays byte-identical.
TEST_F(CliDb, DownloadPrintsAndStoresNothing) {
    HttpTestServer server(octoberPage);
    writeStore({"120"});
    const std::string before = dbBytes();
    CliRun r = run({"db", "download", "122", "--host", server.hostSetting(), "--today", "2003-10-20"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "122 01 02 03 04 05 22 43\n");
    EXPECT_EQ(dbBytes(), before);
    // Nor into the results record, though the page disagrees with it: nothing said.
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(resultsStore()));

    // Draw 124 is not on the only page served, so the download fails with status 1.
    r = run({"db", "download", "124", "--host", server.hostSetting(), "--today", "2003-10-20"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ダウンロードに失敗しました。\n");

    // No host anywhere: nothing is asked of the network.
    const std::size_t asked = server.paths().size();
    r = run({"db", "download", "122", "--today", "2003-10-20"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(drawdb_text::NoHost) + "\n");
    EXPECT_EQ(server.paths().size(), asked);
}

TEST_F(CliDb, UpdateAddsTheMissingDrawsAndSavesOnce) {
    HttpTestServer server(octoberPage);
    writeDraws(1, 120);
    // The host from the profile this time.
    std::ofstream(m_dir / "profile.ini") << "[Download]\nHost=" << server.hostSetting() << "\n";
    CliRun r = run({"db", "update", "--today", "2003-10-20"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Each added draw is printed in order before the completion line.
    EXPECT_EQ(r.out, "121 01 02 03 04 05 21 43\n"
                     "122 01 02 03 04 05 22 43\n"
                     "123 01 02 03 04 05 23 43\n"
                     "更新完了。\n");
    const CDrawDatabase db = store();
    ASSERT_EQ(db.size(), 123u);
    EXPECT_EQ(db.m_drawNumbers.back(), "123");
    // The page's numbers are not the published ones the record holds: the database takes
    // them as always, the record keeps its own and says so.
    EXPECT_EQ(r.err, results_text::downloadConflictText(121, results_text::OtherNumbers) + "\n" +
                         results_text::downloadConflictText(122, results_text::OtherNumbers) + "\n" +
                         results_text::downloadConflictText(123, results_text::OtherNumbers) + "\n");
    EXPECT_FALSE(fs::exists(resultsStore()));

    // Nothing new: the file is written again with the same draws.
    r = run({"db", "update", "--today", "2003-10-20"});
    EXPECT_EQ(r.out, "更新完了。\n");
    EXPECT_EQ(store().size(), 123u);
}

TEST_F(CliDb, UpdateAfterANetworkFailureKeepsWhatWasFetched) {
    int requests = 0;
    // Only the second request gets the cut-off 1000-byte reply; every other request is answered
    // from the October page. The first fetch therefore yields 121, and the second one fails.
    HttpTestServer server([&requests](const std::string& path) {
        if (++requests == 2)
            return HttpReply{200, std::string(1000, 'x'), HttpReply::Mode::CutWithLength, {}};
        return octoberPage(path);
    });
    // There are 30 draws, 91 to 120, so keeping the one fetched draw gives 31.
    writeDraws(91, 120);
    const CliRun r = run({"db", "update", "--host", server.hostSetting(), "--today", "2003-10-20"});
    // Status 0 with a non-empty standard error means a partly successful update counts as success.
    // The draw fetched before the failure is saved.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "121 01 02 03 04 05 21 43\n更新完了。\n");
    EXPECT_NE(r.err, "");
    EXPECT_EQ(store().size(), 31u);
    EXPECT_EQ(store().m_drawNumbers.back(), "121");
}

// The database already holds draw 3 with bonus 07, while the file's line for draw 3 has bonus 08.
TEST_F(CliDb, ImportReportsAddedAndRefusedLines) {
    writeStore({"3"});
    std::ofstream(m_dir / "draws.csv", std::ios::binary) << "draw,date,n1,n2,n3,n4,n5,n6,bonus\n"
                                                            "1,2000-10-05,2,8,10,13,27,30,39\n"
                                                            "2,2000-10-12,1,9,16,20,21,43,44\n"
                                                            "3,2000-10-19,1,2,3,4,5,6,8\n";
    CliRun r = run({"db", "import", "draws.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 件追加しました。\n"
                     "取り込めなかった行: 2 件\n"
                     "3 行目: 1 から 43 の範囲にない数字があります\n"
                     "4 行目: 同じ開催回が別の数字で登録済みです\n");
    // The imported draw 1 lands before the existing 3, so import orders by draw number as add
    // does.
    EXPECT_EQ(store().m_drawNumbers, (std::vector<std::string>{"1", "3"}));

    const std::string before = dbBytes();
    // A missing input file exits 1 and the database bytes stay the same.
    r = run({"db", "import", "missing.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ファイルオープン失敗\n");
    EXPECT_EQ(dbBytes(), before);
}

// The built program, run from its start folder as a nightly script would: the published
// history of the sample database into an empty database gives the sample's draws; a
// second import adds nothing.
TEST_F(CliDb, BuiltProgramImportsTheHistory) {
    // The shipped sample supplies the draws; its numbers go through std::stoi, so the file holds
    // "5" rather than "05" and import has to pad them back.
    CDrawDatabase sample;
    ASSERT_FALSE(
        loadDrawDatabaseFile(sample, fs::path(TSUMUGI_SOURCE_DIR) / "data" / DrawDatabaseFileName).refusal);
    {
        std::ofstream csv(m_dir / "draws.csv", std::ios::binary);
        csv << "draw,date,n1,n2,n3,n4,n5,n6,bonus\n";
        for (std::size_t i = 0; i < sample.size(); ++i) {
            const DrawRecord d = sample.row(i);
            csv << d.drawNumber << ",2000-01-01";
            for (const std::string& n : d.mainNumbers)
                csv << "," << std::stoi(n);
            csv << "," << std::stoi(d.bonusNumber) << "\n";
        }
    }
    // The built executable runs twice through a shell from the test folder, with each output
    // redirected to its own file. The && stops the second import if the first exits non-zero.
    const std::string command = "cd '" + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH +
                                "' db import draws.csv --profile none.ini > first.txt && '" +
                                TSUMUGI_CLI_PATH + "' db import draws.csv --profile none.ini > second.txt";
    // WIFEXITED guards WEXITSTATUS, since a shell killed by a signal has no exit code.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The first run into an empty database adds all 2099 draws. The second adds none and counts
    // all of them as already stored.
    EXPECT_EQ(readFileBytes(m_dir / "first.txt"), "2099 件追加しました。\n");
    EXPECT_EQ(readFileBytes(m_dir / "second.txt"),
              "0 件追加しました。\n登録済みのため追加しなかった回: 2099 件\n");
    // Byte equality with the shipped file shows that import rebuilds exactly the same file from
    // the history.
    EXPECT_EQ(dbBytes(), readFileBytes(fs::path(TSUMUGI_SOURCE_DIR) / "data" / DrawDatabaseFileName));
}

TEST_F(CliDb, ListShowsControlCharactersEscapedOneDrawALine) {
    CDrawDatabase db;
    // The draw label, a main number and the bonus carry CR, LF, tab and a backslash. Each is
    // stored as given, to see how list prints them.
    db.append({"1\r\n", {"01", "0\n2", "03", "04", "05", "06"}, "a\\b\t"});
    db.append({"2", {"01", "02", "03", "04", "05", "06"}, "\x82\xA0"}); // あ
    ASSERT_TRUE(saveDrawDatabaseFile(db, m_dir / DrawDatabaseFileName).ok());
    const CliRun r = run({"db", "list"});
    EXPECT_EQ(r.status, 0);
    // Control characters print as \r, \n and \t, and a backslash doubles. Each draw therefore
    // stays on one output line.
    EXPECT_EQ(r.out, "1\\r\\n 01 0\\n2 03 04 05 06 a\\\\b\\t\n"
                     "2 01 02 03 04 05 06 あ\n");
}

TEST_F(CliDb, FilesNotReadCleanlyAreNotWrittenOver) {
    writeStore({"101", "102"});
    const std::string whole = dbBytes();
    // Dropping the last byte cuts the file short inside the second draw's last field.
    const std::string damaged = whole.substr(0, whole.size() - 1);
    std::ofstream(m_dir / DrawDatabaseFileName, std::ios::binary | std::ios::trunc) << damaged;
    const std::string refusal = "データベースファイルを正しく読み込めませんでした（ファイルが途中で終わってい"
                                "ます）。上書きしないよう保存しません。\n";

    // The list shows what was read and says what is wrong.
    CliRun r = run({"db", "list"});
    EXPECT_EQ(r.status, 0);
    // The second draw's bonus is read as empty, which leaves the trailing space. List exits 0 with
    // what it read and the refusal on standard error.
    EXPECT_EQ(r.out, "101 01 02 03 04 05 06 07\n102 01 02 03 04 05 06 \n");
    EXPECT_EQ(r.err, refusal);
    std::ofstream(m_dir / "d.csv") << "103,d,1,2,3,4,5,6,7\n";
    // Every writing command is refused with exactly the refusal text, and the bytes remain the
    // damaged ones. For update, the error is only that text, so nothing was tried against its host
    // first.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"db", "add", "103", "1", "2", "3", "4", "5", "6", "7"},
             {"db", "change", "1", "101", "1", "2", "3", "4", "5", "6", "8"},
             {"db", "import", "d.csv"},
             {"db", "update", "--host", "127.0.0.1:1", "--today", "2003-10-20"},
         }) {
        r = run(words);
        EXPECT_EQ(r.status, 1) << words[1];
        EXPECT_EQ(r.err, refusal);
        EXPECT_EQ(dbBytes(), damaged);
    }

    // Files that are no database at all: refused on open, left whole.
    for (const fs::path& other :
         {fs::path(TSUMUGI_SOURCE_DIR) / "data" / "Zazo6PA.dat",
          fs::path(TSUMUGI_SOURCE_DIR) / "tests" / "fixtures" / "docfile" / "filled.tsg"}) {
        const fs::path copy = m_dir / other.filename();
        fs::copy_file(other, copy);
        for (const char* command : {"list", "add"}) {
            std::vector<std::string> words = {"db", command};
            if (words[1] == "add")
                words.insert(words.end(), {"103", "1", "2", "3", "4", "5", "6", "7"});
            words.insert(words.end(), {"--db", copy.string()});
            r = run(words);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, other.filename().string() + " はデータベースファイルとして読み込めません。\n");
            EXPECT_EQ(readFileBytes(copy), readFileBytes(other));
        }
    }

    // A database that cannot be read (a folder at its path) stops every command.
    fs::remove(m_dir / DrawDatabaseFileName);
    // A folder at the database's path cannot be opened as a file. Add reports the open failure and
    // the folder is left in place.
    fs::create_directory(m_dir / DrawDatabaseFileName);
    r = run({"db", "add", "103", "1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ファイルオープン失敗\n");
    EXPECT_TRUE(fs::is_directory(m_dir / DrawDatabaseFileName));
}

// Every command that reads the database and computes from it: a damaged file (the shipped
// one cut short) is read as far as it goes, and each says so on standard error, naming the
// file; history, whose totals it cannot vouch for, also exits 1. A missing file is made by none.
TEST_F(CliDb, ReadersSayTheDatabaseIsDamagedAndMakeNoFile) {
    const fs::path data = fs::path(TSUMUGI_SOURCE_DIR) / "data";
    // Both files are copied into the start folder next to the database.
    for (const char* templates : {"Zazo6PA.dat", "Zazo6PYA.dat"})
        fs::copy_file(data / templates, m_dir / templates);
    // A document is made first for the readers that take one, history and predict extract.
    ASSERT_EQ(run({"generate", "d.tsg", "--numbers", "2,8,10,13,27,30,39"}).status, 0);
    const struct {
        std::vector<std::string> words;
        int status; // with the damaged file
    } readers[] = {
        {{"history", "d.tsg"}, 1},
        {{"analyze", "--from", "1"}, 0},
        {{"predict", "numbers", "--from", "1"}, 0},
        {{"predict", "patterns", "--from", "1", "--count", "2"}, 0},
        {{"predict", "extract", "d.tsg", "--from", "1", "--count", "2"}, 0},
        {{"predict", "backtest", "--from", "1", "--last", "2"}, 0},
        {{"db", "list"}, 0},
    };
    const fs::path file = m_dir / DrawDatabaseFileName;
    // With no database, each reader runs without its result checked. The only requirement is that
    // none of them creates the file.
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.words[0] + " " + reader.words[1]);
        fs::remove(file);
        run(reader.words);
        EXPECT_FALSE(fs::exists(file));
    }

    // The first 30000 bytes of the shipped database leave a file that is cut short partway through
    // its draws.
    const std::string damaged = readFileBytes(data / DrawDatabaseFileName).substr(0, 30000);
    std::ofstream(file, std::ios::binary) << damaged;
    const std::string reason =
        "データベースファイルを正しく読み込めませんでした（ファイルが途中で終わっています）。"
        "上書きしないよう保存しません。";
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.words[0] + " " + reader.words[1]);
        const CliRun r = run(reader.words);
        EXPECT_EQ(r.status, reader.status) << r.err;
        // Each reader still prints output from the draws it could read.
        EXPECT_NE(r.out, "");
        // db list keeps its own words; the others name the file.
        const std::string warning = reader.words[0] == "db" ? reason : file.string() + ": " + reason;
        EXPECT_NE(r.err.find(warning + "\n"), std::string::npos) << r.err;
        // No reader rewrites the file, whatever its exit status.
        EXPECT_EQ(dbBytes(), damaged);
    }
}

TEST_F(CliDb, UpdateThatFetchedNothingForAFailureFails) {
    std::string host;
    {
        // The server is destroyed when this block ends, so the saved host points at a port nothing
        // answers.
        HttpTestServer gone(octoberPage);
        host = gone.hostSetting();
    }
    writeDraws(1, 120);
    const std::string before = dbBytes();
    const CliRun r = run({"db", "update", "--host", host, "--today", "2003-10-20"});
    // Unlike the partial failure earlier, fetching nothing makes update fail. It prints no draws
    // and no completion line, and it leaves the file as it was.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ダウンロードに失敗しました。\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("更新完了"), std::string::npos);
    EXPECT_EQ(dbBytes(), before);
}

TEST_F(CliDb, UpdateStoppedByCtrlCSavesWhatWasFetched) {
    int requests = 0;
    // The second request raises SIGINT inside the handler, standing in for the user's Ctrl-C
    // during the fetch of 122. The page is still returned afterwards.
    HttpTestServer server([&requests](const std::string& path) {
        if (++requests == 2)
            std::raise(SIGINT); // the user's Ctrl-C while draw 122 is fetched
        return octoberPage(path);
    });
    writeDraws(1, 120);
    const CliRun r = run({"db", "update", "--host", server.hostSetting(), "--today", "2003-10-20"});
    // An interrupted update exits 1 even though it saves what it fetched.
    EXPECT_EQ(r.status, 1);
    // After what the record would not take (the made-up numbers of the page).
    EXPECT_TRUE(r.err.starts_with(results_text::downloadConflictText(121, results_text::OtherNumbers)));
    EXPECT_TRUE(r.err.ends_with("\n自動更新を中断しました。取得した回は保存しました。\n")) << r.err;
    // Draw 122 is kept or dropped as its transfer was ended or not; no draw after it is asked.
    const std::string first = "121 01 02 03 04 05 21 43\n";
    // Whether 122 counts depends on whether its transfer finished, so either output is accepted.
    EXPECT_TRUE(r.out == first || r.out == first + "122 01 02 03 04 05 22 43\n") << r.out;
    // Each printed line is one saved draw, because an interrupted run prints no completion line.
    // The store then holds 120 plus that count.
    EXPECT_EQ(store().size(), 120u + static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')));
    // Exactly two requests show that update asks for nothing after the interrupt.
    EXPECT_EQ(requests, 2);
}

TEST_F(CliDb, UpdateSaysWhenItReachedItsLimit) {
    // Every page holds every draw up to 1000, all dated before today.
    std::vector<tsumugi::test::PublishedDraw> draws;
    // There are 880 draws, 121 to 1000, on a page the server returns for every path.
    for (int d = 121; d <= 1000; ++d) {
        tsumugi::test::PublishedDraw p;
        p.draw = d;
        p.year = 2003;
        p.month = 10;
        p.day = 1;
        p.main = {1, 2, 3, 4, 5, 6};
        p.bonus = 7;
        draws.push_back(p);
    }
    const std::string page = tsumugi::test::monthPage(draws, 2003, 10);
    HttpTestServer server([&page](const std::string&) {
        return HttpReply{200, page, HttpReply::Mode::Complete, {}};
    });
    writeDraws(1, 120);
    const CliRun r = run({"db", "update", "--host", server.hostSetting(), "--today", "2003-10-20"});
    EXPECT_EQ(r.status, 0);
    // The record takes none of the made-up draws; the first few are named, the rest counted.
    std::string leftOut;
    // The first LeftOutShown conflicts are written out one per draw. The rest of the 300 taken
    // draws are summed in one line, followed by the limit notice.
    for (int d = 121; d < 121 + static_cast<int>(LeftOutShown); ++d)
        leftOut += results_text::downloadConflictText(d, results_text::OtherNumbers) + "\n";
    EXPECT_EQ(
        r.err,
        leftOut + results_text::moreLeftOutText(300 - LeftOutShown) + "\n" +
            "一度の自動更新で取り込むのは 300 回までです。続きはもう一度 自動更新 を実行してください。\n");
    // The 120 stored draws plus the 300-draw limit give 420, and draw 420 is the last printed
    // before the completion line.
    EXPECT_EQ(store().size(), 420u);
    EXPECT_NE(r.out.find("420 01 02 03 04 05 06 07\n更新完了。\n"), std::string::npos);
}

TEST_F(CliDb, ImportWhoseEveryLineIsRefusedFails) {
    writeStore({"1"});
    const std::string before = dbBytes();
    std::ofstream(m_dir / "bad.csv") << "draw,date,n1,n2,n3,n4,n5,n6,bonus\n"
                                        "2,d,1,2,3,4,5,6,44\n"
                                        "\"3,0\",d,1,2,3,4,5,6,7\n";
    const CliRun r = run({"db", "import", "bad.csv"});
    // When every line is refused, the report still goes to standard output. Import then fails with
    // status 1 and a separate message, and writes nothing.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "0 件追加しました。\n"
                     "取り込めなかった行: 2 件\n"
                     "2 行目: 1 から 43 の範囲にない数字があります\n"
                     "3 行目: 開催回が正しくありません\n");
    EXPECT_EQ(r.err, "追加できた回がありません。\n");
    EXPECT_EQ(dbBytes(), before);
}

TEST_F(CliDb, UpdateAndDownloadPutWhatThePagesGiveIntoTheResultsRecord) {
    // Draw 2086 is in the shipped record without prizes; 2100 is not in it at all.
    const std::vector<tsumugi::test::PublishedDraw> draws = tsumugi::test::drawsPastTheShippedPrizes();
    // The server answers any path that pageForPath knows and sends not-found for the rest.
    HttpTestServer server([&draws](const std::string& path) {
        const std::string body = tsumugi::test::pageForPath(draws, path);
        return body.empty() ? HttpReply::notFound() : HttpReply{200, body, HttpReply::Mode::Complete, {}};
    });
    // Draws 1 to 2099 are stored, so 2100 is the only new draw.
    writeDraws(1, 2099);
    CliRun r = run({"db", "update", "--host", server.hostSetting(), "--today", "2026-05-20"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "2100 02 09 17 23 31 43 05\n更新完了。\n");
    // Fields the page does not give show as "?". The prizes come from the page, not from the
    // record.
    EXPECT_EQ(resultsListLine(*record().find(2100)),
              "2100 2026-05-11 02,09,17,23,31,43 bonus=05 winners=?,?,?,?,? "
              "prizes=300000000,10000000,500000,9000,1000 carryover=?");

    // The main form's download fills in what the record lacked of a draw.
    r = run({"download", "--draw", "2086", "--host", server.hostSetting(), "--today", "2026-05-20"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(resultsListLine(*record().find(2086)),
              "2086 2026-03-19 04,11,19,28,39,40 bonus=06 winners=0,?,?,?,? "
              "prizes=0,12345600,456700,7800,1000 carryover=?");
    // An empty warning means the store written by these runs reads back without trouble.
    EXPECT_EQ(record().warning, "");
}

TEST_F(CliDb, ADownloadTheRecordCannotTakeStillPrintsWhatThePageSaid) {
    HttpTestServer server(octoberPage);
    // The page's draw 122 is not the published one.
    CliRun r = run({"download", "--draw", "122", "--host", server.hostSetting(), "--today", "2003-10-20"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, results_text::downloadConflictText(122, results_text::OtherNumbers) + "\n");
    EXPECT_TRUE(r.out.starts_with("main=01,02,03,04,05,22\nbonus=43\n")) << r.out;
    EXPECT_FALSE(fs::exists(resultsStore()));

    // A store that cannot be written is said, and the download goes on.
    fs::create_directories(resultsStore());
    r = run({"download", "--draw", "84", "--host", server.hostSetting(), "--today", "2003-10-20"});
    EXPECT_EQ(r.status, 1); // not on the October page
    // Index 1 of these draws is draw 2100, the only draw this second server serves.
    const std::vector<tsumugi::test::PublishedDraw> draw2100{tsumugi::test::drawsPastTheShippedPrizes()[1]};
    HttpTestServer later([&draw2100](const std::string& path) {
        const std::string body = tsumugi::test::pageForPath(draw2100, path);
        return body.empty() ? HttpReply::notFound() : HttpReply{200, body, HttpReply::Mode::Complete, {}};
    });
    r = run({"download", "--draw", "2100", "--host", later.hostSetting(), "--today", "2026-05-20"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The record write fails because of the folder, but the download still exits 0. It names the
    // store in its message and prints the draw.
    EXPECT_EQ(r.err,
              results_text::downloadNotRecordedText(results_text::notAStoreText(ResultsStoreFileName)) +
                  "\n");
    EXPECT_TRUE(r.out.starts_with("main=02,09,17,23,31,43\n")) << r.out;
}

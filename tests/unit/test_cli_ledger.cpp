// tsumugi-cli ledger: recording documents, listing, totals, export and deletion, on a
// ledger named by --ledger; a foreign file refused; the command writing while another
// connection (the program's window) holds the file.
#include "common/files.h"
#include "common/sjis.h"
#include "ledger/ledger_export.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"
#include "results/results_record.h"
#include "support/cli_fixture.h"

#include <fcntl.h>
#include <fstream>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tsumugi;
using tsumugi::test::lines;
namespace fs = std::filesystem;

namespace {

class CliLedger : public tsumugi::test::CliFolderTest {
protected:
    void SetUp() override {
        makeFolder("tsumugi_cli_ledger_");
        m_ledger = (m_dir / "収支.sqlite").string();
    }
    int ledger(std::vector<std::string> words) {
        words.insert(words.begin(), "ledger");
        words.push_back("--ledger");
        words.push_back(m_ledger);
        return run(words);
    }
    std::string m_ledger;
};

// Seven numbers give the seven tickets of every six of them; drawn 1-5 with 8 and bonus 9,
// two tickets are 3等 and five are 4等.
TEST_F(CliLedger, AWeekRecordedBeforeAndAfterTheDraw) {
    ASSERT_EQ(run({"generate", "week.tsg", "--numbers", "1,2,3,4,5,6,7"}), 0) << m_err;
    EXPECT_EQ(ledger({"add", "week.tsg"}), 1);
    EXPECT_EQ(m_err, std::string(ledger_text::NoDrawNumber) + "\n");
    EXPECT_FALSE(fs::exists(m_ledger));

    ASSERT_EQ(ledger({"add", "week.tsg", "--draw", "1900"}), 0) << m_err;
    EXPECT_EQ(m_out, "1 1900 tickets=7 cost=1400 won=? doc=week.tsg\n");
    EXPECT_EQ(ledger({"add", "week.tsg", "--draw", "1900"}), 1);
    EXPECT_EQ(m_err, ledger_text::alreadyRecordedText(1900, "week.tsg") +
                         "置き換えるには --replace を付けてください。\n");

    ASSERT_EQ(run({"judge", "week.tsg", "--main", "1,2,3,4,5,8", "--bonus", "9", "--draw", "1900", "--prizes",
                   "0;0;500,000;9,000;1,000"}),
              0)
        << m_err;
    // The judgement completes the entry that waited for it, without --replace.
    ASSERT_EQ(ledger({"add", "week.tsg"}), 0) << m_err;
    EXPECT_EQ(m_out, "1 1900 tickets=7 cost=1400 won=1045000 doc=week.tsg\n");
    EXPECT_EQ(ledger({"add", "week.tsg"}), 1);
    ASSERT_EQ(ledger({"add", "week.tsg", "--replace"}), 0) << m_err;
    EXPECT_EQ(m_out, "1 1900 tickets=7 cost=1400 won=1045000 doc=week.tsg\n");

    // A sheet bought for three draws, two tickets a line: one entry per draw.
    std::ofstream(m_dir / "p.ini") << "[PS]\nBKU=1\nNKU=2\nBKE=1\nNKE=3\n";
    ASSERT_EQ(run({"new", "three.tsg", "--profile", (m_dir / "p.ini").string()}), 0) << m_err;
    ASSERT_EQ(run({"generate", "three.tsg", "--numbers", "10,11,12,13,14,15"}), 0) << m_err;
    ASSERT_EQ(ledger({"add", "three.tsg", "--draw", "1899"}), 0) << m_err;
    EXPECT_EQ(lines(m_out), (std::vector<std::string>{"2 1899 tickets=2 cost=400 won=? doc=three.tsg",
                                                      "3 1900 tickets=2 cost=400 won=? doc=three.tsg",
                                                      "4 1901 tickets=2 cost=400 won=? doc=three.tsg"}));

    ASSERT_EQ(ledger({"list"}), 0) << m_err;
    EXPECT_EQ(lines(m_out), (std::vector<std::string>{"2 1899 tickets=2 cost=400 won=? doc=three.tsg",
                                                      "1 1900 tickets=7 cost=1400 won=1045000 doc=week.tsg",
                                                      "3 1900 tickets=2 cost=400 won=? doc=three.tsg",
                                                      "4 1901 tickets=2 cost=400 won=? doc=three.tsg"}));
    ASSERT_EQ(ledger({"summary"}), 0) << m_err;
    EXPECT_EQ(m_out, "entries=4 spent=2600 won=1045000 balance=1042400 return=40192.3%\n");

    ASSERT_EQ(ledger({"export", "out.csv"}), 0) << m_err;
    const std::string csv = readFileBytes(m_dir / "out.csv");
    const std::string header = utf8ToCp932(std::string(ledger_text::CsvHeader) + "\r\n");
    EXPECT_EQ(csv.substr(0, header.size()), header);
    // The draw's date, from the results record.
    EXPECT_NE(csv.find("\r\n1,1900,2024-05-30,week.tsg,"), std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\r'), 5);

    ASSERT_EQ(ledger({"delete", "3"}), 0) << m_err;
    EXPECT_EQ(ledger({"delete", "3"}), 1);
    EXPECT_EQ(m_err, ledger_text::noSuchEntryText(3) + "\n");
    ASSERT_EQ(ledger({"summary"}), 0);
    EXPECT_EQ(m_out, "entries=3 spent=2200 won=1045000 balance=1042800 return=47500.0%\n");
}

TEST_F(CliLedger, AnEmptyOrMissingLedgerAndWrongUsage) {
    ASSERT_EQ(ledger({"summary"}), 0) << m_err;
    EXPECT_EQ(m_out, "entries=0 spent=0 won=0 balance=0 return=0.0%\n");
    ASSERT_EQ(ledger({"list"}), 0);
    EXPECT_EQ(m_out, "");
    EXPECT_FALSE(fs::exists(m_ledger));

    const std::vector<std::vector<std::string>> usage = {
        {},
        {"add"},
        {"list", "x"},
        {"delete"},
        {"delete", "abc"},
        {"export"},
        {"frobnicate"},
        {"add", "w.tsg", "--draw", "0"},
    };
    for (const auto& words : usage)
        EXPECT_EQ(ledger(words), 2) << (words.empty() ? "" : words[0]);
    EXPECT_EQ(ledger({"add", "missing.tsg", "--draw", "5"}), 1);
}

TEST_F(CliLedger, AForeignFileIsRefusedAndKept) {
    std::ofstream(m_ledger, std::ios::binary) << "SQLite format 2?\nnot a ledger at all\n";
    const std::string before = readFileBytes(m_ledger);
    ASSERT_EQ(run({"generate", "week.tsg", "--numbers", "1,2,3,4,5,6"}), 0) << m_err;
    for (const std::vector<std::string>& words : {std::vector<std::string>{"list"},
                                                  {"summary"},
                                                  {"add", "week.tsg", "--draw", "3"},
                                                  {"delete", "1"}}) {
        EXPECT_EQ(ledger(words), 1) << words[0];
        EXPECT_EQ(m_err, ledger_text::notALedgerText("収支.sqlite") + "\n");
    }
    EXPECT_EQ(readFileBytes(m_ledger), before);
}

// The program holds the ledger open and is writing when the command adds: the command waits
// for the lock and both entries are kept.
TEST_F(CliLedger, TheCommandWritesWhileTheProgramHoldsTheLedger) {
    ASSERT_EQ(run({"generate", "week.tsg", "--numbers", "1,2,3,4,5,6"}), 0) << m_err;
    Outcome<LedgerStore> window = LedgerStore::open(m_ledger);
    ASSERT_TRUE(window.ok()) << window.message();

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_ledger.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int status = -1;
    const std::string command = "cd '" + m_dir.string() + "' && '" + TSUMUGI_CLI_PATH +
                                "' ledger add week.tsg --draw 77 --ledger '" + m_ledger + "' >/dev/null 2>&1";
    std::thread cli([&] { status = std::system(command.c_str()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    cli.join();
    sqlite3_close(holder);
    EXPECT_EQ(status, 0);

    LedgerEntry mine;
    mine.drawNumber = 78;
    mine.documentPath = "/x/other.tsg";
    mine.documentName = "other.tsg";
    ASSERT_TRUE(window->add({mine}, false).ok());
    const std::vector<LedgerEntry> both = *window->entries();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].drawNumber, 77);
    EXPECT_EQ(both[1].drawNumber, 78);
}

// Numbers typed without prizes: the winners are kept and the amount is unknown until the
// prizes come; the summary counts the entries that wait for them.
TEST_F(CliLedger, AWinWithoutPrizesIsNotRecordedAsZero) {
    // Draw 2090's numbers: the shipped record has them, but not its prizes.
    ASSERT_EQ(run({"generate", "w.tsg", "--numbers", "2,3,6,9,24,36"}), 0) << m_err;
    ASSERT_EQ(run({"judge", "w.tsg", "--main", "2,3,6,9,24,36", "--bonus", "5", "--draw", "2090"}), 0)
        << m_err;
    ASSERT_EQ(ledger({"add", "w.tsg", "--draw", "2090"}), 0) << m_err;
    EXPECT_EQ(m_out, "1 2090 tickets=1 cost=200 won=? doc=w.tsg\n");
    ASSERT_EQ(ledger({"summary"}), 0) << m_err;
    EXPECT_EQ(m_out, "entries=1 spent=200 won=0 balance=-200 return=0.0% unknown=1\n");
    // The same judgement again adds nothing new: refused as before.
    EXPECT_EQ(ledger({"add", "w.tsg"}), 1);

    // The prizes typed: the entry is completed without --replace.
    ASSERT_EQ(run({"judge", "w.tsg", "--main", "2,3,6,9,24,36", "--bonus", "5", "--draw", "2090", "--prizes",
                   "200,000,000;10,000,000;500,000;9,000;1,000"}),
              0)
        << m_err;
    ASSERT_EQ(ledger({"add", "w.tsg"}), 0) << m_err;
    EXPECT_EQ(m_out, "1 2090 tickets=1 cost=200 won=200000000 doc=w.tsg\n");
    ASSERT_EQ(ledger({"summary"}), 0) << m_err;
    EXPECT_EQ(m_out, "entries=1 spent=200 won=200000000 balance=199999800 return=100000000.0%\n");
}

// An entry that waits for its draw's prizes is completed, and written so, as soon as the
// player's results store has them; a judgement made then records the record's amounts, as
// judge shows them, with the draw's date.
TEST_F(CliLedger, AnEntryWaitingForPrizesIsCompletedFromTheRecord) {
    ASSERT_EQ(run({"generate", "w.tsg", "--numbers", "2,3,6,9,24,36"}), 0) << m_err;
    ASSERT_EQ(run({"judge", "w.tsg", "--draw", "2090"}), 0) << m_err;
    ASSERT_EQ(ledger({"add", "w.tsg"}), 0) << m_err;
    EXPECT_EQ(m_out, "1 2090 tickets=1 cost=200 won=? doc=w.tsg\n");

    ResultsRecord record = loadResultsRecord({m_dir, {}, {}}, defaultResultsStorePath());
    DrawResult late = *record.find(2090);
    late.winners = {1, 8, 300, 15000, 250000};
    late.prizes = {300000000, 9000000, 300000, 7000, 1000};
    ASSERT_TRUE(mergeIntoStore(defaultResultsStorePath(), record, {late}).ok());
    ASSERT_EQ(ledger({"list"}), 0) << m_err;
    EXPECT_EQ(m_out, "1 2090 tickets=1 cost=200 won=300000000 doc=w.tsg\n");
    {
        Outcome<LedgerStore> store = LedgerStore::open(m_ledger, LedgerStore::Open::ReadOnly);
        ASSERT_TRUE(store.ok());
        const Outcome<std::vector<LedgerEntry>> entries = store->entries();
        ASSERT_TRUE(entries.ok());
        EXPECT_EQ(entries->front().won, 300000000);
        EXPECT_EQ(entries->front().drawDate, "2026-04-02");
    }

    // A 2等 judged now: the ledger's amount is judge's total.
    ASSERT_EQ(run({"generate", "x.tsg", "--numbers", "2,3,6,9,24,5"}), 0) << m_err;
    ASSERT_EQ(run({"judge", "x.tsg", "--draw", "2090"}), 0) << m_err;
    EXPECT_NE(m_out.find("total=9,000,000\n"), std::string::npos) << m_out;
    ASSERT_EQ(ledger({"add", "x.tsg"}), 0) << m_err;
    EXPECT_EQ(m_out, "2 2090 tickets=1 cost=200 won=9000000 doc=x.tsg\n");
}

// The export never writes over the ledger or another store, even with --force; any other
// file is replaced only with --force.
TEST_F(CliLedger, TheExportKeepsStoresAndAsksForForce) {
    ASSERT_EQ(run({"generate", "w.tsg", "--numbers", "1,2,3,4,5,6"}), 0) << m_err;
    ASSERT_EQ(ledger({"add", "w.tsg", "--draw", "3"}), 0) << m_err;
    fs::create_symlink(m_ledger, m_dir / "link.sqlite");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir / "other.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    std::ofstream(m_dir / "notes.txt") << "my notes\n";
    // Damaged stores are still the player's: a document and a draw database cut short.
    const std::string document = readFileBytes(m_dir / "w.tsg");
    std::ofstream(m_dir / "cut.tsg", std::ios::binary) << document.substr(0, document.size() / 2);
    const std::string draws = readFileBytes(m_dir / "Zazo6DB.dat");
    std::ofstream(m_dir / "cut.dat", std::ios::binary) << draws.substr(0, draws.size() / 2);
    const std::string name = fs::path(m_ledger).filename().string();
    struct Case {
        std::string target;
        std::string message; // with or without --force
    };
    const Case stores[] = {
        {m_ledger, ledger_text::exportOverStoreText(name, ledger_text::TheLedger)},
        {"link.sqlite", ledger_text::exportOverStoreText("link.sqlite", ledger_text::TheLedger)},
        {"other.db", ledger_text::exportOverStoreText("other.db", ledger_text::SqliteDatabase)},
        {"w.tsg", ledger_text::exportOverStoreText("w.tsg", ledger_text::Document)},
        {"Zazo6DB.dat", ledger_text::exportOverStoreText("Zazo6DB.dat", ledger_text::DrawDatabase)},
        {"cut.tsg", ledger_text::exportOverStoreText("cut.tsg", ledger_text::Document)},
        {"cut.dat", ledger_text::exportOverStoreText("cut.dat", ledger_text::DrawDatabase)},
    };
    for (const Case& c : stores) {
        const fs::path path = fs::path(c.target).is_absolute() ? fs::path(c.target) : m_dir / c.target;
        const std::string before = readFileBytes(path);
        for (bool force : {false, true}) {
            SCOPED_TRACE(c.target + (force ? " --force" : ""));
            std::vector<std::string> words{"export", c.target};
            if (force)
                words.push_back("--force");
            EXPECT_EQ(ledger(words), 1);
            EXPECT_EQ(m_err, c.message + "\n");
            EXPECT_EQ(readFileBytes(path), before);
        }
    }
    ASSERT_EQ(ledger({"list"}), 0) << m_err;
    EXPECT_EQ(m_out, "1 3 tickets=1 cost=200 won=? doc=w.tsg\n");

    EXPECT_EQ(ledger({"export", "notes.txt"}), 1);
    EXPECT_EQ(m_err, (m_dir / "notes.txt").string() +
                         " は既に存在します。置き換えるには --force を付けてください。\n");
    EXPECT_EQ(readFileBytes(m_dir / "notes.txt"), "my notes\n");
    ASSERT_EQ(ledger({"export", "notes.txt", "--force"}), 0) << m_err;
    EXPECT_NE(readFileBytes(m_dir / "notes.txt").find("w.tsg"), std::string::npos);
    // An export is no store: it is replaced again with --force.
    ASSERT_EQ(ledger({"export", "notes.txt", "--force"}), 0) << m_err;
}

// One file named through a linked folder is one purchase.
TEST_F(CliLedger, OneDocumentByTwoNamesIsOnePurchase) {
    fs::create_directories(m_dir / "real");
    fs::create_directory_symlink(m_dir / "real", m_dir / "link");
    ASSERT_EQ(run({"generate", "real/w.tsg", "--numbers", "1,2,3,4,5,6"}), 0) << m_err;
    ASSERT_EQ(ledger({"add", "link/w.tsg", "--draw", "3"}), 0) << m_err;
    EXPECT_EQ(ledger({"add", "real/w.tsg", "--draw", "3"}), 1);
    EXPECT_EQ(m_err,
              ledger_text::alreadyRecordedText(3, "w.tsg") + "置き換えるには --replace を付けてください。\n");
    ASSERT_EQ(ledger({"summary"}), 0);
    EXPECT_EQ(m_out, "entries=1 spent=200 won=0 balance=-200 return=0.0%\n");
}

// A name cannot forge a line of the list: its control characters are escaped.
TEST_F(CliLedger, AListLineCannotBeForgedByAName) {
    const std::string evil = "evil\n999 1 tickets=1 cost=0 won=99999999 doc=x.tsg";
    ASSERT_EQ(run({"generate", evil, "--numbers", "1,2,3,4,5,6"}), 0) << m_err;
    ASSERT_EQ(ledger({"add", evil, "--draw", "3"}), 0) << m_err;
    const std::string line =
        "1 3 tickets=1 cost=200 won=? doc=evil\\n999 1 tickets=1 cost=0 won=99999999 doc=x.tsg\n";
    EXPECT_EQ(m_out, line);
    ASSERT_EQ(ledger({"list"}), 0) << m_err;
    EXPECT_EQ(m_out, line);
}

// Draw numbers the ledger does not take, and a ledger path that cannot be used: the file
// and the cause are named.
TEST_F(CliLedger, BadDrawsAndUnusableLedgerPaths) {
    ASSERT_EQ(run({"generate", "w.tsg", "--numbers", "1,2,3,4,5,6"}), 0) << m_err;
    for (const char* draw : {"99999999999999999999", "100000", "-1"})
        EXPECT_EQ(ledger({"add", "w.tsg", "--draw", draw}), 2) << draw;
    EXPECT_FALSE(fs::exists(m_ledger));

    fs::create_symlink(m_dir / "loop2", m_dir / "loop1");
    fs::create_symlink(m_dir / "loop1", m_dir / "loop2");
    const std::string longName(5000, 'a');
    struct Case {
        std::string ledgerName;
        std::errc cause;
    };
    for (const Case& c : {Case{"loop1", std::errc::too_many_symbolic_link_levels},
                          Case{longName, std::errc::filename_too_long}}) {
        const std::string message =
            ledger_text::cannotOpenText(c.ledgerName, ledger_text::causeText(std::make_error_code(c.cause))) +
            "\n";
        for (const std::vector<std::string>& words : {std::vector<std::string>{"list"},
                                                      {"summary"},
                                                      {"export", "out.csv"},
                                                      {"delete", "1"},
                                                      {"add", "w.tsg", "--draw", "3"}}) {
            SCOPED_TRACE(words[0] + " " + c.ledgerName.substr(0, 8));
            std::vector<std::string> all{"ledger"};
            all.insert(all.end(), words.begin(), words.end());
            all.push_back("--ledger");
            all.push_back((m_dir / c.ledgerName).string());
            EXPECT_EQ(run(all), 1);
            EXPECT_EQ(m_err, message);
        }
    }
}

// Two programs record into a ledger that does not exist yet, at the same moment, many times
// over: both records arrive every time.
TEST_F(CliLedger, TwoFirstWritersBothLand) {
    ASSERT_EQ(run({"generate", "w.tsg", "--numbers", "1,2,3,4,5,6"}), 0) << m_err;
    auto start = [&](const std::string& draw) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::chdir(m_dir.c_str());
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execl(TSUMUGI_CLI_PATH, TSUMUGI_CLI_PATH, "ledger", "add", "w.tsg", "--draw", draw.c_str(),
                    "--ledger", m_ledger.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    };
    int failures = 0;
    // Each round starts two programs; the many rounds are in the store's own test, on threads.
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(m_ledger + suffix);
        const pid_t a = start("1");
        const pid_t b = start("2");
        for (const pid_t child : {a, b}) {
            int status = 0;
            ::waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failures;
        }
        Outcome<LedgerStore> store = LedgerStore::open(m_ledger, LedgerStore::Open::ReadOnly);
        if (!store.ok() || store->entries()->size() != 2)
            ++failures;
    }
    EXPECT_EQ(failures, 0) << "of " << Rounds << " rounds";
}

} // namespace

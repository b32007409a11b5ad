// tsumugi-cli ledger: recording documents, listing, totals, export and deletion, on a
// ledger named by --ledger; a foreign file refused; the command writing while another
// connection (the program's window) holds the file.
#include "common/files.h"
#include "common/sjis.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"
#include "support/cli_fixture.h"

#include <fstream>
#include <sqlite3.h>
#include <thread>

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
    EXPECT_NE(csv.find("\r\n1,1900,,week.tsg,"), std::string::npos);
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

} // namespace

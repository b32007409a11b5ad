// The ledger: its SQLite file (round trip, replacing, migration, two writers, files that
// are not ours or are damaged), what a document records, the totals and the export.
#include "common/files.h"
#include "common/sjis.h"
#include "ledger/ledger_records.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"
#include "patterns/document.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

class Ledger : public ::testing::Test {
public:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tsumugi_ledger_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = m_dir / "ledger.sqlite";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    LedgerStore openStore() {
        Outcome<LedgerStore> store = LedgerStore::open(m_path);
        EXPECT_TRUE(store.ok()) << store.message();
        return std::move(store).value();
    }

    // A raw statement on the file, for the tests that make or inspect a file by hand.
    void rawExecute(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    std::int64_t rawInteger(const std::string& sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), SQLITE_OK);
        const std::int64_t value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return value;
    }

    fs::path m_dir;
    fs::path m_path;
};

LedgerEntry judgedEntry(std::int64_t draw, const std::string& doc, std::int64_t won) {
    LedgerEntry e;
    e.drawNumber = draw;
    e.drawDate = "2024-03-0" + std::to_string(draw % 9 + 1);
    e.documentPath = "/home/u/" + doc;
    e.documentName = doc;
    e.tickets = 10;
    e.continuation = 1;
    e.cost = 2000;
    e.judged = true;
    e.winners = {0, 0, 0, 1, 2};
    e.amounts = {0, 0, 0, won - 2000, 2000};
    e.won = won;
    e.recordedAt = "2024-03-09 21:00:00";
    return e;
}

LedgerEntry pendingEntry(std::int64_t draw, const std::string& doc) {
    LedgerEntry e = judgedEntry(draw, doc, 0);
    e.judged = false;
    e.winners = {};
    e.amounts = {};
    return e;
}

TEST_F(Ledger, EntriesComeBackAsWrittenAfterReopening) {
    std::vector<LedgerEntry> written = {judgedEntry(1870, "週末の買い目.tsg", 9800),
                                        pendingEntry(1871, "b,\"c\".tsg")};
    written[1].continuation = 3;
    {
        LedgerStore store = openStore();
        Outcome<std::vector<std::int64_t>> ids = store.add(written, false);
        ASSERT_TRUE(ids.ok()) << ids.message();
        ASSERT_EQ(ids->size(), 2u);
        written[0].id = (*ids)[0];
        written[1].id = (*ids)[1];
    }
    LedgerStore store = openStore();
    Outcome<std::vector<LedgerEntry>> read = store.entries();
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(*read, written);
    EXPECT_EQ(rawInteger("PRAGMA user_version"), LedgerSchemaVersion);
    EXPECT_EQ(rawInteger("PRAGMA application_id"), LedgerApplicationId);
}

TEST_F(Ledger, ListIsByDrawThenRecordingOrderAndDeleteRemovesOne) {
    LedgerStore store = openStore();
    ASSERT_TRUE(
        store.add({pendingEntry(20, "a.tsg"), pendingEntry(10, "a.tsg"), pendingEntry(10, "b.tsg")}, false)
            .ok());
    std::vector<std::pair<std::int64_t, std::string>> order;
    const std::vector<LedgerEntry> listed = *store.entries();
    for (const LedgerEntry& e : listed)
        order.emplace_back(e.drawNumber, e.documentName);
    EXPECT_EQ(order, (std::vector<std::pair<std::int64_t, std::string>>{
                         {10, "a.tsg"}, {10, "b.tsg"}, {20, "a.tsg"}}));

    const std::int64_t firstId = store.entries()->front().id;
    ASSERT_TRUE(store.remove(firstId).ok());
    EXPECT_EQ(store.entries()->size(), 2u);
    const Outcome<void> again = store.remove(firstId);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.message(), ledger_text::noSuchEntryText(firstId));
}

// A second record of the same document and draw: refused, replaced on request (keeping the
// entry's number), and a judgement completes an entry that was waiting for it.
TEST_F(Ledger, SecondRecordOfADocumentAndDraw) {
    struct Case {
        bool storedJudged;
        bool newJudged;
        bool replace;
        bool written;
    };
    const Case cases[] = {
        {true, true, false, false},   {true, true, true, true},  {false, true, false, true},
        {false, false, false, false}, {true, false, true, true}, {true, false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string doc = "doc" + std::to_string(n++) + ".tsg";
        LedgerStore store = openStore();
        const LedgerEntry first = c.storedJudged ? judgedEntry(500, doc, 3000) : pendingEntry(500, doc);
        const std::int64_t id = store.add({first}, false)->front();
        LedgerEntry second = c.newJudged ? judgedEntry(500, doc, 7000) : pendingEntry(500, doc);
        second.tickets = 99;

        const Outcome<std::vector<std::int64_t>> added = store.add({second}, c.replace);
        ASSERT_EQ(added.ok(), c.written) << added.message();
        if (!c.written) {
            EXPECT_EQ(added.message(), ledger_text::alreadyRecordedText(500, doc));
        }
        LedgerEntry stored;
        const std::vector<LedgerEntry> listed = *store.entries();
        for (const LedgerEntry& e : listed)
            if (e.documentName == doc)
                stored = e;
        EXPECT_EQ(stored.id, id);
        EXPECT_EQ(stored.tickets, c.written ? 99 : 10);
        EXPECT_EQ(stored.judged, c.written ? c.newJudged : c.storedJudged);
    }
}

TEST_F(Ledger, ARefusedRecordWritesNoneOfItsEntries) {
    LedgerStore store = openStore();
    ASSERT_TRUE(store.add({pendingEntry(11, "x.tsg")}, false).ok());
    EXPECT_FALSE(
        store.add({pendingEntry(10, "x.tsg"), pendingEntry(11, "x.tsg"), pendingEntry(12, "x.tsg")}, false)
            .ok());
    ASSERT_EQ(store.entries()->size(), 1u);
    const Outcome<std::vector<LedgerEntry>> conflicts =
        store.conflicts({pendingEntry(10, "x.tsg"), pendingEntry(11, "x.tsg")});
    ASSERT_EQ(conflicts->size(), 1u);
    EXPECT_EQ(conflicts->front().drawNumber, 11);
}

// The first schema, written by hand as an older program left it: its entries keep their
// values and count as judged; the file then has the current schema.
TEST_F(Ledger, AFirstSchemaFileIsMigrated) {
    rawExecute(
        "PRAGMA application_id = " + std::to_string(LedgerApplicationId) +
        ";"
        "CREATE TABLE entry (id INTEGER PRIMARY KEY, draw INTEGER NOT NULL, doc_path TEXT NOT NULL,"
        " doc_name TEXT NOT NULL, tickets INTEGER NOT NULL, cost INTEGER NOT NULL, won INTEGER NOT NULL,"
        " recorded TEXT NOT NULL, UNIQUE (doc_path, draw));"
        "INSERT INTO entry VALUES (7, 1800, '/d/a.tsg', 'a.tsg', 5, 1000, 5000, '2023-06-01 20:00:00');"
        "INSERT INTO entry VALUES (9, 1801, '/d/a.tsg', 'a.tsg', 5, 1000, 0, '2023-06-05 20:00:00');"
        "PRAGMA user_version = 1;");
    LedgerStore store = openStore();
    const std::vector<LedgerEntry> entries = *store.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 7);
    EXPECT_EQ(entries[0].drawNumber, 1800);
    EXPECT_EQ(entries[0].documentPath, "/d/a.tsg");
    EXPECT_EQ(entries[0].tickets, 5);
    EXPECT_EQ(entries[0].cost, 1000);
    EXPECT_EQ(entries[0].won, 5000);
    EXPECT_TRUE(entries[0].judged);
    EXPECT_EQ(entries[0].continuation, 1);
    EXPECT_EQ(entries[0].drawDate, "");
    EXPECT_EQ(entries[1].id, 9);
    EXPECT_EQ(rawInteger("PRAGMA user_version"), LedgerSchemaVersion);
    // The migrated file takes a new entry with the new columns.
    ASSERT_TRUE(store.add({judgedEntry(1802, "a.tsg", 4000)}, false).ok());
    EXPECT_EQ(store.entries()->back().winners[4], 2);
}

// The program and tsumugi-cli write at once: every entry of both arrives, and a writer that
// finds the file locked waits for the other instead of failing.
TEST_F(Ledger, TwoWritersAtOnce) {
    { LedgerStore created = openStore(); }
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& doc) {
        Outcome<LedgerStore> store = LedgerStore::open(m_path);
        if (!store.ok()) {
            ++failures;
            return;
        }
        for (int draw = 1; draw <= 40; ++draw)
            if (!store->add({judgedEntry(draw, doc, 100 * draw)}, false).ok())
                ++failures;
    };
    std::thread a(writer, "a.tsg");
    std::thread b(writer, "b.tsg");
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(openStore().entries()->size(), 80u);

    // A writer holds the lock for a while; the store's change waits and then goes through.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    LedgerStore store = openStore();
    const Outcome<std::vector<std::int64_t>> added = store.add({pendingEntry(99, "c.tsg")}, false);
    release.join();
    sqlite3_close(holder);
    EXPECT_TRUE(added.ok()) << added.message();
    EXPECT_EQ(store.entries()->size(), 81u);
}

// A process that dies in the middle of a change: what it had committed stays, the change it
// was making is gone, and the file opens whole.
TEST_F(Ledger, ACrashDuringAWriteLosesOnlyThatWrite) {
    { LedgerStore created = openStore(); }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Outcome<LedgerStore> store = LedgerStore::open(m_path);
        if (!store.ok() || !store->add({judgedEntry(1, "kept.tsg", 500)}, false).ok())
            ::_exit(3);
        sqlite3* db = nullptr;
        sqlite3_open(m_path.c_str(), &db);
        // A tiny cache makes the change spill onto the disk before it would be committed.
        sqlite3_exec(db,
                     "PRAGMA cache_size = 1; BEGIN IMMEDIATE; DELETE FROM entry;"
                     "WITH RECURSIVE n(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM n WHERE k < 3000)"
                     " INSERT INTO entry (draw, doc_path, doc_name, tickets, cost, won, recorded)"
                     " SELECT k, '/x/lost-document-with-a-long-name.tsg', 'lost.tsg', 1, 200, 0, '' FROM n;",
                     nullptr, nullptr, nullptr);
        ::_exit(0); // no COMMIT, no close
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    LedgerStore store = openStore();
    const std::vector<LedgerEntry> entries = *store.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].documentName, "kept.tsg");
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files at the ledger's path that are not a sound ledger of ours: each is refused with its
// message and stays byte for byte as it was.
TEST_F(Ledger, AForeignOrDamagedFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(Ledger&)> make;
        std::string message;
    };
    const std::string name = m_path.filename().string();
    const std::vector<Case> cases = {
        {"text file", [](Ledger& t) { std::ofstream(t.m_path) << "draw,won\r\n1,200\r\n"; },
         ledger_text::notALedgerText(name)},
        {"another program's database",
         [](Ledger& t) { t.rawExecute("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x');"); },
         ledger_text::notALedgerText(name)},
        {"newer schema",
         [](Ledger& t) {
             { LedgerStore s = t.openStore(); }
             t.rawExecute("PRAGMA user_version = 99");
         },
         ledger_text::NewerLedger},
        {"damaged pages",
         [](Ledger& t) {
             {
                 LedgerStore s = t.openStore();
                 std::vector<LedgerEntry> many;
                 for (int draw = 1; draw <= 300; ++draw)
                     many.push_back(
                         judgedEntry(draw, "long-document-name-" + std::to_string(draw) + ".tsg", draw));
                 ASSERT_TRUE(s.add(many, false).ok());
             }
             t.rawExecute("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;");
             std::string bytes = fileBytes(t.m_path);
             ASSERT_GT(bytes.size(), 4096u * 4);
             for (std::size_t i = 4096 * 2 + 8; i < 4096 * 2 + 400; ++i)
                 bytes[i] = static_cast<char>(0xA5);
             std::ofstream(t.m_path, std::ios::binary | std::ios::trunc) << bytes;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(m_path);
        c.make(*this);
        const std::string before = fileBytes(m_path);
        const Outcome<LedgerStore> store = LedgerStore::open(m_path);
        ASSERT_FALSE(store.ok());
        if (c.message.empty())
            EXPECT_NE(store.message().find("壊れています"), std::string::npos) << store.message();
        else
            EXPECT_EQ(store.message(), c.message);
        EXPECT_EQ(fileBytes(m_path), before);
    }
}

TEST_F(Ledger, AMissingLedgerIsMadeOnlyWhenAsked) {
    m_path = m_dir / "sub" / "dir" / "ledger.sqlite";
    EXPECT_FALSE(LedgerStore::open(m_path, LedgerStore::Open::ExistingOnly).ok());
    EXPECT_FALSE(fs::exists(m_path));
    EXPECT_TRUE(LedgerStore::open(m_path).ok());
    EXPECT_TRUE(fs::exists(m_path));
    EXPECT_TRUE(LedgerStore::open(m_path, LedgerStore::Open::ExistingOnly).ok());
}

CTsumugiDoc documentWith(int patterns) {
    CTsumugiDoc doc;
    for (int i = 0; i < patterns; ++i)
        doc.m_patterns.push_back(Pattern{1, 2, 3, 4, 5, static_cast<std::int32_t>(6 + i)});
    return doc;
}

TEST(LedgerRecords, WhatADocumentRecords) {
    CTsumugiDoc judged = documentWith(12);
    judged.m_drawNumberText = "1900";
    judged.m_prizeRanks.assign(12, 0);
    judged.m_prizeAmountText = {"該当なし", "10,000,000", "500,000", "9,000", "1,000"};
    judged.m_winnerCount = {0, 1, 0, 2, 3};
    judged.m_printSettings.printUnitMark = 1;
    judged.m_printSettings.unitCount = 3;

    const Outcome<std::vector<LedgerEntry>> one =
        entriesForDocument(judged, "/w/買い目.tsg", std::nullopt, "2025-01-02 03:04:05");
    ASSERT_TRUE(one.ok()) << one.message();
    ASSERT_EQ(one->size(), 1u);
    const LedgerEntry& e = one->front();
    EXPECT_EQ(e.drawNumber, 1900);
    EXPECT_TRUE(e.judged);
    EXPECT_EQ(e.documentName, "買い目.tsg");
    EXPECT_EQ(e.documentPath, "/w/買い目.tsg");
    EXPECT_EQ(e.tickets, 36);
    EXPECT_EQ(e.cost, 7200);
    EXPECT_EQ(e.winners, (std::array<std::int64_t, 5>{0, 3, 0, 6, 9}));
    EXPECT_EQ(e.amounts, (std::array<std::int64_t, 5>{0, 30000000, 0, 54000, 9000}));
    EXPECT_EQ(e.won, 30063000);
    EXPECT_EQ(e.recordedAt, "2025-01-02 03:04:05");

    // Bought for three draws, not judged for the draw asked: one waiting entry a draw.
    CTsumugiDoc bought = judged;
    bought.m_printSettings.printContinuationMark = 1;
    bought.m_printSettings.continuationCount = 3;
    const Outcome<std::vector<LedgerEntry>> three = entriesForDocument(bought, "/w/a.tsg", 1901, "");
    ASSERT_TRUE(three.ok());
    ASSERT_EQ(three->size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ((*three)[k].drawNumber, 1901 + static_cast<std::int64_t>(k));
        EXPECT_FALSE((*three)[k].judged);
        EXPECT_EQ((*three)[k].won, 0);
        EXPECT_EQ((*three)[k].continuation, 3);
        EXPECT_EQ((*three)[k].cost, 7200);
    }

    CTsumugiDoc noDraw = documentWith(1);
    EXPECT_EQ(entriesForDocument(noDraw, "a.tsg", std::nullopt, "").message(), ledger_text::NoDrawNumber);
    EXPECT_EQ(entriesForDocument(documentWith(0), "a.tsg", 5, "").message(), ledger_text::NoPatterns);
}

// The totals against a sum kept apart from the code, and the return rate's rounding.
TEST(LedgerRecords, TotalsAndReturnRate) {
    std::vector<LedgerEntry> entries;
    std::int64_t spent = 0, won = 0, bestWon = 0, bestDraw = 0;
    std::uint32_t state = 12345;
    for (int i = 0; i < 200; ++i) {
        state = state * 1103515245u + 12345u;
        LedgerEntry e;
        e.drawNumber = 1000 + i;
        e.tickets = 1 + (state >> 16) % 50;
        e.cost = e.tickets * 200;
        e.judged = i % 7 != 0;
        e.won = e.judged && i % 3 == 0 ? ((state >> 8) % 20) * 1000 : 0;
        entries.push_back(e);
        spent += e.tickets * 200;
        won += e.won;
        if (e.won > bestWon) {
            bestWon = e.won;
            bestDraw = e.drawNumber;
        }
    }
    const LedgerSummary s = summarize(entries);
    EXPECT_EQ(s.entries, 200);
    EXPECT_EQ(s.waiting, 29);
    EXPECT_EQ(s.spent, spent);
    EXPECT_EQ(s.won, won);
    EXPECT_EQ(s.balance, won - spent);
    EXPECT_EQ(s.returnPermille, std::llround(1000.0 * static_cast<double>(won) / static_cast<double>(spent)));
    ASSERT_TRUE(s.best.has_value());
    EXPECT_EQ(s.best->drawNumber, bestDraw);

    struct Rate {
        std::int64_t spent, won;
        const char* line;
    };
    const Rate rates[] = {
        {0, 0, "entries=1 spent=0 won=0 balance=0 return=0.0%"},
        {200, 1000, "entries=1 spent=200 won=1000 balance=800 return=500.0%"},
        {1000, 333, "entries=1 spent=1000 won=333 balance=-667 return=33.3%"},
        {400, 1, "entries=1 spent=400 won=1 balance=-399 return=0.3%"},
        {800, 1, "entries=1 spent=800 won=1 balance=-799 return=0.1%"},
        {600, 400, "entries=1 spent=600 won=400 balance=-200 return=66.7%"},
    };
    for (const Rate& r : rates) {
        LedgerEntry e;
        e.cost = r.spent;
        e.won = r.won;
        e.judged = true;
        EXPECT_EQ(summaryLine(summarize({e})), r.line);
    }
    EXPECT_FALSE(summarize({}).best.has_value());
}

TEST_F(Ledger, ExportIsShiftJisWithCrLf) {
    LedgerEntry e = judgedEntry(1870, "週末,買い目.tsg", 9800);
    e.id = 4;
    LedgerEntry p = pendingEntry(1871, "b.tsg");
    p.id = 5;
    const fs::path out = m_dir / "収支.csv";
    ASSERT_TRUE(exportLedgerCsv({e, p}, out).ok());
    const std::string expected =
        std::string(ledger_text::CsvHeader) +
        "\r\n4,1870,2024-03-08,\"週末,買い目.tsg\",\"/home/u/週末,買い目.tsg\",10,1,2000,済,"
        "0,0,0,1,2,0,0,0,7800,2000,9800,2024-03-09 21:00:00\r\n"
        "5,1871,2024-03-09,b.tsg,/home/u/b.tsg,10,1,2000,未,0,0,0,0,0,0,0,0,0,0,0,"
        "2024-03-09 21:00:00\r\n";
    EXPECT_EQ(fileBytes(out), utf8ToCp932(expected));
    EXPECT_EQ(listLine(e), "4 1870 tickets=10 cost=2000 won=9800 doc=週末,買い目.tsg");
    EXPECT_EQ(listLine(p), "5 1871 tickets=10 cost=2000 won=? doc=b.tsg");
    EXPECT_EQ(entryYear(p), 2024);
    p.drawDate.clear();
    p.recordedAt = "2026-11-30 10:00:00";
    EXPECT_EQ(entryYear(p), 2026);
    EXPECT_EQ(entryMonth(p), "2026-11");
}

} // namespace

// The ledger: its SQLite file (round trip, replacing, migration, two writers, files that
// are not ours or are damaged), what a document records, the totals and the export.
#include "common/files.h"
#include "common/sjis.h"
#include "ledger/ledger_export.h"
#include "ledger/ledger_records.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"
#include "output/print_settings.h"
#include "patterns/document.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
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

// A 4等 and two 5等: won is at least the two 5等 prizes.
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
    e.won.reset();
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
// entry's number); a judgement completes an entry that was waiting for it, and known prizes
// one that waited for them.
TEST_F(Ledger, SecondRecordOfADocumentAndDraw) {
    struct Case {
        bool storedJudged;
        bool newJudged;
        bool replace;
        bool written;
        bool storedKnown = true;
        bool newKnown = true;
    };
    const Case cases[] = {
        {true, true, false, false},
        {true, true, true, true},
        {false, true, false, true},
        {false, false, false, false},
        {true, false, true, true},
        {true, false, false, false},
        {true, true, false, true, false, true},   // the prizes came: completed
        {true, true, false, false, false, false}, // still not known: nothing new
        {true, true, false, false, true, false},  // a known amount is not undone
        {false, true, false, true, true, false},  // judged without prizes still completes a purchase
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string doc = "doc" + std::to_string(n++) + ".tsg";
        LedgerStore store = openStore();
        LedgerEntry first = c.storedJudged ? judgedEntry(500, doc, 3000) : pendingEntry(500, doc);
        if (!c.storedKnown) {
            first.amounts[3].reset();
            first.won.reset();
        }
        const std::int64_t id = store.add({first}, false)->front();
        LedgerEntry second = c.newJudged ? judgedEntry(500, doc, 7000) : pendingEntry(500, doc);
        if (!c.newKnown) {
            second.amounts[3].reset();
            second.won.reset();
        }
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

// A second-schema file as the previous program left it: an amount not known was stored as 0
// and entries were keyed by the path as typed. Opened, the unknown amounts are unknown, a
// 5等 takes its fixed prize, a known amount stays, and a path through a link is resolved.
TEST_F(Ledger, ASecondSchemaFileIsMigrated) {
    fs::create_directories(m_dir / "real");
    std::ofstream(m_dir / "real" / "a.tsg") << "x";
    fs::create_directory_symlink(m_dir / "real", m_dir / "link");
    const std::string viaLink = (m_dir / "link" / "a.tsg").string();
    rawExecute(
        "PRAGMA application_id = " + std::to_string(LedgerApplicationId) +
        ";"
        "CREATE TABLE entry (id INTEGER PRIMARY KEY, draw INTEGER NOT NULL, doc_path TEXT NOT NULL,"
        " doc_name TEXT NOT NULL, tickets INTEGER NOT NULL, cost INTEGER NOT NULL, won INTEGER NOT NULL,"
        " recorded TEXT NOT NULL, draw_date TEXT NOT NULL DEFAULT '', continuation INTEGER NOT NULL"
        " DEFAULT 1, judged INTEGER NOT NULL DEFAULT 1, winners1 INTEGER NOT NULL DEFAULT 0,"
        " winners2 INTEGER NOT NULL DEFAULT 0, winners3 INTEGER NOT NULL DEFAULT 0, winners4 INTEGER"
        " NOT NULL DEFAULT 0, winners5 INTEGER NOT NULL DEFAULT 0, amount1 INTEGER NOT NULL DEFAULT 0,"
        " amount2 INTEGER NOT NULL DEFAULT 0, amount3 INTEGER NOT NULL DEFAULT 0, amount4 INTEGER NOT"
        " NULL DEFAULT 0, amount5 INTEGER NOT NULL DEFAULT 0, UNIQUE (doc_path, draw));"
        // 2等 won, prize never typed: stored as 0
        "INSERT INTO entry (id, draw, doc_path, doc_name, tickets, cost, won, recorded, winners2, winners5)"
        " VALUES (1, 2056, '" +
        viaLink +
        "', 'a.tsg', 7, 1400, 0, 'r', 6, 0);"
        // three 5等 at 0
        "INSERT INTO entry (id, draw, doc_path, doc_name, tickets, cost, won, recorded, winners5)"
        " VALUES (2, 2057, '/d/b.tsg', 'b.tsg', 7, 1400, 0, 'r', 3);"
        // known amounts
        "INSERT INTO entry (id, draw, doc_path, doc_name, tickets, cost, won, recorded, winners4,"
        " winners5, amount4, amount5) VALUES (3, 2058, '/d/b.tsg', 'b.tsg', 7, 1400, 11000, 'r', 1, 2,"
        " 9000, 2000);"
        // bought, not drawn yet
        "INSERT INTO entry (id, draw, doc_path, doc_name, tickets, cost, won, recorded, judged)"
        " VALUES (4, 2059, '/d/b.tsg', 'b.tsg', 7, 1400, 0, 'r', 0);"
        "PRAGMA user_version = 2;");
    LedgerStore store = openStore();
    const std::vector<LedgerEntry> e = *store.entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].documentPath, fs::weakly_canonical(m_dir / "real" / "a.tsg").string());
    EXPECT_EQ(e[0].amounts, (std::array<std::optional<std::int64_t>, 5>{0, std::nullopt, 0, 0, 0}));
    EXPECT_FALSE(e[0].won.has_value());
    EXPECT_EQ(e[1].amounts[4], 3000);
    EXPECT_EQ(e[1].won, 3000);
    EXPECT_EQ(e[2].won, 11000);
    EXPECT_EQ(e[2].amounts[3], 9000);
    EXPECT_FALSE(e[3].judged);
    EXPECT_FALSE(e[3].won.has_value());
    EXPECT_EQ(rawInteger("PRAGMA user_version"), LedgerSchemaVersion);
    // Known prizes complete the entry that waited for them, without replace.
    LedgerEntry known = judgedEntry(2056, "a.tsg", 2000);
    known.documentPath = e[0].documentPath;
    EXPECT_TRUE(store.add({known}, false).ok());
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
            if (!store->add({judgedEntry(draw, doc, 2000 + 100 * draw)}, false).ok())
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

// Two writers, each with its own connection, make the same new ledger at once, many times
// over: the check and the creation are one transaction, so both always land.
TEST_F(Ledger, TwoFirstWritersAtOnce) {
    constexpr int Rounds = 100;
    // In memory where there is such a folder: the race is in the locking, not in the disk,
    // and the rounds are many.
    if (fs::is_directory("/dev/shm")) {
        fs::remove_all(m_dir);
        m_dir = fs::path("/dev/shm") / m_dir.filename();
        fs::create_directories(m_dir);
        m_path = m_dir / "ledger.sqlite";
    }
    std::atomic<int> failures{0};
    std::string firstFailure;
    std::mutex lock;
    auto writer = [&](const std::string& doc) {
        Outcome<LedgerStore> store = LedgerStore::open(m_path);
        const Outcome<std::vector<std::int64_t>> added =
            store.ok() ? store->add({pendingEntry(1, doc)}, false)
                       : Outcome<std::vector<std::int64_t>>(store.refusal());
        if (!added.ok()) {
            ++failures;
            std::lock_guard<std::mutex> guard(lock);
            if (firstFailure.empty())
                firstFailure = added.message();
        }
    };
    for (int round = 0; round < Rounds; ++round) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(m_path.string() + suffix);
        std::thread a(writer, "a.tsg");
        std::thread b(writer, "b.tsg");
        a.join();
        b.join();
        if (LedgerStore::open(m_path)->entries()->size() != 2)
            ++failures;
    }
    EXPECT_EQ(failures.load(), 0) << "of " << Rounds << " rounds; " << firstFailure;
}

// A process that dies in the middle of a change: what it had committed stays, the change it
// was making is gone, and the file opens whole.
TEST_F(Ledger, ACrashDuringAWriteLosesOnlyThatWrite) {
    { LedgerStore created = openStore(); }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Outcome<LedgerStore> store = LedgerStore::open(m_path);
        if (!store.ok() || !store->add({judgedEntry(1, "kept.tsg", 2500)}, false).ok())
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
                     many.push_back(judgedEntry(draw, "long-document-name-" + std::to_string(draw) + ".tsg",
                                                2000 + draw));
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

// Runs what in a child process as a user without write permission on the test's folder
// (nobody, when the test runs as root, which ignores permissions; else the folder is made
// read-only), and returns its exit status.
int asReader(const fs::path& folder, const std::function<int()>& what) {
    const bool root = ::geteuid() == 0;
    if (!root)
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    const pid_t child = ::fork();
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(90);
        ::_exit(what());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!root)
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// A ledger the user can read but not write (a read-only folder, a backup): the reading
// commands still read it, an older schema too, and the file is not changed.
TEST_F(Ledger, AReadOnlyLedgerCanBeRead) {
    {
        LedgerStore store = openStore();
        ASSERT_TRUE(store.add({judgedEntry(10, "a.tsg", 3000), pendingEntry(11, "a.tsg")}, false).ok());
    }
    const fs::path old = m_dir / "old.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(
                      db,
                      ("PRAGMA application_id = " + std::to_string(LedgerApplicationId) +
                       "; CREATE TABLE entry (id INTEGER PRIMARY KEY, draw INTEGER NOT NULL, doc_path TEXT"
                       " NOT NULL, doc_name TEXT NOT NULL, tickets INTEGER NOT NULL, cost INTEGER NOT NULL,"
                       " won INTEGER NOT NULL, recorded TEXT NOT NULL, UNIQUE (doc_path, draw));"
                       " INSERT INTO entry VALUES (3, 1800, '/d/a.tsg', 'a.tsg', 5, 1000, 5000, 'r');"
                       " PRAGMA user_version = 1;")
                          .c_str(),
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string before = fileBytes(m_path);
    const std::string oldBefore = fileBytes(old);
    const int status = asReader(m_dir, [&] {
        Outcome<LedgerStore> store = LedgerStore::open(m_path, LedgerStore::Open::ReadOnly);
        if (!store.ok())
            return 1;
        const Outcome<std::vector<LedgerEntry>> entries = store->entries();
        if (!entries.ok() || entries->size() != 2 || (*entries)[0].won != 3000 || (*entries)[1].won)
            return 2;
        Outcome<LedgerStore> older = LedgerStore::open(old, LedgerStore::Open::ReadOnly);
        if (!older.ok())
            return 3;
        const Outcome<std::vector<LedgerEntry>> olderEntries = older->entries();
        if (!olderEntries.ok() || olderEntries->size() != 1 || (*olderEntries)[0].won != 5000)
            return 4;
        // Writing is what fails, with the file named.
        const Outcome<LedgerStore> writable = LedgerStore::open(m_path, LedgerStore::Open::ExistingOnly);
        return writable.ok() ? 5 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(m_path), before);
    EXPECT_EQ(fileBytes(old), oldBefore);
    EXPECT_FALSE(fs::exists(old.string() + "-wal"));
}

// SQLite's shared-memory file left without write permission (restored from a backup): the
// ledger itself is writable, so recording works again; one the user cannot repair is named.
TEST_F(Ledger, AReadOnlyLeftoverSharedMemoryFileIsRepaired) {
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(m_dir.c_str(), 65534, 65534), 0);
    }
    const fs::path shm = m_path.string() + "-shm";
    auto readOnlyShm = [&] {
        std::ofstream(shm).put('\0');
        fs::permissions(shm, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    };
    // In a child as the folder's owner: record, leave a read-only -shm of one's own when
    // asked, then record again.
    auto child = [&](bool ownShm) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(90);
            if (ownShm) {
                {
                    Outcome<LedgerStore> store = LedgerStore::open(m_path);
                    if (!store.ok() || !store->add({pendingEntry(1, "a.tsg")}, false).ok())
                        ::_exit(1);
                }
                readOnlyShm();
            }
            Outcome<LedgerStore> store = LedgerStore::open(m_path);
            if (!store.ok()) {
                const std::string named = ledger_text::companionNotWritableText(
                    shm.filename().string(),
                    ledger_text::causeText(std::make_error_code(std::errc::operation_not_permitted)));
                ::_exit(store.message() == named ? 3 : 4);
            }
            ::_exit(store->add({pendingEntry(ownShm ? 2 : 3, "a.tsg")}, false).ok() ? 0 : 2);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    };
    EXPECT_EQ(child(true), 0);
    if (!root)
        return;
    // Left by another user (here root): it cannot be repaired, and the message says which file.
    fs::remove(shm);
    readOnlyShm();
    EXPECT_EQ(child(false), 3);
}

// A delete that SQLite refuses says that the delete failed, not that a record did.
TEST_F(Ledger, AFailedDeleteSaysSo) {
    LedgerStore store = openStore();
    ASSERT_TRUE(store.add({pendingEntry(1, "a.tsg")}, false).ok());
    rawExecute("CREATE TRIGGER keep BEFORE DELETE ON entry BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    const Outcome<void> removed = store.remove(store.entries()->front().id);
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(removed.message(), ledger_text::deleteFailedText("kept"));
}

// A ledger path that cannot be used names the file and the cause.
TEST_F(Ledger, AnUnusablePathNamesTheFileAndTheCause) {
    fs::create_symlink(m_dir / "loop2", m_dir / "loop1");
    fs::create_symlink(m_dir / "loop1", m_dir / "loop2");
    const std::string longName(5000, 'a');
    struct Case {
        fs::path path;
        std::string name;
        std::errc cause;
    };
    const Case cases[] = {
        {m_dir / "loop1", "loop1", std::errc::too_many_symbolic_link_levels},
        {m_dir / longName, longName, std::errc::filename_too_long},
    };
    for (const Case& c : cases)
        for (LedgerStore::Open mode : {LedgerStore::Open::ReadOnly, LedgerStore::Open::ExistingOnly,
                                       LedgerStore::Open::CreateWhenMissing}) {
            SCOPED_TRACE(c.name.substr(0, 8) + " " + std::to_string(static_cast<int>(mode)));
            EXPECT_FALSE(LedgerStore::missing(c.path));
            const Outcome<LedgerStore> store = LedgerStore::open(c.path, mode);
            ASSERT_FALSE(store.ok());
            EXPECT_EQ(store.message(), ledger_text::cannotOpenText(
                                           c.name, ledger_text::causeText(std::make_error_code(c.cause))));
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

CDocument documentWith(int patterns) {
    CDocument doc;
    for (int i = 0; i < patterns; ++i)
        doc.m_patterns.push_back(Pattern{1, 2, 3, 4, 5, static_cast<std::int32_t>(6 + i)});
    return doc;
}

TEST(LedgerRecords, WhatADocumentRecords) {
    CDocument judged = documentWith(12);
    judged.m_drawNumberText = "1900";
    judged.m_prizeRanks.assign(12, 0);
    judged.m_prizeAmountText = {"該当なし", "10,000,000", "500,000", "9,000", "1,000"};
    judged.m_winnerCount = {0, 1, 0, 2, 3};
    judged.m_printSettings.printUnitMark = 1;
    judged.m_printSettings.unitCount = 3;

    const Outcome<std::vector<LedgerEntry>> one =
        entriesForDocument(judged, "/w/買い目.tsg", std::nullopt, "2025-01-02 03:04:05", ResultsRecord{});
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
    EXPECT_EQ(e.amounts, (std::array<std::optional<std::int64_t>, 5>{0, 30000000, 0, 54000, 9000}));
    EXPECT_EQ(e.won, 30063000);
    EXPECT_EQ(e.recordedAt, "2025-01-02 03:04:05");

    // Bought for three draws, not judged for the draw asked: one waiting entry a draw.
    CDocument bought = judged;
    bought.m_printSettings.printContinuationMark = 1;
    bought.m_printSettings.continuationCount = 3;
    const Outcome<std::vector<LedgerEntry>> three =
        entriesForDocument(bought, "/w/a.tsg", 1901, "", ResultsRecord{});
    ASSERT_TRUE(three.ok());
    ASSERT_EQ(three->size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ((*three)[k].drawNumber, 1901 + static_cast<std::int64_t>(k));
        EXPECT_FALSE((*three)[k].judged);
        EXPECT_FALSE((*three)[k].won.has_value());
        EXPECT_EQ((*three)[k].continuation, 3);
        EXPECT_EQ((*three)[k].cost, 7200);
    }

    CDocument noDraw = documentWith(1);
    EXPECT_EQ(entriesForDocument(noDraw, "a.tsg", std::nullopt, "", ResultsRecord{}).message(),
              ledger_text::NoDrawNumber);
    EXPECT_EQ(entriesForDocument(documentWith(0), "a.tsg", 5, "", ResultsRecord{}).message(),
              ledger_text::NoPatterns);
}

// A judgement whose prizes are not all known (numbers typed without prizes): the winners are
// kept and the amount stays unknown, never 0; 5等 pays its fixed 1,000円; a rank nobody won
// pays nothing whatever its prize says.
TEST(LedgerRecords, AnAmountNotKnownStaysUnknown) {
    using Amounts = std::array<std::optional<std::int64_t>, 5>;
    constexpr std::nullopt_t unknown = std::nullopt;
    struct Case {
        const char* what;
        std::array<std::string, 5> prizes;
        std::array<std::int32_t, 5> winners;
        Amounts amounts;
        std::optional<std::int64_t> won;
    };
    const Case cases[] = {
        {"no prizes typed, 1等 and 2等 won", {}, {1, 6, 0, 0, 0}, {unknown, unknown, 0, 0, 0}, unknown},
        {"no prizes typed, only 5等 won", {}, {0, 0, 0, 0, 3}, {0, 0, 0, 0, 6000}, 6000},
        {"no prizes typed, nothing won", {}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
        {"4等 not known", {"", "", "", "", "1,000"}, {0, 0, 0, 1, 2}, {0, 0, 0, unknown, 4000}, unknown},
        {"all known", {"", "", "", "9,000", "1,000"}, {0, 0, 0, 1, 2}, {0, 0, 0, 18000, 4000}, 22000},
        {"該当なし is nothing paid", {"該当なし", "", "", "", ""}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0},
        {"a prize that is no amount",
         {"", "", "abc", "", ""},
         {0, 0, 1, 0, 0},
         {0, 0, unknown, 0, 0},
         unknown},
        {"above the rank's limit",
         {"", "", "", "2,000,000", ""},
         {0, 0, 0, 1, 0},
         {0, 0, 0, unknown, 0},
         unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDocument doc = documentWith(12);
        doc.m_drawNumberText = "2056";
        doc.m_prizeRanks.assign(12, 0);
        doc.m_prizeAmountText = c.prizes;
        doc.m_winnerCount = c.winners;
        doc.m_printSettings.printUnitMark = 1;
        doc.m_printSettings.unitCount = 2;
        const Outcome<std::vector<LedgerEntry>> entries =
            entriesForDocument(doc, "/w/a.tsg", std::nullopt, "", ResultsRecord{});
        ASSERT_TRUE(entries.ok()) << entries.message();
        const LedgerEntry& e = entries->front();
        EXPECT_TRUE(e.judged);
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(e.winners[k], 2 * c.winners[k]);
        EXPECT_EQ(e.amounts, c.amounts);
        EXPECT_EQ(e.won, c.won);
        EXPECT_EQ(listLine(e),
                  "0 2056 tickets=24 cost=4800 won=" + (c.won ? std::to_string(*c.won) : "?") + " doc=a.tsg");
    }
}

// The results record of draw 2090 (2026-04-02: 02 03 06 09 24 36, bonus 05) with its
// prizes, and of 2091 without them.
ResultsRecord recordOfLateDraws() {
    ResultsRecord record;
    DrawResult& paid = record.draws[2090];
    paid.draw = 2090;
    paid.date = "2026-04-02";
    paid.numbers = {2, 3, 6, 9, 24, 36};
    paid.bonus = 5;
    paid.prizes = {300000000, 9000000, 300000, 7000, 1000};
    DrawResult& unpaid = record.draws[2091];
    unpaid.draw = 2091;
    unpaid.date = "2026-04-06";
    unpaid.numbers = {1, 2, 3, 4, 5, 6};
    unpaid.bonus = 7;
    return record;
}

// An entry's date is its draw's, so it counts in the draw's year and month; a judged
// entry's empty prize fields take the record's prizes when the judged numbers are the
// draw's, and a typed prize stands.
TEST(LedgerRecords, TheResultsRecordGivesDatesAndPrizes) {
    using Amounts = std::array<std::optional<std::int64_t>, 5>;
    const ResultsRecord record = recordOfLateDraws();
    struct Case {
        const char* what;
        std::array<std::string, 6> main;
        std::array<std::string, 5> prizes;
        Amounts amounts;
        std::optional<std::int64_t> won;
    };
    const Case cases[] = {
        {"no prize typed", {"36", "24", "09", "06", "03", "02"}, {}, {0, 9000000, 0, 14000, 3000}, 9017000},
        {"2等 typed",
         {"2", "3", "6", "9", "24", "36"},
         {"", "1,000,000", "", "", ""},
         {0, 1000000, 0, 14000, 3000},
         1017000},
        {"other numbers",
         {"2", "3", "6", "9", "24", "37"},
         {},
         {0, std::nullopt, 0, std::nullopt, 3000},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDocument doc = documentWith(12);
        doc.m_drawNumberText = "2090";
        doc.m_prizeRanks.assign(12, 0);
        doc.m_winningNumberText = c.main;
        doc.m_bonusNumberText = "5";
        doc.m_prizeAmountText = c.prizes;
        doc.m_winnerCount = {0, 1, 0, 2, 3};
        const Outcome<std::vector<LedgerEntry>> entries =
            entriesForDocument(doc, "/w/a.tsg", std::nullopt, "2026-05-30 10:00:00", record);
        ASSERT_TRUE(entries.ok()) << entries.message();
        const LedgerEntry& e = entries->front();
        EXPECT_EQ(e.amounts, c.amounts);
        EXPECT_EQ(e.won, c.won);
        EXPECT_EQ(e.drawDate, "2026-04-02");
        EXPECT_EQ(entryMonth(e), "2026-04");
    }

    // Bought for three draws: each its own date, none for a draw the record lacks.
    CDocument bought = documentWith(2);
    bought.m_printSettings.printContinuationMark = 1;
    bought.m_printSettings.continuationCount = 3;
    const Outcome<std::vector<LedgerEntry>> three =
        entriesForDocument(bought, "/w/b.tsg", 2090, "2026-03-30 10:00:00", record);
    ASSERT_TRUE(three.ok());
    ASSERT_EQ(three->size(), 3u);
    EXPECT_EQ((*three)[0].drawDate, "2026-04-02");
    EXPECT_EQ((*three)[1].drawDate, "2026-04-06");
    EXPECT_EQ((*three)[2].drawDate, "");
    EXPECT_EQ(entryMonth((*three)[2]), "2026-03");
}

// A judged entry waiting for prizes, as the ledger holds it: 2等 not known, 4等 typed.
LedgerEntry waitingEntry(std::int64_t draw, const std::string& doc) {
    LedgerEntry e;
    e.drawNumber = draw;
    e.documentPath = "/home/u/" + doc;
    e.documentName = doc;
    e.tickets = 12;
    e.cost = 2400;
    e.judged = true;
    e.winners = {0, 1, 0, 2, 3};
    e.amounts = {0, std::nullopt, 0, 20000, 3000};
    e.recordedAt = "2026-03-30 10:00:00";
    return e;
}

// Only entries waiting for prizes the record has are completed; the amounts already known
// stay as they were.
TEST(LedgerRecords, WaitingEntriesAreCompletedByTheRecord) {
    LedgerEntry notJudged = waitingEntry(2090, "n.tsg");
    notJudged.judged = false;
    notJudged.winners = {};
    notJudged.amounts = {};
    LedgerEntry done = waitingEntry(2090, "d.tsg");
    done.amounts[1] = 5;
    done.won = 23005;
    const std::vector<LedgerEntry> entries{waitingEntry(2090, "a.tsg"), waitingEntry(2091, "b.tsg"),
                                           waitingEntry(2092, "c.tsg"), notJudged, done};
    const std::vector<LedgerEntry> completed = completedByRecord(entries, recordOfLateDraws());
    ASSERT_EQ(completed.size(), 1u);
    LedgerEntry expected = entries[0];
    expected.amounts = {0, 9000000, 0, 20000, 3000};
    expected.won = 9023000;
    expected.drawDate = "2026-04-02";
    EXPECT_EQ(completed[0], expected);
}

// The completion is written into the ledger, keeping the entry's number; a ledger the user
// cannot write shows it all the same and is left as it was.
TEST_F(Ledger, CompletionByTheRecordIsWrittenUnlessTheLedgerIsReadOnly) {
    const ResultsRecord record = recordOfLateDraws();
    std::int64_t id = 0;
    {
        LedgerStore store = openStore();
        const Outcome<std::vector<std::int64_t>> ids = store.add({waitingEntry(2090, "a.tsg")}, false);
        ASSERT_TRUE(ids.ok());
        id = ids->front();
    }
    const Outcome<std::vector<LedgerEntry>> shown = entriesCompletedByRecord(m_path, record);
    ASSERT_TRUE(shown.ok()) << shown.message();
    ASSERT_EQ(shown->size(), 1u);
    EXPECT_EQ(shown->front().won, 9023000);
    const Outcome<std::vector<LedgerEntry>> stored = openStore().entries();
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->front().id, id);
    EXPECT_EQ(stored->front().won, 9023000);
    EXPECT_EQ(stored->front().drawDate, "2026-04-02");

    ASSERT_TRUE(openStore().add({waitingEntry(2090, "b.tsg")}, false).ok());
    const std::string before = fileBytes(m_path);
    const int status = asReader(m_dir, [&] {
        const Outcome<std::vector<LedgerEntry>> read = entriesCompletedByRecord(m_path, record);
        if (!read.ok() || read->size() != 2)
            return 1;
        return (*read)[1].won == 9023000 ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(m_path), before);
    EXPECT_FALSE(openStore().entries()->back().won.has_value());
    EXPECT_EQ(entriesCompletedByRecord(m_dir / "none.sqlite", record)->size(), 0u);
    EXPECT_FALSE(fs::exists(m_dir / "none.sqlite"));
}

// Counts the program itself never allows are refused, not multiplied: 各口数 and 継続回数
// beyond the print settings dialog's ranges, draws beyond LedgerLastDraw (also the last
// of a 継続回数), winners that the list cannot hold.
TEST(LedgerRecords, ValuesOutsideTheProgramsRangesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(CDocument&)> change;
        std::optional<std::int64_t> draw;
        std::string message; // empty: recorded
    };
    const std::string units = ledger_text::UnitCountName;
    const std::string runs = ledger_text::ContinuationCountName;
    auto count = [](const std::string& name, int value, SettingRange r) {
        return ledger_text::countOutOfRangeText(name.c_str(), value, r.low, r.high);
    };
    const std::vector<Case> cases = {
        {"各口数 at its bounds", [](CDocument& d) { d.m_printSettings.unitCount = 10; }, 5, ""},
        {"各口数 2^31-1", [](CDocument& d) { d.m_printSettings.unitCount = 2147483647; }, 5,
         count(units, 2147483647, UnitCountRange)},
        {"各口数 1", [](CDocument& d) { d.m_printSettings.unitCount = 1; }, 5,
         count(units, 1, UnitCountRange)},
        {"各口数 unused",
         [](CDocument& d) {
             d.m_printSettings.printUnitMark = 0;
             d.m_printSettings.unitCount = 2147483647;
         },
         5, ""},
        {"継続回数 600", [](CDocument& d) { d.m_printSettings.continuationCount = 600; }, 5,
         count(runs, 600, ContinuationCountRange)},
        {"継続回数 -1", [](CDocument& d) { d.m_printSettings.continuationCount = -1; }, 5,
         count(runs, -1, ContinuationCountRange)},
        {"the last draw", [](CDocument&) {}, LedgerLastDraw - 2, ""},
        {"a 継続回数 past the last draw", [](CDocument&) {}, LedgerLastDraw - 1,
         ledger_text::drawOutOfRangeText(LedgerLastDraw + 1, LedgerLastDraw)},
        {"a draw past the last", [](CDocument&) {}, LedgerLastDraw + 1,
         ledger_text::drawOutOfRangeText(LedgerLastDraw + 1, LedgerLastDraw)},
        {"the document's draw saturated", [](CDocument& d) { d.m_drawNumberText = "99999999999999999999"; },
         std::nullopt, ledger_text::drawOutOfRangeText(INT64_MAX, LedgerLastDraw)},
        {"2^31-1 winners",
         [](CDocument& d) {
             d.m_prizeRanks.assign(d.m_patterns.size(), 0);
             d.m_winnerCount = {0, 0, 0, 0, 2147483647};
         },
         std::nullopt, ledger_text::WinnersDoNotFit},
        {"negative winners",
         [](CDocument& d) {
             d.m_prizeRanks.assign(d.m_patterns.size(), 0);
             d.m_winnerCount = {0, 0, 0, -1, 2};
         },
         std::nullopt, ledger_text::WinnersDoNotFit},
        {"as many winners as tickets",
         [](CDocument& d) {
             d.m_prizeRanks.assign(d.m_patterns.size(), 0);
             d.m_winnerCount = {0, 0, 0, 0, 3};
         },
         std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDocument doc = documentWith(3);
        doc.m_drawNumberText = "1900";
        doc.m_printSettings.printUnitMark = 1;
        doc.m_printSettings.unitCount = 2;
        doc.m_printSettings.printContinuationMark = 1;
        doc.m_printSettings.continuationCount = 3;
        c.change(doc);
        const Outcome<std::vector<LedgerEntry>> entries =
            entriesForDocument(doc, "/w/a.tsg", c.draw, "", ResultsRecord{});
        if (c.message.empty()) {
            EXPECT_TRUE(entries.ok()) << entries.message();
        } else {
            EXPECT_EQ(entries.message(), c.message);
        }
    }
}

// One file reached through a link, or by a relative name, is one purchase.
TEST_F(Ledger, ADocumentIsKeyedByItsRealPath) {
    fs::create_directories(m_dir / "real");
    std::ofstream(m_dir / "real" / "a.tsg") << "x";
    fs::create_directory_symlink(m_dir / "real", m_dir / "link");
    CDocument doc = documentWith(2);
    const std::string real = fs::canonical(m_dir / "real" / "a.tsg").string();
    for (const fs::path& name :
         {m_dir / "link" / "a.tsg", m_dir / "real" / ".." / "link" / "a.tsg", m_dir / "real" / "a.tsg"}) {
        const Outcome<std::vector<LedgerEntry>> e = entriesForDocument(doc, name, 7, "", ResultsRecord{});
        ASSERT_TRUE(e.ok());
        EXPECT_EQ(e->front().documentPath, real) << name;
        EXPECT_EQ(e->front().documentName, "a.tsg");
    }
    LedgerStore store = openStore();
    ASSERT_TRUE(
        store.add(*entriesForDocument(doc, m_dir / "link" / "a.tsg", 7, "", ResultsRecord{}), false).ok());
    EXPECT_FALSE(
        store.add(*entriesForDocument(doc, m_dir / "real" / "a.tsg", 7, "", ResultsRecord{}), false).ok());
    EXPECT_EQ(store.entries()->size(), 1u);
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
        if (e.judged)
            e.won = i % 3 == 0 ? ((state >> 8) % 20) * 1000 : 0;
        entries.push_back(e);
        spent += e.tickets * 200;
        won += e.won.value_or(0);
        if (e.won.value_or(0) > bestWon) {
            bestWon = *e.won;
            bestDraw = e.drawNumber;
        }
    }
    const LedgerSummary s = *summarize(entries);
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
        EXPECT_EQ(summaryLine(*summarize({e})), r.line);
    }
    EXPECT_FALSE(summarize({})->best.has_value());
}

// Totals that would not fit in 64 bits are refused, never printed wrapped; a return rate
// whose won * 1000 alone would not fit is still exact; a rate below 0 (a file edited by
// hand) is printed as a number.
TEST(LedgerRecords, TotalsThatWouldWrapAreRefused) {
    auto entry = [](std::int64_t cost, std::optional<std::int64_t> won) {
        LedgerEntry e;
        e.judged = true;
        e.cost = cost;
        e.won = won;
        return e;
    };
    EXPECT_EQ(summarize({entry(INT64_MAX / 2 + 1, 0), entry(INT64_MAX / 2 + 1, 0)}).message(),
              ledger_text::TotalTooLarge);
    EXPECT_EQ(summarize({entry(200, INT64_MAX), entry(200, 1)}).message(), ledger_text::TotalTooLarge);
    EXPECT_EQ(summarize({entry(200, INT64_MAX / 4)}).message(), ledger_text::TotalTooLarge);
    const Outcome<LedgerSummary> big = summarize({entry(1'000'000'000'000'000, 10'000'000'000'000'000)});
    ASSERT_TRUE(big.ok());
    EXPECT_EQ(percentText(big->returnPermille), "1000.0");
    const Outcome<LedgerSummary> unknown = summarize({entry(200, std::nullopt), entry(400, 1000)});
    ASSERT_TRUE(unknown.ok());
    EXPECT_EQ(summaryLine(*unknown), "entries=2 spent=600 won=1000 balance=400 return=166.7% unknown=1");
    EXPECT_EQ(percentText(-5), "-0.5");
    EXPECT_EQ(percentText(-1234), "-123.4");
    EXPECT_EQ(percentText(INT64_MIN), "-922337203685477580.8");
}

// The best win and the rows agree: the best rank first, whether its amount is known or not.
TEST(LedgerRecords, TheBestWinIsTheBestRank) {
    auto win = [](std::int64_t draw, int rank, std::optional<std::int64_t> won) {
        LedgerEntry e;
        e.drawNumber = draw;
        e.judged = true;
        if (rank > 0)
            e.winners[static_cast<std::size_t>(rank - 1)] = 1;
        e.won = won;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<LedgerEntry> entries;
        std::optional<std::int64_t> bestDraw;
    };
    const Case cases[] = {
        {"a 4等 not priced beats a 5等", {win(1, 5, 1000), win(2, 4, std::nullopt)}, 2},
        {"a 4等 beats many 5等", {win(1, 5, 100000), win(2, 4, 9000)}, 2},
        {"equal ranks: the larger amount", {win(1, 4, 8000), win(2, 4, 9000)}, 2},
        {"equal ranks: a known amount before an unknown", {win(1, 4, std::nullopt), win(2, 4, 9000)}, 2},
        {"equal: the first", {win(1, 4, 9000), win(2, 4, 9000)}, 1},
        {"an old record without ranks after every rank", {win(1, 0, 50000), win(2, 5, 1000)}, 2},
        {"an old record alone", {win(1, 0, 50000), win(2, 0, 0)}, 1},
        {"nothing won", {win(1, 0, 0), win(2, 0, std::nullopt)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome<LedgerSummary> s = summarize(c.entries);
        ASSERT_TRUE(s.ok());
        ASSERT_EQ(s->best.has_value(), c.bestDraw.has_value());
        if (c.bestDraw) {
            EXPECT_EQ(s->best->drawNumber, *c.bestDraw);
        }
    }
}

TEST_F(Ledger, ExportIsShiftJisWithCrLf) {
    LedgerEntry e = judgedEntry(1870, "週末,買い目.tsg", 9800);
    e.id = 4;
    LedgerEntry p = pendingEntry(1871, "b.tsg");
    p.id = 5;
    const fs::path out = m_dir / "収支.csv";
    ASSERT_TRUE(exportLedgerCsv({e, p}, out, m_path).ok());
    const std::string expected =
        std::string(ledger_text::CsvHeader) +
        "\r\n4,1870,2024-03-08,\"週末,買い目.tsg\",\"/home/u/週末,買い目.tsg\",10,1,2000,済,"
        "0,0,0,1,2,0,0,0,7800,2000,9800,2024-03-09 21:00:00\r\n"
        "5,1871,2024-03-09,b.tsg,/home/u/b.tsg,10,1,2000,未,0,0,0,0,0,,,,,,,"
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

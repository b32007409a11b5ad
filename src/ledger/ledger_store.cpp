#include "ledger/ledger_store.h"

#include "ledger/ledger_texts.h"

#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace tsumugi {

namespace {

// The first schema: one line per document and draw with the totals only.
constexpr const char* SchemaVersion1 = R"(
CREATE TABLE entry (
    id INTEGER PRIMARY KEY,
    draw INTEGER NOT NULL,
    doc_path TEXT NOT NULL,
    doc_name TEXT NOT NULL,
    tickets INTEGER NOT NULL,
    cost INTEGER NOT NULL,
    won INTEGER NOT NULL,
    recorded TEXT NOT NULL,
    UNIQUE (doc_path, draw)
);
)";

// Version 2: the draw's date, the 継続回数, whether the draw was judged, and the winners
// and amounts per rank. Entries of version 1 were recorded after a judgement.
constexpr const char* MigrationTo2 = R"(
ALTER TABLE entry ADD COLUMN draw_date TEXT NOT NULL DEFAULT '';
ALTER TABLE entry ADD COLUMN continuation INTEGER NOT NULL DEFAULT 1;
ALTER TABLE entry ADD COLUMN judged INTEGER NOT NULL DEFAULT 1;
ALTER TABLE entry ADD COLUMN winners1 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN winners2 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN winners3 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN winners4 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN winners5 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN amount1 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN amount2 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN amount3 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN amount4 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entry ADD COLUMN amount5 INTEGER NOT NULL DEFAULT 0;
)";

constexpr const char* Columns =
    "id, draw, draw_date, doc_path, doc_name, tickets, continuation, cost, judged, winners1, winners2, "
    "winners3, winners4, winners5, amount1, amount2, amount3, amount4, amount5, won, recorded";

LedgerEntry entryOfRow(const SqliteStatement& row) {
    LedgerEntry e;
    e.id = row.integer(0);
    e.drawNumber = row.integer(1);
    e.drawDate = row.text(2);
    e.documentPath = row.text(3);
    e.documentName = row.text(4);
    e.tickets = row.integer(5);
    e.continuation = row.integer(6);
    e.cost = row.integer(7);
    e.judged = row.integer(8) != 0;
    for (int k = 0; k < 5; ++k) {
        e.winners[static_cast<std::size_t>(k)] = row.integer(9 + k);
        e.amounts[static_cast<std::size_t>(k)] = row.integer(14 + k);
    }
    e.won = row.integer(19);
    e.recordedAt = row.text(20);
    return e;
}

// Binds every column but id from parameter 1 on, in the order of Columns.
void bindEntry(SqliteStatement& s, const LedgerEntry& e) {
    s.bind(1, e.drawNumber);
    s.bind(2, e.drawDate);
    s.bind(3, e.documentPath);
    s.bind(4, e.documentName);
    s.bind(5, e.tickets);
    s.bind(6, e.continuation);
    s.bind(7, e.cost);
    s.bind(8, std::int64_t{e.judged ? 1 : 0});
    for (int k = 0; k < 5; ++k) {
        s.bind(9 + k, e.winners[static_cast<std::size_t>(k)]);
        s.bind(14 + k, e.amounts[static_cast<std::size_t>(k)]);
    }
    s.bind(19, e.won);
    s.bind(20, e.recordedAt);
}

void createOrMigrate(SqliteConnection& db) {
    SqliteTransaction transaction(db);
    // Read again under the write lock: another program may have done it meanwhile.
    const std::int64_t version = db.integerOf("PRAGMA user_version");
    if (version >= LedgerSchemaVersion)
        return;
    if (version == 0) {
        db.execute("PRAGMA application_id = " + std::to_string(LedgerApplicationId));
        db.execute(SchemaVersion1);
    }
    if (version < 2)
        db.execute(MigrationTo2);
    db.execute("PRAGMA user_version = " + std::to_string(LedgerSchemaVersion));
    transaction.commit();
}

} // namespace

LedgerStore::LedgerStore(SqliteConnection db, fs::path path) : m_db(std::move(db)), m_path(std::move(path)) {}

std::string LedgerStore::name() const {
    return m_path.filename().string();
}

Outcome<LedgerStore> LedgerStore::open(const fs::path& path, Open mode) {
    const std::string name = path.filename().string();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status))
        return Refusal{ledger_text::notALedgerText(name)};
    if (!exists && mode == Open::ExistingOnly)
        return Refusal{ledger_text::cannotOpenText(
            name, std::make_error_code(std::errc::no_such_file_or_directory).message())};
    if (!exists && !path.parent_path().empty())
        fs::create_directories(path.parent_path(), ec);

    try {
        SqliteConnection db(path, exists ? SqliteConnection::Mode::OpenExisting
                                         : SqliteConnection::Mode::CreateWhenMissing);
        db.setBusyTimeout(LedgerBusyTimeoutMs);
        // Nothing is written before the file is known to be ours and whole.
        std::int64_t applicationId = 0;
        std::int64_t version = 0;
        std::int64_t objects = 0;
        try {
            applicationId = db.integerOf("PRAGMA application_id");
            version = db.integerOf("PRAGMA user_version");
            objects = db.integerOf("SELECT count(*) FROM sqlite_master");
        } catch (const SqliteError& e) {
            if (e.code() == SQLITE_NOTADB)
                return Refusal{ledger_text::notALedgerText(name)};
            if (e.code() == SQLITE_CORRUPT)
                return Refusal{ledger_text::damagedText(name, e.what())};
            throw;
        }
        const bool fresh = applicationId == 0 && version == 0 && objects == 0;
        if (!fresh && applicationId != LedgerApplicationId)
            return Refusal{ledger_text::notALedgerText(name)};
        if (version > LedgerSchemaVersion)
            return Refusal{ledger_text::NewerLedger};
        try {
            if (const std::string check = db.textOf("PRAGMA quick_check(1)"); check != "ok")
                return Refusal{ledger_text::damagedText(name, check)};
        } catch (const SqliteError& e) {
            return Refusal{ledger_text::damagedText(name, e.what())};
        }
        // A crash mid-write then loses that write only, and readers never wait for a writer.
        db.execute("PRAGMA journal_mode = WAL");
        db.execute("PRAGMA synchronous = FULL");
        if (version < LedgerSchemaVersion)
            createOrMigrate(db);
        return LedgerStore(std::move(db), path);
    } catch (const SqliteError& e) {
        return Refusal{ledger_text::cannotOpenText(name, e.what())};
    }
}

Outcome<std::vector<LedgerEntry>> LedgerStore::entries() {
    try {
        SqliteStatement s(m_db, std::string("SELECT ") + Columns + " FROM entry ORDER BY draw, id");
        std::vector<LedgerEntry> list;
        while (s.step())
            list.push_back(entryOfRow(s));
        return list;
    } catch (const SqliteError& e) {
        return Refusal{ledger_text::readFailedText(e.what())};
    }
}

Outcome<std::vector<LedgerEntry>> LedgerStore::conflicts(const std::vector<LedgerEntry>& entries) {
    try {
        SqliteStatement s(m_db,
                          std::string("SELECT ") + Columns + " FROM entry WHERE doc_path = ? AND draw = ?");
        std::vector<LedgerEntry> found;
        for (const LedgerEntry& e : entries) {
            s.reset();
            s.bind(1, e.documentPath);
            s.bind(2, e.drawNumber);
            if (s.step())
                found.push_back(entryOfRow(s));
        }
        return found;
    } catch (const SqliteError& e) {
        return Refusal{ledger_text::readFailedText(e.what())};
    }
}

Outcome<std::vector<std::int64_t>> LedgerStore::add(const std::vector<LedgerEntry>& entries, bool replace) {
    try {
        SqliteTransaction transaction(m_db);
        SqliteStatement find(m_db, "SELECT id, judged FROM entry WHERE doc_path = ? AND draw = ?");
        SqliteStatement insert(m_db, "INSERT INTO entry (draw, draw_date, doc_path, doc_name, tickets, "
                                     "continuation, cost, judged, winners1, winners2, winners3, winners4, "
                                     "winners5, amount1, amount2, amount3, amount4, amount5, won, recorded) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        SqliteStatement update(m_db,
                               "UPDATE entry SET draw = ?1, draw_date = ?2, doc_path = ?3, doc_name = ?4, "
                               "tickets = ?5, continuation = ?6, cost = ?7, judged = ?8, winners1 = ?9, "
                               "winners2 = ?10, winners3 = ?11, winners4 = ?12, winners5 = ?13, "
                               "amount1 = ?14, amount2 = ?15, amount3 = ?16, amount4 = ?17, "
                               "amount5 = ?18, won = ?19, recorded = ?20 WHERE id = ?21");
        std::vector<std::int64_t> ids;
        for (const LedgerEntry& e : entries) {
            find.reset();
            find.bind(1, e.documentPath);
            find.bind(2, e.drawNumber);
            if (find.step()) {
                const std::int64_t id = find.integer(0);
                const bool storedJudged = find.integer(1) != 0;
                if (!replace && (storedJudged || !e.judged))
                    return Refusal{ledger_text::alreadyRecordedText(e.drawNumber, e.documentName)};
                update.reset();
                bindEntry(update, e);
                update.bind(21, id);
                update.step();
                ids.push_back(id);
            } else {
                insert.reset();
                bindEntry(insert, e);
                insert.step();
                ids.push_back(m_db.lastInsertId());
            }
        }
        transaction.commit();
        return ids;
    } catch (const SqliteError& e) {
        return Refusal{ledger_text::writeFailedText(e.what())};
    }
}

Outcome<void> LedgerStore::remove(std::int64_t id) {
    try {
        SqliteTransaction transaction(m_db);
        SqliteStatement s(m_db, "DELETE FROM entry WHERE id = ?");
        s.bind(1, id);
        s.step();
        if (sqlite3_changes(m_db.handle()) == 0)
            return Refusal{ledger_text::noSuchEntryText(id)};
        transaction.commit();
        return {};
    } catch (const SqliteError& e) {
        return Refusal{ledger_text::writeFailedText(e.what())};
    }
}

} // namespace tsumugi

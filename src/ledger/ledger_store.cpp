#include "ledger/ledger_store.h"

#include "ledger/ledger_records.h"
#include "ledger/ledger_texts.h"

#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace tsumugi {

namespace {

// The schema statements name their schema as {S}: "main" for the file, "temp" for a copy
// made to read an older file that cannot be written.

// The first schema: one line per document and draw with the totals only.
constexpr const char* SchemaVersion1 = R"(
CREATE TABLE {S}.entry (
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
ALTER TABLE {S}.entry ADD COLUMN draw_date TEXT NOT NULL DEFAULT '';
ALTER TABLE {S}.entry ADD COLUMN continuation INTEGER NOT NULL DEFAULT 1;
ALTER TABLE {S}.entry ADD COLUMN judged INTEGER NOT NULL DEFAULT 1;
ALTER TABLE {S}.entry ADD COLUMN winners1 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN winners2 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN winners3 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN winners4 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN winners5 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN amount1 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN amount2 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN amount3 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN amount4 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE {S}.entry ADD COLUMN amount5 INTEGER NOT NULL DEFAULT 0;
)";

// Version 3: an amount not known is NULL, never 0. Version 2 stored 0 for a rank won
// without a known prize and for an entry not judged yet: those become NULL, and a 5等 won
// at 0 takes its fixed prize. SQLite cannot drop NOT NULL, so the table is copied.
constexpr const char* MigrationTo3 = R"(
CREATE TABLE {S}.entry_v3 (
    id INTEGER PRIMARY KEY,
    draw INTEGER NOT NULL,
    doc_path TEXT NOT NULL,
    doc_name TEXT NOT NULL,
    tickets INTEGER NOT NULL,
    cost INTEGER NOT NULL,
    won INTEGER,
    recorded TEXT NOT NULL,
    draw_date TEXT NOT NULL DEFAULT '',
    continuation INTEGER NOT NULL DEFAULT 1,
    judged INTEGER NOT NULL DEFAULT 1,
    winners1 INTEGER NOT NULL DEFAULT 0,
    winners2 INTEGER NOT NULL DEFAULT 0,
    winners3 INTEGER NOT NULL DEFAULT 0,
    winners4 INTEGER NOT NULL DEFAULT 0,
    winners5 INTEGER NOT NULL DEFAULT 0,
    amount1 INTEGER,
    amount2 INTEGER,
    amount3 INTEGER,
    amount4 INTEGER,
    amount5 INTEGER,
    UNIQUE (doc_path, draw)
);
INSERT INTO {S}.entry_v3 (id, draw, doc_path, doc_name, tickets, cost, won, recorded, draw_date,
    continuation, judged, winners1, winners2, winners3, winners4, winners5,
    amount1, amount2, amount3, amount4, amount5)
SELECT id, draw, doc_path, doc_name, tickets, cost,
    CASE WHEN judged = 0 OR (winners1 > 0 AND amount1 = 0) OR (winners2 > 0 AND amount2 = 0)
              OR (winners3 > 0 AND amount3 = 0) OR (winners4 > 0 AND amount4 = 0) THEN NULL
         WHEN winners5 > 0 AND amount5 = 0 THEN won + winners5 * 1000
         ELSE won END,
    recorded, draw_date, continuation, judged, winners1, winners2, winners3, winners4, winners5,
    CASE WHEN judged = 0 OR (winners1 > 0 AND amount1 = 0) THEN NULL ELSE amount1 END,
    CASE WHEN judged = 0 OR (winners2 > 0 AND amount2 = 0) THEN NULL ELSE amount2 END,
    CASE WHEN judged = 0 OR (winners3 > 0 AND amount3 = 0) THEN NULL ELSE amount3 END,
    CASE WHEN judged = 0 OR (winners4 > 0 AND amount4 = 0) THEN NULL ELSE amount4 END,
    CASE WHEN judged = 0 THEN NULL WHEN winners5 > 0 AND amount5 = 0 THEN winners5 * 1000 ELSE amount5 END
FROM {S}.entry;
DROP TABLE {S}.entry;
ALTER TABLE {S}.entry_v3 RENAME TO entry;
)";

std::string inSchema(std::string_view sql, std::string_view schema) {
    std::string out(sql);
    for (std::size_t at = out.find("{S}"); at != std::string::npos; at = out.find("{S}", at + schema.size()))
        out.replace(at, 3, schema);
    return out;
}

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
        e.amounts[static_cast<std::size_t>(k)] = row.optionalInteger(14 + k);
    }
    e.won = row.optionalInteger(19);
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

// A row of values this program could have written: a file edited by hand or damaged is
// refused rather than summed.
bool plausible(const LedgerEntry& e) {
    if (e.drawNumber < 1 || e.drawNumber > LedgerLastDraw || e.tickets < 0 || e.cost < 0 ||
        e.continuation < 1)
        return false;
    for (std::size_t k = 0; k < 5; ++k)
        if (e.winners[k] < 0 || (e.amounts[k] && *e.amounts[k] < 0))
            return false;
    return !e.won || *e.won >= 0;
}

// Version 2 keyed entries by the path as it was typed; one file reached through a link
// was then two purchases. Each stored path is resolved where the file can still be found;
// a path that would meet an entry already stored under the resolved one stays as it was.
void resolveDocumentPaths(SqliteConnection& db, std::string_view schema) {
    std::vector<std::pair<std::int64_t, std::string>> rows;
    {
        SqliteStatement s(db, inSchema("SELECT id, doc_path FROM {S}.entry", schema));
        while (s.step())
            rows.emplace_back(s.integer(0), s.text(1));
    }
    SqliteStatement update(db, inSchema("UPDATE OR IGNORE {S}.entry SET doc_path = ? WHERE id = ?", schema));
    for (const auto& [id, stored] : rows) {
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(fs::path(stored), ec);
        if (ec || real.string() == stored)
            continue;
        update.reset();
        update.bind(1, real.string());
        update.bind(2, id);
        update.step();
    }
}

// Brings the schema in schema from version up to the current one; inside the caller's
// transaction.
void migrate(SqliteConnection& db, std::string_view schema, std::int64_t version) {
    if (version == 0)
        db.execute(inSchema(SchemaVersion1, schema));
    if (version < 2)
        db.execute(inSchema(MigrationTo2, schema));
    if (version < 3) {
        db.execute(inSchema(MigrationTo3, schema));
        resolveDocumentPaths(db, schema);
    }
}

// SQLite's failure as the messages name its cause.
std::string causeOf(const SqliteError& e) {
    switch (e.code()) {
    case SQLITE_READONLY:
        return ledger_text::CauseReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ledger_text::CauseBusy;
    case SQLITE_FULL:
        return ledger_text::CauseFull;
    default:
        return e.what();
    }
}

bool isNotFound(const std::error_code& ec) {
    return ec == std::errc::no_such_file_or_directory;
}

std::string displayName(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.empty() ? path.string() : name;
}

// Reads the header fields and runs the quick check, inside the caller's transaction so that
// another program's creation is seen whole or not at all. Returns the schema version.
Outcome<std::int64_t> checkedVersion(SqliteConnection& db, const std::string& name) {
    const std::int64_t applicationId = db.integerOf("PRAGMA application_id");
    const std::int64_t version = db.integerOf("PRAGMA user_version");
    const std::int64_t objects = db.integerOf("SELECT count(*) FROM sqlite_master");
    const bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh && applicationId != LedgerApplicationId)
        return Refusal{ledger_text::notALedgerText(name)};
    if (version > LedgerSchemaVersion)
        return Refusal{ledger_text::NewerLedger};
    if (version < 0 || (!fresh && version == 0))
        return Refusal{ledger_text::notALedgerText(name)};
    try {
        if (const std::string check = db.textOf("PRAGMA quick_check(1)"); check != "ok")
            return Refusal{ledger_text::damagedText(name, check)};
    } catch (const SqliteError& e) {
        return Refusal{ledger_text::damagedText(name, e.what())};
    }
    return version;
}

// What SQLite's failure while first reading the file means for the user.
Refusal headerRefusal(const SqliteError& e, const std::string& name) {
    if (e.code() == SQLITE_NOTADB)
        return Refusal{ledger_text::notALedgerText(name)};
    if (e.code() == SQLITE_CORRUPT)
        return Refusal{ledger_text::damagedText(name, e.what())};
    return Refusal{ledger_text::cannotOpenText(name, causeOf(e))};
}

// SQLite's shared-memory and log files take the user's writes too. One left without write
// permission (a restore from a backup, another program's umask) makes every change fail
// although the ledger itself may be written: give it back the owner's write permission,
// as the ledger has.
std::optional<Refusal> repairCompanionFiles(const fs::path& path) {
    std::error_code ec;
    const fs::perms ledger = fs::status(path, ec).permissions();
    if (ec || (ledger & fs::perms::owner_write) == fs::perms::none)
        return std::nullopt; // SQLite reports the ledger itself
    for (const char* suffix : {"-shm", "-wal"}) {
        const fs::path companion = path.string() + suffix;
        const fs::file_status status = fs::status(companion, ec);
        if (ec || !fs::is_regular_file(status) ||
            (status.permissions() & fs::perms::owner_write) != fs::perms::none)
            continue;
        fs::permissions(companion, fs::perms::owner_write, fs::perm_options::add, ec);
        if (ec)
            return Refusal{ledger_text::companionNotWritableText(companion.filename().string(),
                                                                 ledger_text::causeText(ec))};
    }
    return std::nullopt;
}

} // namespace

LedgerStore::LedgerStore(SqliteConnection db, fs::path path) : m_db(std::move(db)), m_path(std::move(path)) {}

std::string LedgerStore::name() const {
    return displayName(m_path);
}

bool LedgerStore::missing(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return status.type() == fs::file_type::not_found && (!ec || isNotFound(ec));
}

Outcome<LedgerStore> LedgerStore::open(const fs::path& path, Open mode) {
    const std::string name = displayName(path);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    const bool exists = fs::exists(status);
    if (ec && !exists && !isNotFound(ec))
        return Refusal{ledger_text::cannotOpenText(name, ledger_text::causeText(ec))};
    if (exists && !fs::is_regular_file(status))
        return Refusal{ledger_text::notALedgerText(name)};
    if (!exists && mode != Open::CreateWhenMissing)
        return Refusal{ledger_text::cannotOpenText(
            name, ledger_text::causeText(std::make_error_code(std::errc::no_such_file_or_directory)))};
    if (!exists && !path.parent_path().empty()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            return Refusal{ledger_text::cannotOpenText(name, ledger_text::causeText(ec))};
    }
    if (mode == Open::ReadOnly)
        return openForReading(path);
    if (const std::optional<Refusal> refusal = repairCompanionFiles(path))
        return *refusal;

    try {
        SqliteConnection db(path, mode == Open::CreateWhenMissing ? SqliteConnection::Mode::CreateWhenMissing
                                                                  : SqliteConnection::Mode::OpenExisting);
        db.setBusyTimeout(LedgerBusyTimeoutMs);
        {
            // The write lock first: the check, the creation and the migration are then one
            // step that no other program sees half done. Nothing is written before the file is
            // known to be ours and whole.
            std::optional<SqliteTransaction> transaction;
            Outcome<std::int64_t> version = Refusal{};
            try {
                transaction.emplace(db);
                version = checkedVersion(db, name);
            } catch (const SqliteError& e) {
                return headerRefusal(e, name);
            }
            if (!version.ok())
                return version.refusal();
            if (*version < LedgerSchemaVersion) {
                if (*version == 0)
                    db.execute("PRAGMA application_id = " + std::to_string(LedgerApplicationId));
                migrate(db, "main", *version);
                db.execute("PRAGMA user_version = " + std::to_string(LedgerSchemaVersion));
            }
            transaction->commit();
        }
        // A crash mid-write then loses that write only, and readers never wait for a writer.
        // The mode cannot change inside a transaction, and not while another program that
        // has just made the file is writing to it (SQLite then refuses at once rather than
        // wait): the file keeps the rollback journal until the next opening, which only
        // makes readers wait for writers.
        try {
            db.execute("PRAGMA journal_mode = WAL");
        } catch (const SqliteError& e) {
            if (e.code() != SQLITE_BUSY && e.code() != SQLITE_LOCKED)
                throw;
        }
        db.execute("PRAGMA synchronous = FULL");
        return LedgerStore(std::move(db), path);
    } catch (const SqliteError& e) {
        return Refusal{ledger_text::cannotOpenText(name, causeOf(e))};
    }
}

Outcome<LedgerStore> LedgerStore::openForReading(const fs::path& path) {
    const std::string name = displayName(path);
    std::error_code ec;
    // In a folder the user cannot write, SQLite cannot make the shared-memory file a WAL
    // file needs; without a log to read, nobody can be writing, so it may read the file as is.
    const bool logPresent = fs::exists(fs::path(path.string() + "-wal"), ec);
    for (const SqliteConnection::Mode connectionMode :
         {SqliteConnection::Mode::ReadOnly, SqliteConnection::Mode::ReadOnlyImmutable}) {
        try {
            SqliteConnection db(path, connectionMode);
            db.setBusyTimeout(LedgerBusyTimeoutMs);
            db.execute("BEGIN");
            Outcome<std::int64_t> version = Refusal{};
            try {
                version = checkedVersion(db, name);
            } catch (const SqliteError& e) {
                const bool retry = connectionMode == SqliteConnection::Mode::ReadOnly && !logPresent &&
                                   (e.code() == SQLITE_READONLY || e.code() == SQLITE_CANTOPEN);
                if (retry)
                    continue;
                return headerRefusal(e, name);
            }
            if (!version.ok())
                return version.refusal();
            // An older file is read through a migrated copy in memory; the file stays as it is.
            if (*version < LedgerSchemaVersion) {
                if (*version > 0)
                    db.execute("CREATE TEMP TABLE entry AS SELECT * FROM main.entry");
                migrate(db, "temp", *version);
            }
            db.execute("COMMIT");
            return LedgerStore(std::move(db), path);
        } catch (const SqliteError& e) {
            if (connectionMode == SqliteConnection::Mode::ReadOnly && !logPresent &&
                (e.code() == SQLITE_READONLY || e.code() == SQLITE_CANTOPEN))
                continue;
            return Refusal{ledger_text::cannotOpenText(name, causeOf(e))};
        }
    }
    return Refusal{ledger_text::cannotOpenText(name, ledger_text::CauseReadOnly)};
}

Outcome<std::vector<LedgerEntry>> LedgerStore::entries() {
    try {
        SqliteStatement s(m_db, std::string("SELECT ") + Columns + " FROM entry ORDER BY draw, id");
        std::vector<LedgerEntry> list;
        while (s.step()) {
            LedgerEntry e = entryOfRow(s);
            if (!plausible(e))
                return Refusal{ledger_text::implausibleEntryText(name(), e.id)};
            list.push_back(std::move(e));
        }
        return list;
    } catch (const SqliteError& e) {
        return Refusal{ledger_text::readFailedText(causeOf(e))};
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
        return Refusal{ledger_text::readFailedText(causeOf(e))};
    }
}

Outcome<std::vector<std::int64_t>> LedgerStore::add(const std::vector<LedgerEntry>& entries, bool replace) {
    try {
        SqliteTransaction transaction(m_db);
        SqliteStatement find(m_db, std::string("SELECT ") + Columns +
                                       " FROM entry WHERE doc_path = ? AND draw = ?");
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
                const LedgerEntry stored = entryOfRow(find);
                if (!replace && !completesEntry(stored, e))
                    return Refusal{ledger_text::alreadyRecordedText(e.drawNumber, e.documentName)};
                update.reset();
                bindEntry(update, e);
                update.bind(21, stored.id);
                update.step();
                ids.push_back(stored.id);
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
        return Refusal{ledger_text::writeFailedText(causeOf(e))};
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
        return Refusal{ledger_text::deleteFailedText(causeOf(e))};
    }
}

Outcome<std::vector<LedgerEntry>> entriesCompletedByRecord(const std::filesystem::path& path,
                                                           const ResultsRecord& record) {
    if (LedgerStore::missing(path))
        return std::vector<LedgerEntry>{};
    Outcome<LedgerStore> reader = LedgerStore::open(path, LedgerStore::Open::ReadOnly);
    if (!reader.ok())
        return reader.refusal();
    Outcome<std::vector<LedgerEntry>> entries = reader->entries();
    if (!entries.ok())
        return entries;
    const std::vector<LedgerEntry> completed = completedByRecord(*entries, record);
    if (completed.empty())
        return entries;
    // The writer's view after the write: another program may have changed the ledger since.
    if (Outcome<LedgerStore> writer = LedgerStore::open(path, LedgerStore::Open::ExistingOnly); writer.ok())
        if (writer->add(completed, false).ok())
            return writer->entries();
    for (LedgerEntry& e : *entries)
        for (const LedgerEntry& c : completed)
            if (c.id == e.id)
                e = c;
    return entries;
}

} // namespace tsumugi

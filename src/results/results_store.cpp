#include "results/results_record.h"
#include "results/results_texts.h"
#include "results/sqlite_connection.h"

#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <system_error>

// The player's results store: an SQLite database of our own (application id and schema
// version in its header), one row a draw, NULL for a value not known. Only an import or a
// download writes it, each in one transaction; several programs may use it at once.

namespace fs = std::filesystem;

namespace tsumugi {

namespace {

constexpr std::int64_t StoreSchemaVersion = 1;
constexpr std::int64_t StoreApplicationId = 0x54734752; // "TsGR"
constexpr int StoreBusyTimeoutMs = 10000;

constexpr const char* Schema = R"(
CREATE TABLE result (
    draw INTEGER PRIMARY KEY,
    date TEXT,
    n1 INTEGER, n2 INTEGER, n3 INTEGER, n4 INTEGER, n5 INTEGER, n6 INTEGER,
    bonus INTEGER,
    winners1 INTEGER, winners2 INTEGER, winners3 INTEGER, winners4 INTEGER, winners5 INTEGER,
    prize1 INTEGER, prize2 INTEGER, prize3 INTEGER, prize4 INTEGER, prize5 INTEGER,
    carryover INTEGER
);
)";

constexpr const char* Columns = "draw, date, n1, n2, n3, n4, n5, n6, bonus, winners1, winners2, winners3, "
                                "winners4, winners5, prize1, prize2, prize3, prize4, prize5, carryover";

std::string displayName(const fs::path& path) {
    const std::string name = path.filename().string();
    return name.empty() ? path.string() : name;
}

std::string causeOf(const SqliteError& e) {
    switch (e.code()) {
    case SQLITE_READONLY:
        return results_text::CauseReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return results_text::CauseBusy;
    case SQLITE_FULL:
        return results_text::CauseFull;
    default:
        return e.what();
    }
}

Refusal headerRefusal(const SqliteError& e, const std::string& name) {
    if (e.code() == SQLITE_NOTADB)
        return Refusal{results_text::notAStoreText(name)};
    if (e.code() == SQLITE_CORRUPT)
        return Refusal{results_text::damagedText(name, e.what())};
    return Refusal{results_text::cannotOpenText(name, causeOf(e))};
}

// Reads the header and runs the quick check, inside the caller's transaction. Returns the
// schema version: 0 for a new, empty file.
Outcome<std::int64_t> checkedVersion(SqliteConnection& db, const std::string& name) {
    const std::int64_t applicationId = db.integerOf("PRAGMA application_id");
    const std::int64_t version = db.integerOf("PRAGMA user_version");
    const std::int64_t objects = db.integerOf("SELECT count(*) FROM sqlite_master");
    const bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh && applicationId != StoreApplicationId)
        return Refusal{results_text::notAStoreText(name)};
    if (version > StoreSchemaVersion)
        return Refusal{results_text::NewerStore};
    if (version < 0 || (!fresh && version == 0))
        return Refusal{results_text::notAStoreText(name)};
    try {
        if (const std::string check = db.textOf("PRAGMA quick_check(1)"); check != "ok")
            return Refusal{results_text::damagedText(name, check)};
    } catch (const SqliteError& e) {
        return Refusal{results_text::damagedText(name, e.what())};
    }
    return version;
}

// The same, with SQLite's failure to read the header as the refusal it means.
Outcome<std::int64_t> headerVersion(SqliteConnection& db, const std::string& name) {
    try {
        return checkedVersion(db, name);
    } catch (const SqliteError& e) {
        return headerRefusal(e, name);
    }
}

DrawResult resultOfRow(const SqliteStatement& row) {
    DrawResult r;
    r.draw = static_cast<std::int32_t>(row.integer(0));
    r.date = row.text(1);
    std::array<std::int32_t, 6> numbers{};
    bool allNumbers = true;
    for (int i = 0; i < 6; ++i) {
        const std::optional<std::int64_t> n = row.optionalInteger(2 + i);
        allNumbers = allNumbers && n && *n >= 0 && *n <= 99;
        numbers[static_cast<std::size_t>(i)] = n ? static_cast<std::int32_t>(*n) : 0;
    }
    if (allNumbers)
        r.numbers = numbers;
    if (const auto b = row.optionalInteger(8))
        r.bonus = static_cast<std::int32_t>(std::clamp<std::int64_t>(*b, -1, 99));
    for (int k = 0; k < 5; ++k) {
        r.winners[static_cast<std::size_t>(k)] = row.optionalInteger(9 + k);
        r.prizes[static_cast<std::size_t>(k)] = row.optionalInteger(14 + k);
    }
    r.carryover = row.optionalInteger(19);
    return r;
}

void bindResult(SqliteStatement& s, const DrawResult& r) {
    s.bind(1, std::int64_t{r.draw});
    if (r.date.empty())
        s.bind(2, std::optional<std::int64_t>{});
    else
        s.bind(2, std::string_view(r.date));
    for (int i = 0; i < 6; ++i)
        s.bind(3 + i, r.numbers ? std::optional<std::int64_t>((*r.numbers)[static_cast<std::size_t>(i)])
                                : std::optional<std::int64_t>{});
    s.bind(9, r.bonus ? std::optional<std::int64_t>(*r.bonus) : std::optional<std::int64_t>{});
    for (int k = 0; k < 5; ++k) {
        s.bind(10 + k, r.winners[static_cast<std::size_t>(k)]);
        s.bind(15 + k, r.prizes[static_cast<std::size_t>(k)]);
    }
    s.bind(20, r.carryover);
}

Outcome<std::vector<DrawResult>> readRows(SqliteConnection& db, const std::string& name) {
    std::vector<DrawResult> out;
    SqliteStatement s(db, std::string("SELECT ") + Columns + " FROM result ORDER BY draw");
    while (s.step()) {
        DrawResult r = resultOfRow(s);
        // What this program never writes is not taken as a figure.
        if (r.draw < 1 || resultProblem(r) || (!r.numbers && s.optionalInteger(2)))
            return Refusal{results_text::implausibleRowText(name, r.draw)};
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace

Outcome<std::vector<DrawResult>> readResultsStore(const fs::path& storePath) {
    const std::string name = displayName(storePath);
    std::error_code ec;
    const fs::file_status status = fs::status(storePath, ec);
    if (!fs::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            return Refusal{results_text::cannotOpenText(name, ec.message())};
        return std::vector<DrawResult>{};
    }
    if (!fs::is_regular_file(status))
        return Refusal{results_text::notAStoreText(name)};
    // A folder the user cannot write has no room for SQLite's shared-memory file; without a
    // log beside the store nobody is writing it, so it may then be read as it is.
    for (const SqliteConnection::Mode mode :
         {SqliteConnection::Mode::ReadOnly, SqliteConnection::Mode::ReadOnlyImmutable}) {
        try {
            SqliteConnection db(storePath, mode);
            db.setBusyTimeout(StoreBusyTimeoutMs);
            db.execute("BEGIN");
            const Outcome<std::int64_t> version = headerVersion(db, name);
            if (!version.ok())
                return version.refusal();
            if (*version == 0)
                return std::vector<DrawResult>{};
            Outcome<std::vector<DrawResult>> rows = readRows(db, name);
            db.execute("COMMIT");
            return rows;
        } catch (const SqliteError& e) {
            const bool logPresent = fs::exists(fs::path(storePath.string() + "-wal"), ec);
            if (mode == SqliteConnection::Mode::ReadOnly && e.code() == SQLITE_CANTOPEN && !logPresent)
                continue;
            return Refusal{results_text::cannotOpenText(name, causeOf(e))};
        }
    }
    return Refusal{results_text::cannotOpenText(name, results_text::CauseReadOnly)};
}

namespace {

// Takes what came in into record, counting in merge the draws added, completed and the
// same; returns what came in of each draw that gains something.
std::vector<DrawResult> mergeIntoRecord(ResultsRecord& record, const std::vector<DrawResult>& incoming,
                                        ResultsMerge& merge) {
    std::vector<DrawResult> changed;
    for (const DrawResult& r : incoming) {
        const DrawResult* known = record.find(r.draw);
        if (!known) {
            ++merge.added;
            record.draws.emplace(r.draw, r);
            changed.push_back(r);
            continue;
        }
        const ResultComparison c = compareResults(*known, r);
        if (c.fit == ResultFit::Same) {
            ++merge.same;
            continue;
        }
        if (c.fit == ResultFit::Conflicts)
            continue; // the caller has refused it
        ++merge.completed;
        record.draws[r.draw] = completedResult(*known, r);
        changed.push_back(r);
    }
    return changed;
}

// Writes the changed draws into the store at storePath, made when missing, each completing
// the player's own values of its draw.
Outcome<void> writeIntoStore(const fs::path& storePath, const std::vector<DrawResult>& changed) {
    const std::string name = displayName(storePath);
    std::error_code ec;
    if (!storePath.parent_path().empty()) {
        fs::create_directories(storePath.parent_path(), ec);
        if (ec)
            return Refusal{results_text::cannotOpenText(name, ec.message())};
    }
    if (fs::exists(storePath, ec) && !fs::is_regular_file(storePath, ec))
        return Refusal{results_text::notAStoreText(name)};
    try {
        SqliteConnection db(storePath, SqliteConnection::Mode::CreateWhenMissing);
        db.setBusyTimeout(StoreBusyTimeoutMs);
        db.execute("PRAGMA synchronous = FULL");
        SqliteTransaction transaction(db);
        const Outcome<std::int64_t> version = headerVersion(db, name);
        if (!version.ok())
            return version.refusal();
        if (*version == 0) {
            db.execute("PRAGMA application_id = " + std::to_string(StoreApplicationId));
            db.execute(Schema);
            db.execute("PRAGMA user_version = " + std::to_string(StoreSchemaVersion));
        }
        // The player's own values of each draw, completed by what came in: the store keeps
        // only what the player imported or downloaded, never a copy of the shipped table.
        Outcome<std::vector<DrawResult>> own = readRows(db, name);
        if (!own.ok())
            return own.refusal();
        std::map<std::int32_t, DrawResult> ownByDraw;
        for (DrawResult& r : *own)
            ownByDraw.emplace(r.draw, std::move(r));
        SqliteStatement put(db, std::string("INSERT OR REPLACE INTO result (") + Columns +
                                    ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const DrawResult& r : changed) {
            auto it = ownByDraw.find(r.draw);
            const DrawResult row = it == ownByDraw.end() ? r : completedResult(it->second, r);
            ownByDraw[r.draw] = row;
            bindResult(put, row);
            put.step();
            put.reset();
        }
        transaction.commit();
        // A crash mid-write then loses that write only, and readers never wait for a writer.
        // The mode cannot change while another program writes: the store then keeps its
        // rollback journal until a later write.
        try {
            db.execute("PRAGMA journal_mode = WAL");
        } catch (const SqliteError& e) {
            if (e.code() != SQLITE_BUSY && e.code() != SQLITE_LOCKED)
                throw;
        }
    } catch (const SqliteError& e) {
        if (e.code() == SQLITE_NOTADB || e.code() == SQLITE_CORRUPT)
            return headerRefusal(e, name);
        return Refusal{results_text::writeFailedText(causeOf(e))};
    }
    return {};
}

} // namespace

Outcome<ResultsMerge> mergeIntoStore(const fs::path& storePath, ResultsRecord& record,
                                     const std::vector<DrawResult>& incoming) {
    ResultsMerge merge;
    // The record changes only when the store took the change.
    ResultsRecord updated = record;
    const std::vector<DrawResult> changed = mergeIntoRecord(updated, incoming, merge);
    if (changed.empty())
        return merge;
    if (storePath.empty())
        return Refusal{results_text::NoStoreFolder};
    if (const Outcome<void> written = writeIntoStore(storePath, changed); !written)
        return written.refusal();
    record = std::move(updated);
    return merge;
}

} // namespace tsumugi

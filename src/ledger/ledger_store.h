#pragma once

#include "common/outcome.h"
#include "ledger/ledger_entry.h"
#include "results/results_record.h"
#include "results/sqlite_connection.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The ledger file: an SQLite database of our own (application id and schema version in its
// header). Several connections may use it at once (the program and tsumugi-cli): WAL mode,
// every change one transaction, and a wait for the other writer instead of a failure. The
// check of a file and its creation or migration are one write transaction, so two programs
// making the same new ledger at once both succeed.

namespace tsumugi {

// The schema this program writes; older files are brought up to it when opened.
inline constexpr std::int64_t LedgerSchemaVersion = 3;
// "TsGL" in the file header marks the file as ours.
inline constexpr std::int64_t LedgerApplicationId = 0x5473474C;
// How long a change waits for the other writer before it gives up.
inline constexpr int LedgerBusyTimeoutMs = 10000;

class LedgerStore {
public:
    // ReadOnly: for reading only, in a folder or file the user cannot write too; an older
    // schema is read as the current one without changing the file.
    enum class Open { ReadOnly, ExistingOnly, CreateWhenMissing };

    // Opens the ledger: the file must be ours (or new and empty), pass SQLite's quick
    // check and have a schema this program knows; an older schema is migrated. A file
    // that fails any of these is refused and left untouched. A leftover shared-memory or
    // log file of SQLite's that the user cannot write (left by another program or a
    // restore) is made writable again when the user owns it, as the ledger itself is.
    static Outcome<LedgerStore> open(const std::filesystem::path& path, Open mode = Open::CreateWhenMissing);

    // Nothing is at path (so there is nothing to read); false when there is something, or
    // when the path cannot be looked at, which open() then reports.
    static bool missing(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return m_path; }

    // Every entry, by draw and then by recording order.
    Outcome<std::vector<LedgerEntry>> entries();

    // The stored entries the given ones would replace (same document and draw).
    Outcome<std::vector<LedgerEntry>> conflicts(const std::vector<LedgerEntry>& entries);

    // Writes the entries in one transaction. An entry of a document and draw already
    // recorded replaces that one (keeping its number) when replace is set, or when the new
    // one completes it (completesEntry); otherwise nothing is written and the refusal names
    // the first such entry. Returns the entries' numbers.
    Outcome<std::vector<std::int64_t>> add(const std::vector<LedgerEntry>& entries, bool replace);

    Outcome<void> remove(std::int64_t id);

private:
    LedgerStore(SqliteConnection db, std::filesystem::path path);
    static Outcome<LedgerStore> openForReading(const std::filesystem::path& path);
    std::string name() const;

    SqliteConnection m_db;
    std::filesystem::path m_path;
};

// The ledger's entries, those waiting for prizes completed from the record
// (completedByRecord). The completion is written into the ledger in one transaction when it
// can be written; a ledger that cannot (read-only) keeps its file as it is and the entries
// come back completed all the same. A missing ledger has no entries and is not made; one
// that cannot be read is refused, untouched.
Outcome<std::vector<LedgerEntry>> entriesCompletedByRecord(const std::filesystem::path& path,
                                                           const ResultsRecord& record);

} // namespace tsumugi

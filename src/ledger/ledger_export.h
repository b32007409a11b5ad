#pragma once

#include "common/outcome.h"
#include "ledger/ledger_entry.h"

#include <filesystem>
#include <vector>

// The ledger's CSV export and where it may go.

namespace tsumugi {

// Refuses a target that is the ledger itself (or one of SQLite's files beside it), or a
// file that holds an SQLite database, a document or a draw database: a store is never
// written over, whatever the user said about replacing files. Links are followed.
Outcome<void> checkLedgerExportTarget(const std::filesystem::path& target,
                                      const std::filesystem::path& ledgerPath);

// The export written in Shift_JIS through the safe save, after the check above. Whether an
// existing file may be replaced is asked by the caller first.
Outcome<void> exportLedgerCsv(const std::vector<LedgerEntry>& entries, const std::filesystem::path& path,
                              const std::filesystem::path& ledgerPath);

} // namespace tsumugi

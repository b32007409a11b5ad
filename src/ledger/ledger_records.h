#pragma once

#include "common/outcome.h"
#include "ledger/ledger_entry.h"
#include "patterns/document.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What a document adds to the ledger, and what the ledger adds up to.

namespace tsumugi {

// The entries a document records for draw (the document's draw number when not given).
// A document judged for that draw gives one judged entry with its winners and amounts; any
// other gives one entry per draw of its 継続回数, starting at that draw, to be judged later.
// Tickets are the patterns times the 各口数 when that mark is printed.
Outcome<std::vector<LedgerEntry>> entriesForDocument(const CTsumugiDoc& doc,
                                                     const std::filesystem::path& documentPath,
                                                     std::optional<std::int64_t> draw,
                                                     const std::string& recordedAt);

// The local time as the ledger stores it, "YYYY-MM-DD HH:MM:SS".
std::string ledgerTimestamp();

struct LedgerSummary {
    std::int64_t entries = 0;
    std::int64_t waiting = 0; // entries not judged yet
    std::int64_t spent = 0;
    std::int64_t won = 0;
    std::int64_t balance = 0;
    std::int64_t returnPermille = 0; // won / spent in tenths of a percent, rounded half up
    std::optional<LedgerEntry> best; // the entry that won most (the first of equals); none without a win
};

LedgerSummary summarize(const std::vector<LedgerEntry>& entries);

// "12.3" for 123 permille.
std::string percentText(std::int64_t permille);
// "entries=N spent=S won=W balance=B return=R%"
std::string summaryLine(const LedgerSummary& summary);
// "ID DRAW tickets=T cost=C won=W doc=NAME"; W is "?" for an entry not judged yet.
std::string listLine(const LedgerEntry& entry);

// The year an entry counts in: the draw's date when known, else the day it was recorded.
int entryYear(const LedgerEntry& entry);
// "YYYY-MM" by the same rule.
std::string entryMonth(const LedgerEntry& entry);

// The export: a header line and one line per entry, UTF-8 with CR LF.
std::string ledgerCsv(const std::vector<LedgerEntry>& entries);
// The export written in Shift_JIS through the safe save.
Outcome<void> exportLedgerCsv(const std::vector<LedgerEntry>& entries, const std::filesystem::path& path);

// The ledger beside the user's copy of the draw database; empty when there is no user
// data folder.
std::filesystem::path defaultLedgerPath();

} // namespace tsumugi

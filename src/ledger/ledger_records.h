#pragma once

#include "common/outcome.h"
#include "ledger/ledger_entry.h"
#include "patterns/document.h"
#include "results/results_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What a document adds to the ledger, and what the ledger adds up to.

namespace tsumugi {

// The last draw number the ledger takes: far beyond any real draw (about two thousand so
// far); a larger one is a slip of the keyboard or a damaged document.
inline constexpr std::int64_t LedgerLastDraw = 99999;

// The entries a document records for draw (the document's draw number when not given).
// A document judged for that draw gives one judged entry with its winners and amounts; any
// other gives one entry per draw of its 継続回数, starting at that draw, to be judged later.
// Tickets are the patterns times the 各口数 when that mark is printed. The entries are
// keyed by the document's real path (links resolved), so one file is one purchase
// whatever name it was reached by. A rank won whose prize is not known leaves the amount
// unknown. Counts outside what the print settings dialog allows, draws outside 1 to
// LedgerLastDraw and sums that would not fit in 64 bits are refused.
// The results record gives each entry its draw's date, and a judged entry the prizes of the
// ranks whose prize field is empty, when its numbers are the judged ones; a typed prize
// stands.
Outcome<std::vector<LedgerEntry>> entriesForDocument(const CDocument& doc,
                                                     const std::filesystem::path& documentPath,
                                                     std::optional<std::int64_t> draw,
                                                     const std::string& recordedAt,
                                                     const ResultsRecord& record);

// The entries waiting for prizes that the record now completes, completed: the amounts of
// the ranks not known yet from the record's prizes, the sum won, and the draw's date when
// the entry has none. The others are left out.
std::vector<LedgerEntry> completedByRecord(const std::vector<LedgerEntry>& entries,
                                           const ResultsRecord& record);

// The local time as the ledger stores it, "YYYY-MM-DD HH:MM:SS".
std::string ledgerTimestamp();

// Whether a new record of the same document and draw takes the stored entry's place
// without being asked: a judgement completes an entry that waited for the draw, and known
// prizes complete one that waited for them.
bool completesEntry(const LedgerEntry& stored, const LedgerEntry& incoming);

// The best rank an entry won: 1 to 5; 0 for none (or not judged).
int bestRank(const LedgerEntry& entry);

struct LedgerSummary {
    std::int64_t entries = 0;
    std::int64_t waiting = 0;        // entries not judged yet
    std::int64_t waitingPrizes = 0;  // judged entries whose prizes are not known yet
    std::int64_t spent = 0;          // over every entry
    std::int64_t won = 0;            // over the entries whose amounts are known
    std::int64_t balance = 0;        // won - spent
    std::int64_t returnPermille = 0; // won / spent in tenths of a percent, rounded half up
    // The best win: the best rank, then the larger known amount (an unknown one after the
    // known ones), then the first; an entry that won an amount without a rank (an old
    // record) after every rank. None without a win.
    std::optional<LedgerEntry> best;
};

// Refused when a total would not fit in 64 bits.
Outcome<LedgerSummary> summarize(const std::vector<LedgerEntry>& entries);

// "12.3" for 123 permille, "-0.5" for -5.
std::string percentText(std::int64_t permille);
// "entries=N spent=S won=W balance=B return=R%", then " unknown=K" when K judged entries
// wait for their prizes.
std::string summaryLine(const LedgerSummary& summary);
// "ID DRAW tickets=T cost=C won=W doc=NAME"; W is "?" while the amount is not known. The
// name's control characters and backslashes are escaped, so an entry stays one line.
std::string listLine(const LedgerEntry& entry);

// The year an entry counts in: the draw's date when known, else the day it was recorded.
int entryYear(const LedgerEntry& entry);
// "YYYY-MM" by the same rule.
std::string entryMonth(const LedgerEntry& entry);

// The export: a header line and one line per entry, UTF-8 with CR LF; an amount not known
// is an empty field.
std::string ledgerCsv(const std::vector<LedgerEntry>& entries);

// The ledger beside the user's copy of the draw database; empty when there is no user
// data folder.
std::filesystem::path defaultLedgerPath();

} // namespace tsumugi

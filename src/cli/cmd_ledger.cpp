/*
 * Runs the ledger subcommands named by the first positional word: cmdLedger matches it against a
 * fixed table and calls add, list, summary, export or delete. Each handler first checks the word
 * count, then works on the store at c.ledgerPath(). Reads go through storedEntries, which
 * completes entries still waiting for prizes from the results record. add builds entries from a
 * saved document, stores them and prints them as list does. export and delete act only on an
 * existing ledger and never create one.
 */
#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/document_io.h"
#include "ledger/ledger_export.h"
#include "ledger/ledger_records.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"

namespace tsumugi::cli {

namespace {

// The count includes the subcommand word itself, so "ledger list" is one word. cmdLedger has
// already checked that positional[0] exists before any handler calls this.
void expectWords(const Context& c, std::size_t count) {
    if (c.args.positional.size() != count)
        throw UsageError("ledger " + c.args.positional[0] + ": wrong number of arguments");
}

// An empty ledger path is reported as no ledger folder. Any failure from LedgerStore::open is
// passed on as its own message.
LedgerStore openLedger(const Context& c, LedgerStore::Open mode) {
    const std::filesystem::path path = c.ledgerPath();
    if (path.empty())
        throw CommandFailed(ledger_text::NoLedgerFolder);
    Outcome<LedgerStore> store = LedgerStore::open(path, mode);
    if (!store.ok())
        throw CommandFailed(store.message());
    return std::move(store).value();
}

// The entries to read, those waiting for prizes completed from the results record (and
// written so when the ledger can be written); a ledger that does not exist yet has none and
// is not made. Reading needs no write permission.
std::vector<LedgerEntry> storedEntries(const Context& c, const ResultsRecord& record) {
    const std::filesystem::path path = c.ledgerPath();
    // When the ledger file is absent, the result is simply empty. The file is not created, so list
    // and summary work without write permission.
    if (path.empty() || LedgerStore::missing(path))
        return {};
    Outcome<std::vector<LedgerEntry>> entries = entriesCompletedByRecord(path, record);
    if (!entries.ok())
        throw CommandFailed(entries.message());
    return std::move(entries).value();
}

// Loads the results record from the data folders on each call.
std::vector<LedgerEntry> storedEntries(const Context& c) {
    return storedEntries(c, loadResultsRecord(c.dataFolders));
}

// 収支に記録: prints the recorded entries as list does.
int ledgerAdd(Context& c) {
    // Takes two words: "add" and the document file, which is resolved against the start folder.
    expectWords(c, 2);
    if (c.args.positional[1].empty())
        throw UsageError("the document file needs a name");
    const std::filesystem::path path = c.startFolder / c.args.positional[1];
    const std::optional<long long> draw = c.args.integer("draw");
    // --draw is optional. When given, it must lie in 1..LedgerLastDraw; when absent, nullopt is
    // passed and entriesForDocument decides the draw.
    if (draw && (*draw <= 0 || *draw > LedgerLastDraw))
        throw UsageError("--draw takes a draw number from 1 to " + std::to_string(LedgerLastDraw));
    const CDocument doc = openDocument(path);
    const ResultsRecord record = loadResultsRecord(c.dataFolders);
    const Outcome<std::vector<LedgerEntry>> entries = entriesForDocument(
        doc, path, draw ? std::optional<std::int64_t>(*draw) : std::nullopt, ledgerTimestamp(), record);
    if (!entries.ok())
        throw CommandFailed(entries.message());

    LedgerStore store = openLedger(c, LedgerStore::Open::CreateWhenMissing);
    const bool replace = c.args.flags.count("replace") != 0;
    const Outcome<std::vector<std::int64_t>> ids = store.add(*entries, replace);
    // The replace hint is added only when --replace was not given and the conflicts query succeeds
    // with at least one clash. A failing conflicts query falls back to the plain add message.
    if (!ids.ok()) {
        const Outcome<std::vector<LedgerEntry>> conflicts = store.conflicts(*entries);
        if (!replace && conflicts.ok() && !conflicts->empty())
            throw CommandFailed(ids.message() + cli_text::LedgerReplaceHint);
        throw CommandFailed(ids.message());
    }
    // ids are matched to entries by position. Each entry is copied so that it can carry its new id
    // into the printed line.
    for (std::size_t k = 0; k < ids->size(); ++k) {
        LedgerEntry e = (*entries)[k];
        e.id = (*ids)[k];
        c.out << listLine(e) << "\n";
    }
    // Earlier entries whose prizes the record has by now are completed too.
    storedEntries(c, record);
    return 0;
}

int ledgerList(Context& c) {
    expectWords(c, 1);
    for (const LedgerEntry& e : storedEntries(c))
        c.out << listLine(e) << "\n";
    return 0;
}

int ledgerSummary(Context& c) {
    expectWords(c, 1);
    const Outcome<LedgerSummary> summary = summarize(storedEntries(c));
    if (!summary.ok())
        throw CommandFailed(summary.message());
    c.out << summaryLine(*summary) << "\n";
    return 0;
}

// A store is never written over; any other file that is there only with --force, as new.
int ledgerExport(Context& c) {
    expectWords(c, 2);
    if (c.args.positional[1].empty())
        throw UsageError("the export needs a file name");
    const std::filesystem::path path = c.startFolder / c.args.positional[1];
    if (const Outcome<void> allowed = checkLedgerExportTarget(path, c.ledgerPath()); !allowed.ok())
        throw CommandFailed(allowed.message());
    std::error_code ec;
    // symlink_status checks the link itself rather than its target, so even a dangling symlink
    // counts as an existing file and needs --force.
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found &&
        !c.args.flags.count("force"))
        throw CommandFailed(cli_text::documentExistsText(path.string()));
    const Outcome<void> written = exportLedgerCsv(storedEntries(c), path, c.ledgerPath());
    if (!written.ok())
        throw CommandFailed(written.message());
    return 0;
}

int ledgerDelete(Context& c) {
    expectWords(c, 2);
    const std::string& idText = c.args.positional[1];
    // Eighteen digits at most means the value is below 10^18, so std::stoll cannot overflow.
    // Leading zeros are allowed, so "007" is id 7.
    if (idText.empty() || idText.size() > 18 || idText.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("ID is an entry number as list prints it: " + idText);
    const std::int64_t id = std::stoll(idText);
    // A missing ledger is reported as no such entry rather than being opened, because opening here
    // must not create the file.
    if (LedgerStore::missing(c.ledgerPath()))
        throw CommandFailed(ledger_text::noSuchEntryText(id));
    LedgerStore store = openLedger(c, LedgerStore::Open::ExistingOnly);
    if (const Outcome<void> removed = store.remove(id); !removed.ok())
        throw CommandFailed(removed.message());
    return 0;
}

} // namespace

int cmdLedger(Context& c) {
    struct Sub {
        const char* name;
        int (*run)(Context&);
    };
    // The first entry whose name matches the word exactly wins. Anything else is a usage error.
    static const Sub subs[] = {{"add", ledgerAdd},
                               {"list", ledgerList},
                               {"summary", ledgerSummary},
                               {"export", ledgerExport},
                               {"delete", ledgerDelete}};
    if (c.args.positional.empty())
        throw UsageError("ledger needs a subcommand");
    for (const Sub& s : subs)
        if (c.args.positional[0] == s.name)
            return s.run(c);
    throw UsageError("unknown ledger subcommand " + c.args.positional[0]);
}

} // namespace tsumugi::cli

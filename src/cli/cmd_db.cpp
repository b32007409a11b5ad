#include "cli/commands.h"
#include "common/terminal_text.h"
#include "drawdb/csv_import.h"
#include "drawdb/database.h"
#include "drawdb/download.h"
#include "drawdb/maintenance.h"
#include "results/results_download.h"
#include "results/results_import.h"

#include <atomic>
#include <csignal>

namespace tsumugi::cli {

namespace {

// The store as データベースの管理 loads it; a file that cannot be opened, or is no
// database, ends the command rather than going on with an empty store that a save would
// then write over it.
CDrawDatabase loadStore(const Context& c, DrawDatabaseLoad& loaded) {
    CDrawDatabase db;
    loaded = loadDrawDatabaseFile(db, c.databasePath());
    if (loaded.refusal)
        throw CommandFailed(loaded.refusal->message);
    return db;
}

// For a command that will save: a file that did not read cleanly is never written over.
CDrawDatabase loadStoreToChange(const Context& c) {
    DrawDatabaseLoad loaded;
    CDrawDatabase db = loadStore(c, loaded);
    if (loaded.saveRefusal)
        throw CommandFailed(loaded.saveRefusal->message);
    return db;
}

void saveStore(const Context& c, const CDrawDatabase& db) {
    if (const Outcome<void> saved = saveDrawDatabaseFile(db, c.databasePath()); !saved)
        throw CommandFailed(saved.message());
}

// A stored text for the terminal, escaped so that a draw stays on one line whatever its
// texts hold.
std::string visibleText(const std::string& stored) {
    return escapedForTerminal(shownText(stored));
}

// "draw n1 n2 n3 n4 n5 n6 bonus", the texts as stored.
std::string drawLine(const DrawRecord& d) {
    std::string line = visibleText(d.drawNumber);
    for (const std::string& n : d.mainNumbers)
        line += " " + visibleText(n);
    return line + " " + visibleText(d.bonusNumber);
}

void expectWords(const Context& c, std::size_t count) {
    if (c.args.positional.size() != count)
        throw UsageError("db " + c.args.positional[0] + ": wrong number of arguments");
}

// The eight entry fields from the words at first: the dialog's edits take digits only.
DrawRecord entryFrom(const std::vector<std::string>& words, std::size_t first) {
    DrawRecord entry;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::string& w = words[first + i];
        if (w.find_first_not_of("0123456789") != std::string::npos)
            throw UsageError("the draw and its numbers take digits only: " + w);
    }
    entry.drawNumber = words[first];
    for (std::size_t i = 0; i < 6; ++i)
        entry.mainNumbers[i] = words[first + 1 + i];
    entry.bonusNumber = words[first + 7];
    return storedDraw(entry);
}

int dbList(Context& c) {
    expectWords(c, 1);
    DrawDatabaseLoad loaded;
    const CDrawDatabase db = loadStore(c, loaded);
    // Damage is shown, as the dialog shows it, and the list goes on with what was read.
    if (loaded.saveRefusal)
        c.err << loaded.saveRefusal->message << "\n";
    for (std::size_t i = 0; i < db.size(); ++i)
        c.out << drawLine(db.row(i)) << "\n";
    return 0;
}

int dbAdd(Context& c) {
    expectWords(c, 9);
    const DrawRecord entry = entryFrom(c.args.positional, 1);
    CDrawDatabase db = loadStoreToChange(c);
    if (const Outcome<void> checked = addDrawEntry(db, entry); !checked)
        throw CommandFailed(checked.message());
    saveStore(c, db);
    return 0;
}

int dbChange(Context& c) {
    expectWords(c, 10);
    const std::string& rowText = c.args.positional[1];
    if (rowText.empty() || rowText.find_first_not_of("0123456789") != std::string::npos || rowText.size() > 9)
        throw UsageError("ROW is a row number from 1: " + rowText);
    const DrawRecord entry = entryFrom(c.args.positional, 2);
    CDrawDatabase db = loadStoreToChange(c);
    // A row the list does not have is no selection at all.
    const long row = std::stol(rowText);
    std::optional<std::size_t> selected;
    if (row >= 1 && static_cast<std::size_t>(row) <= db.size())
        selected = static_cast<std::size_t>(row - 1);
    if (const Outcome<void> checked = changeDrawEntry(db, selected, entry); !checked)
        throw CommandFailed(checked.message());
    saveStore(c, db);
    return 0;
}

int dbDownload(Context& c) {
    expectWords(c, 2);
    const std::string& drawNumber = c.args.positional[1];
    if (drawNumber.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("the draw takes digits only: " + drawNumber);
    if (const Outcome<void> checked = checkDrawDownloadStart(drawNumber); !checked)
        throw CommandFailed(checked.message());
    const YearMonth today = todayFor(c);
    const DownloadSettings settings = downloadSettingsFor(c);
    if (const Outcome<void> checked = checkDownloadHost(settings); !checked)
        throw CommandFailed(checked.message());
    std::atomic<int> progress{0};
    const DrawDownloadResult result = downloadDraw(drawNumber, settings, today, progress);
    if (!result.found) {
        // The GUI shows the network's own words in a box first.
        std::string message = result.errorText.empty() ? "" : result.errorText + "\n";
        throw CommandFailed(message + drawdb_text::DownloadFailed);
    }
    c.out << drawLine(result.draw) << "\n";
    return 0;
}

// Ctrl-C during db update: the walk stops and what was fetched is saved.
std::atomic<bool> g_updateRunning{true};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void stopUpdate(int) {
    g_updateRunning.store(false);
}

int dbUpdate(Context& c) {
    expectWords(c, 1);
    const YearMonth today = todayFor(c);
    const DownloadSettings settings = downloadSettingsFor(c);
    if (const Outcome<void> checked = checkDownloadHost(settings); !checked)
        throw CommandFailed(checked.message());
    CDrawDatabase db = loadStoreToChange(c);
    std::atomic<int> progress{0};
    g_updateRunning.store(true);
    // Ctrl-C stops the walk only while it runs; the old handler is back however it ends.
    struct CtrlCHandler {
        void (*previous)(int) = std::signal(SIGINT, stopUpdate);
        ~CtrlCHandler() { std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous); }
    };
    AutoUpdateResult result;
    {
        const CtrlCHandler stopOnCtrlC;
        result = runAutoUpdate(db.m_drawNumbers, settings, today, progress, &g_updateRunning);
    }
    // A network failure ends the walk like a draw not found: what was fetched is kept. With
    // nothing fetched at all, the update failed.
    if (!result.errorText.empty())
        c.err << result.errorText << "\n";
    if (result.fetched.empty() && !result.errorText.empty())
        throw CommandFailed(drawdb_text::DownloadFailed);
    applyAutoUpdate(db, result);
    saveStore(c, db);
    // The record follows the database; a draw it holds otherwise is said and left as it is.
    for (const std::string& message : recordDownloads(c.dataFolders, result.pages))
        c.err << message << "\n";
    for (const DrawRecord& d : result.fetched)
        c.out << drawLine(d) << "\n";
    if (result.stopped)
        throw CommandFailed(drawdb_text::UpdateStopped);
    if (result.limitReached)
        c.err << drawdb_text::updateLimitText() << "\n";
    c.out << drawdb_text::UpdateDone << "\n";
    return 0;
}

int dbImport(Context& c) {
    expectWords(c, 2);
    CDrawDatabase db = loadStoreToChange(c);
    ResultsRecord record = loadResultsRecord(c.dataFolders);
    if (!record.warning.empty())
        c.err << terminalText(record.warning) << "\n";
    const Outcome<ResultsCsvImport> imported = importResultsCsvFile(
        db, record, resultsStorePath(c.dataFolders), c.startFolder / c.args.positional[1]);
    if (!imported)
        throw CommandFailed(imported.message());
    const CsvImportResult& result = imported->draws;
    if (result.added)
        saveStore(c, db);
    c.out << resultsImportReport(*imported);
    // Nothing added to the database or the record, and lines were refused: the import failed.
    const ResultsMerge& results = imported->results;
    if (result.added == 0 && results.added == 0 && results.completed == 0 && !result.refused.empty()) {
        c.err << drawdb_text::CsvNothingAdded << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int cmdDb(Context& c) {
    struct Sub {
        const char* name;
        int (*run)(Context&);
    };
    static const Sub subs[] = {{"list", dbList},         {"add", dbAdd},       {"change", dbChange},
                               {"download", dbDownload}, {"update", dbUpdate}, {"import", dbImport}};
    if (c.args.positional.empty())
        throw UsageError("db needs a subcommand");
    for (const Sub& s : subs)
        if (c.args.positional[0] == s.name)
            return s.run(c);
    throw UsageError("unknown db subcommand " + c.args.positional[0]);
}

} // namespace tsumugi::cli

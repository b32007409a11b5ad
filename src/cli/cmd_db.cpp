#include "cli/commands.h"
#include "drawdb/csv_import.h"
#include "drawdb/database.h"
#include "drawdb/download.h"
#include "drawdb/maintenance.h"

#include <atomic>

namespace tsumugi::cli {

namespace {

// The store as データベースの管理 loads it; a file that cannot be opened ends the command
// rather than going on with an empty store that a save would then write over it.
CLotoDataBase loadStore(const Context& c) {
    CLotoDataBase db;
    const DrawDatabaseFileResult loaded = loadDrawDatabaseFile(db, c.databasePath());
    if (!loaded.ok)
        throw CommandFailed(loaded.message);
    return db;
}

void saveStore(const Context& c, const CLotoDataBase& db) {
    const DrawDatabaseFileResult saved = saveDrawDatabaseFile(db, c.databasePath());
    if (!saved.ok)
        throw CommandFailed(saved.message);
}

// "draw n1 n2 n3 n4 n5 n6 bonus", the texts as stored.
std::string drawLine(const DrawRecord& d) {
    std::string line = d.drawNumber;
    for (const std::string& n : d.mainNumbers)
        line += " " + n;
    return line + " " + d.bonusNumber;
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
    return entry;
}

int dbList(Context& c) {
    expectWords(c, 1);
    const CLotoDataBase db = loadStore(c);
    for (std::size_t i = 0; i < db.size(); ++i)
        c.out << drawLine(db.row(i)) << "\n";
    return 0;
}

int dbAdd(Context& c) {
    expectWords(c, 9);
    const DrawRecord entry = entryFrom(c.args.positional, 1);
    CLotoDataBase db = loadStore(c);
    if (auto refusal = addDrawEntry(db, entry))
        throw CommandFailed(*refusal);
    saveStore(c, db);
    return 0;
}

int dbChange(Context& c) {
    expectWords(c, 10);
    const std::string& rowText = c.args.positional[1];
    if (rowText.empty() || rowText.find_first_not_of("0123456789") != std::string::npos || rowText.size() > 9)
        throw UsageError("ROW is a row number from 1: " + rowText);
    const DrawRecord entry = entryFrom(c.args.positional, 2);
    CLotoDataBase db = loadStore(c);
    // A row the list does not have is no selection at all.
    const long row = std::stol(rowText);
    std::optional<std::size_t> selected;
    if (row >= 1 && static_cast<std::size_t>(row) <= db.size())
        selected = static_cast<std::size_t>(row - 1);
    if (auto refusal = changeDrawEntry(db, selected, entry))
        throw CommandFailed(*refusal);
    saveStore(c, db);
    return 0;
}

int dbDownload(Context& c) {
    expectWords(c, 2);
    const std::string& drawNumber = c.args.positional[1];
    if (drawNumber.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("the draw takes digits only: " + drawNumber);
    if (auto refusal = checkDrawDownloadStart(drawNumber))
        throw CommandFailed(*refusal);
    const YearMonth today = todayFor(c);
    const DownloadSettings settings = downloadSettingsFor(c);
    if (auto refusal = checkDownloadHost(settings))
        throw CommandFailed(*refusal);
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

int dbUpdate(Context& c) {
    expectWords(c, 1);
    const YearMonth today = todayFor(c);
    const DownloadSettings settings = downloadSettingsFor(c);
    if (auto refusal = checkDownloadHost(settings))
        throw CommandFailed(*refusal);
    CLotoDataBase db = loadStore(c);
    std::atomic<int> progress{0};
    const AutoUpdateResult result = runAutoUpdate(db.m_drawNumbers, settings, today, progress);
    // A network failure ends the walk like a draw not found: what was fetched is kept.
    if (!result.errorText.empty())
        c.err << result.errorText << "\n";
    applyAutoUpdate(db, result);
    saveStore(c, db);
    for (const DrawRecord& d : result.fetched)
        c.out << drawLine(d) << "\n";
    c.out << drawdb_text::UpdateDone << "\n";
    return 0;
}

int dbImport(Context& c) {
    expectWords(c, 2);
    CLotoDataBase db = loadStore(c);
    const CsvImportResult result = importDrawsCsvFile(db, c.startFolder / c.args.positional[1]);
    if (!result.ok)
        throw CommandFailed(result.message);
    if (result.added)
        saveStore(c, db);
    c.out << csvImportReport(result);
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

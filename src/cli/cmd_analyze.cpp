/*
 * Runs the analysis from a chosen start draw and prints the per-number list. It checks --from and
 * --sort before the database is read, runs analyzeDraws, turns the stats into rows and sorts them
 * when asked. The CSV lines go to standard output and, optionally, to --csv and --text files under
 * the start folder.
 */
#include "analysis/analysis_export.h"
#include "analysis/analysis_list.h"
#include "analysis/statistics.h"
#include "cli/commands.h"
#include "cli/database_io.h"

#include <atomic>
#include <limits>

namespace tsumugi::cli {

namespace {

struct SortRequest {
    int column = 0;
    bool descending = false;
};

// A column may be followed by ":asc" or ":desc". "5:desc" sorts column 5 descending, "5" sorts
// ascending, and "5:up" is a UsageError. analysisColumnByName resolves the column part.
SortRequest parseSort(const std::string& text) {
    SortRequest sort;
    std::string name = text;
    if (auto colon = text.find(':'); colon != std::string::npos) {
        const std::string direction = text.substr(colon + 1);
        if (direction == "desc")
            sort.descending = true;
        else if (direction != "asc")
            throw UsageError("--sort direction must be asc or desc: " + text);
        name = text.substr(0, colon);
    }
    auto column = analysisColumnByName(name);
    if (!column)
        throw UsageError("--sort needs a column 0-13 or one of " + analysisColumnNames() + ": " + text);
    sort.column = *column;
    return sort;
}

} // namespace

// 分析 from the start draw, then the list as shown (sorted when asked) to the terminal and
// to the export files.
int cmdAnalyze(Context& c) {
    if (!c.args.positional.empty())
        throw UsageError("analyze takes no file");
    const auto from = c.args.integer("from");
    if (!from)
        throw UsageError("--from is required");
    // integer() saturates, so a value beyond 32 bits is refused here before the cast below.
    if (*from < std::numeric_limits<std::int32_t>::min() || *from > std::numeric_limits<std::int32_t>::max())
        throw UsageError("--from is out of range");
    std::optional<SortRequest> sort;
    // --sort is parsed before the database read, so a bad --sort fails without the file being
    // opened.
    if (auto s = c.args.value("sort"))
        sort = parseSort(*s);

    const CDrawDatabase db = readDatabase(c);
    const auto startDraw = static_cast<std::int32_t>(*from);
    std::atomic<int> progress{0};
    const AnalysisOutcome outcome = analyzeDraws(db, startDraw, progress);
    if (outcome.refusal)
        throw CommandFailed(outcome.refusal->message);

    std::vector<AnalysisRow> rows = analysisRows(outcome.stats);
    if (sort)
        sortAnalysisRows(rows, sort->column, sort->descending);

    for (const std::string& line : analysisCsvLines(rows))
        c.out << line << "\n";
    // Export files are written after the list has already been printed; a failed write still ends
    // with status 1. A relative name joins the start folder, while an absolute one replaces it.
    if (auto csv = c.args.value("csv"))
        if (const Outcome<void> written = writeAnalysisExport(c.startFolder / *csv, analysisCsvLines(rows));
            !written)
            throw CommandFailed(written.message());
    if (auto text = c.args.value("text"))
        if (const Outcome<void> written =
                writeAnalysisExport(c.startFolder / *text, analysisTextLines(rows, startDraw));
            !written)
            throw CommandFailed(written.message());
    return 0;
}

} // namespace tsumugi::cli

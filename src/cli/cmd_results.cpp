/*
 * Lists the results record's draws one line each, kept to the range --from..--to; a load warning
 * goes to standard error first.
 */
#include "cli/cli.h"
#include "cli/commands.h"
#include "results/results_record.h"

namespace tsumugi::cli {

// The results record, one draw a line.
int cmdResultsList(Context& c) {
    const std::optional<std::int32_t> from = c.drawLimit("from");
    const std::optional<std::int32_t> to = c.drawLimit("to");
    const ResultsRecord record = loadResultsRecord(c.dataFolders);
    if (!record.warning.empty())
        c.err << terminalText(record.warning) << "\n";
    for (const auto& [draw, result] : record.draws) {
        // A missing limit leaves that side open, and a draw equal to a limit is still printed.
        if ((from && draw < *from) || (to && draw > *to))
            continue;
        c.out << resultsListLine(result) << "\n";
    }
    return 0;
}

} // namespace tsumugi::cli

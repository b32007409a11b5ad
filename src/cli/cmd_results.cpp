#include "cli/cli.h"
#include "cli/commands.h"
#include "results/results_record.h"

#include <limits>

namespace tsumugi::cli {

namespace {

std::optional<std::int32_t> drawLimit(const Context& c, const char* name) {
    const std::optional<long long> value = c.args.integer(name);
    if (!value)
        return std::nullopt;
    if (*value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        throw UsageError(std::string("--") + name + " is out of range");
    return static_cast<std::int32_t>(*value);
}

} // namespace

// The results record, one draw a line.
int cmdResultsList(Context& c) {
    const std::optional<std::int32_t> from = drawLimit(c, "from");
    const std::optional<std::int32_t> to = drawLimit(c, "to");
    const ResultsRecord record = loadResultsRecord(c.dataFolders);
    if (!record.warning.empty())
        c.err << terminalText(record.warning) << "\n";
    for (const auto& [draw, result] : record.draws) {
        if ((from && draw < *from) || (to && draw > *to))
            continue;
        c.out << resultsListLine(result) << "\n";
    }
    return 0;
}

} // namespace tsumugi::cli

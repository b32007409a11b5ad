/*
 * Runs the backtest command. It checks --from and --last, builds a BacktestRequest from the
 * options and lets startBacktest check that request against the database and template folder. It
 * then runs the backtest and prints one line per tested draw, then the summary lines. Optionally
 * the same results go to a CSV file.
 */
#include "analysis/analysis_export.h"
#include "cli/commands.h"
#include "cli/database_io.h"
#include "predict/backtest.h"
#include "predict/prediction_commands.h"

#include <atomic>
#include <limits>
#include <utility>

namespace tsumugi::cli {

// 検証: each of the last K stored draws predicted from the draws before it; one line a draw,
// then the summary beside the chance baseline and the test's verdict.
int cmdPredictBacktest(Context& c) {
    if (!c.args.positional.empty())
        throw UsageError("predict backtest takes no file");
    const std::optional<long long> from = c.args.integer("from");
    if (!from)
        throw UsageError("--from is required");
    if (*from < std::numeric_limits<std::int32_t>::min() || *from > std::numeric_limits<std::int32_t>::max())
        throw UsageError("--from is out of range");
    if (!c.args.has("last"))
        throw UsageError("--last is required");

    BacktestRequest request;
    request.startDraw = static_cast<std::int32_t>(*from);
    request.lastDraws = intOptionOf(c, "last", 100);
    request.top = intOptionOf(c, "top", 10);
    request.options = predictionOptionsOf(c);
    request.patterns = c.args.flags.count("patterns") > 0;
    request.patternCount = intOptionOf(c, "count", 1);
    // Without --seed, one number is drawn from the clock, so the request always carries a concrete
    // seed.
    if (auto seed = c.seed())
        request.seed = *seed;
    else
        request.seed = RandomSource::fromClock().next();

    const CDrawDatabase db = readDatabase(c);
    // The request is moved into startBacktest. The local copy is then empty until it is taken back
    // below.
    Outcome<BacktestStart> start = startBacktest(db, std::move(request), c.templateFolder());
    if (!start)
        throw CommandFailed(start.message());
    // Template messages go to the error stream and do not stop the run.
    for (const std::string& message : start->templateMessages)
        c.err << message << "\n";
    // The request comes back from startBacktest, and every later call, the output lines included,
    // uses this returned request.
    request = std::move(start->request);

    std::atomic<int> progress{0};
    // Nothing clears this flag, so the run always goes to its end.
    const std::atomic<bool> keepRunning{true};
    const BacktestResult result = runBacktest(db, request, progress, keepRunning);
    if (result.refusal)
        throw CommandFailed(result.refusal->message);

    for (const BacktestDraw& draw : result.draws)
        c.out << backtestDrawLine(draw, request.patterns) << "\n";
    for (const std::string& line : backtestSummaryLines(result.summary, request.patterns))
        c.out << line << "\n";
    if (auto csv = c.args.value("csv"))
        if (const Outcome<void> written =
                writeAnalysisExport(c.startFolder / *csv, backtestCsvLines(request, result));
            !written)
            throw CommandFailed(written.message());
    return 0;
}

} // namespace tsumugi::cli

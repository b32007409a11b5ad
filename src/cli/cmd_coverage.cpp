/*
 * Two commands over a ticket document's patterns. cmdCoverage reports subset coverage for the
 * given numbers and the number of outcomes per prize rank. cmdHistory judges the patterns against
 * stored draws within an optional --from/--to range, pricing wins with the prize table from the
 * results record. Each prints lines of key=value pairs, one per entry, and then a totals line.
 */
#include "cli/commands.h"
#include "cli/database_io.h"
#include "cli/document_io.h"
#include "coverage/coverage.h"
#include "coverage/history.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace tsumugi::cli {

namespace {

// Comma-separated values: {3, 7, 12} gives "3,7,12" and an empty range gives "". It uses
// std::to_string, so only numeric elements fit.
std::string joined(const auto& values) {
    std::string text;
    for (const auto& v : values)
        text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

} // namespace

// 買い目の分析, coverage part.
int cmdCoverage(Context& c) {
    const CDocument doc = openDocument(documentArgument(c));
    NumberList numbers;
    // Each value is clamped to 32 bits so the cast cannot wrap: 5000000000 becomes 2147483647.
    if (auto list = c.args.numberList("numbers"))
        for (long long n : *list)
            numbers.push_back(static_cast<std::int32_t>(std::clamp<long long>(
                n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    const Outcome<CoverageReport> report = analyseCoverage(doc.m_patterns, numbers, progress, keepRunning);
    if (!report)
        throw CommandFailed(report.message());
    for (const CoverageLine& line : report->lines)
        c.out << "m=" << line.m << " subsets=" << line.subsets << " best=" << joined(line.best) << "\n";
    const RankChances& chances = report->chances;
    // This prints ranks 1 to 5 on one line, as "rank1=… rank2=…", followed by the any-rank count
    // and the total number of outcomes.
    for (std::size_t r = 0; r < 5; ++r)
        c.out << (r ? " " : "") << "rank" << r + 1 << "=" << chances.outcomes[r];
    c.out << " any=" << chances.any << " total=" << PossibleOutcomes << "\n";
    return 0;
}

// 買い目の分析, history part.
int cmdHistory(Context& c) {
    const CDocument doc = openDocument(documentArgument(c));
    HistoryRange range;
    // A missing option leaves that end of the range open. A value beyond 32 bits is a UsageError.
    range.from = c.drawLimit("from");
    range.to = c.drawLimit("to");
    const CDrawDatabase db = readDatabase(c);
    // A part of the record that cannot be read is left out: the figures go on, and say so.
    const ResultsRecord record = loadResultsRecord(c.dataFolders);
    if (!record.warning.empty())
        c.err << record.warning << "\n";
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    const Outcome<HistoryReport> report =
        judgeHistory(doc.m_patterns, db, prizeTableOf(record), range, progress, keepRunning);
    if (!report)
        throw CommandFailed(report.message());
    for (const HistoryDraw& d : report->draws) {
        c.out << d.draw << " best=" << d.best << " winners=" << joined(d.winners) << " won=";
        // "?" marks a draw whose prizes are not known, so no amount is claimed for it.
        if (d.prizesKnown)
            c.out << d.won;
        else
            c.out << "?";
        c.out << "\n";
    }
    const HistoryTotals& t = report->totals;
    c.out << "draws=" << t.draws << " tickets=" << t.tickets << " cost=" << t.cost << " won=" << t.won
          << " balance=" << t.balance << " expected=" << t.expected << " unknown=" << t.drawsWithoutPrizes
          << " unpaid=" << t.drawsUnpaid << "\n";
    // The lines stand as read, but totals over a damaged database cannot be vouched for.
    return report->databaseWarning.empty() ? 0 : 1;
}

} // namespace tsumugi::cli

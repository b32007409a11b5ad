/*
 * Builds the analysis CSV as lines in a fixed order: the coverage title, header, one row per
 * coverage line, then the chances title, header and row; then the history title, an optional
 * database warning, the header, one row per draw, and the totals header and row. A null report
 * leaves out its whole part.
 */
#include "coverage/analysis_csv.h"

#include "coverage/coverage_texts.h"

namespace tsumugi {

namespace {

// to_string never returns an empty string, so the empty test holds only before the first value and
// no leading comma is written.
template <class Values> std::string joined(const Values& values) {
    std::string text;
    for (const auto& v : values)
        text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

} // namespace

std::vector<std::string> listAnalysisCsvLines(const CoverageReport* coverage, const HistoryReport* history) {
    std::vector<std::string> lines;
    if (coverage) {
        lines.push_back(coverage_text::CsvCoverageTitle);
        lines.push_back(coverage_text::CsvCoverageHead);
        for (const CoverageLine& line : coverage->lines)
            lines.push_back(std::to_string(line.m) + "," + std::to_string(line.subsets) + "," +
                            joined(line.best));
        lines.push_back(coverage_text::CsvChancesTitle);
        lines.push_back(coverage_text::CsvChancesHead);
        // One row: the outcomes in order, then their sum; outcomes 1,2,3,4,5 with any 15 give
        // "1,2,3,4,5,15".
        lines.push_back(joined(coverage->chances.outcomes) + "," + std::to_string(coverage->chances.any));
    }
    if (history) {
        lines.push_back(coverage_text::CsvHistoryTitle);
        // The figures below rest on a damaged database: said before them, as the window does.
        if (!history->databaseWarning.empty())
            lines.push_back(history->databaseWarning);
        lines.push_back(coverage_text::CsvHistoryHead);
        for (const HistoryDraw& d : history->draws)
            lines.push_back(
                std::to_string(d.draw) + "," + std::to_string(d.best) + "," + joined(d.winners) + "," +
                (d.prizesKnown ? std::to_string(d.won) : std::string(coverage_text::UnknownAmount)));
        const HistoryTotals& t = history->totals;
        lines.push_back(coverage_text::CsvTotalsHead);
        lines.push_back(
            joined(std::vector<std::int64_t>{t.draws, t.tickets, t.cost, t.won, t.balance, t.expected}));
    }
    return lines;
}

} // namespace tsumugi

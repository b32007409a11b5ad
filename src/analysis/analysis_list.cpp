/*
 * Builds and orders the rows of the analysis list. analysisRows formats one AnalysisRow of 14
 * texts per number from NumberStats through analysisRow. sortAnalysisRows reorders those rows in
 * place by one column, using compareAnalysisCells, which reads the texts back as numbers rather
 * than comparing them as strings. analysisColumnByName and analysisColumnNames map tsumugi-cli's
 * --sort argument to a column index. AnalysisListColumns gives each column's header and width in
 * the same index order as the row cells.
 */
#include "analysis/analysis_list.h"

#include "analysis/analysis_texts.h"
#include "analysis/statistics.h"
#include "common/textnum.h"

#include <cmath>
#include <cstdio>

namespace tsumugi {

// The count, rate and cycle titles appear twice, once for the main numbers and once for the bonus
// numbers; column 13 repeats the number column.
const std::array<AnalysisColumn, AnalysisColumnCount> AnalysisListColumns = {{
    {analysis_text::ColumnNumber, 40},
    {analysis_text::ColumnMain, 55},
    {analysis_text::ColumnCount, 70},
    {analysis_text::ColumnRate, 70},
    {analysis_text::ColumnCycle, 70},
    {analysis_text::ColumnConsecutive, 70},
    {analysis_text::ColumnConsecutiveRate, 70},
    {analysis_text::ColumnCompanions, 100},
    {analysis_text::ColumnLastDraw, 130},
    {analysis_text::ColumnBonus, 55},
    {analysis_text::ColumnCount, 70},
    {analysis_text::ColumnRate, 70},
    {analysis_text::ColumnCycle, 70},
    {analysis_text::ColumnNumber, 40},
}};

namespace {

std::string format(const char* fmt, auto... values) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, values...);
    return buf;
}

// The names tsumugi-cli accepts for --sort; empty names are the heading columns.
constexpr std::array<const char*, AnalysisColumnCount> ColumnNames = {
    "number",     "",     "count", "rate",        "cycle",      "consecutive", "consecutive-rate",
    "companions", "last", "",      "bonus-count", "bonus-rate", "bonus-cycle", ""};

} // namespace

AnalysisRow analysisRow(const NumberStats& s, int k) {
    AnalysisRow row;
    // k is zero-based, so k = 0 gives "01" and k = 42 gives "43".
    row[0] = format("%02d", k + 1);
    row[2] = format("%d", s.m_count[k]);
    row[3] = format("%.2f", s.m_rate[k]);
    row[4] = format("%.2f", s.m_cycle[k]);
    row[5] = format("%d", s.m_consecutiveCount[k]);
    row[6] = format("%.2f", s.m_consecutiveRate[k]);
    const CompanionRow& c = s.m_companionRows[k];
    // Entries 43 to 45 of the companion row hold the three best companions, which are ranked only
    // for numbers drawn at least once, so a number with no count shows the placeholder instead.
    // Cells 1 and 9 stay empty as heading columns.
    row[7] = s.m_count[k] ? format(analysis_text::CompanionsFormat, c.values[43], c.values[44], c.values[45])
                          : std::string(analysis_text::NoCompanions);
    row[8] = format("%d", s.m_lastDraw[k]);
    row[10] = format("%d", s.m_bonusCount[k]);
    row[11] = format("%.2f", s.m_bonusRate[k]);
    row[12] = format("%.2f", s.m_bonusCycle[k]);
    row[13] = row[0];
    return row;
}

std::vector<AnalysisRow> analysisRows(const NumberStats& stats) {
    std::vector<AnalysisRow> rows;
    // Stats that do not have all 43 counts, such as empty ones, give no rows instead of reading
    // past the arrays.
    if (stats.m_count.size() < static_cast<std::size_t>(LottoNumbers))
        return rows;
    rows.reserve(LottoNumbers);
    for (int k = 0; k < LottoNumbers; ++k)
        rows.push_back(analysisRow(stats, k));
    return rows;
}

int compareAnalysisCells(std::string_view a, std::string_view b, int column, bool descending) {
    if (column == 1 || column == 7 || column == 9)
        return 0;
    const double va = atofRule(a), vb = atofRule(b);
    // Example: "3" against "5" ascending gives (3 - 5) * 100 = -200, so -1; descending flips the
    // difference to +200, so 1, and the larger value goes first.
    const double scaled = std::trunc((descending ? vb - va : va - vb) * 100.0);
    // Only the sign matters; it also keeps huge differences out of an int conversion.
    return scaled > 0 ? 1 : scaled < 0 ? -1 : 0;
}

void sortAnalysisRows(std::vector<AnalysisRow>& rows, int column, bool descending) {
    // An out-of-range column leaves the rows in their current order.
    if (column < 0 || column >= AnalysisColumnCount)
        return;
    // Insertion sort: 43 rows, stable, and never out of bounds whatever the comparison says.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // A row moves left only while its left neighbour compares strictly greater, so equal rows
        // keep their order.
        for (std::size_t j = i;
             j > 0 && compareAnalysisCells(rows[j - 1][column], rows[j][column], column, descending) > 0; --j)
            std::swap(rows[j - 1], rows[j]);
    }
}

std::optional<int> analysisColumnByName(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    // An all-digit name is a column index: "07" gives 7 and "13" gives 13, while "14" and "007"
    // are refused.
    if (name.find_first_not_of("0123456789") == std::string_view::npos) {
        if (name.size() > 2)
            return std::nullopt;
        const int v = atoiRule(name);
        return v < AnalysisColumnCount ? std::optional<int>(v) : std::nullopt;
    }
    // Columns with empty names (1, 9 and 13) can only be chosen by index.
    for (int c = 0; c < AnalysisColumnCount; ++c)
        if (*ColumnNames[c] && name == ColumnNames[c])
            return c;
    return std::nullopt;
}

std::string analysisColumnNames() {
    std::string names;
    // The result starts "number|count|rate|...", with the empty heading names left out.
    for (const char* n : ColumnNames) {
        if (!*n)
            continue;
        if (!names.empty())
            names += '|';
        names += n;
    }
    return names;
}

} // namespace tsumugi

#pragma once

#include "drawdb/database.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The analysis list: one row of texts per number, as the dialog shows it and as the
// exports read it back, and its sort by a column.

namespace tsumugi {

inline constexpr int AnalysisColumnCount = 14;
using AnalysisRow = std::array<std::string, AnalysisColumnCount>;

struct AnalysisColumn {
    const char* header;
    int width;
};
extern const std::array<AnalysisColumn, AnalysisColumnCount> AnalysisListColumns;

// Row k (number k + 1) of the list, formatted from the statistics.
AnalysisRow analysisRow(const NumberStats& stats, int k);
// The 43 rows in number order.
std::vector<AnalysisRow> analysisRows(const NumberStats& stats);

// The list's comparison of two cell texts of one column: both read by the atof rule,
// the difference times 100 truncated toward zero, so values closer than 0.01 apart are
// equal. The heading columns 1 and 9 and the companion column 7 compare every pair equal.
int compareAnalysisCells(std::string_view a, std::string_view b, int column, bool descending);
// Stable, and safe with the comparison above, which is not transitive in its equality.
void sortAnalysisRows(std::vector<AnalysisRow>& rows, int column, bool descending);

// One direction for every column, ascending first, flipping after each sort.
class AnalysisSortDirection {
public:
    // The direction for this sort; the next one goes the other way.
    bool takeDescending() {
        const bool d = m_descending;
        m_descending = !m_descending;
        return d;
    }
    bool nextIsDescending() const { return m_descending; }

private:
    bool m_descending = false;
};

// tsumugi-cli's names for the columns ("count", "rate", ...) or the column index as text.
std::optional<int> analysisColumnByName(std::string_view name);
// The names analysisColumnByName knows, "|"-separated, for the usage text.
std::string analysisColumnNames();

} // namespace tsumugi

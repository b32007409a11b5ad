/*
 * Turns each stored draw into a row of the drawn-numbers table. Main and bonus texts are read once
 * with atoiRule into a bit mask and a bonus value, so drawTableCell can answer any column without
 * parsing.
 */
#include "analysis/draw_table.h"

#include "analysis/analysis_texts.h"
#include "common/textnum.h"

namespace tsumugi {

namespace {
// Out-of-range values become 0, meaning no mark, which also keeps the mask shift below 43.
int inRange(std::int32_t v) {
    return v >= 1 && v <= 43 ? v : 0;
}
} // namespace

std::vector<DrawTableRow> drawTableRows(const CDrawDatabase& db) {
    std::vector<DrawTableRow> rows;
    rows.reserve(db.size());
    for (std::size_t i = 0; i < db.size(); ++i) {
        const DrawRecord draw = db.row(i);
        DrawTableRow row;
        row.drawNumber = shownText(draw.drawNumber);
        for (const std::string& text : draw.mainNumbers)
            if (const int v = inRange(atoiRule(text)))
                row.mainMask |= std::uint64_t{1} << (v - 1);
        row.bonus = inRange(atoiRule(draw.bonusNumber));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string drawTableCell(const DrawTableRow& row, int column) {
    if (column == 0)
        return row.drawNumber;
    if (column < 1 || column > 43)
        return {};
    // The bonus mark is written after the main marks, so it is the one that shows.
    if (row.bonus == column)
        return "B";
    // Bit column - 1 is tested, so the main number 43 is bit 42.
    if (row.mainMask & (std::uint64_t{1} << (column - 1)))
        return analysis_text::DrawTableMark;
    return {};
}

} // namespace tsumugi

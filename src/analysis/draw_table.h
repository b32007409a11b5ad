#pragma once

#include "drawdb/database.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The table of drawn numbers (出目表): one row per stored draw, one column per number.

namespace tsumugi {

inline constexpr int DrawTableColumnCount = 44;

struct DrawTableRow {
    std::string drawNumber;
    std::uint64_t mainMask = 0; // bit v - 1: a main number converts to v (1..43)
    int bonus = 0;              // the bonus converted, 0 when outside 1..43
};

// Rows for the stored draws in stored order; short arrays read as empty texts.
std::vector<DrawTableRow> drawTableRows(const CDrawDatabase& db);

// Column 0 is the draw number; column v holds "B" for the bonus (which wins over a main
// number of the same value), "●" for a main number, else nothing.
std::string drawTableCell(const DrawTableRow& row, int column);

} // namespace tsumugi

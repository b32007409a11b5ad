#pragma once

#include "common/records.h"
#include "patterns/pattern.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi {

// Positions on a mark sheet are in 0.1 mm from the top-left corner of the printable
// area, x to the right and y upwards, so everything on the page has a negative y.

// A filled mark; right > left and bottom < top.
struct MarkRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const MarkRect&, const MarkRect&) = default;
};

// One line of the index, drawn with the top-left of its first character cell at (x, y).
struct IndexText {
    std::string text;
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const IndexText&, const IndexText&) = default;
};

struct MarkSheetPage {
    // Slot 0 to 4, each pattern's numbers in stored order; then the 各口数 mark; then
    // the 継続回数 mark.
    std::vector<MarkRect> marks;
    // "p Page", "No.NNNNN", " - NNNNN" when the index is printed; empty otherwise.
    std::vector<IndexText> index;
};

inline constexpr int TicketsPerSheet = 5;
// Height of the index font's character cell, 0.1 mm.
inline constexpr int IndexTextHeight = 40;
inline constexpr const char* IndexFontFace = "Arial";

// Pages needed for the patterns: five tickets a sheet.
int markSheetPageCount(std::size_t patternCount);

// Page `page` (1-based) of the patterns' mark sheets. A page beyond the last has no
// tickets but still carries the marks and index the settings ask for. A number outside
// 1..43 has no box on the sheet and gets no mark.
MarkSheetPage layoutMarkSheetPage(const PatternList& patterns, const PrintSettings& settings, int page);

// Every box a mark can land in under these settings: all 43 numbers of the five
// tickets, then the 各口数 values 2 to 10 and the 継続回数 values 2 to 5. The preview
// draws them faintly beneath the marks.
std::vector<MarkRect> markSheetBoxes(const PrintSettings& settings);

} // namespace tsumugi

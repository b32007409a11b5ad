/*
 * Lays out one page of lottery mark sheets in 0.1 mm page coordinates. numberRect and
 * sideColumnRect turn a number, row or ticket slot into a filled box, and the sheet orientation
 * decides which axis the columns and rows run along. layoutMarkSheetPage collects the boxes for
 * the page's five patterns, then the optional 各口数 and 継続回数 marks and the index lines.
 * markSheetBoxes uses the same box functions for every possible box.
 */
#include "output/marksheet.h"

#include <cstdio>

namespace tsumugi {

namespace {

constexpr std::int32_t ColumnPitch = 42;
constexpr std::int32_t RowPitch = 63;
constexpr std::int32_t TicketPitch = 210;

bool landscape(const PrintSettings& s) {
    return s.sheetOrientation == 1;
}

// The box of number n (1..43) in ticket slot k.
MarkRect numberRect(const PrintSettings& s, int n, int k) {
    // The adjustments change the pitch itself, so each column or row step after the first moves
    // further and the grid spreads instead of shifting.
    const std::int32_t cp = ColumnPitch + s.columnPitchAdjust;
    const std::int32_t rp = RowPitch + s.rowPitchAdjust;
    // Numbers run down columns of ten. For n = 17, c = 1 and r = 6; in landscape with zero offsets
    // and adjustments, slot 0 gives left 402, right 412, top -528 and bottom -568.
    const std::int32_t c = (n - 1) / 10;
    const std::int32_t r = (n - 1) % 10;
    MarkRect m;
    if (landscape(s)) {
        // In landscape the columns and ticket slots advance along x and the rows run down y.
        m.left = 360 + s.offsetX + TicketPitch * k + c * cp;
        m.right = m.left + 10;
        m.top = -150 - s.offsetY - r * rp;
        m.bottom = m.top - 40;
    } else {
        // In portrait the axes swap: rows move the box left from 580, columns and slots move it
        // down, and offsetY acts on x while offsetX acts on y.
        m.left = 580 - s.offsetY - r * rp;
        m.right = m.left + 40;
        m.top = -375 - s.offsetX - TicketPitch * k - c * cp;
        m.bottom = m.top - 10;
    }
    return m;
}

// The 各口数 and 継続回数 columns: row `row`, at the column's base (1452 and 1467 for
// 各口数, 1494 and 1509 for 継続回数) moved by `adjustSteps` column pitch adjustments.
MarkRect sideColumnRect(const PrintSettings& s, int row, std::int32_t landscapeX, std::int32_t portraitY,
                        int adjustSteps) {
    const std::int32_t rp = RowPitch + s.rowPitchAdjust;
    // adjustSteps scales the column pitch adjustment, so the 継続回数 column moves twice as far as the
    // 各口数 column when the pitch changes.
    const std::int32_t shift = adjustSteps * s.columnPitchAdjust;
    MarkRect m;
    if (landscape(s)) {
        m.left = landscapeX + s.offsetX + shift;
        m.right = m.left + 10;
        m.top = -150 - s.offsetY - row * rp;
        m.bottom = m.top - 40;
    } else {
        m.left = 580 - s.offsetY - row * rp;
        m.right = m.left + 40;
        m.top = portraitY - s.offsetX - shift;
        m.bottom = m.top - 10;
    }
    return m;
}

MarkRect unitRect(const PrintSettings& s, int value) {
    // The value is mapped to row value - 1, so value 2 sits on the second row.
    return sideColumnRect(s, value - 1, 1452, -1467, 1);
}
MarkRect continuationRect(const PrintSettings& s, int value) {
    return sideColumnRect(s, value - 1, 1494, -1509, 2);
}

std::string fiveDigits(long long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%05lld", value);
    return buffer;
}

} // namespace

int markSheetPageCount(std::size_t patternCount) {
    // This is a ceiling division: 11 patterns give (11 + 4) / 5 = 3 pages, and 0 patterns give 0.
    return static_cast<int>((patternCount + TicketsPerSheet - 1) / TicketsPerSheet);
}

MarkSheetPage layoutMarkSheetPage(const PatternList& patterns, const PrintSettings& s, int page) {
    MarkSheetPage out;
    // This is the zero-based list index of the page's first ticket, so page 2 starts at 5. It is
    // computed in long long so the product cannot overflow int.
    const long long first = static_cast<long long>(TicketsPerSheet) * (page - 1);
    for (int k = 0; k < TicketsPerSheet; ++k) {
        const long long position = first + k;
        // A page of 0 or below gives negative positions, and a page past the last gives positions
        // past the end. Both are skipped, so only existing patterns are marked.
        if (position < 0 || position >= static_cast<long long>(patterns.size()))
            continue;
        for (std::int32_t n : patterns[static_cast<std::size_t>(position)].numbers()) {
            // A template leftover outside 1..43 would land on another ticket's box or
            // off the grid; a wrong mark on a lottery sheet is worse than none.
            if (n < 1 || n > 43)
                continue;
            out.marks.push_back(numberRect(s, n, k));
        }
    }
    if (s.printUnitMark != 0)
        out.marks.push_back(unitRect(s, s.unitCount));
    if (s.printContinuationMark != 0)
        out.marks.push_back(continuationRect(s, s.continuationCount));

    if (s.printIndex != 0) {
        // Numbering is 1-based over the page's slot range, not the patterns present. Page 2 gives
        // "2 Page", "No.00006" and " - 00010", even when fewer than ten patterns exist.
        const std::string texts[3] = {std::to_string(page) + " Page", "No." + fiveDigits(first + 1),
                                      " - " + fiveDigits(first + TicketsPerSheet)};
        for (int i = 0; i < 3; ++i) {
            IndexText t;
            t.text = texts[i];
            if (landscape(s)) {
                t.x = 70 + s.offsetX;
                // Landscape lines stack 40 down y, one character cell each. Portrait lines step 40
                // left along x.
                t.y = -70 - 40 * i - s.offsetY;
            } else {
                t.x = 700 - 40 * i - s.offsetY;
                t.y = -80 - s.offsetX;
            }
            out.index.push_back(std::move(t));
        }
    }
    return out;
}

std::vector<MarkRect> markSheetBoxes(const PrintSettings& s) {
    std::vector<MarkRect> boxes;
    // This gives 5 × 43 number boxes, then 9 unit and 4 continuation boxes, 228 in all. Value 1 of
    // each side column is left out.
    for (int k = 0; k < TicketsPerSheet; ++k)
        for (int n = 1; n <= 43; ++n)
            boxes.push_back(numberRect(s, n, k));
    for (int value = 2; value <= 10; ++value)
        boxes.push_back(unitRect(s, value));
    for (int value = 2; value <= 5; ++value)
        boxes.push_back(continuationRect(s, value));
    return boxes;
}

} // namespace tsumugi

/*
 * Checks how mark-sheet pages are laid out from ticket patterns and print settings. A page holds
 * five tickets. layoutMarkSheetPage returns, for one 1-based page, a rectangle for each valid
 * number in slot order, then the unit and continuation marks when they are switched on, plus index
 * texts when printIndex is set. markSheetBoxes lists every rectangle the sheet can hold. The
 * expected values fix the grid: in 横, number n sits at column (n-1)/10 and row (n-1)%10, columns
 * 42 apart, rows 63 apart, and each slot 210 further right.
 */
#include "output/marksheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tsumugi;

namespace {

// The first number wraps through 1..38, so n + 5 never passes 43. For example, pattern 7 holds
// 7..12 and pattern 39 starts again at 1.
PatternList numberedPatterns(int count) {
    // Pattern i (1-based) holds i, so every ticket's slot is visible in its marks.
    PatternList list;
    for (int i = 1; i <= count; ++i) {
        const int n = (i - 1) % 38 + 1;
        list.emplace_back(n, n + 1, n + 2, n + 3, n + 4, n + 5);
    }
    return list;
}

// Index text is off, so a layout holds nothing but number marks. The tests pass 1 for 横 and 0 for
// 縦.
PrintSettings settingsWith(int orientation) {
    PrintSettings s;
    s.sheetOrientation = orientation;
    s.printIndex = 0;
    return s;
}

// Every slot before `slot` gets a filler ticket of six valid numbers, so the mark sought sits at 6
// * slot + markIndex.
struct GeometryCase {
    const char* name;
    PrintSettings settings;
    Pattern pattern; // in slot `slot` of page 1
    int slot;
    std::size_t markIndex; // which mark of the page to check
    MarkRect expected;
};

PrintSettings adjusted(int orientation, int x, int y, int a, int b) {
    PrintSettings s = settingsWith(orientation);
    s.offsetX = x;
    s.offsetY = y;
    s.columnPitchAdjust = a;
    s.rowPitchAdjust = b;
    return s;
}

// The optional pitch argument widens the columns, and that also shifts the unit and continuation
// marks.
PrintSettings withMarks(int orientation, int unit, int continuation, int a = 0) {
    PrintSettings s = settingsWith(orientation);
    s.printUnitMark = 1;
    s.unitCount = unit;
    s.printContinuationMark = 1;
    s.continuationCount = continuation;
    s.columnPitchAdjust = a;
    return s;
}

} // namespace

// Five tickets fit a page, so the count is the ceiling of patterns / 5, and no patterns give no
// pages.
TEST(MarkSheet, PageCountRoundsUp) {
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 1},  {5, 1},  {6, 2},
                                                 {7, 2}, {10, 2}, {11, 3}, {25, 5}};
    for (auto [patterns, pages] : cases)
        EXPECT_EQ(markSheetPageCount(patterns), pages) << patterns;
}

// Worked example in 横: number 43 in slot 4 is column 4, row 2, so left = 360 + 4*210 + 4*42 = 1368
// and top = -150 - 2*63 = -276, on a mark 10 wide and 40 tall. In 縦 the axes swap: left = 580 -
// row*63 and top = -375 - column*42 - slot*210, which gives 454 and -1383 for the same number.
TEST(MarkSheet, RectanglesForEveryEdgeCase) {
    const Pattern low(1, 10, 11, 43, 20, 21);
    // With pitch adjustments of 2 and -3, columns step 44 and rows step 60, while the 210 between
    // slots stays fixed. The unit mark for count u sits one column past the five slots (360 + 1050
    // + 42) at row u - 1. The continuation mark sits one column further, at row count - 1.
    const GeometryCase cases[] = {
        // 横, settings 0: number 1 at column 0 row 0; 10 at row 9; 11 at column 1; 43 at column 4 row 2.
        {"landscape 1 slot 0", settingsWith(1), low, 0, 0, {360, -150, 370, -190}},
        {"landscape 10 slot 0", settingsWith(1), low, 0, 1, {360, -717, 370, -757}},
        {"landscape 11 slot 0", settingsWith(1), low, 0, 2, {402, -150, 412, -190}},
        {"landscape 43 slot 4", settingsWith(1), low, 4, 3, {1368, -276, 1378, -316}},
        // 縦, settings 0.
        {"portrait 1 slot 0", settingsWith(0), low, 0, 0, {580, -375, 620, -385}},
        {"portrait 10 slot 0", settingsWith(0), low, 0, 1, {13, -375, 53, -385}},
        {"portrait 11 slot 0", settingsWith(0), low, 0, 2, {580, -417, 620, -427}},
        {"portrait 43 slot 4", settingsWith(0), low, 4, 3, {454, -1383, 494, -1393}},
        // Offsets and pitch adjustments: X right and Y down in 横; X down and Y left in 縦.
        {"landscape shifted 43 slot 4",
         adjusted(1, 15, -20, 2, -3),
         low,
         4,
         3,
         {360 + 15 + 840 + 4 * 44, -150 + 20 - 2 * 60, 360 + 15 + 840 + 4 * 44 + 10,
          -150 + 20 - 2 * 60 - 40}},
        {"portrait shifted 43 slot 4",
         adjusted(0, 15, -20, 2, -3),
         low,
         4,
         3,
         {580 + 20 - 2 * 60, -375 - 15 - 840 - 4 * 44, 580 + 20 - 2 * 60 + 40,
          -375 - 15 - 840 - 4 * 44 - 10}},
        // The 各口数 and 継続回数 marks follow the six numbers of the only ticket.
        {"landscape unit 2", withMarks(1, 2, 5), low, 0, 6, {1452, -213, 1462, -253}},
        {"landscape continuation 5", withMarks(1, 2, 5), low, 0, 7, {1494, -402, 1504, -442}},
        {"landscape unit 10 with pitch",
         withMarks(1, 10, 2, 3),
         low,
         0,
         6,
         {1455, -150 - 9 * 63, 1465, -150 - 9 * 63 - 40}},
        {"landscape continuation 2 with pitch", withMarks(1, 10, 2, 3), low, 0, 7, {1500, -213, 1510, -253}},
        {"portrait unit 2", withMarks(0, 2, 5), low, 0, 6, {517, -1467, 557, -1477}},
        {"portrait continuation 5", withMarks(0, 2, 5), low, 0, 7, {328, -1509, 368, -1519}},
        {"portrait continuation 3 with pitch", withMarks(0, 2, 3, 3), low, 0, 7, {454, -1515, 494, -1525}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler 2..7 gives every earlier slot exactly six marks, which keeps the index
        // arithmetic below valid.
        PatternList patterns(static_cast<std::size_t>(c.slot + 1), Pattern(2, 3, 4, 5, 6, 7));
        patterns[static_cast<std::size_t>(c.slot)] = c.pattern;
        const MarkSheetPage page = layoutMarkSheetPage(patterns, c.settings, 1);
        const std::size_t index = 6 * static_cast<std::size_t>(c.slot) + c.markIndex;
        ASSERT_LT(index, page.marks.size());
        EXPECT_EQ(page.marks[index], c.expected);
    }
}

TEST(MarkSheet, PageOrderAndTheMarksOnEveryPage) {
    PrintSettings s = withMarks(1, 3, 4);
    s.printIndex = 1;
    const PatternList patterns = numberedPatterns(7);
    // Page 2 holds patterns 6 and 7 in slots 0 and 1, then the two marks.
    const MarkSheetPage page = layoutMarkSheetPage(patterns, s, 2);
    ASSERT_EQ(page.marks.size(), 14u);
    for (int i = 0; i < 6; ++i) {
        // Pattern 6 holds 6..11 and pattern 7 holds 7..12, each in stored order.
        const int n6 = 6 + i, n7 = 7 + i;
        // Slot 1's marks sit one ticket width (210) right of slot 0's.
        EXPECT_EQ(page.marks[static_cast<std::size_t>(i)].left, 360 + (n6 - 1) / 10 * 42) << i;
        EXPECT_EQ(page.marks[static_cast<std::size_t>(i)].top, -150 - (n6 - 1) % 10 * 63) << i;
        EXPECT_EQ(page.marks[static_cast<std::size_t>(6 + i)].left, 360 + 210 + (n7 - 1) / 10 * 42) << i;
    }
    // Unit 3 and continuation 4 land on rows 2 and 3 of the two extra columns.
    EXPECT_EQ(page.marks[12], (MarkRect{1452, -276, 1462, -316}));
    EXPECT_EQ(page.marks[13], (MarkRect{1494, -339, 1504, -379}));

    // Without the options nothing but the numbers.
    EXPECT_EQ(layoutMarkSheetPage(patterns, settingsWith(1), 2).marks.size(), 12u);
    EXPECT_TRUE(layoutMarkSheetPage(patterns, settingsWith(1), 2).index.empty());
}

TEST(MarkSheet, IndexTextsAndTheirPoints) {
    struct IndexCase {
        const char* name;
        int patternCount;
        int page;
        int orientation;
        int x, y;
        std::vector<IndexText> expected;
    };
    // The range covers the page's five slots, page*5-4 to page*5, even on a partial last page. In
    // 横 the lines start at (70 + offsetX, -70 - offsetY) and step 40 down. In 縦 they start at (700
    // - offsetY, -80 - offsetX) and step 40 left.
    const IndexCase cases[] = {
        {"last partial page",
         7,
         2,
         1,
         0,
         0,
         {{"2 Page", 70, -70}, {"No.00006", 70, -110}, {" - 00010", 70, -150}}},
        {"exactly five",
         5,
         1,
         1,
         0,
         0,
         {{"1 Page", 70, -70}, {"No.00001", 70, -110}, {" - 00005", 70, -150}}},
        {"landscape shifted",
         12,
         3,
         1,
         25,
         -10,
         {{"3 Page", 95, -60}, {"No.00011", 95, -100}, {" - 00015", 95, -140}}},
        {"portrait", 7, 2, 0, 0, 0, {{"2 Page", 700, -80}, {"No.00006", 660, -80}, {" - 00010", 620, -80}}},
        {"portrait shifted",
         7,
         1,
         0,
         25,
         -10,
         {{"1 Page", 710, -105}, {"No.00001", 670, -105}, {" - 00005", 630, -105}}},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSettings s = settingsWith(c.orientation);
        s.printIndex = 1;
        s.offsetX = c.x;
        s.offsetY = c.y;
        EXPECT_EQ(layoutMarkSheetPage(numberedPatterns(c.patternCount), s, c.page).index, c.expected);
    }
}

TEST(MarkSheet, PagesTwoToThreeOfFiveHoldPatternsSixToFifteen) {
    PatternList patterns;
    for (int i = 0; i < 25; ++i)
        patterns.emplace_back(i % 43 + 1, 1, 1, 1, 1, 1);
    const PrintSettings s = settingsWith(1);
    std::vector<int> firstNumbers;
    for (int page = 2; page <= 3; ++page) {
        const MarkSheetPage layout = layoutMarkSheetPage(patterns, s, page);
        ASSERT_EQ(layout.marks.size(), 30u);
        for (int k = 0; k < 5; ++k) {
            const MarkRect& m = layout.marks[static_cast<std::size_t>(6 * k)];
            // This inverts the grid formula to recover each ticket's first number, column*10 + row
            // + 1. Pattern i here starts at i + 1, so page 2 must give 6..10.
            const int column = (m.left - 360 - 210 * k) / 42;
            const int row = (-150 - m.top) / 63;
            firstNumbers.push_back(column * 10 + row + 1);
        }
    }
    EXPECT_EQ(firstNumbers, (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(MarkSheet, NumbersWithoutABoxGetNoMark) {
    // 51 would land on the next ticket's box for 1, 0 and 44 off the grid.
    const PatternList patterns = {Pattern(0, 1, 44, 51, -3, 43)};
    const MarkSheetPage page = layoutMarkSheetPage(patterns, settingsWith(1), 1);
    // Only 1 and 43 have boxes. They keep their stored order, and 43 lands at column 4, row 2.
    ASSERT_EQ(page.marks.size(), 2u);
    EXPECT_EQ(page.marks[0], (MarkRect{360, -150, 370, -190}));
    EXPECT_EQ(page.marks[1], (MarkRect{528, -276, 538, -316}));
}

TEST(MarkSheet, BoxesCoverEveryMarkThatCanBePrinted) {
    for (int orientation : {0, 1}) {
        PrintSettings s = adjusted(orientation, 30, -40, 1, -2);
        s.printUnitMark = 1;
        s.printContinuationMark = 1;
        const std::vector<MarkRect> boxes = markSheetBoxes(s);
        // There is one box per number in each of five slots, plus nine unit boxes and four
        // continuation boxes, matching the counts 2..10 and 2..5 looped below.
        EXPECT_EQ(boxes.size(), 5u * 43u + 9u + 4u);
        PatternList patterns;
        // Seven tickets cover 1..42 and the eighth adds 43, so every number and both pages are
        // checked.
        for (int n = 1; n + 5 <= 43; n += 6)
            patterns.emplace_back(n, n + 1, n + 2, n + 3, n + 4, n + 5);
        patterns.emplace_back(38, 39, 40, 41, 42, 43);
        for (int unit = 2; unit <= 10; ++unit)
            for (int continuation = 2; continuation <= 5; ++continuation) {
                s.unitCount = unit;
                s.continuationCount = continuation;
                for (int page = 1; page <= markSheetPageCount(patterns.size()); ++page)
                    for (const MarkRect& m : layoutMarkSheetPage(patterns, s, page).marks)
                        EXPECT_NE(std::find(boxes.begin(), boxes.end(), m), boxes.end())
                            << orientation << " " << m.left << " " << m.top;
            }
    }
}

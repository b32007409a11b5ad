/*
 * Tests the analysis list and its exports. `analysisRows` turns `NumberStats` into one row of
 * formatted texts per number. `compareAnalysisCells` and `sortAnalysisRows` order those rows by a
 * column. `analysisCsvLines` and `analysisTextLines` render the rows in exactly the order they are
 * given. `writeAnalysisExport` writes such lines to a file, checked here byte by byte, including
 * failures that must leave neither the target nor a temporary file behind. A last test checks the
 * marks that `drawTableRows` and `drawTableCell` produce for draws holding damaged entries.
 */
#include "analysis/analysis_export.h"
#include "analysis/analysis_list.h"
#include "analysis/draw_table.h"
#include "analysis/statistics.h"
#include "common/files.h"
#include "common/sjis.h"
#include "support/refusals.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

// Used to build the expected fixed-width lines of `textReportLayout`, where each padded value is
// followed by one of these.
const std::string Z = "　"; // full-width space

// Concatenates s n times; an n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string r;
    while (n-- > 0)
        r += s;
    return r;
}

// The fourteen texts expected for number 07 from `someStats`: rates and cycles rounded to two
// decimals (17.3333333 to 17.33, 5.766 to 5.77), three companion counts joined by two full-width
// spaces, and the number repeated as the last cell.
AnalysisRow row07() {
    return {"07",  "", "52", "17.33", "5.77",  "9", "17.31", "12　　25　　40",
            "298", "", "6",  "2.00",  "45.20", "07"};
}

// Only index 6 (number 07) and one bonus count at index 0 are filled, so every other row formats
// as zeros; `resetToZero` is needed because a default `NumberStats` yields no rows at all.
NumberStats someStats() {
    NumberStats s;
    s.resetToZero();
    s.m_count[6] = 52;
    s.m_rate[6] = 17.3333333;
    s.m_cycle[6] = 5.766;
    s.m_consecutiveCount[6] = 9;
    s.m_consecutiveRate[6] = 17.307692;
    s.m_companionRows[6].values[43] = 12;
    s.m_companionRows[6].values[44] = 25;
    s.m_companionRows[6].values[45] = 40;
    s.m_lastDraw[6] = 298;
    s.m_bonusCount[6] = 6;
    s.m_bonusRate[6] = 2.0;
    s.m_bonusCycle[6] = 45.2;
    s.m_bonusCount[0] = 3; // a number only ever drawn as the bonus
    return s;
}

TEST(AnalysisList, rowsAreFormattedFromTheStatistics) {
    const std::vector<AnalysisRow> rows = analysisRows(someStats());
    // One row per number: index k holds number k + 1, so index 42 is 43 in both its first and last
    // cell.
    ASSERT_EQ(rows.size(), 43u);
    EXPECT_EQ(rows[6], row07());
    // A number with no main statistics shows dashes for its companions but still carries its bonus
    // count of 3.
    EXPECT_EQ(rows[0], (AnalysisRow{"01", "", "0", "0.00", "0.00", "0", "0.00", "--　　--　　--", "0", "",
                                    "3", "0.00", "0.00", "01"}));
    EXPECT_EQ(rows[42][0], "43");
    EXPECT_EQ(rows[42][13], "43");
    EXPECT_TRUE(analysisRows(NumberStats{}).empty());
}

TEST(AnalysisList, comparisonOfShownTexts) {
    struct Case {
        const char *a, *b;
        int column;
        bool descending;
        int sign;
    };
    // Column 3 compares the difference scaled by 100 and truncated, so 12.34 against 12.35 ties.
    // The cases in columns 7, 9 and 4 (companions, texts 5 and 7, a non-numeric text) compare
    // equal, as does empty text in column 1. The last case checks that the extreme int values
    // still give the right sign.
    const Case cases[] = {
        {"12.34", "12.35", 3, false, 0}, // the difference times 100 truncates to 0
        {"1.00", "1.01", 3, false, -1},
        {"1.00", "1.01", 3, true, 1},
        {"52", "9", 2, false, 1},
        {"52", "9", 2, true, -1},
        {"02", "10", 0, false, -1},
        {"10", "02", 13, false, 1},
        {"01　　02　　03", "40　　41　　42", 7, false, 0},
        {"", "", 1, false, 0},
        {"5", "7", 9, false, 0},
        {"abc", "0", 4, false, 0},
        {"2147483647", "-2147483648", 8, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b + " column " + std::to_string(c.column));
        const int got = compareAnalysisCells(c.a, c.b, c.column, c.descending);
        // Reduces the result to -1, 0 or 1 so only the sign is checked, not its size.
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
    }
}

// Collects one column of every row so a whole order can be compared at once.
std::vector<std::string> column(const std::vector<AnalysisRow>& rows, int c) {
    std::vector<std::string> v;
    for (const AnalysisRow& r : rows)
        v.push_back(r[c]);
    return v;
}

TEST(AnalysisList, sortIsStableInBothDirections) {
    std::vector<AnalysisRow> rows(5);
    const char* counts[] = {"3", "1", "3", "2", "1"};
    for (int k = 0; k < 5; ++k) {
        rows[k][0] = "0" + std::to_string(k + 1);
        rows[k][2] = counts[k];
    }
    // Counts 3,1,3,2,1 ascending give 02 and 05 (count 1), then 04, then 01 and 03: ties keep
    // their previous relative order.
    sortAnalysisRows(rows, 2, false);
    EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"02", "05", "04", "01", "03"}));
    sortAnalysisRows(rows, 2, true);
    // Descending is not a reversal: 01 still precedes 03 and 02 precedes 05, because the sort is
    // stable.
    EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"01", "03", "04", "02", "05"}));
    // Companions compare equal: the order stays as it is.
    sortAnalysisRows(rows, 7, false);
    EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"01", "03", "04", "02", "05"}));
    // Sorting by the number column restores the original order.
    sortAnalysisRows(rows, 0, false);
    EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"01", "02", "03", "04", "05"}));
}

TEST(AnalysisList, oneDirectionForEveryColumn) {
    // Successive calls alternate, starting with ascending.
    AnalysisSortDirection direction;
    EXPECT_FALSE(direction.takeDescending()); // 出現回数: ascending
    EXPECT_TRUE(direction.takeDescending());  // 周期 next: descending
    EXPECT_FALSE(direction.takeDescending());
}

TEST(AnalysisList, columnNamesForTheCommandLine) {
    // Known names and plain decimal indices 0 to 13 map to columns; 14, leading zeros, empty text
    // and a different letter case give no column.
    EXPECT_EQ(analysisColumnByName("count"), 2);
    EXPECT_EQ(analysisColumnByName("bonus-cycle"), 12);
    EXPECT_EQ(analysisColumnByName("last"), 8);
    EXPECT_EQ(analysisColumnByName("0"), 0);
    EXPECT_EQ(analysisColumnByName("13"), 13);
    EXPECT_FALSE(analysisColumnByName("14"));
    EXPECT_FALSE(analysisColumnByName("007"));
    EXPECT_FALSE(analysisColumnByName(""));
    EXPECT_FALSE(analysisColumnByName("Count"));
}

TEST(AnalysisExport, csvLines) {
    AnalysisRow odd = row07();
    odd[0] = "1,5";
    // A cell holding a comma is quoted, and the fourteenth cell (the repeated number) is not
    // written, leaving thirteen fields to match the thirteen headings.
    const std::vector<std::string> lines = analysisCsvLines({row07(), odd});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "数字,本数字,出現回数,出現率（%）,周期,連続回数,連続率（%）,相性が良い数字,"
                        "最後に出現した開催回,B数字,出現回数,出現率（%）,周期");
    EXPECT_EQ(lines[1], "07,,52,17.33,5.77,9,17.31,12　　25　　40,298,,6,2.00,45.20");
    EXPECT_EQ(lines[2], "\"1,5\",,52,17.33,5.77,9,17.31,12　　25　　40,298,,6,2.00,45.20");
}

TEST(AnalysisExport, textReportLayout) {
    AnalysisRow never = analysisRows(someStats())[0];
    AnalysisRow full = row07();
    full[0] = "08";
    full[3] = "100.00";
    // 201 goes into the title; each value is right-aligned in a fixed width and the three rows
    // keep their given order in both the main and bonus sections.
    const std::vector<std::string> lines = analysisTextLines({row07(), never, full}, 201);
    const std::vector<std::string> expected = {
        "第201回から現在までのデータの分析結果",
        "",
        "＜本数字＞",
        "数字　出現回数　出現率（%）　周期　連続回数　連続率（%）　相性が良い数字　最後に出現した開催回",
        "07" + Z + "       52" + Z + "   17.33" + Z + "    5.77" + Z + "      9" + Z + Z + "    17.31" + Z +
            " " + Z + "12　　25　　40" + repeat(Z, 8) + "298",
        "01" + Z + "        0" + Z + "    0.00" + Z + "    0.00" + Z + "      0" + Z + Z + "     0.00" + Z +
            " " + Z + "--　　--　　--" + repeat(Z, 8) + "0",
        "08" + Z + "       52" + Z + "  100.00" + Z + "    5.77" + Z + "      9" + Z + Z + "    17.31" + Z +
            " " + Z + "12　　25　　40" + repeat(Z, 8) + "298",
        "",
        "＜ボーナス数字＞",
        "数字　出現回数　出現率（%）　周期",
        "07" + Z + "        6" + Z + "    2.00" + Z + "   45.20",
        "01" + Z + "        3" + Z + "    0.00" + Z + "    0.00",
        "08" + Z + "        6" + Z + "    2.00" + Z + "   45.20",
    };
    EXPECT_EQ(lines, expected);
}

TEST(AnalysisExport, exportsFollowTheRowOrderAsShown) {
    NumberStats s;
    s.resetToZero();
    for (int k = 0; k < 43; ++k)
        s.m_count[k] = (k * 7) % 43;
    std::vector<AnalysisRow> rows = analysisRows(s);
    sortAnalysisRows(rows, 2, true);
    const std::vector<std::string> csv = analysisCsvLines(rows);
    const std::vector<std::string> text = analysisTextLines(rows, 1);
    ASSERT_EQ(csv.size(), 44u);
    // Four lines of title and headings, 43 main rows, three lines (blank, section, headings), then
    // 43 bonus rows.
    ASSERT_EQ(text.size(), 4u + 43u + 3u + 43u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(csv[i + 1].substr(0, 3), rows[i][0] + ",");
        EXPECT_EQ(text[4 + i].substr(0, 2), rows[i][0]);
        EXPECT_EQ(text[4 + 43 + 3 + i].substr(0, 2), rows[i][0]);
    }
    EXPECT_EQ(csv[1].substr(0, 6), "07,,42");
    EXPECT_EQ(csv[43].substr(0, 5), "01,,0");
}

class AnalysisExportFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named by process id and test name so concurrent runs and test cases never
        // share it; it is removed both before and after each test.
        m_dir = fs::temp_directory_path() / ("tsumugi_analysis_export_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(AnalysisExportFile, shiftJisWithCrLf) {
    const fs::path path = m_dir / "a.csv";
    ASSERT_TRUE(writeAnalysisExport(path, analysisCsvLines({row07()})).ok());
    const std::string bytes = readFileBytes(path);
    // "数字" in code page 932, and the full-width space between companions.
    EXPECT_EQ(bytes.substr(0, 5), "\x90\x94\x8E\x9A,");
    const std::string line2 = "07,,52,17.33,5.77,9,17.31,12\x81\x40\x81\x40"
                              "25\x81\x40\x81\x40"
                              "40,298,,6,2.00,45.20\r\n";
    ASSERT_GE(bytes.size(), line2.size());
    EXPECT_EQ(bytes.substr(bytes.size() - line2.size()), line2);
    // Exactly two lines, heading and one row, each ending in CR LF.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 2);
    // Overwriting replaces the whole file.
    ASSERT_TRUE(writeAnalysisExport(path, {"x"}).ok());
    EXPECT_EQ(readFileBytes(path), "x\r\n");
}

TEST_F(AnalysisExportFile, failureIsReportedAndLeavesNoFile) {
    // Its parent folder does not exist, so the write must fail.
    const fs::path missingFolder = m_dir / "missing" / "a.txt";
    EXPECT_EQ(test::refusalText(writeAnalysisExport(missingFolder, {"x"})), "エラーが発生しました。");
    EXPECT_FALSE(fs::exists(missingFolder));
    // A folder occupies the target path: the write fails and the folder must stay a folder.
    const fs::path folder = m_dir / "folder.txt";
    fs::create_directories(folder);
    EXPECT_EQ(test::refusalText(writeAnalysisExport(folder, {"x"})), "エラーが発生しました。");
    EXPECT_TRUE(fs::is_directory(folder));
    // After both failures no name containing .tmp may remain in the test folder.
    std::size_t leftovers = 0;
    for (const auto& e : fs::directory_iterator(m_dir))
        leftovers += e.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(leftovers, 0u);
}

} // namespace

namespace {

TEST(DrawTable, marksOfADraw) {
    CDrawDatabase db;
    db.append({"1234", {"03", "11", "17", "25", "32", "40"}, "08"});
    db.append({"1235", {"7", "44", "00", "x", "43", "01"}, "43"});
    db.m_bonusNumbers.pop_back(); // a short array after a damaged load
    const std::vector<DrawTableRow> rows = drawTableRows(db);
    ASSERT_EQ(rows.size(), 2u);
    std::string first, second;
    for (int c = 0; c < DrawTableColumnCount; ++c) {
        first += drawTableCell(rows[0], c) + "|";
        second += drawTableCell(rows[1], c) + "|";
    }
    // Cell 0 is the draw number, main numbers show ● in their own column, and the bonus 08 shows
    // B.
    EXPECT_EQ(first, "1234|||●|||||B|||●||||||●||||||||●|||||||●||||||||●||||");
    // 44, 00 and x mark nothing, and with the bonus array one entry short the second draw gets no
    // B.
    EXPECT_EQ(second, "1235|●||||||●||||||||||||||||||||||||||||||||||||●|");
    // A column beyond the numbers gives an empty cell.
    EXPECT_EQ(drawTableCell(rows[0], 44), "");
    DrawTableRow both{"9", std::uint64_t{1} << 4, 5};
    // With bit 4 set and bonus 5, column 5 shows B: the bonus mark takes precedence over the main
    // mark.
    EXPECT_EQ(drawTableCell(both, 5), "B");
}

} // namespace

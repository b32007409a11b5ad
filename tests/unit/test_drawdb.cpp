/*
 * Tests the draw database's byte format, its reading and writing in memory and on disk, and the
 * rules that keep a file that was not read cleanly from being saved over. writeDrawDatabase and
 * readDrawDatabase turn a CDrawDatabase, a set of parallel text arrays, into bytes and back;
 * loadDrawDatabaseFile and saveDrawDatabaseFile wrap them with file access, and a load records a
 * save refusal that a later save or checkOverwrite honours. Loading pads or trims the arrays to
 * the number of draw numbers, and the tests check that damaged counts cost little memory and that
 * texts keep their exact bytes through a save.
 */
#include "common/files.h"
#include "drawdb/database.h"
#include "support/draws.h"
#include "support/refusals.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace tsumugi;
using tsumugi::test::drawTexts;
namespace fs = std::filesystem;

namespace {

// Serializes to a string in memory, so expected bytes can be compared without touching a file.
std::string bytesOf(const CDrawDatabase& db) {
    std::ostringstream out;
    writeDrawDatabase(db, out);
    return out.str();
}

// Returns a copy, so comparing it cannot change the database.
std::vector<std::string> drawNumbers(const CDrawDatabase& db) {
    return db.m_drawNumbers;
}

class DrawDbFiles : public ::testing::Test {
protected:
    // The folder name carries the process id and the test name, and is cleared first, so leftovers
    // of an earlier run cannot change a result.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tsumugi_drawdb_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

} // namespace

TEST(DrawDbFormat, SingleDrawAndEmptyStoreBytes) {
    CDrawDatabase db;
    // An empty store is sixteen zero bytes, a zero count for each of its eight arrays.
    EXPECT_EQ(bytesOf(db), std::string(16, '\0'));

    db.append(drawTexts("101", {"05", "12", "17", "28", "33", "41", "09"}));
    const std::string expected = std::string("\x01\x00\x03"
                                             "101",
                                             6) +
                                 std::string("\x01\x00\x02"
                                             "05",
                                             5) +
                                 std::string("\x01\x00\x02"
                                             "12",
                                             5) +
                                 std::string("\x01\x00\x02"
                                             "17",
                                             5) +
                                 std::string("\x01\x00\x02"
                                             "28",
                                             5) +
                                 std::string("\x01\x00\x02"
                                             "33",
                                             5) +
                                 std::string("\x01\x00\x02"
                                             "41",
                                             5) +
                                 std::string("\x01\x00\x02"
                                             "09",
                                             5);
    const std::string bytes = bytesOf(db);
    // 6 bytes for the draw number "101" and 5 for each of the seven two-digit texts: 6 + 7 * 5 =
    // 41.
    EXPECT_EQ(bytes.size(), 41u);
    EXPECT_EQ(bytes, expected);

    CDrawDatabase back;
    ASSERT_TRUE(readDrawDatabase(back, bytes));
    // Reading the written bytes back has to give the same row.
    EXPECT_EQ(back.row(0), db.row(0));
}

TEST(DrawDbFormat, LargeCountsAndLongStrings) {
    CDrawDatabase db;
    for (int i = 0; i < 65535; ++i)
        db.append(drawTexts("1"));
    std::string bytes = bytesOf(db);
    // 65535 no longer has the short count form: the bytes start with the FF FF marker and then the
    // count in four bytes, lowest first, as countOf below builds it.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFF\xFF\xFF\x00\x00", 6));

    CDrawDatabase longText;
    longText.append(drawTexts(std::string(300, '9')));
    bytes = bytesOf(longText);
    // A 300-byte text needs more than one length byte: an FF marker, then 300 as 2C 01, lowest
    // first.
    EXPECT_EQ(bytes.substr(2, 3), std::string("\xFF\x2C\x01", 3));
}

TEST(DrawDbFormat, WideTextIsReadAndWrittenBackNarrow) {
    // Draw number "07" stored in the UTF-16 form, the seven other arrays empty.
    std::string bytes = std::string("\x01\x00\xFF\xFE\xFF\x02\x30\x00\x37\x00", 10) + std::string(14, '\0');
    CDrawDatabase db;
    ASSERT_TRUE(readDrawDatabase(db, bytes));
    ASSERT_EQ(db.m_drawNumbers.size(), 1u);
    EXPECT_EQ(db.m_drawNumbers[0], "07");
    // The text read from the wide form is written back in the one-byte form.
    EXPECT_EQ(bytesOf(db).substr(0, 5), std::string("\x01\x00\x02\x30\x37", 5));
}

TEST(DrawDbFormat, FileEndingInTheSixthArray) {
    CDrawDatabase full;
    for (const char* n : {"1", "2", "3", "4"})
        full.append(drawTexts(n));
    std::string bytes = bytesOf(full);
    // The draw numbers (one digit each) and four arrays of two-digit numbers, then the
    // sixth array's count and its first string.
    const std::size_t fiveArrays = (2 + 4 * 2) + 4 * (2 + 4 * 3);
    // (2 + 4 * 2) + 4 * (2 + 4 * 3) = 10 + 56 = 66 bytes of whole arrays, plus 2 for the count and
    // 3 for one text of the sixth array: 71 bytes kept.
    const std::string cut = bytes.substr(0, fiveArrays + 2 + 3);

    CDrawDatabase db;
    // Reading fails, yet what was read before the cut stays in the arrays, and the cut array holds
    // its one text plus empty ones for the rest.
    EXPECT_FALSE(readDrawDatabase(db, cut));
    EXPECT_EQ(db.m_drawNumbers, full.m_drawNumbers);
    EXPECT_EQ(db.m_mainNumbers4, full.m_mainNumbers4);
    EXPECT_EQ(db.m_mainNumbers5, (std::vector<std::string>{"05", "", "", ""}));
    EXPECT_TRUE(db.m_mainNumbers6.empty());
    EXPECT_TRUE(db.m_bonusNumbers.empty());

    // Equalizing pads every array to the four draw numbers, so the cut rows read as empty texts.
    equalizeDrawArrays(db);
    for (const auto* array : db.textArrays())
        EXPECT_EQ(array->size(), 4u);
    EXPECT_EQ(db.row(3).bonusNumber, "");
}

TEST(DrawDbFormat, HostileCountIsNotAllocated) {
    // Announces 0xFFFFFFFF draw numbers in a 7-byte file.
    const std::string bytes("\xFF\xFF\xFF\xFF\xFF\xFF\x01", 7);
    CDrawDatabase db;
    // The count exceeds what the bytes could hold; the read has to fail without growing the array
    // past the file's size.
    EXPECT_FALSE(readDrawDatabase(db, bytes));
    EXPECT_LE(db.m_drawNumbers.size(), bytes.size());
}

TEST(DrawDbStore, InsertInOrder) {
    CDrawDatabase db;
    for (const char* n : {"101", "102", "110"})
        db.append(drawTexts(n));
    // The return value is the index the new draw takes: "105" goes between "102" and "110", and
    // all its texts move with it.
    EXPECT_EQ(db.insertInOrder(drawTexts("105", {"11", "12", "13", "14", "15", "16", "17"})), 2u);
    EXPECT_EQ(drawNumbers(db), (std::vector<std::string>{"101", "102", "105", "110"}));
    EXPECT_EQ(db.m_bonusNumbers[2], "17");
    EXPECT_EQ(db.m_mainNumbers6[3], "06");

    // "0102" counts as equal to "102" and goes after it, at index 2.
    EXPECT_EQ(db.insertInOrder(drawTexts("0102")), 2u);
    EXPECT_EQ(drawNumbers(db), (std::vector<std::string>{"101", "102", "0102", "105", "110"}));
    EXPECT_EQ(db.insertInOrder(drawTexts("200")), 5u);
    // The next number is one past the last draw, 200 + 1, and "1" for an empty store.
    EXPECT_EQ(db.nextDrawNumberText(), "201");
    EXPECT_EQ(CDrawDatabase().nextDrawNumberText(), "1");
}

// Loading is reading: a missing file is an empty store and no file is made for it.
TEST_F(DrawDbFiles, MissingFileIsAnEmptyStoreAndStaysMissing) {
    const fs::path path = m_dir / DrawDatabaseFileName;
    CDrawDatabase db;
    // A missing file gives neither refusal, so a later save may create it.
    const DrawDatabaseLoad loaded = loadDrawDatabaseFile(db, path);
    EXPECT_FALSE(loaded.refusal);
    EXPECT_FALSE(loaded.saveRefusal);
    EXPECT_TRUE(db.empty());
    EXPECT_EQ(db.m_readWarning, "");
    EXPECT_FALSE(fs::exists(path));

    // A folder at the path cannot be opened, which is refused.
    const DrawDatabaseLoad folder = loadDrawDatabaseFile(db, m_dir);
    EXPECT_EQ(test::refusalText(folder.refusal), "ファイルオープン失敗");
}

TEST_F(DrawDbFiles, WholeFileWithArraysOfDifferentLengthsLoadsEqualized) {
    // Two draw numbers, one first number, no other numbers: a file read to its end.
    CDrawDatabase uneven;
    uneven.m_drawNumbers = {"1", "2"};
    uneven.m_mainNumbers1 = {"05"};
    uneven.m_bonusNumbers = {"09", "10", "11"};
    const fs::path path = m_dir / DrawDatabaseFileName;
    std::ofstream(path, std::ios::binary) << bytesOf(uneven);

    CDrawDatabase db;
    // The two draw numbers decide the length: the missing numbers become empty texts and the third
    // bonus is dropped.
    ASSERT_FALSE(loadDrawDatabaseFile(db, path).refusal);
    for (const auto* array : db.textArrays())
        EXPECT_EQ(array->size(), 2u);
    EXPECT_EQ(db.row(0), drawTexts("1", {"05", "", "", "", "", "", "09"}));
    EXPECT_EQ(db.row(1).bonusNumber, "10");
}

TEST_F(DrawDbFiles, FailedSaveLeavesTheOldFileWhole) {
    const fs::path path = m_dir / DrawDatabaseFileName;
    CDrawDatabase db;
    db.append(drawTexts("1"));
    ASSERT_TRUE(saveDrawDatabaseFile(db, path).ok());
    const std::string before = readFileBytes(path);

    db.append(drawTexts("2"));
    // A folder with read and execute rights only lets no new file be written inside it.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    const Outcome<void> r = saveDrawDatabaseFile(db, path);
    fs::permissions(m_dir, fs::perms::owner_all);
    // The check is skipped under root, whose writes the permissions would not stop.
    if (::geteuid() != 0) {
        EXPECT_EQ(test::refusalText(r), "ファイルオープン失敗");
        EXPECT_EQ(readFileBytes(path), before);
    }
    const Outcome<void> noFolder = saveDrawDatabaseFile(db, m_dir / "missing" / DrawDatabaseFileName);
    EXPECT_EQ(test::refusalText(noFolder), "ファイルオープン失敗");
    // Whether or not the save went through, the file holds either the new store whole or the old
    // bytes whole.
    EXPECT_EQ(readFileBytes(path), r.ok() ? bytesOf(db) : before);
}

TEST(DrawDbShipped, SampleDatabaseMatchesTheHistory) {
    CDrawDatabase db;
    ASSERT_FALSE(
        loadDrawDatabaseFile(db, fs::path(TSUMUGI_SOURCE_DIR) / "data" / DrawDatabaseFileName).refusal);
    // Every array of the shipped file must have all 2099 draws, from draw 1 to draw 2099.
    ASSERT_EQ(db.size(), 2099u);
    for (const auto* array : db.textArrays())
        EXPECT_EQ(array->size(), 2099u);
    EXPECT_EQ(db.row(0), drawTexts("1", {"02", "08", "10", "13", "27", "30", "39"}));
    EXPECT_EQ(db.row(2098), drawTexts("2099", {"19", "21", "34", "36", "39", "42", "43"}));
}

TEST_F(DrawDbFiles, TextsKeepTheirBytesThroughASave) {
    // A draw whose texts no Shift_JIS round trip keeps: ED 40 (an NEC-selected IBM
    // character, which converts back as FA 5C) and a lone lead byte.
    CDrawDatabase old;
    old.append(drawTexts("1", {"\xED\x40", "02", "03", "04", "05", "06", "\x81"}));
    const fs::path path = m_dir / DrawDatabaseFileName;
    std::ofstream(path, std::ios::binary) << bytesOf(old);

    CDrawDatabase db;
    ASSERT_FALSE(loadDrawDatabaseFile(db, path).refusal);
    EXPECT_EQ(shownText(db.m_mainNumbers1[0]), "\xE7\xBA\x8A"); // 纊, for the screen
    db.append(drawTexts("2"));
    ASSERT_TRUE(saveDrawDatabaseFile(db, path).ok());
    old.append(drawTexts("2"));
    // After a save the file must hold the old bytes unchanged plus the new draw, the same as
    // writing the original texts directly.
    EXPECT_EQ(readFileBytes(path), bytesOf(old));
}

TEST_F(DrawDbFiles, FilesNotReadCleanlyAreNeverWrittenOver) {
    CDrawDatabase good;
    for (const char* n : {"1", "2", "3"})
        good.append(drawTexts(n));
    const std::string whole = bytesOf(good);
    CDrawDatabase uneven = good;
    // One bonus short, so the arrays no longer match the draw count.
    uneven.m_bonusNumbers.pop_back();
    struct Case {
        const char* name;
        std::string bytes;
        bool opens; // what was read is shown; otherwise the file is refused on open
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"cut", whole.substr(0, whole.size() - 4), true, "ファイルが途中で終わっています"},
        {"unequal arrays", bytesOf(uneven), true, "開催回と数字の件数がそろっていません"},
        {"bytes left over", whole + "x", true, "データの後に余分なバイトがあります"},
        {"templates", readFileBytes(fs::path(TSUMUGI_SOURCE_DIR) / "data" / "Zazo6PA.dat"), false,
         "データベースの形式ではありません"},
        {"document",
         readFileBytes(fs::path(TSUMUGI_SOURCE_DIR) / "tests" / "fixtures" / "docfile" / "filled.tsg"), false,
         "データベースの形式ではありません"},
        {"hostile count", std::string(6, '\xFF') + std::string(100000, '\0'), false,
         "データベースの形式ではありません"},
    };
    const fs::path path = m_dir / "file.dat";
    for (const Case& c : cases) {
        // Names the case in any failure message, since all cases share one file path.
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        CDrawDatabase db;
        const DrawDatabaseLoad loaded = loadDrawDatabaseFile(db, path);
        const std::string refusal = std::string("データベースファイルを正しく読み込めませんでした（") +
                                    c.reason + "）。上書きしないよう保存しません。";
        // The first three cases open with what could be read; the other three are refused
        // outright.
        EXPECT_EQ(!loaded.refusal, c.opens);
        EXPECT_EQ(test::refusalText(loaded.saveRefusal), refusal);
        if (c.opens) {
            EXPECT_EQ(db.size(), 3u);
            // What was read carries the warning, naming the file, into every copy of the store.
            const CDrawDatabase copy = db;
            EXPECT_EQ(copy.m_readWarning, path.string() + ": " + refusal);
        } else {
            EXPECT_EQ(test::refusalText(loaded.refusal),
                      "file.dat はデータベースファイルとして読み込めません。");
            EXPECT_TRUE(db.empty());
        }
        // Whatever store a caller then saves, the file stays as it was.
        db.append(drawTexts("4"));
        // The save refusal from the load stays in force even after the store has changed.
        EXPECT_EQ(test::refusalText(saveDrawDatabaseFile(db, path)), refusal);
        EXPECT_EQ(readFileBytes(path), c.bytes);
    }

    // A file that cannot be read at all (a folder stands at its path).
    fs::create_directory(m_dir / "folder.dat");
    CDrawDatabase db;
    const DrawDatabaseLoad folder = loadDrawDatabaseFile(db, m_dir / "folder.dat");
    EXPECT_TRUE(folder.refusal);
    EXPECT_EQ(test::refusalText(folder.saveRefusal),
              "データベースファイルを読み込めなかったため、上書きしないよう保存しません。");
    // checkOverwrite gives the same refusal for a path that cannot be read as a failed load does.
    EXPECT_EQ(test::refusalText(checkOverwrite(m_dir / "folder.dat")), test::refusalText(folder.saveRefusal));

    // A clean database, an empty file and no file at all may be written.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
    db.m_readWarning = "from an earlier load";
    // A clean load clears the warning left by an earlier load.
    ASSERT_FALSE(loadDrawDatabaseFile(db, path).refusal);
    EXPECT_EQ(db.m_readWarning, "");
    EXPECT_EQ(test::refusalText(checkOverwrite(path)), "");
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    EXPECT_EQ(test::refusalText(checkOverwrite(path)), "");
    EXPECT_EQ(test::refusalText(checkOverwrite(m_dir / "none.dat")), "");
}

TEST_F(DrawDbFiles, DamagedFileCostsLittleMoreThanItsSize) {
    // Builds the long count form: the FF FF marker, then the count in four bytes, lowest first.
    auto countOf = [](std::uint32_t count) {
        std::string bytes("\xFF\xFF", 2);
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>((count >> (8 * k)) & 0xFF);
        return bytes;
    };
    const fs::path path = m_dir / DrawDatabaseFileName;
    // Large enough that an allocation sized from the count alone would show up in the capacity
    // checks below.
    const std::uint32_t n = 400000;
    {
        // n empty draw numbers and nothing else: no room for the other seven arrays, so the
        // count is not believed and nothing is held.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << countOf(n) + std::string(n, '\0');
        CDrawDatabase db;
        EXPECT_TRUE(loadDrawDatabaseFile(db, path).refusal);
        // Nothing is reserved at all for a count that was not believed.
        EXPECT_EQ(db.m_drawNumbers.capacity(), 0u);
    }
    // n empty draw numbers, seven empty arrays, then 7n bytes left over: read whole, the
    // draw numbers would need 7n empty texts of padding.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << countOf(n) + std::string(8 * n, '\0');
    CDrawDatabase db;
    const DrawDatabaseLoad loaded = loadDrawDatabaseFile(db, path);
    EXPECT_FALSE(loaded.refusal);
    // The bytes left over after the last array still keep the file from being saved over.
    EXPECT_NE(test::refusalText(loaded.saveRefusal), "");
    std::size_t elements = 0;
    for (const auto* array : db.textArrays()) {
        EXPECT_EQ(array->size(), db.size());
        elements += array->capacity();
    }
    // The padding never adds more texts than were read, beyond a fixed allowance.
    EXPECT_LE(elements, n + 65536);
    EXPECT_GT(db.size(), 0u);
}

/*
 * Tests the INI profile store and the print settings kept through it. Each test writes files into
 * its own temporary folder, named with the process id and the test's name, then reads them back
 * through readInt and readString and removes the folder at the end. The cases cover a missing
 * file, mixed line endings, keys before any header read as General, quoted values, byte-order
 * marks, rewriting existing entries, and the ranges loadPrintSettingsDefaults accepts.
 */
#include "common/files.h"
#include "common/ini_profile.h"
#include "output/print_settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

fs::path freshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tsumugi_ini_" + std::to_string(::getpid()) + "_" + name);
    // The folder is emptied first, so files from an earlier run never reach the result.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(IniProfile, MissingFileReadsAsDefaults) {
    const fs::path dir = freshFolder("missing");
    IniProfileStore store(dir / "none.ini");
    // With no file, every key reads as the supplied default, and the print settings equal a
    // default-built PrintSettings.
    EXPECT_EQ(store.readInt("PS", "NKU", 2), 2);
    EXPECT_EQ(store.readString("Download", "host", "example"), "example");
    EXPECT_EQ(loadPrintSettingsDefaults(store), PrintSettings{});
    fs::remove_all(dir);
}

TEST(IniProfile, ReadsTheFormQSettingsWrites) {
    const fs::path dir = freshFolder("read");
    // Mixes CRLF and LF endings, a comment, a key before any section, spaces around the equals
    // sign and a line without one, all of which the reader must get past.
    std::ofstream(dir / "t.ini") << "; comment\r\n"
                                    "top=1\r\n"
                                    "\r\n"
                                    "[PS]\r\n"
                                    "PPX=-15\r\n"
                                    "PPY = 7\r\n"
                                    "NKU=abc\r\n"
                                    "a line without an equals sign\r\n"
                                    "[Download]\n"
                                    "host=\"www.example.jp, 80\"\n"
                                    "plain=www.example.jp\n";
    IniProfileStore store(dir / "t.ini");
    EXPECT_EQ(store.readInt("PS", "PPX", 0), -15);
    EXPECT_EQ(store.readInt("PS", "PPY", 0), 7);
    EXPECT_EQ(store.readInt("PS", "NKU", 2), 2); // not a number: the default
    EXPECT_EQ(store.readInt("PS", "BIN", 1), 1);
    // A key before the first header is read from the General section.
    EXPECT_EQ(store.readInt("General", "top", 0), 1);
    // The surrounding quotes are removed, and the comma stays inside one value.
    EXPECT_EQ(store.readString("Download", "host", ""), "www.example.jp, 80");
    EXPECT_EQ(store.readString("Download", "plain", ""), "www.example.jp");
    EXPECT_EQ(store.readInt("Other", "PPX", 3), 3);
    fs::remove_all(dir);
}

TEST(IniProfile, WritesAreReadBackAndKeepOtherEntries) {
    const fs::path dir = freshFolder("write");
    // The sub folder does not exist yet, so the first write must create it.
    const fs::path file = dir / "sub" / "t.ini";
    {
        // The writing store lives in its own scope, so the reads below come from a separate
        // instance.
        IniProfileStore store(file);
        store.writeInt("PS", "PPX", 12);
        store.writeInt("PS", "BIN", 0);
        store.writeInt("Recent", "count", 4);
        store.writeInt("PS", "PPX", -3);
    }
    IniProfileStore again(file);
    EXPECT_EQ(again.readInt("PS", "PPX", 0), -3);
    EXPECT_EQ(again.readInt("PS", "BIN", 1), 0);
    EXPECT_EQ(again.readInt("Recent", "count", 0), 4);
    // Each key appears once with its last value, and keys within a section come out sorted: BIN
    // before PPX though PPX was written first.
    EXPECT_EQ(readFileBytes(file), "[PS]\nBIN=0\nPPX=-3\n\n[Recent]\ncount=4\n");
    const PrintSettings ps = loadPrintSettingsDefaults(again);
    EXPECT_EQ(ps.offsetX, -3);
    EXPECT_EQ(ps.printIndex, 0);
    fs::remove_all(dir);
}

TEST(IniProfile, ValuesReadSurviveTheSaveOfAnotherEntry) {
    // tsumugi-cli writes back every entry it read when it saves one of its own: each must
    // read back as it was, here and in QSettings (which splits an unquoted comma into a list).
    const struct {
        // The raw line as written, the key it must yield, and the value after unquoting and
        // unescaping.
        std::string line;
        std::string key;
        std::string value;
    } cases[] = {
        {"host=\"www.example.jp, 80\"", "host", "www.example.jp, 80"},
        {"padded=\" a \"", "padded", " a "},
        {"quotes=\"\\\"q\\\"\"", "quotes", "\"q\""},
        {"slash=\"a\\\\b\"", "slash", "a\\b"},
        {"semicolon=\"a;b\"", "semicolon", "a;b"},
        {"equals=\"a=b\"", "equals", "a=b"},
        {"[k=\"v]\"", "[k", "v]"},
        {"plain=www.example.jp", "plain", "www.example.jp"},
    };
    const fs::path dir = freshFolder("survive");
    const fs::path file = dir / "t.ini";
    {
        std::ofstream out(file);
        out << "[Download]\n";
        for (const auto& c : cases)
            out << c.line << "\n";
    }
    // A temporary store writes one entry into another section; every Download entry must then read
    // back unchanged.
    IniProfileStore(file).writeInt("PS", "PPX", 5);
    IniProfileStore again(file);
    for (const auto& c : cases)
        EXPECT_EQ(again.readString("Download", c.key, "(missing)"), c.value) << c.line;
    EXPECT_EQ(again.readInt("PS", "PPX", 0), 5);
    // On disk the quoted host keeps its quotes and the plain value stays unquoted.
    EXPECT_NE(readFileBytes(file).find("host=\"www.example.jp, 80\"\n"), std::string::npos);
    EXPECT_NE(readFileBytes(file).find("plain=www.example.jp\n"), std::string::npos);
    fs::remove_all(dir);
}

TEST(IniProfile, PrintSettingsSavedUnderTheirEntries) {
    const fs::path dir = freshFolder("print");
    PrintSettings s;
    s.offsetX = -15;
    s.offsetY = 3000;
    s.columnPitchAdjust = 4; // never stored in the profile
    s.rowPitchAdjust = -2;
    s.sheetOrientation = 1;
    s.printUnitMark = 1;
    s.printContinuationMark = 1;
    s.unitCount = 10;
    s.continuationCount = 5;
    s.printIndex = 0;
    {
        IniProfileStore store(dir / "p.ini");
        savePrintSettingsDefaults(store, s);
    }
    IniProfileStore reread(dir / "p.ini");
    // Each saved field lands under its short key in the PS section.
    const std::pair<const char*, int> entries[] = {{"PPX", -15}, {"PPY", 3000}, {"PTY", 1}, {"BKU", 1},
                                                   {"BKE", 1},   {"NKU", 10},   {"NKE", 5}, {"BIN", 0}};
    for (auto [key, value] : entries)
        EXPECT_EQ(reread.readInt("PS", key, 99), value) << key;
    PrintSettings expected = s;
    // The two pitch adjustments come back as zero because they are not saved.
    expected.columnPitchAdjust = 0;
    expected.rowPitchAdjust = 0;
    EXPECT_EQ(loadPrintSettingsDefaults(reread), expected);
    fs::remove_all(dir);
}

// A file an editor saved with a UTF-8 byte-order mark keeps its first section, whether
// that is a named one or the entries before any header.
TEST(IniProfile, AByteOrderMarkDoesNotHideTheFirstSection) {
    const fs::path dir = freshFolder("bom");
    std::ofstream(dir / "named.ini")
        << "\xEF\xBB\xBF[PS]\r\nPTY=1\r\nNKU=5\r\n[Download]\r\nhost=example.jp\r\n";
    std::ofstream(dir / "general.ini") << "\xEF\xBB\xBFtop=4\n[PS]\nBIN=0\n";
    IniProfileStore named(dir / "named.ini");
    EXPECT_EQ(named.readInt("PS", "PTY", 0), 1);
    EXPECT_EQ(named.readInt("PS", "NKU", 2), 5);
    EXPECT_EQ(named.readString("Download", "host", ""), "example.jp");
    IniProfileStore general(dir / "general.ini");
    // Behind the mark, a bare key before any header still goes to General.
    EXPECT_EQ(general.readInt("General", "top", 0), 4);
    EXPECT_EQ(general.readInt("PS", "BIN", 1), 0);
    fs::remove_all(dir);
}

// The dialog refuses a value outside its range; one that reached the file another way
// (an edit by hand) takes the entry's default rather than putting marks off the grid.
TEST(IniProfile, PrintSettingsOutsideTheDialogsRangesTakeTheirDefaults) {
    const fs::path dir = freshFolder("ranges");
    struct Case {
        const char* entry;
        const char* value;
        // Points at the field under test, so one loop checks the bounds of every entry.
        std::int32_t PrintSettings::*member;
        std::int32_t expected;
    };
    // Each entry is tried just outside and at its bound: PPX takes -2000 but not -2001, PPY takes
    // 3000 but not 3001, NKU takes 10 but not 11, NKE takes 5 but not 6, and BIN 5 falls back to
    // 1.
    const Case cases[] = {
        {"PPX", "99999", &PrintSettings::offsetX, 0},
        {"PPX", "-2001", &PrintSettings::offsetX, 0},
        {"PPX", "-2000", &PrintSettings::offsetX, -2000},
        {"PPY", "3001", &PrintSettings::offsetY, 0},
        {"PPY", "3000", &PrintSettings::offsetY, 3000},
        {"PTY", "2", &PrintSettings::sheetOrientation, 0},
        {"PTY", "-1", &PrintSettings::sheetOrientation, 0},
        {"PTY", "1", &PrintSettings::sheetOrientation, 1},
        {"BKU", "2", &PrintSettings::printUnitMark, 0},
        {"BKE", "-7", &PrintSettings::printContinuationMark, 0},
        {"NKU", "0", &PrintSettings::unitCount, 2},
        {"NKU", "11", &PrintSettings::unitCount, 2},
        {"NKU", "10", &PrintSettings::unitCount, 10},
        {"NKE", "-3", &PrintSettings::continuationCount, 2},
        {"NKE", "6", &PrintSettings::continuationCount, 2},
        {"NKE", "5", &PrintSettings::continuationCount, 5},
        {"BIN", "5", &PrintSettings::printIndex, 1},
        {"BIN", "0", &PrintSettings::printIndex, 0},
    };
    for (const Case& c : cases) {
        // The file is overwritten on each pass, so each case sees only its own entry.
        std::ofstream(dir / "p.ini") << "[PS]\n" << c.entry << "=" << c.value << "\n";
        const PrintSettings s = loadPrintSettingsDefaults(IniProfileStore(dir / "p.ini"));
        EXPECT_EQ(s.*c.member, c.expected) << c.entry << "=" << c.value;
    }
    fs::remove_all(dir);
}

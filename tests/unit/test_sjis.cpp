/*
 * Round-trips text between UTF-8 and Windows code page 932, classifies CP932 lead bytes, searches
 * CP932 text only on character boundaries, and converts UTF-16LE to UTF-8. Characters CP932 cannot
 * hold must become '?', and undecodable bytes must become a replacement character. The converters
 * must give the same results when called from several threads at once.
 */
#include "common/sjis.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace tsumugi;

namespace {

struct Mapping {
    const char* utf8;
    std::string cp932;
};

} // namespace

// The characters where Windows' code page 932 differs from plain Shift_JIS, and a few
// ordinary ones; both directions.
TEST(Sjis, Cp932MappingsBothWays) {
    // Each pair must convert exactly in both directions, so every entry has one CP932 spelling.
    // The empty entry checks that empty input gives empty output each way.
    const std::vector<Mapping> table = {
        {"\\", "\x5C"},
        {"~", "\x7E"},
        {"～", "\x81\x60"},
        {"－", "\x81\x7C"},
        {"①", "\x87\x40"},
        {"ロト6", "\x83\x8D\x83\x67\x36"},
        {"1等", "\x31\x93\x99"},
        {"ｱ", "\xB1"},
        {"表示", "\x95\x5C\x8E\xA6"},
        {"", ""},
    };
    for (const Mapping& m : table) {
        SCOPED_TRACE(m.utf8);
        EXPECT_EQ(utf8ToCp932(m.utf8), m.cp932);
        EXPECT_EQ(cp932ToUtf8(m.cp932), m.utf8);
    }
}

TEST(Sjis, CharacterOutsideCp932BecomesQuestionMark) {
    // Each character with no CP932 form becomes a single '?', whether it takes three or four UTF-8
    // bytes, and its neighbours are kept.
    EXPECT_EQ(utf8ToCp932("A한B"), "A?B");
    EXPECT_EQ(utf8ToCp932("x😀y"), "x?y");
}

TEST(Sjis, InvalidBytesBecomeReplacementCharacter) {
    // A lead byte at the very end, with no trail byte after it, still yields one replacement
    // character after the 'a'.
    EXPECT_EQ(cp932ToUtf8("a\x81"), "a\xEF\xBF\xBD");
    const std::string out = cp932ToUtf8("\xA0z");
    EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos);
    // The byte after the invalid one must survive as 'z', so the converter must not swallow it as
    // a trail byte.
    EXPECT_EQ(out.back(), 'z');
}

TEST(Sjis, Utf16leConversion) {
    EXPECT_EQ(utf16leToUtf8(std::string("\xED\x30\xC8\x30\x36\x00", 6)), "ロト6");
    // A character beyond the 16-bit range arrives as a surrogate pair and must come out as one
    // character.
    EXPECT_EQ(utf16leToUtf8(std::string("\x3D\xD8\x00\xDE", 4)), "😀");
    EXPECT_EQ(utf16leToUtf8(""), "");
}

TEST(Sjis, LeadBytes) {
    for (int b = 0; b < 256; ++b) {
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(isCp932LeadByte(static_cast<unsigned char>(b)), lead) << b;
    }
}

TEST(Sjis, FindNeverMatchesOnATrailByte) {
    // "表" is 95 5C: its trail byte is a backslash.
    const std::string text = "\x95\x5C"
                             "a\\b";
    // The first backslash byte sits at offset 1 as a trail byte, so the only real match is the one
    // at offset 3.
    EXPECT_EQ(findCp932(text, "\\"), 3u);
    EXPECT_EQ(findCp932(text, "\\", 3), 3u);
    EXPECT_EQ(findCp932(text, "\\", 4), std::string_view::npos);
    // "ソ" 83 5C then "ト" 83 67: searching for 5C 83 straddles two characters.
    EXPECT_EQ(findCp932("\x83\x5C\x83\x67", "\x5C\x83"), std::string_view::npos);
    EXPECT_EQ(findCp932("\x83\x5C\x83\x67", "\x83\x67"), 2u);
    EXPECT_EQ(findCp932("<td>1\x93\x99</td>", "</td>"), 7u);
    EXPECT_EQ(findCp932("abc", "abcd"), std::string_view::npos);
    // A start inside a character finds the next match on a character boundary.
    EXPECT_EQ(findCp932("\x83\x67\x83\x67", "\x83\x67", 1), 2u);
}

TEST(Sjis, ConvertersWorkFromManyThreads) {
    const std::string utf8 = "第1850回 ロト6 ～①－\\";
    const std::string cp932 = utf8ToCp932(utf8);
    std::vector<std::thread> threads;
    // Each thread counts into its own slot, so no counter is shared between threads.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                if (utf8ToCp932(utf8) != cp932 || cp932ToUtf8(cp932) != utf8)
                    ++failures[static_cast<std::size_t>(t)];
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

/*
 * Tests the binary archive format through `ArchiveWriter`, which writes to an ostream, and
 * `ArchiveReader`, which reads a byte string. Integers are stored as 32-bit little-endian values.
 * Counts take two bytes, or an FFFF escape followed by four bytes. Strings are length-prefixed
 * CP932, with a UTF-16 form that reads back as the same text. The reader must throw
 * `ArchiveFormatError` on truncated or impossible data before allocating, and the writer must
 * throw `ArchiveWriteError` on a failed stream.
 */
#include "common/archive.h"
#include "common/sjis.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace tsumugi;

namespace {

// Each value is truncated to one char, so 0xFF gives the byte FF.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Runs the callback on a fresh writer and returns exactly the bytes it produced.
template <typename F> std::string written(F&& write) {
    std::ostringstream out;
    ArchiveWriter w(out);
    write(w);
    return out.str();
}

} // namespace

TEST(Archive, Int32IsLittleEndianTwosComplement) {
    EXPECT_EQ(written([](ArchiveWriter& w) { w.writeInt32(0x12345678); }), bytes({0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(written([](ArchiveWriter& w) { w.writeInt32(-2); }), bytes({0xFE, 0xFF, 0xFF, 0xFF}));
    const std::string data = bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80});
    ArchiveReader r(data);
    EXPECT_EQ(r.readInt32(), -2);
    // 00 00 00 80 is the most negative value, read without overflow.
    EXPECT_EQ(r.readInt32(), INT32_MIN);
    EXPECT_TRUE(r.atEnd());
}

struct CountCase {
    std::uint32_t count;
    std::string encoded;
};

TEST(Archive, CountUsesTwoBytesBelowFFFFElseFFFFAndFourBytes) {
    // 38760 = 0x9768 gives 68 97. From FFFF up, FF FF is followed by four bytes, so 70000 =
    // 0x00011170 gives FF FF 70 11 01 00.
    const std::vector<CountCase> cases = {
        {0, bytes({0x00, 0x00})},
        {38760, bytes({0x68, 0x97})},
        {0xFFFE, bytes({0xFE, 0xFF})},
        {0xFFFF, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {70000, bytes({0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(written([&](ArchiveWriter& w) { w.writeCount(c.count); }), c.encoded);
        // Enough bytes behind the count for elements of one byte each.
        const std::string data = c.encoded + std::string(c.count, '\0');
        ArchiveReader r(data);
        // The argument is the element size; counts whose elements cannot fit in the remaining
        // bytes are refused, hence the padding, which stays unread.
        EXPECT_EQ(r.readCount(1), c.count);
        EXPECT_EQ(r.remaining(), c.count);
    }
}

struct PrefixCase {
    std::size_t length;
    std::string prefix;
};

TEST(Archive, StringPrefixFormsAtTheirBoundaries) {
    // Lengths below FF take one byte and lengths up to FFFD take FF and two bytes. From FFFE they
    // take FF FFFF and four bytes, since FF followed by FE FF marks a UTF-16 string (so 0x10000
    // gives FF FF FF 00 00 01 00).
    const std::vector<PrefixCase> cases = {
        {0, bytes({0x00})},
        {1, bytes({0x01})},
        {0xFE, bytes({0xFE})},
        {0xFF, bytes({0xFF, 0xFF, 0x00})},
        {0x100, bytes({0xFF, 0x00, 0x01})},
        {0xFFFD, bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0xFFFF, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {0x10000, bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'a');
        // A different last character shows any dropped or misplaced byte at the end.
        if (!text.empty())
            text.back() = 'z';
        const std::string out = written([&](ArchiveWriter& w) { w.writeString(text); });
        ASSERT_EQ(out.size(), c.prefix.size() + c.length);
        EXPECT_EQ(out.substr(0, c.prefix.size()), c.prefix);
        ArchiveReader r(out);
        EXPECT_EQ(r.readString(), text);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(Archive, StringsAreCp932Outside) {
    const std::string out = written([](ArchiveWriter& w) { w.writeString("ロト6"); });
    // The prefix 5 counts CP932 bytes, not UTF-8 bytes or characters.
    EXPECT_EQ(out, bytes({0x05, 0x83, 0x8D, 0x83, 0x67, 0x36}));
    ArchiveReader r(out);
    EXPECT_EQ(r.readString(), "ロト6");
    ArchiveReader raw(out);
    // `readRawString` returns the stored bytes after the prefix, without conversion.
    EXPECT_EQ(raw.readRawString(), out.substr(1));
}

TEST(Archive, AsciiTextIsStoredAsTheConverterStoresIt) {
    // Plain text (a whole pattern list) is taken as it is, without the converter: every
    // ASCII byte, alone and together, must give the converter's bytes both ways (which
    // are not all the same bytes: CP932 moves three control characters).
    std::string ascii;
    for (int c = 0; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    std::vector<std::string> texts{ascii};
    for (const char c : ascii)
        texts.emplace_back(1, c);
    for (const std::string& text : texts) {
        const std::string out = written([&](ArchiveWriter& w) { w.writeString(text); });
        EXPECT_EQ(out.substr(1), utf8ToCp932(text)) << text;
        ArchiveReader r(out);
        EXPECT_EQ(r.readString(), cp932ToUtf8(out.substr(1))) << text;
    }
}

TEST(Archive, Utf16StringsReadAsTheSameText) {
    // FF, 16-bit FFFE, then a short prefix counting UTF-16 units.
    std::string shortForm = bytes({0xFF, 0xFE, 0xFF, 0x04, 0xED, 0x30, 0xC8, 0x30, 0x36, 0x00, 0x5E, 0xFF});
    ArchiveReader r(shortForm);
    EXPECT_EQ(r.readString(), "ロト6～");
    EXPECT_TRUE(r.atEnd());
    ArchiveReader raw(shortForm);
    // A UTF-16 string comes back converted to CP932 bytes, the same raw form a CP932 string has.
    EXPECT_EQ(raw.readRawString(), bytes({0x83, 0x8D, 0x83, 0x67, 0x36, 0x81, 0x60}));

    // The second prefix in its 3-byte form: 300 units of "①".
    std::string longForm = bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01});
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        longForm += bytes({0x60, 0x24});
        expected += "①";
    }
    // The reader must stop exactly after the 600 bytes of units, leaving the empty string
    // readable.
    longForm += bytes({0x00}); // the next string: empty
    ArchiveReader lr(longForm);
    EXPECT_EQ(lr.readString(), expected);
    EXPECT_EQ(lr.readString(), "");
    EXPECT_TRUE(lr.atEnd());
}

TEST(Archive, Utf16CharacterOutsideCp932BecomesQuestionMark) {
    const std::string data = bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x5C, 0xD5}); // "A한"
    ArchiveReader r(data);
    // A character with no CP932 form becomes a question mark rather than an error.
    EXPECT_EQ(r.readString(), "A?");
}

TEST(Archive, TruncatedDataIsAFormatError) {
    const std::string full = written([](ArchiveWriter& w) {
        w.writeInt32(7);
        w.writeString(std::string(300, 'x'));
        w.writeCount(70000);
    });
    // Every cut short of the full data must throw somewhere in this sequence, including cuts
    // inside the escaped four-byte count.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        ArchiveReader r(std::string_view(full).substr(0, cut));
        EXPECT_THROW(
            {
                r.readInt32();
                r.readString();
                r.readCount(0);
            },
            ArchiveFormatError);
    }
}

TEST(Archive, ImpossibleCountsAndLengthsAreRefusedBeforeAllocating) {
    // Counts and lengths near 4 GiB with only a few bytes behind them.
    const std::vector<std::string> counts = {
        bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02}), bytes({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10}),
        bytes({0x03, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05}), // 3 elements of 24 bytes, 5 bytes left
    };
    for (const std::string& data : counts) {
        ArchiveReader r(data);
        // Each element is taken as 24 bytes, so a count needs 24 bytes per element behind it.
        EXPECT_THROW(r.readCount(24), ArchiveFormatError);
    }
    // These cases cover a four-byte length with one byte behind it, a huge UTF-16 unit count,
    // three bytes for two units, a second UTF-16 marker, and FF with too short a prefix.
    const std::vector<std::string> strings = {
        bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
        bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}),
        bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42}), // 2 units, 3 bytes
        bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00}), // a second UTF-16 marker
        bytes({0xFF, 0x00}),
    };
    for (const std::string& data : strings) {
        ArchiveReader r(data);
        EXPECT_THROW(r.readString(), ArchiveFormatError);
    }
}

TEST(Archive, WriterReportsAFailingStream) {
    std::ostringstream out;
    // The stream has already failed, so each kind of write must report it rather than write
    // nothing silently.
    out.setstate(std::ios::badbit);
    ArchiveWriter w(out);
    EXPECT_THROW(w.writeInt32(1), ArchiveWriteError);
    EXPECT_THROW(w.writeString("abc"), ArchiveWriteError);
    EXPECT_THROW(w.writeCount(3), ArchiveWriteError);
}

/*
 * Tests that writeDocument produces the exact bytes of the stored fixtures, that readDocument
 * restores every saved member, and that file loading and saving report failures with fixed
 * messages. A replacement global operator new records the largest request. Tests of damaged counts
 * use it to check that reading stopped before allocating a buffer sized by the bad count. The
 * DocFileOnDisk fixture gives each test its own temporary folder, created in SetUp and removed in
 * TearDown. Helpers build an empty and a filled document and compare the saved members one by one.
 */
#include "common/archive.h"
#include "common/files.h"
#include "patterns/docfile.h"
#include "patterns/patterns_texts.h"
#include "patterns/render.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace tsumugi;
namespace fs = std::filesystem;

// The largest single allocation, so a test can see that a damaged count was never
// turned into a buffer of that size.
static std::atomic<std::size_t> g_largestAllocation{0};

void* operator new(std::size_t size) {
    // The compare-exchange only raises the maximum. When it fails, seen is reloaded with the
    // current value, so the loop ends as soon as the stored value is at least size, even if
    // another thread stored a larger value.
    std::size_t seen = g_largestAllocation.load();
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
    }
    // malloc(0) may return null, so a zero-size request asks for one byte rather than throwing
    // bad_alloc.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Out of line, so the compiler does not pair the free with a new it sees inlined.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form must also go to free, because every block comes from malloc above.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::string fixture(const std::string& name) {
    return readFileBytes(fs::path(TSUMUGI_FIXTURES_DIR) / "docfile" / name);
}

// Serializes into memory, so byte offsets can be checked without touching the disk.
std::string written(const CDocument& doc) {
    std::ostringstream out;
    writeDocument(doc, out);
    return out.str();
}

// The state a fresh document has; it writes as the 291-byte new.tsg.
CDocument newDocument() {
    CDocument doc;
    doc.initNew(PrintSettings{});
    return doc;
}

// The document tests/fixtures/docfile/make_fixtures.py writes as filled.tsg.
CDocument filledDocument() {
    CDocument doc;
    doc.m_printSettings = {-12, 7, 3, -4, 1, 1, 0, 3, 4, 0};
    doc.m_patterns = {Pattern(1, 5, 12, 23, 34, 43), Pattern(43, 2, 17, 8, 30, 11),
                      Pattern(3, 4, 5, 6, 7, 8)};
    doc.m_patternText = "00001:  [01] [05] [12] [23] [34] [43] \r\n"
                        "00002:  [43] [02] [17] [08] [30] [11] \r\n"
                        "00003:  [03] [04] [05] [06] [07] [08] \r\n";
    doc.m_resultText = "1等 当選 ～ ① －\r\n\\ 表示\r\n";
    doc.m_countBefore = 38760;
    doc.m_countAfter = 1234;
    doc.m_winningNumberText = {"1", "5", "12", "23", "34", "43"};
    doc.m_bonusNumberText = "8";
    doc.m_drawNumberText = "1850";
    doc.m_prizeAmountText = {"200,000,000", "10,000,000", "500,000", "9,000", "1,000"};
    doc.m_winnerCount = {1, 0, 0, 2, 0};
    doc.m_winAmountText = {"200,000,000", "0", "0", "18,000", "0", "200,018,000"};
    // m_numberChecked is indexed from zero, so number n marks entry n - 1; for example, 43 marks
    // index 42.
    for (int n : {1, 2, 5, 12, 23, 43})
        doc.m_numberChecked[static_cast<std::size_t>(n - 1)] = 1;
    doc.m_selectCount = 20;
    doc.m_reductionLevel = 2;
    doc.m_generationMode = X6;
    doc.m_groupSelectCount = 12;
    doc.m_setCount = 3;
    doc.m_prizeRanks = {1, 0, 4};
    return doc;
}

// Compares only what the file holds; the modified flag is checked separately by each test.
void expectSameSavedMembers(const CDocument& a, const CDocument& b) {
    EXPECT_EQ(a.m_printSettings, b.m_printSettings);
    EXPECT_EQ(a.m_patternText, b.m_patternText);
    EXPECT_EQ(a.m_resultText, b.m_resultText);
    EXPECT_EQ(a.m_countBefore, b.m_countBefore);
    EXPECT_EQ(a.m_countAfter, b.m_countAfter);
    EXPECT_EQ(a.m_winningNumberText, b.m_winningNumberText);
    EXPECT_EQ(a.m_bonusNumberText, b.m_bonusNumberText);
    EXPECT_EQ(a.m_drawNumberText, b.m_drawNumberText);
    EXPECT_EQ(a.m_prizeAmountText, b.m_prizeAmountText);
    EXPECT_EQ(a.m_winnerCount, b.m_winnerCount);
    EXPECT_EQ(a.m_winAmountText, b.m_winAmountText);
    EXPECT_EQ(a.m_numberChecked, b.m_numberChecked);
    EXPECT_EQ(a.m_selectCount, b.m_selectCount);
    EXPECT_EQ(a.m_reductionLevel, b.m_reductionLevel);
    EXPECT_EQ(a.m_generationMode, b.m_generationMode);
    EXPECT_EQ(a.m_groupSelectCount, b.m_groupSelectCount);
    EXPECT_EQ(a.m_setCount, b.m_setCount);
    EXPECT_EQ(a.m_patterns, b.m_patterns);
    EXPECT_EQ(a.m_prizeRanks, b.m_prizeRanks);
}

class DocFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and different tests apart. remove_all
        // clears anything left by an earlier run with the same name.
        m_dir = fs::temp_directory_path() / ("tsumugi_docfile_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    void put(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes exactly as given.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    fs::path m_dir;
};

} // namespace

TEST(DocFile, NewDocumentIsThe291ByteFile) {
    const std::string bytes = written(newDocument());
    ASSERT_EQ(bytes.size(), 291u);
    EXPECT_EQ(bytes, fixture("new.tsg"));
    // The six won amounts "0": prefix 1 and the character 0, after 15 bytes of empty strings.
    EXPECT_EQ(bytes.substr(20, 2), std::string(2, '\0'));
    EXPECT_EQ(bytes.substr(63, 12), std::string("\x01"
                                                "0\x01"
                                                "0\x01"
                                                "0\x01"
                                                "0\x01"
                                                "0\x01"
                                                "0"));
    // unitCount 2, continuationCount 2, printIndex 1; setCount 1; two empty lists.
    EXPECT_EQ(bytes.substr(83, 12), std::string("\x02\0\0\0\x02\0\0\0\x01\0\0\0", 12));
    // The file ends with setCount 1 as four bytes at 283, then the pattern count at 287 and the
    // prize-rank count at 289, each zero in two bytes.
    EXPECT_EQ(bytes.substr(283, 8), std::string("\x01\0\0\0\0\0\0\0", 8));
}

TEST(DocFile, FilledDocumentMatchesItsFixtureBothWays) {
    const CDocument expected = filledDocument();
    EXPECT_EQ(written(expected), fixture("filled.tsg"));

    CDocument read = newDocument();
    readDocument(read, fixture("filled.tsg"));
    expectSameSavedMembers(read, expected);
    // The masks are rebuilt from the numbers read.
    EXPECT_EQ(CommonCount(read.m_patterns[0], Pattern(43, 34, 23, 12, 5, 1)), 6);
    EXPECT_EQ(CommonCount(read.m_patterns[1], read.m_patterns[0]), 1);
}

TEST(DocFile, Utf16StringsLoadAsTheSameTexts) {
    CDocument read = newDocument();
    readDocument(read, fixture("filled_utf16.tsg"));
    expectSameSavedMembers(read, filledDocument());
    // Written again, they take the ordinary form.
    EXPECT_EQ(written(read), fixture("filled.tsg"));
}

TEST(DocFile, PatternCountForms) {
    for (std::size_t count : {std::size_t{38760}, std::size_t{65535}}) {
        SCOPED_TRACE(count);
        CDocument doc = newDocument();
        for (std::size_t i = 0; i < count; ++i)
            doc.m_patterns.emplace_back(1, 2, 3, 4, 5, static_cast<std::int32_t>(6 + i % 38));
        const std::string bytes = written(doc);
        // A count below 0xFFFF takes two bytes. Otherwise FF FF escapes a four-byte count, giving
        // six bytes.
        const std::string countBytes = bytes.substr(287, count < 0xFFFF ? 2 : 6);
        if (count == 38760) {
            // 38760 is 0x9768, stored little-endian.
            EXPECT_EQ(countBytes, "\x68\x97");
        } else {
            EXPECT_EQ(countBytes, std::string("\xFF\xFF\xFF\xFF\x00\x00", 6));
        }
        // Each pattern adds 24 bytes, and the escaped count adds 4 more. For example, 38760
        // patterns give 291 + 930240 = 930531 bytes.
        EXPECT_EQ(bytes.size(), 291 + countBytes.size() - 2 + count * 24);
        CDocument read;
        readDocument(read, bytes);
        EXPECT_EQ(read.m_patterns, doc.m_patterns);
        EXPECT_TRUE(read.m_patterns.back().isRegular());
    }
}

TEST(DocFile, LongPatternTextUsesTheSevenBytePrefix) {
    for (std::size_t length : {std::size_t{65533}, std::size_t{65534}, std::size_t{200000}}) {
        SCOPED_TRACE(length);
        CDocument doc = newDocument();
        doc.m_patternText.assign(length, 'p');
        const std::string bytes = written(doc);
        // Below 0xFFFE the length follows an FF as two little-endian bytes, so 65533 (0xFFFD)
        // gives FF FD FF. From 0xFFFE on, FF FF FF introduces a four-byte length; 200000 gives FF
        // FF FF 40 0D 03 00.
        if (length < 0xFFFE) {
            EXPECT_EQ(bytes.substr(20, 3), std::string("\xFF\xFD\xFF"));
        } else {
            std::string prefix("\xFF\xFF\xFF", 3);
            for (int i = 0; i < 4; ++i)
                prefix += static_cast<char>((length >> (8 * i)) & 0xFF);
            EXPECT_EQ(bytes.substr(20, 7), prefix);
        }
        CDocument read;
        readDocument(read, bytes);
        EXPECT_EQ(read.m_patternText, doc.m_patternText);
    }
}

TEST(DocFile, EveryTruncationIsAFormatError) {
    const std::string bytes = fixture("filled.tsg");
    // The cut starts at 1 because an empty input is not a format error; loading an empty file
    // succeeds.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        CDocument doc;
        EXPECT_THROW(readDocument(doc, std::string_view(bytes).substr(0, cut)), ArchiveFormatError) << cut;
    }
}

TEST(DocFile, ImpossibleCountsAreFormatErrors) {
    const std::string base = fixture("new.tsg");
    // Pattern count 0xFFFFFFFF, then a rank count of 3 with one entry behind it.
    const std::string hugePatterns =
        base.substr(0, 287) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6) + std::string(100, '\0');
    // The pattern count at 287 stays zero from base. The rank count at 289 becomes 3, followed by
    // only one four-byte entry.
    const std::string shortRanks = base.substr(0, 289) + std::string("\x03\x00\x01\x00\x00\x00", 6);
    // 5 patterns announced, 4 present.
    const std::string shortPatterns =
        base.substr(0, 287) + std::string("\x05\x00", 2) + std::string(96 + 2, '\0');
    // A pattern text claiming 2 GiB.
    const std::string hugeText =
        base.substr(0, 20) + std::string("\xFF\xFF\xFF\x00\x00\x00\x80", 7) + base.substr(21);
    for (const std::string& bytes : {hugePatterns, shortRanks, shortPatterns, hugeText}) {
        CDocument doc;
        // Reset before each read so the maximum covers this read alone.
        g_largestAllocation = 0;
        EXPECT_THROW(readDocument(doc, bytes), ArchiveFormatError);
        // 1 << 16 is 65536 bytes, far below any buffer sized from these counts.
        EXPECT_LT(g_largestAllocation.load(), std::size_t{1} << 16);
    }
}

namespace {

// Takes a number of bytes, then fails like a full disk.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::size_t capacity) : m_capacity(capacity) {}
    std::size_t m_taken = 0;

protected:
    // The stream is given no put area, so every character passes through here. After capacity
    // characters, eof makes the ostream set badbit.
    int_type overflow(int_type c) override {
        if (m_taken >= m_capacity)
            return traits_type::eof();
        ++m_taken;
        return traits_type::not_eof(c);
    }

private:
    std::size_t m_capacity;
};

} // namespace

TEST(DocFile, WriterStopsOnAStreamThatFailsPartWay) {
    // Every capacity is below the 291 bytes of a new document, so each write must fail. A capacity
    // of 0 fails on the first byte.
    for (std::size_t capacity : {std::size_t{0}, std::size_t{10}, std::size_t{150}, std::size_t{290}}) {
        FailingBuffer buffer(capacity);
        std::ostream out(&buffer);
        EXPECT_THROW(writeDocument(newDocument(), out), ArchiveWriteError) << capacity;
    }
    // Exactly 291 is enough, and all of it is used.
    FailingBuffer enough(291);
    std::ostream out(&enough);
    EXPECT_NO_THROW(writeDocument(newDocument(), out));
    EXPECT_EQ(enough.m_taken, 291u);
}

TEST_F(DocFileOnDisk, RoundTripThroughFiles) {
    CDocument doc = filledDocument();
    doc.setModified();
    // A successful save clears the modified flag.
    ASSERT_TRUE(saveDocumentFile(doc, m_dir / "a.tsg").ok());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(readFileBytes(m_dir / "a.tsg"), fixture("filled.tsg"));

    CDocument read = newDocument();
    // Ranks already present must be replaced by the file's empty list, not kept or appended to.
    read.m_prizeRanks = {1, 2, 3};
    read.setModified();
    const Outcome<void> r = loadDocumentFile(read, m_dir / "a.tsg", PrintSettings{});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.message(), "");
    // A successful load clears the modified flag.
    EXPECT_FALSE(read.isModified());
    expectSameSavedMembers(read, doc);
}

TEST_F(DocFileOnDisk, MissingFileLeavesTheDocumentAsItWas) {
    CDocument doc = filledDocument();
    doc.setModified();
    const fs::path missing = m_dir / "missing.tsg";
    // A missing file changes nothing, not even the modified flag.
    const Outcome<void> r = loadDocumentFile(doc, missing, PrintSettings{});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), missing.string() + " が見つかりませんでした。");
    expectSameSavedMembers(doc, filledDocument());
    EXPECT_TRUE(doc.isModified());

    // A folder in place of a file gives a different message and also leaves the document
    // unchanged.
    const Outcome<void> folder = loadDocumentFile(doc, m_dir, PrintSettings{});
    EXPECT_FALSE(folder.ok());
    EXPECT_EQ(folder.message(), m_dir.string() + " にアクセスできません。");
    expectSameSavedMembers(doc, filledDocument());
}

// Unlike a missing file, a damaged one resets the document to initNew with the caller's print
// settings and clears the modified flag.
TEST_F(DocFileOnDisk, DamagedFileGivesItsMessageAndANewDocument) {
    const std::string bytes = fixture("filled.tsg");
    put("short.tsg", bytes.substr(0, bytes.size() - 3));
    CDocument doc = filledDocument();
    doc.setModified();
    const PrintSettings defaults{5, 6, 0, 0, 1, 1, 1, 3, 3, 0};
    const Outcome<void> r = loadDocumentFile(doc, m_dir / "short.tsg", defaults);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), "予期しないファイル形式です。");
    CDocument expected;
    expected.initNew(defaults);
    expectSameSavedMembers(doc, expected);
    EXPECT_FALSE(doc.isModified());
}

// An empty file counts as success: only the pattern and rank lists are cleared, and the other
// members keep their values.
TEST_F(DocFileOnDisk, EmptyFileEmptiesTheListsOnly) {
    put("empty.tsg", "");
    CDocument doc = filledDocument();
    doc.setModified();
    const Outcome<void> r = loadDocumentFile(doc, m_dir / "empty.tsg", PrintSettings{});
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(doc.isModified());
    CDocument expected = filledDocument();
    expected.m_patterns.clear();
    expected.m_prizeRanks.clear();
    expectSameSavedMembers(doc, expected);
}

TEST_F(DocFileOnDisk, FailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    put("doc.tsg", fixture("new.tsg"));
    CDocument doc = filledDocument();
    // 2000 extra patterns add 48000 bytes, far past the 4096-byte limit set below.
    for (int i = 0; i < 2000; ++i)
        doc.m_patterns.emplace_back(1, 2, 3, 4, 5, 6);
    doc.setModified();

    // The file system refuses anything past 4 KiB: the write fails part-way.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
    // makes the write fail instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome<void> r = saveDocumentFile(doc, m_dir / "doc.tsg");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message(), "ドキュメントの保存に失敗しました。");
    EXPECT_TRUE(doc.isModified());
    // The old file is intact, and the folder holds only that file, so the failed save left nothing
    // else behind.
    EXPECT_EQ(readFileBytes(m_dir / "doc.tsg"), fixture("new.tsg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    // File-system causes are named: a path through a plain file, a folder that does not
    // exist, a folder given as the file.
    put("plain", "x");
    const struct {
        fs::path path;
        std::string message;
    } causes[] = {
        {m_dir / "plain" / "doc.tsg", (m_dir / "plain" / "doc.tsg").string() + " のパスが正しくありません。"},
        {m_dir / "missing" / "doc.tsg",
         (m_dir / "missing" / "doc.tsg").string() + " のパスが正しくありません。"},
        {m_dir, m_dir.string() + " にアクセスできません。"},
    };
    // Each failed save keeps the modified flag and names the path in its message.
    for (const auto& cause : causes) {
        const Outcome<void> nowhere = saveDocumentFile(doc, cause.path);
        EXPECT_FALSE(nowhere.ok());
        EXPECT_EQ(nowhere.message(), cause.message);
        EXPECT_TRUE(doc.isModified());
    }
}

TEST(DocFile, CountedSizeIsWhatTheWriterWrites) {
    CDocument manyPatterns = newDocument();
    for (std::size_t i = 0; i < 0xFFFF; ++i)
        manyPatterns.m_patterns.emplace_back(1, 2, 3, 4, 5, static_cast<std::int32_t>(6 + i % 38));
    manyPatterns.m_patternText = renderPatterns(manyPatterns.m_patterns);
    CDocument longJapanese = filledDocument();
    for (int i = 0; i < 3000; ++i)
        longJapanese.m_resultText += "４等 当選 ～ ① －\r\n"; // CP932 bytes differ from UTF-8 bytes
    // documentFileSize must match the writer for the six-byte pattern count form and for text
    // whose CP932 length differs from its UTF-8 length.
    for (const CDocument& doc : {newDocument(), filledDocument(), manyPatterns, longJapanese})
        EXPECT_EQ(documentFileSize(doc), written(doc).size());
}

TEST_F(DocFileOnDisk, SaveOverTheLimitIsRefusedAndWhatIsSavedOpensAgain) {
    put("doc.tsg", fixture("new.tsg"));
    CDocument doc = filledDocument();
    doc.setModified();
    const std::uintmax_t size = documentFileSize(doc);

    // One byte over: nothing is written, the old file stays and the document is modified.
    const Outcome<void> refused = saveDocumentFile(doc, m_dir / "doc.tsg", size - 1);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), "ドキュメントが大きすぎるため保存できません（" + std::to_string(size) +
                                     " バイト、上限 " + std::to_string(size - 1) +
                                     " バイト）。パターンを減らしてから保存してください。");
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(readFileBytes(m_dir / "doc.tsg"), fixture("new.tsg"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    // At the limit it is saved, and the same limit reads it.
    ASSERT_TRUE(saveDocumentFile(doc, m_dir / "doc.tsg", size).ok());
    CDocument read = newDocument();
    // The same limit passed to loadDocumentFile lets the file load. One byte less refuses it with
    // a different message.
    ASSERT_TRUE(loadDocumentFile(read, m_dir / "doc.tsg", PrintSettings{}, size).ok());
    expectSameSavedMembers(read, doc);
    const Outcome<void> tooLarge = loadDocumentFile(read, m_dir / "doc.tsg", PrintSettings{}, size - 1);
    EXPECT_EQ(tooLarge.message(), (m_dir / "doc.tsg").string() + " は大きすぎるため読み込めません。");
}

TEST(DocFile, TooLargeMessageGroupsTheBytes) {
    // Both byte counts are grouped by thousands with commas, and numbers under 1000 are left
    // ungrouped.
    EXPECT_EQ(patterns_text::documentTooLargeText(67970623, 67108864),
              "ドキュメントが大きすぎるため保存できません（67,970,623 バイト、上限 67,108,864 "
              "バイト）。パターンを減らしてから保存してください。");
    EXPECT_EQ(patterns_text::documentTooLargeText(999, 1000),
              "ドキュメントが大きすぎるため保存できません（999 バイト、上限 1,000 "
              "バイト）。パターンを減らしてから保存してください。");
}

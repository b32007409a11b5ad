/*
 * Converts a CDocument to and from the .tsg archive bytes and wraps this in file open and save
 * with a size limit and user-facing refusals. writeDocument and readDocument must visit the fields
 * in the same order. That order is the first five print settings, the texts and counts, the other
 * five print settings, the form state, then the count-prefixed patterns of six int32 each and the
 * prize ranks. documentFileSize runs writeDocument into a stream that only counts, so the size can
 * be checked before anything is written.
 */
#include "patterns/docfile.h"

#include "common/archive.h"
#include "common/files.h"
#include "patterns/patterns_texts.h"

#include <new>
#include <ostream>
#include <streambuf>

namespace tsumugi {

namespace {

// Each pattern is written as six int32 values, 24 bytes. readCount is given this size per counted
// pattern.
constexpr std::size_t PatternBytes = 6 * 4;

// A stream end that only counts what is put into it.
class CountingBuffer : public std::streambuf {
public:
    std::uintmax_t m_count = 0;

protected:
    // overflow receives single characters when no buffer area is set. It counts each real
    // character and returns not_eof so the stream never sees a failure.
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            ++m_count;
        return traits_type::not_eof(c);
    }
    // Block writes are counted and reported as fully written without being stored.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        m_count += static_cast<std::uintmax_t>(n);
        return n;
    }
};

} // namespace

// The count comes from the same writeDocument call, so it equals the size a real save would write.
std::uintmax_t documentFileSize(const CDocument& doc) {
    CountingBuffer counter;
    std::ostream out(&counter);
    writeDocument(doc, out);
    return counter.m_count;
}

void writeDocument(const CDocument& doc, std::ostream& out) {
    ArchiveWriter w(out);
    const PrintSettings& ps = doc.m_printSettings;
    w.writeInt32(ps.offsetX);
    w.writeInt32(ps.offsetY);
    w.writeInt32(ps.columnPitchAdjust);
    w.writeInt32(ps.rowPitchAdjust);
    w.writeInt32(ps.sheetOrientation);
    w.writeString(doc.m_patternText);
    w.writeString(doc.m_resultText);
    w.writeInt32(doc.m_countBefore);
    w.writeInt32(doc.m_countAfter);
    for (const std::string& text : doc.m_winningNumberText)
        w.writeString(text);
    w.writeString(doc.m_bonusNumberText);
    w.writeString(doc.m_drawNumberText);
    for (const std::string& text : doc.m_prizeAmountText)
        w.writeString(text);
    for (std::int32_t count : doc.m_winnerCount)
        w.writeInt32(count);
    for (const std::string& text : doc.m_winAmountText)
        w.writeString(text);
    w.writeInt32(ps.printUnitMark);
    w.writeInt32(ps.printContinuationMark);
    w.writeInt32(ps.unitCount);
    w.writeInt32(ps.continuationCount);
    w.writeInt32(ps.printIndex);
    for (std::int32_t checked : doc.m_numberChecked)
        w.writeInt32(checked);
    w.writeInt32(doc.m_selectCount);
    w.writeInt32(doc.m_reductionLevel);
    w.writeInt32(doc.m_generationMode);
    w.writeInt32(doc.m_groupSelectCount);
    w.writeInt32(doc.m_setCount);

    // There is no per-pattern length: readDocument reads exactly six int32 values for each counted
    // pattern.
    w.writeCount(static_cast<std::uint32_t>(doc.m_patterns.size()));
    for (const Pattern& p : doc.m_patterns)
        for (std::int32_t n : p.numbers())
            w.writeInt32(n);
    w.writeCount(static_cast<std::uint32_t>(doc.m_prizeRanks.size()));
    for (std::int32_t rank : doc.m_prizeRanks)
        w.writeInt32(rank);
}

void readDocument(CDocument& doc, std::string_view bytes) {
    // An empty buffer is handled before any reading, so it never raises a format error.
    if (bytes.empty()) {
        // An empty file is a document without lists; what else it held stays as it was.
        doc.m_patterns.clear();
        doc.m_prizeRanks.clear();
        return;
    }
    // Fields are assigned as they are read, so a throw part-way leaves doc partly overwritten.
    // loadDocumentFile therefore re-initialises doc on failure.
    ArchiveReader r(bytes);
    PrintSettings& ps = doc.m_printSettings;
    ps.offsetX = r.readInt32();
    ps.offsetY = r.readInt32();
    ps.columnPitchAdjust = r.readInt32();
    ps.rowPitchAdjust = r.readInt32();
    ps.sheetOrientation = r.readInt32();
    doc.m_patternText = r.readString();
    doc.m_resultText = r.readString();
    doc.m_countBefore = r.readInt32();
    doc.m_countAfter = r.readInt32();
    for (std::string& text : doc.m_winningNumberText)
        text = r.readString();
    doc.m_bonusNumberText = r.readString();
    doc.m_drawNumberText = r.readString();
    for (std::string& text : doc.m_prizeAmountText)
        text = r.readString();
    for (std::int32_t& count : doc.m_winnerCount)
        count = r.readInt32();
    for (std::string& text : doc.m_winAmountText)
        text = r.readString();
    ps.printUnitMark = r.readInt32();
    ps.printContinuationMark = r.readInt32();
    ps.unitCount = r.readInt32();
    ps.continuationCount = r.readInt32();
    ps.printIndex = r.readInt32();
    for (std::int32_t& checked : doc.m_numberChecked)
        checked = r.readInt32();
    doc.m_selectCount = r.readInt32();
    doc.m_reductionLevel = r.readInt32();
    doc.m_generationMode = r.readInt32();
    doc.m_groupSelectCount = r.readInt32();
    doc.m_setCount = r.readInt32();

    // Patterns are built in a local list and moved in only once all are read.
    const std::uint32_t patternCount = r.readCount(PatternBytes);
    PatternList patterns;
    patterns.reserve(patternCount);
    for (std::uint32_t i = 0; i < patternCount; ++i) {
        std::array<std::int32_t, 6> numbers{};
        for (std::int32_t& n : numbers)
            n = r.readInt32();
        patterns.emplace_back(numbers); // rebuilds the mask
    }
    doc.m_patterns = std::move(patterns);

    const std::uint32_t rankCount = r.readCount(4);
    NumberList ranks;
    ranks.reserve(rankCount);
    for (std::uint32_t i = 0; i < rankCount; ++i)
        ranks.push_back(r.readInt32());
    doc.m_prizeRanks = std::move(ranks);
}

Outcome<void> loadDocumentFile(CDocument& doc, const std::filesystem::path& path,
                               const PrintSettings& printDefaults, std::uintmax_t sizeLimit) {
    std::string bytes;
    try {
        // readFileBytes is given sizeLimit, so an oversized file fails here, before doc is
        // touched.
        bytes = readFileBytes(path, sizeLimit);
    } catch (const FileError& e) {
        // The document stays as it was when the file cannot even be read.
        if (e.kind() == FileError::Kind::Other)
            return Refusal{patterns_text::DocumentOpenFailed};
        return Refusal{e.what()};
    }

    // The old lists are emptied, and their memory may be released, before parsing allocates the
    // new ones. From this point a failure re-initialises doc.
    doc.clearContents();
    try {
        readDocument(doc, bytes);
    } catch (const ArchiveFormatError&) {
        // Each parse failure resets doc to a new document with printDefaults. Only the message
        // differs.
        doc.initNew(printDefaults);
        return Refusal{patterns_text::UnexpectedFormat};
    } catch (const std::bad_alloc&) {
        doc.initNew(printDefaults);
        return Refusal{patterns_text::DocumentOpenFailed};
    } catch (const std::exception&) {
        doc.initNew(printDefaults);
        return Refusal{patterns_text::DocumentOpenFailed};
    }
    // The modified flag is cleared only after a complete read.
    doc.setModified(false);
    return {};
}

Outcome<void> saveDocumentFile(CDocument& doc, const std::filesystem::path& path, std::uintmax_t sizeLimit) {
    try {
        // Counted first, so a file that could not be opened again is never begun.
        if (const std::uintmax_t size = documentFileSize(doc); size > sizeLimit)
            return Refusal{patterns_text::documentTooLargeText(size, sizeLimit)};
        // The lambda writes the same bytes that documentFileSize counted.
        writeFileAtomically(path, [&doc](std::ostream& out) { writeDocument(doc, out); });
    } catch (const FileError& e) {
        // A missing folder or a refused access is named; a write that failed part-way
        // (a full disk) is the plain failure.
        if (e.kind() == FileError::Kind::Other)
            return Refusal{patterns_text::DocumentSaveFailed};
        return Refusal{e.what()};
    } catch (const std::exception&) {
        // Any other failure, including running out of memory while writing, is the plain save
        // failure.
        return Refusal{patterns_text::DocumentSaveFailed};
    }
    // The flag is cleared only when the write succeeds.
    doc.setModified(false);
    return {};
}

} // namespace tsumugi

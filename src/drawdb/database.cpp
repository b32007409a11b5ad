/*
 * Keeps past draws as eight parallel text arrays, one per field, where index i across all eight is
 * one draw, and reads and writes them as an archive of eight counted string lists. Row access,
 * insertion and appending go through textArrays so every field moves together, and insertInOrder
 * and append first equalize the arrays so a new entry lands at one index in each. Loading reads
 * the bytes and classifies how cleanly they parsed. It then accepts them, rejects them as not a
 * database, or pads the damaged arrays to a bounded common length and records a warning. Saving
 * first re-reads any existing file, refuses to write over one that does not read cleanly, and then
 * writes through an atomic replace.
 */
#include "drawdb/database.h"

#include "common/archive.h"
#include "common/files.h"
#include "common/sjis.h"
#include "common/textnum.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace tsumugi {

// Each per-number array gets one entry per number 1..43. The zero rows are reset first because the
// row vectors below are filled with copies of them.
void NumberStats::resetToZero() {
    constexpr std::size_t Numbers = 43;
    m_zeroCompanionRow = CompanionRow{};
    m_zeroGapRank = GapRank{};
    m_count.assign(Numbers, 0);
    m_bonusCount.assign(Numbers, 0);
    m_rate.assign(Numbers, 0.0);
    m_bonusRate.assign(Numbers, 0.0);
    m_cycle.assign(Numbers, 0.0);
    m_bonusCycle.assign(Numbers, 0.0);
    m_consecutiveCount.assign(Numbers, 0);
    m_consecutiveRate.assign(Numbers, 0.0);
    m_companionRows.assign(Numbers, m_zeroCompanionRow);
    m_gapRanks.assign(Numbers, m_zeroGapRank);
    m_lastDraw.assign(Numbers, 0);
}

// This order is the file order: writeDrawDatabase and readDrawDatabaseChecked walk the arrays in
// this sequence, and fields() lists the DrawRecord members the same way so that index k pairs each
// array with its field.
std::array<std::vector<std::string>*, 8> CDrawDatabase::textArrays() {
    return {&m_drawNumbers,  &m_mainNumbers1, &m_mainNumbers2, &m_mainNumbers3,
            &m_mainNumbers4, &m_mainNumbers5, &m_mainNumbers6, &m_bonusNumbers};
}

std::array<const std::vector<std::string>*, 8> CDrawDatabase::textArrays() const {
    return {&m_drawNumbers,  &m_mainNumbers1, &m_mainNumbers2, &m_mainNumbers3,
            &m_mainNumbers4, &m_mainNumbers5, &m_mainNumbers6, &m_bonusNumbers};
}

DrawRecord CDrawDatabase::row(std::size_t i) const {
    // After a damaged load an array may be short; a missing value reads as empty text.
    auto at = [i](const std::vector<std::string>& a) { return i < a.size() ? a[i] : std::string(); };
    // An index past every array yields a record of empty texts rather than failing.
    DrawRecord r;
    r.drawNumber = at(m_drawNumbers);
    r.mainNumbers = {at(m_mainNumbers1), at(m_mainNumbers2), at(m_mainNumbers3),
                     at(m_mainNumbers4), at(m_mainNumbers5), at(m_mainNumbers6)};
    r.bonusNumber = at(m_bonusNumbers);
    return r;
}

namespace {
// Mirrors textArrays slot for slot: slot 0 is the draw number, slots 1..6 the main numbers and
// slot 7 the bonus, so a loop over k copies each field into its own array.
std::array<const std::string*, 8> fields(const DrawRecord& d) {
    return {&d.drawNumber,     &d.mainNumbers[0], &d.mainNumbers[1], &d.mainNumbers[2],
            &d.mainNumbers[3], &d.mainNumbers[4], &d.mainNumbers[5], &d.bonusNumber};
}
} // namespace

// Writes one draw at index i, growing only the arrays too short to hold it. Growth pads with empty
// texts, so setting index 5 on a store of 3 rows leaves rows 3 and 4 empty in the grown arrays.
void CDrawDatabase::setRow(std::size_t i, const DrawRecord& draw) {
    auto arrays = textArrays();
    auto values = fields(draw);
    for (std::size_t k = 0; k < arrays.size(); ++k) {
        if (arrays[k]->size() <= i)
            arrays[k]->resize(i + 1);
        (*arrays[k])[i] = *values[k];
    }
}

std::size_t CDrawDatabase::insertInOrder(const DrawRecord& draw) {
    // The arrays are made equal first so the index found from the draw numbers is valid in all
    // eight.
    equalizeDrawArrays(*this);
    // Order is by converted value, not by text, so "10" goes after "9".
    const std::int32_t n = atoiRule(draw.drawNumber);
    std::size_t at = m_drawNumbers.size();
    // Only a strictly greater number stops the scan, so a duplicate goes after its equals: for
    // numbers 1,3,3,5 and a new 3 the scan stops at index 3.
    for (std::size_t i = 0; i < m_drawNumbers.size(); ++i) {
        if (atoiRule(m_drawNumbers[i]) > n) {
            at = i;
            break;
        }
    }
    auto arrays = textArrays();
    auto values = fields(draw);
    for (std::size_t k = 0; k < arrays.size(); ++k)
        arrays[k]->insert(arrays[k]->begin() + static_cast<std::ptrdiff_t>(at), *values[k]);
    return at;
}

void CDrawDatabase::append(const DrawRecord& draw) {
    // Equalizing first keeps the new draw at one index in all eight arrays, even after a damaged
    // load left them unequal.
    equalizeDrawArrays(*this);
    auto arrays = textArrays();
    auto values = fields(draw);
    for (std::size_t k = 0; k < arrays.size(); ++k)
        arrays[k]->push_back(*values[k]);
}

std::optional<std::size_t> CDrawDatabase::findDrawNumberText(std::string_view text) const {
    // Exact byte comparison of the stored text; the first match wins.
    for (std::size_t i = 0; i < m_drawNumbers.size(); ++i)
        if (m_drawNumbers[i] == text)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> CDrawDatabase::findDrawNumberValue(std::int32_t value) const {
    // Linear scan comparing converted values; the first index that matches wins.
    for (std::size_t i = 0; i < m_drawNumbers.size(); ++i)
        if (atoiRule(m_drawNumbers[i]) == value)
            return i;
    return std::nullopt;
}

std::string CDrawDatabase::nextDrawNumberText() const {
    if (m_drawNumbers.empty())
        return "1";
    // Widening to 64 bits before adding one keeps the largest int32 value from overflowing; only
    // the last entry is read, so a last "57" gives "58".
    return std::to_string(static_cast<std::int64_t>(atoiRule(m_drawNumbers.back())) + 1);
}

std::string shownText(std::string_view stored) {
    // Stored texts are CP932 bytes; conversion happens only at the screen and input boundary, so
    // the file keeps its own bytes.
    return cp932ToUtf8(stored);
}

std::string storedText(std::string_view utf8) {
    return utf8ToCp932(utf8);
}

DrawRecord shownDraw(const DrawRecord& stored) {
    // Each of the eight fields is converted on its own; the record passed in is left unchanged.
    DrawRecord d;
    d.drawNumber = shownText(stored.drawNumber);
    for (std::size_t i = 0; i < 6; ++i)
        d.mainNumbers[i] = shownText(stored.mainNumbers[i]);
    d.bonusNumber = shownText(stored.bonusNumber);
    return d;
}

DrawRecord storedDraw(const DrawRecord& shown) {
    DrawRecord d;
    d.drawNumber = storedText(shown.drawNumber);
    for (std::size_t i = 0; i < 6; ++i)
        d.mainNumbers[i] = storedText(shown.mainNumbers[i]);
    d.bonusNumber = storedText(shown.bonusNumber);
    return d;
}

void writeDrawDatabase(const CDrawDatabase& db, std::ostream& out) {
    ArchiveWriter w(out);
    // Each array is written as its own count followed by its raw strings, so arrays of unequal
    // length are written as they stand.
    for (const std::vector<std::string>* array : db.textArrays()) {
        w.writeCount(static_cast<std::uint32_t>(array->size()));
        for (const std::string& text : *array)
            w.writeRawString(text);
    }
}

namespace {

// A draw number as this program writes one: decimal digits, a few of them.
bool looksLikeDrawNumber(std::string_view text) {
    // At most ten characters, all digits; an empty text also passes.
    return text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

DrawFileCondition readDrawDatabaseChecked(CDrawDatabase& db, std::string_view bytes) {
    // All eight arrays are cleared first, so whatever the outcome the store holds only what these
    // bytes gave.
    for (std::vector<std::string>* array : db.textArrays())
        array->clear();
    if (bytes.empty())
        return DrawFileCondition::Clean; // the file made for a missing database
    ArchiveReader r(bytes);
    bool cut = false;
    // Counts only arrays read completely; it sets the count bound and decides whether the file
    // gave any draw numbers at all.
    std::size_t arraysRead = 0;
    for (std::vector<std::string>* array : db.textArrays()) {
        std::uint32_t count = 0;
        try {
            count = r.readCount(0);
        } catch (const ArchiveFormatError&) {
            cut = true;
            break;
        }
        // Every string takes at least its one-byte prefix, so a count beyond the bytes left
        // is damage, not a length to allocate: the draw numbers must leave room for seven
        // more arrays as long. A cut file may still announce the draws' own number for a
        // later array: that much is believed, and padded.
        const std::size_t bound =
            arraysRead == 0 ? r.remaining() / 8 : std::max(r.remaining(), db.m_drawNumbers.size());
        // For example, with 800 bytes left the draw-number count may be at most 100, while a later
        // array may claim up to the larger of the bytes left and the number of draws.
        if (count > bound) {
            cut = true;
            break;
        }
        // The array takes its announced length before its strings are read, so a failing string
        // leaves the rest of that array as empty texts.
        array->resize(count);
        for (std::string& text : *array) {
            try {
                text = r.readRawString();
            } catch (const ArchiveFormatError&) {
                cut = true;
                break;
            }
        }
        // A failure inside the strings ends the walk over the remaining arrays too.
        if (cut)
            break;
        ++arraysRead;
    }

    // Conditions are chosen by precedence: a cut file, then trailing bytes, then unequal lengths.
    // The length check runs only for a file read to its end, and any mismatch marks the read
    // unequal.
    DrawFileCondition condition = DrawFileCondition::Clean;
    if (cut)
        condition = DrawFileCondition::Cut;
    else if (!r.atEnd())
        condition = DrawFileCondition::BytesLeftOver;
    else
        for (const std::vector<std::string>* array : db.textArrays())
            if (array->size() != db.m_drawNumbers.size())
                condition = DrawFileCondition::UnequalArrays;
    // A clean read is accepted without checking what its draw numbers look like.
    if (condition == DrawFileCondition::Clean)
        return condition;
    // A file that does not even give a list of draw numbers is no database that was damaged.
    if (arraysRead == 0 || db.m_drawNumbers.empty() ||
        !std::all_of(db.m_drawNumbers.begin(), db.m_drawNumbers.end(),
                     [](const std::string& t) { return looksLikeDrawNumber(t); }))
        return DrawFileCondition::NotDatabase;
    // Otherwise the damage kind stands, and the arrays keep what was read, even if their lengths
    // differ.
    return condition;
}

bool readDrawDatabase(CDrawDatabase& db, std::string_view bytes) {
    const DrawFileCondition c = readDrawDatabaseChecked(db, bytes);
    // Unequal arrays and trailing bytes still count as a read; only a cut file or a non-database
    // gives false.
    return c != DrawFileCondition::Cut && c != DrawFileCondition::NotDatabase;
}

void equalizeDrawArrays(CDrawDatabase& db) {
    // Every array, the draw numbers included, is resized to the draw-number count.
    const std::size_t n = db.m_drawNumbers.size();
    for (std::vector<std::string>* array : db.textArrays())
        array->resize(n);
}

namespace {

// Pads a damaged store to equal arrays, but never with more empty texts than it read
// (plus a little): a damaged file must not cost much more memory than its own size.
void equalizeWithinBound(CDrawDatabase& db) {
    // Rows are capped at all elements read plus the allowance, divided over eight arrays. For
    // example, 100000 draw numbers and nothing else gives (100000 + 65536) / 8 = 20692 rows, so
    // even the draw numbers are trimmed.
    std::size_t elementsRead = 0;
    for (const std::vector<std::string>* array : db.textArrays())
        elementsRead += array->size();
    constexpr std::size_t Allowance = 65536;
    const std::size_t rows = std::min(db.m_drawNumbers.size(), (elementsRead + Allowance) / 8);
    for (std::vector<std::string>* array : db.textArrays()) {
        // Memory is released only for arrays that shrank; arrays that grow need no shrink.
        const bool shrinks = array->size() > rows;
        array->resize(rows);
        if (shrinks)
            array->shrink_to_fit();
    }
}

// Clean maps to an empty reason; damageRefusal places the reason between the fixed prefix and
// suffix.
std::string damageReason(DrawFileCondition condition) {
    switch (condition) {
    case DrawFileCondition::Cut:
        return drawdb_text::DamagedCut;
    case DrawFileCondition::UnequalArrays:
        return drawdb_text::DamagedUnequal;
    case DrawFileCondition::BytesLeftOver:
        return drawdb_text::DamagedLeftOver;
    case DrawFileCondition::NotDatabase:
        return drawdb_text::DamagedNotDatabase;
    case DrawFileCondition::Clean:
        break;
    }
    return {};
}

Refusal damageRefusal(DrawFileCondition condition) {
    return {drawdb_text::DamagedPrefix + damageReason(condition) + drawdb_text::DamagedSuffix};
}

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> bytesOfFile(const std::filesystem::path& path) {
    // Read errors and a file too large to hold in memory both become nullopt, so callers refuse
    // instead of propagating an exception.
    try {
        return readFileBytes(path);
    } catch (const FileError&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace

DrawDatabaseLoad loadDrawDatabaseFile(CDrawDatabase& db, const std::filesystem::path& path) {
    // The store and its warning are emptied up front, so no return leaves anything from a previous
    // load.
    for (std::vector<std::string>* array : db.textArrays())
        array->clear();
    db.m_readWarning.clear();
    std::error_code ec;
    // A missing file with no error from the check is an empty store with no refusals. When exists
    // itself fails, ec is set and the read below is attempted.
    if (!std::filesystem::exists(path, ec) && !ec)
        return {};
    const std::optional<std::string> bytes = bytesOfFile(path);
    // Both refusals are set: nothing was loaded, and saving over a file that could not be read is
    // refused as well.
    if (!bytes)
        return {Refusal{drawdb_text::FileOpenFailed}, Refusal{drawdb_text::NotReadRefusal}};
    const DrawFileCondition condition = readDrawDatabaseChecked(db, *bytes);
    if (condition == DrawFileCondition::Clean)
        return {};
    if (condition == DrawFileCondition::NotDatabase) {
        // The partly read arrays are cleared and their memory released, so a refused load leaves
        // an empty store.
        for (std::vector<std::string>* array : db.textArrays()) {
            array->clear();
            array->shrink_to_fit();
        }
        return {Refusal{path.filename().string() + drawdb_text::NotDatabaseSuffix}, damageRefusal(condition)};
    }
    // A cut file, and equally a whole one whose arrays announce different counts, leaves
    // arrays of different lengths: every walk goes by the draw numbers, so the rest follow them.
    equalizeWithinBound(db);
    // Only saveRefusal is set: the padded store stays usable, and its warning carries the path and
    // the damage message.
    const Refusal damage = damageRefusal(condition);
    db.m_readWarning = drawdb_text::damagedReadWarning(path.string(), damage.message);
    return {std::nullopt, damage};
}

Outcome<void> checkOverwrite(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec)
        return {};
    const std::optional<std::string> bytes = bytesOfFile(path);
    if (!bytes)
        return Refusal{drawdb_text::NotReadRefusal};
    // A throwaway store is used only to classify the existing file; an empty file reads Clean and
    // may be overwritten.
    CDrawDatabase check;
    const DrawFileCondition condition = readDrawDatabaseChecked(check, *bytes);
    if (condition != DrawFileCondition::Clean)
        return damageRefusal(condition);
    return {};
}

Outcome<void> saveDrawDatabaseFile(const CDrawDatabase& db, const std::filesystem::path& path) {
    // The check runs before anything is written, so a refused save leaves the old file untouched.
    if (Outcome<void> overwrite = checkOverwrite(path); !overwrite)
        return overwrite;
    try {
        // The lambda runs inside writeFileAtomically, and errors from the file layer and from the
        // archive writer both become the same open-failure refusal.
        writeFileAtomically(path, [&db](std::ostream& out) { writeDrawDatabase(db, out); });
    } catch (const FileError&) {
        return Refusal{drawdb_text::FileOpenFailed};
    } catch (const ArchiveWriteError&) {
        return Refusal{drawdb_text::FileOpenFailed};
    }
    return {};
}

} // namespace tsumugi

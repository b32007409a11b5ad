#include "drawdb/database.h"

#include "common/archive.h"
#include "common/files.h"
#include "common/textnum.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tsumugi {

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

std::array<std::vector<std::string>*, 8> CLotoDataBase::textArrays() {
    return {&m_drawNumbers,  &m_mainNumbers1, &m_mainNumbers2, &m_mainNumbers3,
            &m_mainNumbers4, &m_mainNumbers5, &m_mainNumbers6, &m_bonusNumbers};
}

std::array<const std::vector<std::string>*, 8> CLotoDataBase::textArrays() const {
    return {&m_drawNumbers,  &m_mainNumbers1, &m_mainNumbers2, &m_mainNumbers3,
            &m_mainNumbers4, &m_mainNumbers5, &m_mainNumbers6, &m_bonusNumbers};
}

DrawRecord CLotoDataBase::row(std::size_t i) const {
    // After a damaged load an array may be short; a missing value reads as empty text.
    auto at = [i](const std::vector<std::string>& a) { return i < a.size() ? a[i] : std::string(); };
    DrawRecord r;
    r.drawNumber = at(m_drawNumbers);
    r.mainNumbers = {at(m_mainNumbers1), at(m_mainNumbers2), at(m_mainNumbers3),
                     at(m_mainNumbers4), at(m_mainNumbers5), at(m_mainNumbers6)};
    r.bonusNumber = at(m_bonusNumbers);
    return r;
}

namespace {
std::array<const std::string*, 8> fields(const DrawRecord& d) {
    return {&d.drawNumber,     &d.mainNumbers[0], &d.mainNumbers[1], &d.mainNumbers[2],
            &d.mainNumbers[3], &d.mainNumbers[4], &d.mainNumbers[5], &d.bonusNumber};
}
} // namespace

void CLotoDataBase::setRow(std::size_t i, const DrawRecord& draw) {
    auto arrays = textArrays();
    auto values = fields(draw);
    for (std::size_t k = 0; k < arrays.size(); ++k) {
        if (arrays[k]->size() <= i)
            arrays[k]->resize(i + 1);
        (*arrays[k])[i] = *values[k];
    }
}

std::size_t CLotoDataBase::insertInOrder(const DrawRecord& draw) {
    equalizeDrawArrays(*this);
    const std::int32_t n = atoiRule(draw.drawNumber);
    std::size_t at = m_drawNumbers.size();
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

void CLotoDataBase::append(const DrawRecord& draw) {
    equalizeDrawArrays(*this);
    auto arrays = textArrays();
    auto values = fields(draw);
    for (std::size_t k = 0; k < arrays.size(); ++k)
        arrays[k]->push_back(*values[k]);
}

std::optional<std::size_t> CLotoDataBase::findDrawNumberText(std::string_view text) const {
    for (std::size_t i = 0; i < m_drawNumbers.size(); ++i)
        if (m_drawNumbers[i] == text)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> CLotoDataBase::findDrawNumberValue(std::int32_t value) const {
    for (std::size_t i = 0; i < m_drawNumbers.size(); ++i)
        if (atoiRule(m_drawNumbers[i]) == value)
            return i;
    return std::nullopt;
}

std::string CLotoDataBase::nextDrawNumberText() const {
    if (m_drawNumbers.empty())
        return "1";
    return std::to_string(static_cast<std::int64_t>(atoiRule(m_drawNumbers.back())) + 1);
}

void writeDrawDatabase(const CLotoDataBase& db, std::ostream& out) {
    ArchiveWriter w(out);
    for (const std::vector<std::string>* array : db.textArrays()) {
        w.writeCount(static_cast<std::uint32_t>(array->size()));
        for (const std::string& text : *array)
            w.writeString(text);
    }
}

bool readDrawDatabase(CLotoDataBase& db, std::string_view bytes) {
    for (std::vector<std::string>* array : db.textArrays())
        array->clear();
    ArchiveReader r(bytes);
    for (std::vector<std::string>* array : db.textArrays()) {
        std::uint32_t count = 0;
        try {
            count = r.readCount(0);
        } catch (const ArchiveFormatError&) {
            return false;
        }
        // A cut file keeps the announced length of the array it ends in, but a count no
        // file of this size could back (every string takes at least a one-byte prefix) is
        // bounded rather than allocated: by the bytes left, or by the draws already read.
        const std::size_t bound = std::max(r.remaining(), db.m_drawNumbers.size());
        array->resize(count > bound ? bound : count);
        for (std::string& text : *array) {
            try {
                text = r.readString();
            } catch (const ArchiveFormatError&) {
                return false;
            }
        }
    }
    return true;
}

void equalizeDrawArrays(CLotoDataBase& db) {
    const std::size_t n = db.m_drawNumbers.size();
    for (std::vector<std::string>* array : db.textArrays())
        array->resize(n);
}

DrawDatabaseFileResult loadDrawDatabaseFile(CLotoDataBase& db, const std::filesystem::path& path) {
    for (std::vector<std::string>* array : db.textArrays())
        array->clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) {
        // A missing database is created empty, never truncated when it exists.
        std::ofstream create(path, std::ios::binary | std::ios::app);
        if (!create)
            return {false, drawdb_text::FileOpenFailed};
        return {};
    }
    std::string bytes;
    try {
        bytes = readFileBytes(path);
    } catch (const FileError&) {
        return {false, drawdb_text::FileOpenFailed};
    }
    // A cut file, and equally a whole one whose arrays announce different counts, leaves
    // arrays of different lengths: every walk goes by the draw numbers, so the rest follow them.
    readDrawDatabase(db, bytes);
    equalizeDrawArrays(db);
    return {};
}

DrawDatabaseFileResult saveDrawDatabaseFile(const CLotoDataBase& db, const std::filesystem::path& path) {
    try {
        writeFileAtomically(path, [&db](std::ostream& out) { writeDrawDatabase(db, out); });
    } catch (const FileError&) {
        return {false, drawdb_text::FileOpenFailed};
    } catch (const ArchiveWriteError&) {
        return {false, drawdb_text::FileOpenFailed};
    }
    return {};
}

} // namespace tsumugi

/*
 * Imports draws from CSV bytes. csvText decodes the bytes to UTF-8, csvLines and csvFields split
 * the text, and parseLine checks each line and normalises it into a DrawRecord. A DrawCsvAdder
 * indexes the store once when it is built, then checks and takes each line in turn against the
 * store and the draws taken before it. finish merges all the new draws into the store in one pass,
 * through insertAllInOrder. The calls must run in this order: construct, then check before take
 * for each line, then finish.
 */
#include "drawdb/csv_import.h"

#include "common/files.h"
#include "common/sjis.h"
#include "common/textnum.h"
#include "drawdb/drawdb_texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

namespace tsumugi {

namespace {

// Well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        // The lead bytes C0, C1 and F5..FF are refused here, which rules out two-byte overlongs
        // and values above the four-byte range.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // The last continuation byte would sit at i+extra, so that index must exist.
        if (i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (t & 0x3Fu);
        }
        // A three-byte value below 0x800 and a four-byte value below 0x10000 are overlong.
        // D800..DFFF are surrogates. For example, E0 80 80 decodes to 0 and is refused.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

// Trims only spaces and tabs. A blank string gives an empty view.
std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

// The returned vector is never empty: an empty line gives one empty field, and "1,2," gives "1",
// "2" and "".
std::optional<std::vector<std::string>> csvFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    field += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    closed = true;
                    ++i;
                    break;
                }
            }
            // The closing quote is missing, so the line is refused.
            if (!closed)
                return std::nullopt;
            // Anything between the closing quote and the comma stays part of the field.
            const std::size_t comma = std::min(line.find(',', i), line.size());
            // For example, `"a,b" x ,c` gives the fields "a,bx" and "c".
            field += trimmed(line.substr(i, comma - i));
            i = comma;
        } else {
            const std::size_t comma = std::min(line.find(',', i), line.size());
            field = trimmed(line.substr(i, comma - i));
            i = comma;
        }
        fields.push_back(std::move(field));
        // After a trailing comma, i equals the size, so the loop runs once more and adds an empty
        // last field.
        if (i >= line.size())
            break;
        ++i; // the comma
    }
    return fields;
}

namespace {

// A plain decimal integer: digits only, no sign, within 32 bits.
std::optional<std::int64_t> plainInteger(std::string_view text) {
    // Refuses signs, spaces and empty text. Leading zeros are accepted, so "007" is 7. from_chars
    // fails on values past 64 bits, and values past 32 bits are refused next.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

std::string twoDigits(std::int64_t n) {
    // For example, 5 gives "05" and 43 gives "43".
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The six numbers as a sorted set and the bonus, by value: how a CSV line and a stored
// draw are compared.
struct DrawValues {
    std::array<std::int32_t, 6> main{};
    std::int32_t bonus = 0;
};

DrawValues valuesOf(const DrawRecord& d) {
    DrawValues v;
    for (std::size_t i = 0; i < 6; ++i)
        v.main[i] = atoiRule(d.mainNumbers[i]);
    // Sorting makes the order of the main numbers irrelevant when values are compared.
    std::sort(v.main.begin(), v.main.end());
    v.bonus = atoiRule(d.bonusNumber);
    return v;
}

// One data line as a draw, or the reason it is refused.
struct ParsedLine {
    DrawRecord draw;
    const char* refusal = nullptr;
};

ParsedLine parseLine(const std::vector<std::string>& fields) {
    ParsedLine parsed;
    // The fields are draw, date and six main numbers plus the bonus. The date field is never read,
    // and any extra fields are ignored.
    if (fields.size() < 9) {
        parsed.refusal = drawdb_text::CsvFieldCount;
        return parsed;
    }
    const std::optional<std::int64_t> draw = plainInteger(fields[0]);
    if (!draw || *draw < 1) {
        parsed.refusal = drawdb_text::CsvBadDrawNumber;
        return parsed;
    }
    // The draw number is rewritten in normal form, so "007" is stored as "7".
    parsed.draw.drawNumber = std::to_string(*draw);
    std::array<std::int64_t, 7> values{};
    for (std::size_t i = 0; i < 7; ++i) {
        const std::optional<std::int64_t> n = plainInteger(fields[2 + i]);
        if (!n || *n < 1 || *n > 43) {
            parsed.refusal = drawdb_text::CsvNumberOutOfRange;
            return parsed;
        }
        values[i] = *n;
    }
    // All pairs among the seven numbers are checked, so a bonus equal to a main number is refused
    // too.
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = i + 1; j < 7; ++j)
            if (values[i] == values[j]) {
                parsed.refusal = drawdb_text::CsvDuplicateNumber;
                return parsed;
            }
    // The main numbers keep the order of the file, not a sorted one.
    for (std::size_t i = 0; i < 6; ++i)
        parsed.draw.mainNumbers[i] = twoDigits(values[i]);
    parsed.draw.bonusNumber = twoDigits(values[6]);
    return parsed;
}

// Puts the new draws into the store as inserting each in order would, in one pass: each
// goes before the first stored draw whose number is greater (the store need not be in
// order after a 変更), new draws that meet at one place in ascending order. Their numbers
// differ from each other and from every stored one.
void insertAllInOrder(CDrawDatabase& db, std::vector<DrawRecord> added) {
    if (added.empty())
        return;
    std::vector<std::pair<std::int32_t, std::size_t>> order;
    order.reserve(added.size());
    for (std::size_t k = 0; k < added.size(); ++k)
        order.emplace_back(atoiRule(added[k].drawNumber), k);
    // Sorting the pairs by draw number puts the new draws that share a place in ascending order.
    std::sort(order.begin(), order.end());

    // The first stored draw greater than x is the first place where the running maximum
    // of the stored numbers exceeds x.
    const std::size_t n = db.size();
    std::vector<std::int32_t> runningMax(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t v = atoiRule(db.m_drawNumbers[i]);
        // runningMax never decreases, so upper_bound finds the first index whose maximum exceeds
        // x. For example, stored 5, 9, 7, 12 give 5, 9, 9, 12. A new 8 goes before the 9 at index
        // 1, and a new 10 goes before the 12 at index 3.
        runningMax[i] = i == 0 ? v : std::max(runningMax[i - 1], v);
    }

    auto arrays = db.textArrays();
    std::array<std::vector<std::string>, 8> merged;
    for (auto& m : merged)
        m.reserve(n + added.size());
    auto emitNew = [&](const DrawRecord& d) {
        merged[0].push_back(d.drawNumber);
        for (std::size_t c = 0; c < 6; ++c)
            merged[1 + c].push_back(d.mainNumbers[c]);
        merged[7].push_back(d.bonusNumber);
    };
    // Where each new draw goes: before stored row place[k] (n: at the end). Ascending
    // numbers never go to an earlier place.
    std::vector<std::size_t> place(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        place[k] = static_cast<std::size_t>(
            std::upper_bound(runningMax.begin(), runningMax.end(), order[k].first) - runningMax.begin());
    std::size_t next = 0;
    // i runs up to n inclusive, so new draws whose place is n are emitted after the last stored
    // row.
    for (std::size_t i = 0; i <= n; ++i) {
        while (next < order.size() && place[next] <= i)
            emitNew(added[order[next++].second]);
        if (i < n)
            for (std::size_t c = 0; c < 8; ++c)
                merged[c].push_back(std::move((*arrays[c])[i]));
    }
    // All eight columns are replaced together, so they keep the same length.
    for (std::size_t c = 0; c < 8; ++c)
        *arrays[c] = std::move(merged[c]);
}

} // namespace

// Empty text gives no lines, and a final line break adds no empty line. For example, "a\r\n\rb"
// gives "a", "" and "b".
std::vector<std::string_view> csvLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end;
        if (start < text.size()) {
            start += text[start] == '\r' && start + 1 < text.size() && text[start + 1] == '\n' ? 2 : 1;
        }
    }
    return lines;
}

std::string csvText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // Pure ASCII counts as UTF-8 and passes unchanged.
    return isUtf8(bytes) ? std::string(bytes) : cp932ToUtf8(bytes);
}

DrawCsvAdder::DrawCsvAdder(CDrawDatabase& db) : m_db(db) {
    equalizeDrawArrays(m_db);
    // Each stored draw number's value with the first row that holds it, and the draws this
    // import adds: a line is looked up in these rather than in a walk over the store.
    m_storedAt.reserve(m_db.size());
    for (std::size_t i = 0; i < m_db.size(); ++i)
        m_storedAt.emplace(atoiRule(m_db.m_drawNumbers[i]), i);
}

namespace {

// The sorted main numbers followed by the bonus, so two draws compare with a plain ==.
std::array<std::int32_t, 7> packed(const DrawValues& v) {
    std::array<std::int32_t, 7> out{};
    std::copy(v.main.begin(), v.main.end(), out.begin());
    out[6] = v.bonus;
    return out;
}

} // namespace

const char* DrawCsvAdder::check(const DrawRecord& draw) const {
    const std::int32_t value = atoiRule(draw.drawNumber);
    const std::array<std::int32_t, 7> values = packed(valuesOf(draw));
    // A draw found with the same numbers passes here, and take then counts it as already stored.
    if (auto at = m_storedAt.find(value); at != m_storedAt.end())
        return packed(valuesOf(m_db.row(at->second))) == values ? nullptr
                                                                : drawdb_text::CsvStoredWithOtherNumbers;
    if (auto got = m_addedValues.find(value); got != m_addedValues.end())
        return got->second == values ? nullptr : drawdb_text::CsvStoredWithOtherNumbers;
    return nullptr;
}

void DrawCsvAdder::take(DrawRecord draw) {
    const std::int32_t value = atoiRule(draw.drawNumber);
    // take does not compare numbers itself, so check must run first. A value taken earlier in this
    // import also counts as already stored.
    if (m_storedAt.count(value) || m_addedValues.count(value)) {
        ++m_result.alreadyStored;
        return;
    }
    m_addedValues.emplace(value, packed(valuesOf(draw)));
    m_added.push_back(std::move(draw));
}

void DrawCsvAdder::refuse(std::size_t line, std::string reason) {
    m_result.refused.push_back({line, std::move(reason)});
}

CsvImportResult DrawCsvAdder::finish() {
    // The count is read before the vector is moved away. The clear afterwards leaves the
    // moved-from vector empty.
    m_result.added = m_added.size();
    insertAllInOrder(m_db, std::move(m_added));
    m_added.clear();
    return m_result;
}

CsvImportResult importDrawsCsv(CDrawDatabase& db, std::string_view bytes) {
    const std::string text = csvText(bytes);
    DrawCsvAdder adder(db);
    bool firstLine = true;
    std::size_t lineNumber = 0;
    for (const std::string_view line : csvLines(text)) {
        // Blank lines are counted too, so the numbers match the lines of the file. Blank lines
        // also leave firstLine set.
        ++lineNumber;
        if (trimmed(line).empty())
            continue;
        const std::optional<std::vector<std::string>> fields = csvFields(line);
        // The first line that holds anything may name the columns instead.
        const bool header = firstLine && fields && !plainInteger((*fields)[0]);
        firstLine = false;
        if (header)
            continue;
        if (!fields) {
            adder.refuse(lineNumber, drawdb_text::CsvOpenQuote);
            continue;
        }
        ParsedLine parsed = parseLine(*fields);
        if (parsed.refusal) {
            adder.refuse(lineNumber, parsed.refusal);
            continue;
        }
        if (const char* refusal = adder.check(parsed.draw)) {
            adder.refuse(lineNumber, refusal);
            continue;
        }
        adder.take(std::move(parsed.draw));
    }
    return adder.finish();
}

Outcome<CsvImportResult> importDrawsCsvFile(CDrawDatabase& db, const std::filesystem::path& csv) {
    std::string bytes;
    // Only FileError is turned into a refusal.
    try {
        bytes = readFileBytes(csv);
    } catch (const FileError&) {
        return Refusal{drawdb_text::FileOpenFailed};
    }
    return importDrawsCsv(db, bytes);
}

std::string csvImportReport(const CsvImportResult& result) {
    std::string report = std::to_string(result.added) + drawdb_text::CsvAddedSuffix + "\n";
    // The already-stored line appears only when its count is not zero.
    if (result.alreadyStored)
        report += drawdb_text::CsvAlreadyStoredPrefix + std::to_string(result.alreadyStored) +
                  drawdb_text::CsvCountSuffix + "\n";
    if (!result.refused.empty()) {
        report += drawdb_text::CsvRefusedPrefix + std::to_string(result.refused.size()) +
                  drawdb_text::CsvCountSuffix + "\n";
        for (const CsvRefusedLine& r : result.refused)
            report += std::to_string(r.line) + drawdb_text::CsvLineSuffix + r.reason + "\n";
    }
    return report;
}

} // namespace tsumugi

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

namespace tsumugi {

namespace {

// Well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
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
        if (i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (t & 0x3Fu);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = s.find_last_not_of(" \t");
    s = s.substr(first, last - first + 1);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(
            trimmed(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

// A plain decimal integer: digits only, no sign, within 32 bits.
std::optional<std::int64_t> plainInteger(std::string_view text) {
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
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The six numbers as a sorted set and the bonus, by value: how a CSV line and a stored
// draw are compared.
struct DrawValues {
    std::array<std::int32_t, 6> main{};
    std::int32_t bonus = 0;
    friend bool operator==(const DrawValues&, const DrawValues&) = default;
};

DrawValues valuesOf(const DrawRecord& d) {
    DrawValues v;
    for (std::size_t i = 0; i < 6; ++i)
        v.main[i] = atoiRule(d.mainNumbers[i]);
    std::sort(v.main.begin(), v.main.end());
    v.bonus = atoiRule(d.bonusNumber);
    return v;
}

// One data line as a draw, or the reason it is refused.
struct ParsedLine {
    DrawRecord draw;
    const char* refusal = nullptr;
};

ParsedLine parseLine(const std::vector<std::string_view>& fields) {
    ParsedLine parsed;
    if (fields.size() < 9) {
        parsed.refusal = drawdb_text::CsvFieldCount;
        return parsed;
    }
    const std::optional<std::int64_t> draw = plainInteger(fields[0]);
    if (!draw || *draw < 1) {
        parsed.refusal = drawdb_text::CsvBadDrawNumber;
        return parsed;
    }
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
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = i + 1; j < 7; ++j)
            if (values[i] == values[j]) {
                parsed.refusal = drawdb_text::CsvDuplicateNumber;
                return parsed;
            }
    for (std::size_t i = 0; i < 6; ++i)
        parsed.draw.mainNumbers[i] = twoDigits(values[i]);
    parsed.draw.bonusNumber = twoDigits(values[6]);
    return parsed;
}

} // namespace

CsvImportResult importDrawsCsv(CLotoDataBase& db, std::string_view bytes) {
    CsvImportResult result;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::string text = isUtf8(bytes) ? std::string(bytes) : cp932ToUtf8(bytes);

    std::int32_t highest = 0;
    for (const std::string& stored : db.m_drawNumbers)
        highest = std::max(highest, atoiRule(stored));

    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (trimmed(line).empty())
            continue;
        const std::vector<std::string_view> fields = splitFields(line);
        // The first line may name the columns instead.
        if (lineNumber == 1 && !plainInteger(fields[0]))
            continue;

        const ParsedLine parsed = parseLine(fields);
        if (parsed.refusal) {
            result.refused.push_back({lineNumber, parsed.refusal});
            continue;
        }
        // A history in order goes past every stored draw: appended without the walks.
        const std::int32_t value = atoiRule(parsed.draw.drawNumber);
        if (value > highest) {
            db.append(parsed.draw);
            highest = value;
            ++result.added;
            continue;
        }
        if (auto at = db.findDrawNumberValue(value)) {
            if (valuesOf(db.row(*at)) == valuesOf(parsed.draw))
                ++result.alreadyStored;
            else
                result.refused.push_back({lineNumber, drawdb_text::CsvStoredWithOtherNumbers});
            continue;
        }
        db.insertInOrder(parsed.draw);
        ++result.added;
    }
    return result;
}

CsvImportResult importDrawsCsvFile(CLotoDataBase& db, const std::filesystem::path& csv) {
    std::string bytes;
    try {
        bytes = readFileBytes(csv);
    } catch (const FileError&) {
        CsvImportResult failed;
        failed.ok = false;
        failed.message = drawdb_text::FileOpenFailed;
        return failed;
    }
    return importDrawsCsv(db, bytes);
}

std::string csvImportReport(const CsvImportResult& result) {
    if (!result.ok)
        return result.message + "\n";
    std::string report = std::to_string(result.added) + drawdb_text::CsvAddedSuffix + "\n";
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

#include "results/results_import.h"

#include "common/files.h"
#include "common/textnum.h"
#include "drawdb/drawdb_texts.h"
#include "results/results_texts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

namespace tsumugi {

namespace {

// The columns a results file may name; the draw number, the six numbers and the bonus must
// all be there for the file to be read as the full layout.
enum Column : int {
    Draw,
    Date,
    N1, // N1..N6
    Bonus = N1 + 6,
    Winners1,              // Winners1..Winners5
    Prize1 = Winners1 + 5, // Prize1..Prize5
    Carryover = Prize1 + 5,
    ColumnCount
};

constexpr std::array<int, 8> RequiredColumns{Draw, N1, N1 + 1, N1 + 2, N1 + 3, N1 + 4, N1 + 5, Bonus};

// Full-width ASCII (ＡＢＣ１２３) as ASCII, the ideographic space dropped: how people type
// column names and amounts in Japanese spreadsheets.
std::string narrowed(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xEF && i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            // U+FF01..U+FF5E: EF BC 81..EF BD 9E
            const unsigned code = 0xFF00u + ((b1 & 0x03u) << 6) + (b2 & 0x3Fu);
            if ((b1 == 0xBC || b1 == 0xBD) && code >= 0xFF01 && code <= 0xFF5E) {
                out += static_cast<char>(code - 0xFF00u + 0x20u);
                i += 2;
                continue;
            }
        }
        if (c == 0xE3 && i + 2 < text.size() && text[i + 1] == '\x80' && text[i + 2] == '\x80') {
            i += 2; // U+3000
            continue;
        }
        if (c == ' ' || c == '\t')
            continue;
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

const std::unordered_map<std::string, int>& columnNames() {
    static const std::unordered_map<std::string, int> names = [] {
        std::unordered_map<std::string, int> m{
            {"draw", Draw}, {"date", Date}, {"bonus", Bonus}, {"carryover", Carryover}};
        for (const char* name : results_text::DrawColumnNames)
            m.emplace(name, Draw);
        for (const char* name : results_text::DateColumnNames)
            m.emplace(name, Date);
        for (const char* name : results_text::BonusColumnNames)
            m.emplace(name, Bonus);
        for (const char* name : results_text::CarryoverColumnNames)
            m.emplace(name, Carryover);
        for (int k = 1; k <= 6; ++k) {
            const std::string d = std::to_string(k);
            m.emplace("n" + d, N1 + k - 1);
            for (const auto& [prefix, suffix] : results_text::NumberColumnForms)
                m.emplace(prefix + d + suffix, N1 + k - 1);
        }
        for (int k = 1; k <= 5; ++k) {
            const std::string d = std::to_string(k);
            m.emplace("winners" + d, Winners1 + k - 1);
            m.emplace("prize" + d, Prize1 + k - 1);
            m.emplace("rank" + d, Prize1 + k - 1);
            for (const char* suffix : results_text::WinnersColumnSuffixes)
                m.emplace(d + suffix, Winners1 + k - 1);
            for (const char* suffix : results_text::PrizeColumnSuffixes)
                m.emplace(d + suffix, Prize1 + k - 1);
        }
        return m;
    }();
    return names;
}

// Where each column is in the header, when the header names the full layout.
std::optional<std::array<std::optional<std::size_t>, ColumnCount>>
fullLayoutOf(const std::vector<std::string>& header) {
    std::array<std::optional<std::size_t>, ColumnCount> at;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto it = columnNames().find(narrowed(header[i]));
        if (it == columnNames().end())
            continue; // a column of its own (sales, the set of balls): not ours
        if (at[static_cast<std::size_t>(it->second)])
            return std::nullopt; // named twice: not a layout we can read with certainty
        at[static_cast<std::size_t>(it->second)] = i;
    }
    for (const int c : RequiredColumns)
        if (!at[static_cast<std::size_t>(c)])
            return std::nullopt;
    // A header of the draws alone is the plain layout, imported as it always was.
    if (std::none_of(at.begin() + Winners1, at.end(), [](const auto& column) { return column.has_value(); }))
        return std::nullopt;
    return at;
}

// An amount or a count: digits, with or without thousands separators, and a trailing 円 or
// 口; 該当なし is 0. Empty: not known. A text that is none of these: nullopt in ok.
struct Amount {
    bool ok = true;
    std::optional<std::int64_t> value;
};
Amount amountOf(std::string_view cell) {
    std::string s = narrowed(cell);
    if (s.empty())
        return {};
    if (s == results_text::NoWinner)
        return {true, 0};
    for (std::string_view unit : {results_text::YenUnit, results_text::CountUnit})
        if (s.size() > unit.size() && s.ends_with(unit))
            s.resize(s.size() - unit.size());
    // Separators only between groups of three digits: 1,234,567.
    std::string digits;
    std::size_t group = 0;
    for (std::size_t start = 0;; ++group) {
        const std::size_t comma = s.find(',', start);
        const std::string_view part =
            std::string_view(s).substr(start, comma == std::string::npos ? comma : comma - start);
        if (part.empty() || part.size() > 3 || (group > 0 && part.size() != 3))
            if (!(group == 0 && comma == std::string::npos)) // no separator at all: any length
                return {false, {}};
        digits += part;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    const auto v = plainDigits(digits);
    if (!v)
        return {false, {}};
    return {true, v};
}

// "YYYY-MM-DD" or "YYYY/MM/DD" (month and day of one or two digits) as "YYYY-MM-DD".
std::optional<std::string> dateOf(std::string_view cell) {
    const std::string s = narrowed(cell);
    const char sep = s.size() > 4 ? s[4] : '\0';
    if (sep != '-' && sep != '/')
        return std::nullopt;
    const std::size_t second = s.find(sep, 5);
    if (second == std::string::npos)
        return std::nullopt;
    const std::string y = s.substr(0, 4);
    std::string m = s.substr(5, second - 5);
    std::string d = s.substr(second + 1);
    if (m.size() == 1)
        m = "0" + m;
    if (d.size() == 1)
        d = "0" + d;
    const std::string date = y + "-" + m + "-" + d;
    return isRealDate(date) ? std::optional<std::string>(date) : std::nullopt;
}

struct ParsedResult {
    DrawRecord draw; // as the draw database stores it
    DrawResult result;
    std::string refusal;
};

ParsedResult parseResultLine(const std::vector<std::string>& fields,
                             const std::array<std::optional<std::size_t>, ColumnCount>& at) {
    ParsedResult p;
    auto cell = [&](int column) -> std::string_view {
        const auto& i = at[static_cast<std::size_t>(column)];
        return i && *i < fields.size() ? std::string_view(fields[*i]) : std::string_view();
    };
    // A spreadsheet may leave out empty cells at the end of a line: those are not known.
    std::size_t needed = 0;
    for (const int c : RequiredColumns)
        needed = std::max(needed, *at[static_cast<std::size_t>(c)]);
    if (fields.size() <= needed) {
        p.refusal = results_text::MissingFields;
        return p;
    }
    const auto draw = plainDigits(narrowed(cell(Draw)));
    if (!draw || *draw < 1 || *draw > 999999) {
        p.refusal = drawdb_text::CsvBadDrawNumber;
        return p;
    }
    p.result.draw = static_cast<std::int32_t>(*draw);
    p.draw.drawNumber = std::to_string(*draw);
    std::array<std::int32_t, 7> values{};
    for (int i = 0; i < 7; ++i) {
        const auto n = plainDigits(narrowed(cell(N1 + i)));
        if (!n || *n < 1 || *n > 43) {
            p.refusal = drawdb_text::CsvNumberOutOfRange;
            return p;
        }
        values[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(*n);
    }
    for (std::size_t i = 0; i < 7; ++i)
        for (std::size_t j = i + 1; j < 7; ++j)
            if (values[i] == values[j]) {
                p.refusal = drawdb_text::CsvDuplicateNumber;
                return p;
            }
    for (std::size_t i = 0; i < 7; ++i) {
        const std::string text = (values[i] < 10 ? "0" : "") + std::to_string(values[i]);
        (i < 6 ? p.draw.mainNumbers[i] : p.draw.bonusNumber) = text;
    }
    std::array<std::int32_t, 6> sorted{};
    std::copy(values.begin(), values.begin() + 6, sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    p.result.numbers = sorted;
    p.result.bonus = values[6];
    if (at[Date] && !cell(Date).empty()) {
        const auto date = dateOf(cell(Date));
        if (!date) {
            p.refusal = results_text::BadDate;
            return p;
        }
        p.result.date = *date;
    }
    auto amount = [&](int column, std::optional<std::int64_t>& out) {
        const Amount a = amountOf(cell(column));
        out = a.value;
        return a.ok;
    };
    for (int k = 0; k < 5; ++k)
        if (!amount(Winners1 + k, p.result.winners[static_cast<std::size_t>(k)]) ||
            !amount(Prize1 + k, p.result.prizes[static_cast<std::size_t>(k)])) {
            p.refusal = results_text::BadAmount;
            return p;
        }
    if (!amount(Carryover, p.result.carryover)) {
        p.refusal = results_text::BadAmount;
        return p;
    }
    // A rank a results page calls 該当なし had no winner even when the count is left out.
    for (std::size_t k = 0; k < ResultRanks; ++k)
        if (p.result.prizes[k] == 0 && !p.result.winners[k])
            p.result.winners[k] = 0;
    if (const char* problem = resultProblem(p.result))
        p.refusal = problem;
    return p;
}

} // namespace

Outcome<ResultsCsvImport> importResultsCsv(CDrawDatabase& db, ResultsRecord& record,
                                           const std::filesystem::path& storePath, std::string_view bytes) {
    const std::string text = csvText(bytes);
    const std::vector<std::string_view> lines = csvLines(text);

    // The first line that holds anything decides the layout.
    std::size_t first = 0;
    while (first < lines.size() && lines[first].find_first_not_of(" \t") == std::string_view::npos)
        ++first;
    std::optional<std::array<std::optional<std::size_t>, ColumnCount>> layout;
    if (first < lines.size())
        if (const auto header = csvFields(lines[first]))
            layout = fullLayoutOf(*header);
    ResultsCsvImport result;
    if (!layout) {
        result.draws = importDrawsCsv(db, bytes);
        return result;
    }
    result.fullLayout = true;

    // Lines are checked against the database and the record as they stand after the lines
    // before them, and a refused line adds to neither.
    CDrawDatabase working = db;
    DrawCsvAdder adder(working);
    std::map<std::int32_t, DrawResult> taken;
    std::vector<DrawResult> incoming;
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        if (lines[i].find_first_not_of(" \t") == std::string_view::npos)
            continue;
        const std::optional<std::vector<std::string>> fields = csvFields(lines[i]);
        if (!fields) {
            adder.refuse(lineNumber, drawdb_text::CsvOpenQuote);
            continue;
        }
        ParsedResult parsed = parseResultLine(*fields, *layout);
        if (!parsed.refusal.empty()) {
            adder.refuse(lineNumber, parsed.refusal);
            continue;
        }
        if (const char* refusal = adder.check(parsed.draw)) {
            adder.refuse(lineNumber, refusal);
            continue;
        }
        const DrawResult* known = nullptr;
        if (auto t = taken.find(parsed.result.draw); t != taken.end())
            known = &t->second;
        else
            known = record.find(parsed.result.draw);
        if (known) {
            const ResultComparison c = compareResults(*known, parsed.result);
            if (c.fit == ResultFit::Conflicts) {
                adder.refuse(lineNumber, c.reason);
                continue;
            }
            const DrawResult merged = completedResult(*known, parsed.result);
            if (const char* problem = resultProblem(merged)) {
                adder.refuse(lineNumber, problem);
                continue;
            }
            taken[parsed.result.draw] = merged;
        } else {
            taken[parsed.result.draw] = parsed.result;
        }
        adder.take(std::move(parsed.draw));
        incoming.push_back(std::move(parsed.result));
    }
    result.draws = adder.finish();

    // The record first: when its store cannot be written, the database is left as it was, so
    // a second import after the cause is mended does the whole work.
    Outcome<ResultsMerge> merged = mergeIntoStore(storePath, record, incoming);
    if (!merged.ok())
        return merged.refusal();
    result.results = *merged;
    db = std::move(working);
    return result;
}

Outcome<ResultsCsvImport> importResultsCsvFile(CDrawDatabase& db, ResultsRecord& record,
                                               const std::filesystem::path& storePath,
                                               const std::filesystem::path& csv) {
    std::string bytes;
    try {
        bytes = readFileBytes(csv);
    } catch (const FileError&) {
        return Refusal{drawdb_text::FileOpenFailed};
    }
    return importResultsCsv(db, record, storePath, bytes);
}

std::string resultsImportReport(const ResultsCsvImport& result) {
    std::string report = csvImportReport(result.draws);
    if (result.fullLayout)
        report += results_text::recordReportText(result.results.added, result.results.completed);
    return report;
}

} // namespace tsumugi

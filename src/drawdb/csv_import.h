#pragma once

#include "common/outcome.h"
#include "drawdb/database.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// CSV取込: draws from a "draw,date,n1,…,n6,bonus" file (an optional header line, UTF-8
// or Shift_JIS) added to the store when they are not stored yet. The way in when the
// results pages cannot be reached.

namespace tsumugi {

struct CsvRefusedLine {
    std::size_t line = 0; // 1-based, counting every line of the file
    std::string reason;
};

struct CsvImportResult {
    std::size_t added = 0;
    std::size_t alreadyStored = 0; // lines whose draw is stored with the same numbers
    std::vector<CsvRefusedLine> refused;
};

// Adds the draws of the CSV text to the store, each in order: the draw number as its
// decimal text, the numbers as two-digit texts. A line is refused for a missing field, a
// draw number that is not a positive integer, a number outside 1..43, a number twice, or
// a draw stored with other numbers (the draw number compared by value, the numbers as a
// set). The caller saves when something was added.
CsvImportResult importDrawsCsv(CDrawDatabase& db, std::string_view bytes);
// The same from a file; a file that cannot be read is refused with "ファイルオープン失敗"
// and adds nothing.
Outcome<CsvImportResult> importDrawsCsvFile(CDrawDatabase& db, const std::filesystem::path& csv);

// The pieces the plain import is made of, for the results import that reads a richer layout.

// The text of CSV bytes as UTF-8: a byte-order mark dropped, Shift_JIS decoded unless the bytes
// are well-formed UTF-8.
std::string csvText(std::string_view bytes);
// The lines of a text: each ends at LF, CR LF or a lone CR.
std::vector<std::string_view> csvLines(std::string_view text);
// The fields of one line, trimmed. A field may be quoted ("…", with "" for a quote inside),
// and then holds commas as text; nullopt when a quote is not closed on the line.
std::optional<std::vector<std::string>> csvFields(std::string_view line);

// Adds draws to a store line by line as the plain import does: each is checked against the
// store and the draws taken before it, and they all go in, in order, at finish().
class DrawCsvAdder {
public:
    explicit DrawCsvAdder(CDrawDatabase& db);
    // nullptr when the draw may be taken (new, or stored with the same numbers); otherwise
    // why it is refused. draw holds the draw number as its decimal text and the numbers as
    // two-digit texts.
    const char* check(const DrawRecord& draw) const;
    // Takes a draw that check() let through: new ones are added, stored ones counted.
    void take(DrawRecord draw);
    void refuse(std::size_t line, std::string reason);
    // Puts the new draws into the store; returns the counts.
    CsvImportResult finish();

private:
    CDrawDatabase& m_db;
    std::unordered_map<std::int32_t, std::size_t> m_storedAt;
    std::unordered_map<std::int32_t, std::array<std::int32_t, 7>> m_addedValues;
    std::vector<DrawRecord> m_added;
    CsvImportResult m_result;
};

// The report for the user, one line each: the count added, the draws passed over as
// stored, then the refused lines with their numbers and reasons. Lines end with "\n".
std::string csvImportReport(const CsvImportResult& result);

} // namespace tsumugi

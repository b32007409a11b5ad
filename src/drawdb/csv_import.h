#pragma once

#include "common/outcome.h"
#include "drawdb/database.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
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
CsvImportResult importDrawsCsv(CLotoDataBase& db, std::string_view bytes);
// The same from a file; a file that cannot be read is refused with "ファイルオープン失敗"
// and adds nothing.
Outcome<CsvImportResult> importDrawsCsvFile(CLotoDataBase& db, const std::filesystem::path& csv);

// The report for the user, one line each: the count added, the draws passed over as
// stored, then the refused lines with their numbers and reasons. Lines end with "\n".
std::string csvImportReport(const CsvImportResult& result);

} // namespace tsumugi

#pragma once

#include "common/outcome.h"
#include "drawdb/csv_import.h"
#include "results/results_record.h"

#include <filesystem>
#include <string>
#include <string_view>

// CSV取込 of the full results layout: a file whose first line names its columns, in Japanese
// (開催回, 日付, 第1数字 … 第6数字, ボーナス数字, 1等口数 … 5等口数, 1等賞金 … 5等賞金,
// キャリーオーバー) or English (draw, date, n1 … n6, bonus, winners1 … winners5, prize1 … prize5
// or rank1 … rank5, carryover), in any order, Shift_JIS or UTF-8. The numbers go into the draw
// database as a plain import would put them; the rest into the results record. A file
// without such a header, or whose header names no winners, prizes or carry-over, is the plain
// "draw,date,n1,…,n6,bonus" import and leaves the record as it is.

namespace tsumugi {

struct ResultsCsvImport {
    CsvImportResult draws;   // the draw database's part, as the plain import reports it
    ResultsMerge results;    // the record's part
    bool fullLayout = false; // the header named the columns
};

// Imports bytes into db (the caller saves db when draws.added > 0) and into the player's
// store at storePath through record (written here, in one transaction). A line that
// disagrees with the draw database or the record is refused with its line number and
// reason and adds nothing. Refused as a whole only when the store cannot be written.
Outcome<ResultsCsvImport> importResultsCsv(CDrawDatabase& db, ResultsRecord& record,
                                           const std::filesystem::path& storePath, std::string_view bytes);
// The same from a file; a file that cannot be read is refused with "ファイルオープン失敗".
Outcome<ResultsCsvImport> importResultsCsvFile(CDrawDatabase& db, ResultsRecord& record,
                                               const std::filesystem::path& storePath,
                                               const std::filesystem::path& csv);

// The plain import's report, then for a full-layout file the record's counts.
std::string resultsImportReport(const ResultsCsvImport& result);

} // namespace tsumugi

#pragma once

#include "analysis/analysis_list.h"
#include "common/outcome.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The two exports of the analysis list, built from the rows as shown (so in the current
// sort order), not from the statistics.

namespace tsumugi {

// Lines in UTF-8, without line ends.
std::vector<std::string> analysisCsvLines(const std::vector<AnalysisRow>& rows);
// startDraw is the value in the start-draw field when the report is made.
std::vector<std::string> analysisTextLines(const std::vector<AnalysisRow>& rows, std::int32_t startDraw);

// The file's bytes: every line in Shift_JIS followed by CR LF.
std::string analysisExportBytes(const std::vector<std::string>& lines);
// Writes the lines through a temporary file and a rename, so a failure leaves no partial
// file and an existing file whole. Refused with "エラーが発生しました。" on failure.
Outcome<void> writeAnalysisExport(const std::filesystem::path& path, const std::vector<std::string>& lines);

} // namespace tsumugi

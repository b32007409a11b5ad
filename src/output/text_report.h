#pragma once

#include "common/outcome.h"
#include "patterns/document.h"
#include "patterns/pattern.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi {

// A report: strings written one after another, "\n" line ends, UTF-8 inside the program.
using TextReport = std::vector<std::string>;

// The judgement area of the main form as shown when a report command runs, as typed.
struct ReportFields {
    std::string drawNumberText;
    std::array<std::string, 6> winningNumberText;
    std::string bonusNumberText;
    std::array<std::string, 5> prizeAmountText;
    std::array<std::int32_t, 5> winnerCount{};
    std::array<std::string, 6> winAmountText; // ranks 1 to 5, then the total
};

// The fields as the document stores them (what the form shows after opening it).
ReportFields reportFieldsOf(const CDocument& doc);

// 購入パターンリスト: the title, the count and price, one line per pattern.
TextReport buildPatternListReport(const ReportFields& fields, const PatternList& patterns);
// 結果: the title, the winning numbers, the prize table and the winners by rank.
TextReport buildResultReport(const ReportFields& fields, const PatternList& patterns,
                             const NumberList& prizeRanks);

// The file's bytes: Shift_JIS with CR LF line ends.
std::string encodeTextReport(const TextReport& report);

// Writes the report to path, replacing any file there, through a temporary file so a
// failed write leaves no partial report behind. Refused with the user's message.
Outcome<void> writeTextReport(const std::filesystem::path& path, const TextReport& report);

} // namespace tsumugi

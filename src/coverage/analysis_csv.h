#pragma once

#include "coverage/coverage.h"
#include "coverage/history.h"

#include <string>
#include <vector>

namespace tsumugi {

// The CSV lines (UTF-8, no line ends) of 買い目の分析: the coverage table and chances, then
// the history and its totals; a part not given is left out.
std::vector<std::string> listAnalysisCsvLines(const CoverageReport* coverage, const HistoryReport* history);

} // namespace tsumugi

#pragma once

#include "cli/cli.h"

namespace tsumugi {
struct DownloadExchange;
struct DownloadSettings;
struct YearMonth;
}

// One function per command; each lives in cmd_<name>.cpp.
namespace tsumugi::cli {

int cmdNew(Context& c);
int cmdShow(Context& c);
int cmdGenerate(Context& c);
int cmdExtract(Context& c);
int cmdDelete(Context& c);

int cmdJudge(Context& c);
int cmdDownload(Context& c);
// The main form's download, shared by judge and download (cmd_download.cpp).
DownloadExchange downloadForMainForm(Context& c, const std::string& drawNumberText);
// --today or the local date; the profile's download settings with --host over them.
YearMonth todayFor(const Context& c);
DownloadSettings downloadSettingsFor(const Context& c);

// db list|add|change|download|update|import (cmd_db.cpp).
int cmdDb(Context& c);

int cmdReport(Context& c);
int cmdMarkSheet(Context& c);

int cmdAnalyze(Context& c);

int cmdPredictNumbers(Context& c);
int cmdPredictPatterns(Context& c);
int cmdPredictExtract(Context& c);

} // namespace tsumugi::cli

#pragma once

#include "cli/cli.h"

namespace tsumugi {
struct DownloadExchange;
struct DownloadSettings;
struct YearMonth;
struct PredictionOptions;
struct PopularityModel;
} // namespace tsumugi

// One function per command; each lives in cmd_<name>.cpp.
namespace tsumugi::cli {

int cmdNew(Context& c);
int cmdShow(Context& c);
int cmdGenerate(Context& c);
int cmdExtract(Context& c);
int cmdDelete(Context& c);

int cmdPopularity(Context& c);
// The popularity model the data folders give; CommandFailed with the reader's message.
PopularityModel popularityModelFor(const Context& c);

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

// ledger add|list|summary|export|delete (cmd_ledger.cpp).
int cmdLedger(Context& c);
// 買い目の分析: coverage and the list against the history (cmd_coverage.cpp).
int cmdCoverage(Context& c);
int cmdHistory(Context& c);
// results list (cmd_results.cpp).
int cmdResultsList(Context& c);

int cmdPredictNumbers(Context& c);
int cmdPredictPatterns(Context& c);
int cmdPredictExtract(Context& c);
int cmdPredictBacktest(Context& c);
// The options box of the prediction dialogs and an int option as their edits hold it
// (cmd_predict.cpp), shared with the back-test.
PredictionOptions predictionOptionsOf(const Context& c);
int intOptionOf(const Context& c, const char* name, int fallback);

} // namespace tsumugi::cli

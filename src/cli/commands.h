#pragma once

#include "cli/cli.h"

namespace tsumugi {
struct DownloadExchange;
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

int cmdAnalyze(Context& c);

int cmdPredictNumbers(Context& c);
int cmdPredictPatterns(Context& c);
int cmdPredictExtract(Context& c);

} // namespace tsumugi::cli

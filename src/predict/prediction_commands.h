#pragma once

// The prediction commands over the analysed draw store, one set for the dialogs, the 検証
// window and tsumugi-cli: each command's start checks with the job's request they lead to,
// and how the job's result reaches the document (prediction_apply.h). The front ends keep
// only the exchange with their controls (or options), the messages they show and the way
// they run the job.

#include "common/outcome.h"
#include "predict/backtest.h"
#include "predict/prediction_apply.h"
#include "predict/prediction_jobs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tsumugi {

// --- 数字予想 ---

// The checks of 予想 in their order (target, count 1..20, exclusion counts, the draw
// before the target), then the job's request.
Outcome<NumberPredictionRequest> startNumberPrediction(const CDrawDatabase& db, const std::string& targetText,
                                                       int count, const PredictionOptions& options);

// --- パターン予想 ---

struct PatternPredictionStart {
    PatternPredictionRequest request;
    // One for each template file that could not be used; shown, and the run goes on
    // without that file.
    std::vector<std::string> templateMessages;
};

// The checks as above with a count of patterns (1..100); then both template files are
// read from templateFolder into the request (afresh for every run).
Outcome<PatternPredictionStart> startPatternPrediction(const CDrawDatabase& db, const std::string& targetText,
                                                       int count, const PredictionOptions& options,
                                                       const std::filesystem::path& templateFolder);

// --- 予想データによる抽出 ---

// The checks of 抽出 (target, a count below the patterns listed), then the request.
Outcome<PredictionExtractionRequest> startPredictionExtraction(const CDrawDatabase& db,
                                                               const std::string& targetText, int count,
                                                               int inputCount, bool cycleMethod,
                                                               bool eliminationMethod);

// --- 検証 ---

struct BacktestStart {
    BacktestRequest request;
    // As for パターン予想: one for each template file that could not be used.
    std::vector<std::string> templateMessages;
};

// The back-test's checks (checkBacktestStart) on a request holding the values given; then,
// for a pattern back-test, both template files are read from templateFolder into it.
Outcome<BacktestStart> startBacktest(const CDrawDatabase& db, BacktestRequest request,
                                     const std::filesystem::path& templateFolder);

} // namespace tsumugi

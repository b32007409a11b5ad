#pragma once

#include "patterns/templates.h"
#include "popularity/popularity_model.h"
#include "predict/prediction.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The three prediction jobs. Each is a plain function of copied inputs that returns its
// result; it writes nothing but its progress value (0..100) and reads the stop flag where
// it has one. The dialogs run them on a worker, tsumugi-cli calls them directly.

namespace tsumugi {

// 数字予想.
struct NumberPredictionRequest {
    std::int32_t target = 0;
    ReferenceDraw reference;
    PredictionOptions options;
    int count = 6; // numbers to predict
};

struct NumberPredictionResult {
    NumberScores scores{};
    RankedNumbers ranking; // after the exclusions
    NumberList predicted;  // its first `count` numbers
};

NumberPredictionResult runNumberPrediction(const CDrawDatabase& db, const NumberPredictionRequest& request,
                                           RandomSource& random, std::atomic<int>& progress);

// パターン予想.
struct PatternPredictionRequest {
    std::int32_t target = 0;
    ReferenceDraw reference;
    PredictionOptions options;
    int count = 1;               // patterns to keep
    bool reductionRead = false;  // "Zazo6PA.dat" was read
    bool predictionRead = false; // "Zazo6PYA.dat" was read
    PatternTemplateTable reductionTemplates;
    PatternTemplateTable predictionTemplates;
    // 人気の低い買い目を優先: among candidates of equal pattern score the less popular
    // ticket is taken first. Null: ties in candidate order.
    std::shared_ptr<const PopularityModel> preferUnpopular;
};

struct PatternPredictionResult {
    PatternList patterns; // best first; empty when the run was stopped
    bool stopped = false;
};

// Both template files, read before each run; a message for each that cannot be used
// (shown, and the run goes on without it).
struct PredictionTemplateLoad {
    std::vector<std::string> messages;
};
PredictionTemplateLoad loadPredictionTemplates(const std::filesystem::path& folder,
                                               PatternTemplateTable& reduction, bool& reductionRead,
                                               PatternTemplateTable& prediction, bool& predictionRead);

// The groups of three ranked numbers, one item each of the level-3 template: group g is
// the numbers at positions 3g, 3g + 1 and 3g + 2 of the ranking.
std::vector<NumberList> numberGroups(const RankedNumbers& ranking);

// The candidate stage: primary candidates (the prediction template over the 24 best, or
// all their 6-combinations), then secondary ones (the reduction templates over the
// groups, or all 6-combinations of the 11 best and the 4 worst).
PatternList buildPatternCandidates(const RankedNumbers& ranking, const PatternPredictionRequest& request,
                                   const std::atomic<bool>& keepRunning);

// パターン予想: the candidates, cut by shape and by the history, each ticket kept once (the
// first of candidates holding the same numbers), then the best by pattern score.
PatternPredictionResult runPatternPrediction(const CDrawDatabase& db, const PatternPredictionRequest& request,
                                             RandomSource& random, std::atomic<int>& progress,
                                             const std::atomic<bool>& keepRunning);

// 予想データによる抽出.
struct PredictionExtractionRequest {
    std::int32_t target = 0;
    ReferenceDraw reference;
    bool cycleMethod = false;
    bool eliminationMethod = false;
    int count = 1; // patterns to keep, below the patterns given
};

// The best `count` of patterns by pattern score, best first, ties in list order.
PatternList runPredictionExtraction(const CDrawDatabase& db, const PatternList& patterns,
                                    const PredictionExtractionRequest& request, std::atomic<int>& progress);

} // namespace tsumugi

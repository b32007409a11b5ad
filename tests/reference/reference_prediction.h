#pragma once

#include "predict/prediction_jobs.h"

#include <atomic>

namespace tsumugi::reference {

// The prediction steps written as the rules state them: removals by erasing in place,
// duplicate tests by comparing every candidate with every expanded pattern, one walk of
// the list per score value. The oracle for the fast jobs and their benchmark baseline.
void filterByShape(PatternList& candidates, const std::atomic<bool>& keepRunning);
void PruneByHistory(PatternList& candidates, const CDrawDatabase& db, const std::atomic<bool>& keepRunning);
PatternList SelectByScore(PatternList& candidates, const NumberScores& scores, const ReferenceDraw& reference,
                          int count, const std::atomic<bool>& keepRunning);
PatternList buildPatternCandidates(const RankedNumbers& ranking, const PatternPredictionRequest& request,
                                   const std::atomic<bool>& keepRunning);
PatternPredictionResult runPatternPrediction(const CDrawDatabase& db, const PatternPredictionRequest& request,
                                             RandomSource& random, std::atomic<int>& progress,
                                             const std::atomic<bool>& keepRunning);
PatternList runPredictionExtraction(const CDrawDatabase& db, const PatternList& patterns,
                                    const PredictionExtractionRequest& request, std::atomic<int>& progress);

} // namespace tsumugi::reference

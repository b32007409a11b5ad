#pragma once

#include "common/outcome.h"
#include "predict/prediction.h"

#include <string>

// The checks the prediction dialogs make before a run, in their order; shared by the
// dialogs and tsumugi-cli.

namespace tsumugi {

// What the checks found for a run that may start; each check is refused with the message
// to show.
struct PredictionStart {
    std::int32_t target = 0;
    ReferenceDraw reference;
};

// 数字予想's "予想": the target, the count of numbers (1..20), the exclusion counts
// (0..6) and, with 前回の数字は除外する, the draw before the target.
Outcome<PredictionStart> checkNumberPredictionStart(const CDrawDatabase& db, const std::string& targetText,
                                                    int predictCount, const PredictionOptions& options);

// パターン予想's "予想": as above with a count of patterns (1..100).
Outcome<PredictionStart> checkPatternPredictionStart(const CDrawDatabase& db, const std::string& targetText,
                                                     int predictCount, const PredictionOptions& options);

// 予想データによる抽出's "抽出": the target and a count below the patterns listed.
Outcome<PredictionStart> checkPredictionExtractionStart(const CDrawDatabase& db,
                                                        const std::string& targetText, int predictCount,
                                                        int inputCount);

// The draw a prediction dialog opens on: the form's draw while it is still to come (after
// the latest stored draw), else the draw after the latest stored one; a past draw would
// only be refused.
std::string proposedTargetDraw(const CDrawDatabase& db, const std::string& formDrawText);

} // namespace tsumugi

/*
 * Checks the inputs of a prediction start and finds the reference draw for the target. Number and
 * pattern prediction share one order of checks and differ only in the count limit and the message
 * for an empty count. Extraction has its own shorter order with no exclusion checks.
 * proposedTargetDraw picks the draw a dialog opens on.
 */
#include "predict/start_checks.h"

#include "common/textnum.h"
#include "predict/predict_texts.h"

namespace tsumugi {

namespace {

Outcome<PredictionStart> checkPrediction(const CDrawDatabase& db, const std::string& targetText,
                                         int predictCount, const PredictionOptions& options, int maxCount,
                                         const char* noCountMessage) {
    PredictionStart start;
    // The first failing check decides the message, so an empty target is reported before a bad
    // count.
    if (targetText.empty())
        return Refusal{predict_text::NoTargetDraw};
    start.target = atoiRule(targetText);
    // Only a draw after the latest stored one can be predicted; a target equal to the latest is
    // refused too.
    if (start.target <= latestDrawNumber(db))
        return Refusal{predict_text::TargetAlreadyDrawn};
    // Zero has its own message; negative or too large counts fall to the general invalid-input
    // refusal below.
    if (predictCount == 0)
        return Refusal{noCountMessage};
    // Both exclusion counts must lie in 0..6, so an m_frequentCount of 7 is refused.
    if (predictCount < 0 || predictCount > maxCount || options.m_frequentCount < 0 ||
        options.m_frequentCount > 6 || options.m_rareCount < 0 || options.m_rareCount > 6)
        return Refusal{predict_text::InvalidInput};
    start.reference = FindReferenceDraw(db, start.target);
    // A missing previous draw is refused only when it is to be excluded; otherwise the start goes
    // on with reference.found false.
    if (options.m_excludePrevious && !start.reference.found)
        return Refusal{predict_text::NoPreviousDraw};
    return start;
}

} // namespace

Outcome<PredictionStart> checkNumberPredictionStart(const CDrawDatabase& db, const std::string& targetText,
                                                    int predictCount, const PredictionOptions& options) {
    return checkPrediction(db, targetText, predictCount, options, 20, predict_text::NoPredictCount);
}

Outcome<PredictionStart> checkPatternPredictionStart(const CDrawDatabase& db, const std::string& targetText,
                                                     int predictCount, const PredictionOptions& options) {
    return checkPrediction(db, targetText, predictCount, options, 100, predict_text::NoPatternCount);
}

Outcome<PredictionStart> checkPredictionExtractionStart(const CDrawDatabase& db,
                                                        const std::string& targetText, int predictCount,
                                                        int inputCount) {
    PredictionStart start;
    if (targetText.empty())
        return Refusal{predict_text::NoTargetDraw};
    start.target = atoiRule(targetText);
    if (start.target <= latestDrawNumber(db))
        return Refusal{predict_text::ExtractionTargetNotAhead};
    if (predictCount == 0)
        return Refusal{predict_text::NoExtractCount};
    // The count must stay below inputCount: with 10 patterns listed, 1..9 are accepted; with one
    // or none listed, every positive count is refused.
    if (predictCount < 0 || predictCount > inputCount - 1)
        return Refusal{predict_text::InvalidInput};
    // Unlike the prediction checks, nothing here requires the reference draw to have been found.
    start.reference = FindReferenceDraw(db, start.target);
    return start;
}

std::string proposedTargetDraw(const CDrawDatabase& db, const std::string& formDrawText) {
    const std::int32_t latest = latestDrawNumber(db);
    // A form draw still to come is kept as typed; an empty, past or current one gives the latest
    // plus one, computed in 64 bits so it cannot overflow (latest 1800 gives "1801").
    if (!formDrawText.empty() && atoiRule(formDrawText) > latest)
        return formDrawText;
    return std::to_string(static_cast<std::int64_t>(latest) + 1);
}

} // namespace tsumugi

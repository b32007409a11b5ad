#include "predict/start_checks.h"

#include "common/textnum.h"
#include "predict/predict_texts.h"

namespace tsumugi {

namespace {

PredictionStart checkPrediction(const CLotoDataBase& db, const std::string& targetText, int predictCount,
                                const PredictionOptions& options, int maxCount, const char* noCountMessage) {
    PredictionStart start;
    if (targetText.empty()) {
        start.message = predict_text::NoTargetDraw;
        return start;
    }
    start.target = atoiRule(targetText);
    if (start.target <= latestDrawNumber(db)) {
        start.message = predict_text::TargetAlreadyDrawn;
        return start;
    }
    if (predictCount == 0) {
        start.message = noCountMessage;
        return start;
    }
    if (predictCount < 0 || predictCount > maxCount || options.m_frequentCount < 0 ||
        options.m_frequentCount > 6 || options.m_rareCount < 0 || options.m_rareCount > 6) {
        start.message = predict_text::InvalidInput;
        return start;
    }
    start.reference = FindReferenceDraw(db, start.target);
    if (options.m_excludePrevious && !start.reference.found)
        start.message = predict_text::NoPreviousDraw;
    return start;
}

} // namespace

PredictionStart checkNumberPredictionStart(const CLotoDataBase& db, const std::string& targetText,
                                           int predictCount, const PredictionOptions& options) {
    return checkPrediction(db, targetText, predictCount, options, 20, predict_text::NoPredictCount);
}

PredictionStart checkPatternPredictionStart(const CLotoDataBase& db, const std::string& targetText,
                                            int predictCount, const PredictionOptions& options) {
    return checkPrediction(db, targetText, predictCount, options, 100, predict_text::NoPatternCount);
}

PredictionStart checkPredictionExtractionStart(const CLotoDataBase& db, const std::string& targetText,
                                               int predictCount, int inputCount) {
    PredictionStart start;
    if (targetText.empty()) {
        start.message = predict_text::NoTargetDraw;
        return start;
    }
    start.target = atoiRule(targetText);
    if (start.target <= latestDrawNumber(db)) {
        start.message = predict_text::ExtractionTargetNotAhead;
        return start;
    }
    if (predictCount == 0) {
        start.message = predict_text::NoExtractCount;
        return start;
    }
    if (predictCount < 0 || predictCount > inputCount - 1) {
        start.message = predict_text::InvalidInput;
        return start;
    }
    start.reference = FindReferenceDraw(db, start.target);
    return start;
}

} // namespace tsumugi

/*
 * Turns each prediction command's inputs into a job request. The matching start check runs first,
 * and its refusal is passed back unchanged; otherwise the checked target and reference draw go
 * into a new request with the caller's options and count. The pattern prediction, and a back-test
 * whose request has patterns set, also read both template files into the request. Each file that
 * cannot be used adds a message, but the start is not refused.
 */
#include "predict/prediction_commands.h"

#include "predict/start_checks.h"

#include <utility>

namespace tsumugi {

Outcome<NumberPredictionRequest> startNumberPrediction(const CDrawDatabase& db, const std::string& targetText,
                                                       int count, const PredictionOptions& options) {
    const Outcome<PredictionStart> start = checkNumberPredictionStart(db, targetText, count, options);
    // Refused: the check's message goes back and no request is built.
    if (!start)
        return start.refusal();
    NumberPredictionRequest request;
    request.target = start->target;
    request.reference = start->reference;
    request.options = options;
    request.count = count;
    return request;
}

Outcome<PatternPredictionStart> startPatternPrediction(const CDrawDatabase& db, const std::string& targetText,
                                                       int count, const PredictionOptions& options,
                                                       const std::filesystem::path& templateFolder) {
    const Outcome<PredictionStart> start = checkPatternPredictionStart(db, targetText, count, options);
    if (!start)
        return start.refusal();
    PatternPredictionStart out;
    PatternPredictionRequest& request = out.request;
    request.target = start->target;
    request.reference = start->reference;
    request.options = options;
    request.count = count;
    // Template problems never refuse the start: the read flags in the request record which tables
    // can be used, and the messages are only handed back for showing.
    out.templateMessages =
        loadPredictionTemplates(templateFolder, request.reductionTemplates, request.reductionRead,
                                request.predictionTemplates, request.predictionRead)
            .messages;
    return out;
}

Outcome<PredictionExtractionRequest> startPredictionExtraction(const CDrawDatabase& db,
                                                               const std::string& targetText, int count,
                                                               int inputCount, bool cycleMethod,
                                                               bool eliminationMethod) {
    const Outcome<PredictionStart> start = checkPredictionExtractionStart(db, targetText, count, inputCount);
    if (!start)
        return start.refusal();
    PredictionExtractionRequest request;
    request.target = start->target;
    request.reference = start->reference;
    request.cycleMethod = cycleMethod;
    request.eliminationMethod = eliminationMethod;
    request.count = count;
    return request;
}

Outcome<BacktestStart> startBacktest(const CDrawDatabase& db, BacktestRequest request,
                                     const std::filesystem::path& templateFolder) {
    // The request is checked before it is moved into the result, so a refusal leaves nothing
    // built.
    if (Outcome<void> checked = checkBacktestStart(db, request); !checked)
        return checked.refusal();
    BacktestStart out;
    out.request = std::move(request);
    BacktestRequest& r = out.request;
    // The templates are read only when patterns is set; otherwise the read flags and tables stay
    // as the caller's request had them.
    if (r.patterns)
        out.templateMessages = loadPredictionTemplates(templateFolder, r.reductionTemplates, r.reductionRead,
                                                       r.predictionTemplates, r.predictionRead)
                                   .messages;
    return out;
}

} // namespace tsumugi

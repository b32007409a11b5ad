#pragma once

#include "patterns/document.h"

#include <string>

// What applying a prediction does to the document, shared by the dialogs (through the main
// form) and tsumugi-cli.

namespace tsumugi {

// パターン予想's "予想を適用して終了": the main form's Reset as it reaches the document,
// then the target draw number, the predicted tickets in order, both counts and the pane
// text. Marks the document modified.
void applyPatternPrediction(CDocument& doc, const std::string& targetDrawText, const PatternList& result);

// 予想データによる抽出's "適用して終了": the target draw number, the list, the result reset
// and the pane text; the form's numbers and counts stay. Marks the document modified.
void applyPredictionExtraction(CDocument& doc, const std::string& targetDrawText, const PatternList& result);

} // namespace tsumugi

/*
 * Writes a finished prediction into the document: each function sets the target draw text,
 * replaces the pattern list, renders the pane text from the stored list and marks the document
 * modified.
 */
#include "predict/prediction_apply.h"

#include "judge/result_fields.h"
#include "patterns/render.h"

namespace tsumugi {

void applyPatternPrediction(CDocument& doc, const std::string& targetDrawText, const PatternList& result) {
    // The form's Reset first: list, texts, ticks and counts back to their start values.
    resetForm(doc);

    doc.m_drawNumberText = targetDrawText;
    doc.m_patterns = result;
    // Both counts come from the new list: the before-count from result, the after-count from the
    // stored copy once the text is rendered.
    doc.m_countBefore = static_cast<std::int32_t>(result.size());
    doc.m_patternText = renderPatterns(doc.m_patterns);
    doc.m_countAfter = static_cast<std::int32_t>(doc.m_patterns.size());
    doc.setModified();
}

void applyPredictionExtraction(CDocument& doc, const std::string& targetDrawText, const PatternList& result) {
    doc.m_drawNumberText = targetDrawText;
    doc.m_patterns = result;
    // The result is reset after the list is stored and before the text is rendered, so the pane
    // text shows the new list.
    resetResult(doc);
    doc.m_patternText = renderPatterns(doc.m_patterns);
    doc.m_countAfter = static_cast<std::int32_t>(doc.m_patterns.size());
    doc.setModified();
}

} // namespace tsumugi

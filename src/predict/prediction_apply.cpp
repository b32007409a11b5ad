#include "predict/prediction_apply.h"

#include "judge/result_fields.h"
#include "patterns/render.h"

namespace tsumugi {

void applyPatternPrediction(CTsumugiDoc& doc, const std::string& targetDrawText, const PatternList& result) {
    // Reset: list, texts, ticks and form counts back to their start values.
    doc.m_patterns.clear();
    doc.m_patternText.clear();
    doc.m_resultText.clear();
    doc.m_numberChecked.fill(0);
    doc.m_selectCount = 6;
    doc.m_reductionLevel = 0;
    doc.m_generationMode = Xto6;
    doc.m_groupSelectCount = 6;
    doc.m_setCount = 1;
    doc.m_countBefore = 0;
    doc.m_countAfter = 0;
    resetResult(doc);

    doc.m_drawNumberText = targetDrawText;
    doc.m_patterns = result;
    doc.m_countBefore = static_cast<std::int32_t>(result.size());
    doc.m_patternText = renderPatterns(doc.m_patterns);
    doc.m_countAfter = static_cast<std::int32_t>(doc.m_patterns.size());
    doc.setModified();
}

void applyPredictionExtraction(CTsumugiDoc& doc, const std::string& targetDrawText,
                               const PatternList& result) {
    doc.m_drawNumberText = targetDrawText;
    doc.m_patterns = result;
    resetResult(doc);
    doc.m_patternText = renderPatterns(doc.m_patterns);
    doc.m_countAfter = static_cast<std::int32_t>(doc.m_patterns.size());
    doc.setModified();
}

} // namespace tsumugi

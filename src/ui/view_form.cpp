// The form's own buttons: numbers, Random, mode switch, Reset and the pane switch.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "patterns/render.h"
#include "ui/tsumugi_view.h"
#include "ui/value_exchange.h"
#include "ui/view_texts.h"

namespace tsumugi::ui {

int CTsumugiView::tickedCount() const {
    int count = 0;
    for (int flag : m_numberFlags)
        count += flag != 0 ? 1 : 0;
    return count;
}

void CTsumugiView::setSelectionCounts(int count) {
    m_selectCount = count;
    m_groupSelectCount = count;
    m_doc.m_selectCount = count;
    m_doc.m_groupSelectCount = count;
}

void CTsumugiView::onNumberClicked() {
    takeValues();
    setSelectionCounts(tickedCount());
    showValues();
}

void CTsumugiView::onRandom() {
    takeValues();
    const int target = m_generationMode == X6 ? m_groupSelectCount : m_selectCount;
    if (target < 0 || target > 43)
        return;
    int count = tickedCount();
    if (count == target)
        return;
    // Keep the user's own ticks where possible; only add or remove at random.
    while (count > target) {
        const auto r = static_cast<std::size_t>(m_random.below(43));
        if (m_numberFlags[r] != 0) {
            m_numberFlags[r] = 0;
            --count;
        }
    }
    while (count < target) {
        const auto r = static_cast<std::size_t>(m_random.below(43));
        if (m_numberFlags[r] == 0) {
            m_numberFlags[r] = 1;
            ++count;
        }
    }
    setSelectionCounts(target);
    showValues();
}

void CTsumugiView::onModeXto6() {
    m_generationMode = Xto6;
    applyModeSwitch();
}

void CTsumugiView::onModeX6() {
    m_generationMode = X6;
    applyModeSwitch();
}

void CTsumugiView::applyModeSwitch() {
    const bool xto6 = m_generationMode != X6;
    m_selectCountEdit->setEnabled(xto6);
    m_selectCountSpin->setEnabled(xto6);
    m_reductionLevelEdit->setEnabled(xto6);
    m_reductionLevelSpin->setEnabled(xto6);
    m_groupSelectCountEdit->setEnabled(!xto6);
    m_groupSelectCountSpin->setEnabled(!xto6);
    m_setCountEdit->setEnabled(!xto6);
    m_setCountSpin->setEnabled(!xto6);
}

void CTsumugiView::onReset() {
    takeValues();
    m_doc.m_patterns.clear();
    m_doc.m_patternText.clear();
    m_doc.m_resultText.clear();
    m_pane->clear();
    m_judgeButton->setEnabled(false);

    m_numberFlags.fill(0);
    m_doc.m_numberChecked.fill(0);
    m_reductionLevel = 0;
    m_generationMode = Xto6;
    m_setCount = 1;
    setSelectionCounts(6);
    m_doc.m_reductionLevel = 0;
    m_doc.m_generationMode = Xto6;
    m_doc.m_setCount = 1;
    applyModeSwitch();

    m_countBefore = 0;
    m_countAfter = 0;
    m_doc.m_countBefore = 0;
    m_doc.m_countAfter = 0;
    m_generation.candidateTotal = 0;
    showTemplateGuarantee(0);

    m_stateText = viewTexts().chooseNumbers;
    resetResult();
    m_paneMode = 0;
    showValues();
    emit commandStateChanged();
}

void CTsumugiView::onPaneBuy() {
    m_paneMode = 0;
    setPane(m_doc.m_patternText);
}

void CTsumugiView::onPaneResult() {
    m_paneMode = 1;
    setPane(m_doc.m_resultText);
}

void CTsumugiView::setPane(const std::string& text) {
    // The stored text keeps its CR LF line ends; the pane wants bare line feeds.
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    m_pane->setPlainText(shown);
}

void CTsumugiView::renderPatterns() {
    m_doc.m_patternText = tsumugi::renderPatterns(m_doc.m_patterns);
    setPane(m_doc.m_patternText);
    m_countAfter = static_cast<int>(m_doc.m_patterns.size());
    m_doc.m_countAfter = m_countAfter;
}

} // namespace tsumugi::ui

// The form's own buttons: numbers, Random, mode switch, Reset and the pane switch.
#include "form/form_commands.h"
#include "ui/judgement_controller.h"
#include "ui/judgement_panel.h"
#include "ui/number_panel.h"
#include "ui/pattern_panel.h"
#include "ui/tsumugi_view.h"
#include "ui/ui_texts.h"
#include "ui/value_exchange.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tsumugi::ui {

// Counts the member flags, not the buttons, so it reflects the controls only after takeValues.
int CTsumugiView::tickedCount() const {
    int count = 0;
    for (int flag : m_numberFlags)
        count += flag != 0 ? 1 : 0;
    return count;
}

// Both counts are set in the view and in the document, so whichever mode is chosen later starts
// from the same number.
void CTsumugiView::setSelectionCounts(int count) {
    m_selectCount = count;
    m_groupSelectCount = count;
    m_doc.m_selectCount = count;
    m_doc.m_groupSelectCount = count;
}

void CTsumugiView::onNumberClicked() {
    takeValues();
    // For example, ticking a seventh number sets both selection counts to 7.
    setSelectionCounts(tickedCount());
    showValues();
}

void CTsumugiView::onRandom() {
    takeValues();
    // The target is the count of the mode in use: the group count for X6, the selection count
    // otherwise.
    const int target = m_generationMode == X6 ? m_groupSelectCount : m_selectCount;
    // A target above HighestNumber could never be reached by the add loop below, so it is refused.
    if (target < 0 || target > HighestNumber)
        return;
    int count = tickedCount();
    if (count == target)
        return;
    // Keep the user's own ticks where possible; only add or remove at random.
    while (count > target) {
        const auto r = static_cast<std::size_t>(m_random.below(HighestNumber));
        if (m_numberFlags[r] != 0) {
            m_numberFlags[r] = 0;
            --count;
        }
    }
    while (count < target) {
        const auto r = static_cast<std::size_t>(m_random.below(HighestNumber));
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
    m_numberPanel->applyModeSwitch(m_generationMode != X6);
}

void CTsumugiView::onReset() {
    takeValues();
    // The document is reset first, and the form then copies its start values from it.
    resetForm(m_doc);
    m_patternPanel->pane->clear();
    m_judgementPanel->judgeButton->setEnabled(false);

    // The form takes the document's start values.
    for (std::size_t i = 0; i < m_numberFlags.size(); ++i)
        m_numberFlags[i] = m_doc.m_numberChecked[i];
    m_selectCount = m_doc.m_selectCount;
    m_groupSelectCount = m_doc.m_groupSelectCount;
    m_reductionLevel = m_doc.m_reductionLevel;
    m_generationMode = m_doc.m_generationMode;
    m_setCount = m_doc.m_setCount;
    applyModeSwitch();
    m_countBefore = m_doc.m_countBefore;
    m_countAfter = m_doc.m_countAfter;
    // The candidate total and the shown guarantee are both cleared to 0.
    m_generation.candidateTotal = 0;
    showTemplateGuarantee(0);

    m_stateText = viewTexts().chooseNumbers;
    // The result panel's values are reset, and the pane switch returns to the buy list.
    m_judgement->showResultReset();
    m_paneMode = 0;
    showValues();
    emit changed();
}

void CTsumugiView::onPaneBuy() {
    m_paneMode = 0;
    // The popularity marks are drawn after setPane, because setPane clears the previous ones.
    setPane(m_doc.m_patternText);
    showPopularityMarks();
}

void CTsumugiView::onPaneResult() {
    m_paneMode = 1;
    // The result text gets no popularity marks.
    setPane(m_doc.m_resultText);
}

void CTsumugiView::setPane(const std::string& text) {
    // The stored text keeps its CR LF line ends; the pane wants bare line feeds.
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    // The marks, tooltip and description left by showPopularityMarks are cleared before the new
    // text is shown.
    m_patternPanel->pane->setExtraSelections({});
    m_patternPanel->pane->setToolTip(QString());
    m_patternPanel->pane->setAccessibleDescription(QString());
    m_patternPanel->pane->setPlainText(shown);
}

void CTsumugiView::showPatternList() {
    setPane(m_doc.m_patternText);
    showPopularityMarks();
    // The after-count is refreshed from the document, so the next showValues shows the new list's
    // size.
    m_countAfter = m_doc.m_countAfter;
}

} // namespace tsumugi::ui

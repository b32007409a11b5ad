// The form's own buttons: numbers, Random, mode switch, Reset and the pane switch.
#include "form/form_commands.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/judgement_panel.h"
#include "ui/mainform/main_form.h"
#include "ui/mainform/number_panel.h"
#include "ui/mainform/pattern_panel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace tsumugi::ui {

// Counts the ticks in the form's copy, not in the document's. Every caller here runs takeValues
// first, so the count follows the buttons.
int CMainForm::tickedCount() const {
    return static_cast<int>(std::count(m_form.numberChecked.begin(), m_form.numberChecked.end(), true));
}

void CMainForm::takeFormFromDocument() {
    for (std::size_t i = 0; i < m_form.numberChecked.size(); ++i)
        m_form.numberChecked[i] = m_doc.m_numberChecked[i] != 0;
    m_form.selectCount = m_doc.m_selectCount;
    m_form.groupSelectCount = m_doc.m_groupSelectCount;
    m_form.reductionLevel = m_doc.m_reductionLevel;
    // A mode the form does not know opens as Xto6.
    m_form.generationMode = m_doc.m_generationMode == X6 ? X6 : Xto6;
    m_form.setCount = m_doc.m_setCount;
    m_form.countBefore = m_doc.m_countBefore;
    m_form.countAfter = m_doc.m_countAfter;
}

// Both counts are set in both the form and the document, so switching modes later shows the same
// figure.
void CMainForm::setSelectionCounts(int count) {
    m_form.selectCount = count;
    m_form.groupSelectCount = count;
    m_doc.m_selectCount = count;
    m_doc.m_groupSelectCount = count;
}

void CMainForm::onNumberClicked() {
    takeValues();
    setSelectionCounts(tickedCount());
    showValues();
}

void CMainForm::onRandom() {
    takeValues();
    // X6 aims at the group count and the other mode at the select count. A target outside 0 to
    // HighestNumber leaves every tick as it is.
    const int target = m_form.generationMode == X6 ? m_form.groupSelectCount : m_form.selectCount;
    if (target < 0 || target > HighestNumber)
        return;
    int count = tickedCount();
    if (count == target)
        return;
    // Keep the user's own ticks where possible; only add or remove at random.
    while (count > target) {
        // Only a hit on a ticked box counts: with 8 ticked and a target of 6, the loop ends after
        // exactly two hits, however many misses come first.
        const auto r = static_cast<std::size_t>(m_random.below(HighestNumber));
        if (m_form.numberChecked[r]) {
            m_form.numberChecked[r] = false;
            --count;
        }
    }
    while (count < target) {
        const auto r = static_cast<std::size_t>(m_random.below(HighestNumber));
        if (!m_form.numberChecked[r]) {
            m_form.numberChecked[r] = true;
            ++count;
        }
    }
    // Both counts take the target, including the count of the mode that did not supply it.
    setSelectionCounts(target);
    showValues();
}

void CMainForm::onModeXto6() {
    m_form.generationMode = Xto6;
    applyModeSwitch();
}

void CMainForm::onModeX6() {
    m_form.generationMode = X6;
    applyModeSwitch();
}

void CMainForm::applyModeSwitch() {
    m_numberPanel->applyModeSwitch(m_form.generationMode != X6);
}

// The order matters: resetForm resets the document, the form then copies it, and applyModeSwitch
// enables the fields of the mode just copied.
void CMainForm::onReset() {
    takeValues();
    resetForm(m_doc);
    m_patternPanel->pane->clear();
    m_judgementPanel->judgeButton->setEnabled(false);

    // The form takes the document's start values.
    takeFormFromDocument();
    applyModeSwitch();
    // A fresh form has no candidate total for a later generation to carry over, and no guarantee
    // label.
    m_generation.candidateTotal = 0;
    showTemplateGuarantee(0);

    m_form.stateText = qtext(form_text::ChooseNumbers);
    m_judgement->showResultReset();
    m_form.pane = PaneContent::Patterns;
    showValues();
    emit changed();
}

void CMainForm::onPaneBuy() {
    m_form.pane = PaneContent::Patterns;
    setPane(m_doc.m_patternText);
    showPopularityMarks();
}

void CMainForm::onPaneResult() {
    m_form.pane = PaneContent::Result;
    setPane(m_doc.m_resultText);
}

// Example: "1 2\r\n3 4\r\n" is shown as "1 2\n3 4", because dropping the final line feed avoids an
// empty last line. Marks, tooltip and description belonged to the old text and are cleared;
// showPopularityMarks puts them back for the pattern list.
void CMainForm::setPane(const std::string& text) {
    // The stored text keeps its CR LF line ends; the pane wants bare line feeds.
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    m_patternPanel->pane->setExtraSelections({});
    m_patternPanel->pane->setToolTip(QString());
    m_patternPanel->pane->setAccessibleDescription(QString());
    m_patternPanel->pane->setPlainText(shown);
}

void CMainForm::showPatternList() {
    setPane(m_doc.m_patternText);
    showPopularityMarks();
    // The form's after-count follows the document; callers show it with showValues.
    m_form.countAfter = m_doc.m_countAfter;
}

} // namespace tsumugi::ui

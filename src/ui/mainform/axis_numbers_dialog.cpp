/*
 * Shows six digit fields filled from the given texts. OK copies their text back into values()
 * unchecked; Cancel leaves values() as it was given.
 */
#include "ui/mainform/axis_numbers_dialog.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/ui_texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tsumugi::ui {

CAxisNumbersDialog::CAxisNumbersDialog(const std::array<QString, 6>& axisNumberText, QWidget* parent)
    : QDialog(parent), m_values(axisNumberText) {
    setUpDialog(this, ids::dlg::AxisNumbers, qtext(ui_text::axis::Title));

    auto* prompt = new QLabel(qtext(ui_text::axis::Prompt), this);
    prompt->setGeometry(16, 12, 320, 22);

    auto* group = new QGroupBox(this);
    group->setGeometry(16, 40, 320, 56);
    // Box i sits at x = 14 + 50·i; box 5 starts at 264 and ends at 304, inside the 320-wide group.
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        auto* edit =
            addDigitsEdit(group, ids::axis::Boxes[i], QRect(14 + static_cast<int>(i) * 50, 18, 40, 24));
        edit->setAlignment(Qt::AlignRight);
        // Numbered from 1 for screen readers, so the first box gets the number 1.
        edit->setAccessibleName(qtext(ui_text::axis::BoxName).arg(i + 1));
        m_edits[i] = edit;
    }

    addDialogButton(this, ids::button::Ok, qtext(ui_text::axis::Start), QRect(148, 108, 90, 26));
    addDialogButton(this, ids::button::Cancel, qtext(ui_text::common::Cancel), QRect(246, 108, 90, 26));

    setFixedSize(352, 146);
    placeInFontUnits(this);
    showValues();
}

void CAxisNumbersDialog::showValues() {
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(m_values[i]);
}

void CAxisNumbersDialog::takeValues() {
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        m_values[i] = m_edits[i]->text();
}

void CAxisNumbersDialog::accept() {
    // Taken before the base accept, so values() holds the typed text once exec returns Accepted.
    takeValues();
    QDialog::accept();
}

} // namespace tsumugi::ui

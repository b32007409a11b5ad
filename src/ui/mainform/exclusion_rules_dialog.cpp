/*
 * Asks for four exclusion rules, each a check box plus a limit field with an up-down control,
 * starting from a default ReductionOptions. addRow builds one row, and showValues writes m_options
 * into the rows. On OK, takeValues reads them back through a CValueReader with the same ranges as
 * the spins. The dialog closes only when every read succeeded; the caller then takes options().
 */
#include "ui/mainform/exclusion_rules_dialog.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace tsumugi::ui {

CExclusionRulesDialog::CExclusionRulesDialog(QWidget* parent) : QDialog(parent) {
    setUpDialog(this, ids::dlg::ReductionOptions, qtext(ui_text::reduction::Title));

    // Rows sit 56 apart at y 14, 70, 126 and 182, with limits 1–6, 1–5, 1–43 and 1–43, matching
    // the ranges takeValues checks.
    m_tens = addRow(ids::reduction::TensCheck, qtext(ui_text::reduction::Tens), ids::reduction::TensEdit,
                    ids::reduction::TensSpin, 1, 6, qtext(ui_text::common::Pieces), 14);
    m_consecutive = addRow(ids::reduction::ConsecutiveCheck, qtext(ui_text::reduction::Consecutive),
                           ids::reduction::ConsecutiveEdit, ids::reduction::ConsecutiveSpin, 1, 5,
                           qtext(ui_text::reduction::Pairs), 70);
    m_minimum = addRow(ids::reduction::MinimumCheck, qtext(ui_text::reduction::Minimum),
                       ids::reduction::MinimumEdit, ids::reduction::MinimumSpin, 1, 43, QString(), 126);
    m_maximum = addRow(ids::reduction::MaximumCheck, qtext(ui_text::reduction::Maximum),
                       ids::reduction::MaximumEdit, ids::reduction::MaximumSpin, 1, 43, QString(), 182);

    addDialogButton(this, ids::button::Ok, qtext(ui_text::common::Ok), QRect(236, 240, 90, 26));
    addDialogButton(this, ids::button::Cancel, qtext(ui_text::common::Cancel), QRect(334, 240, 90, 26));

    setFixedSize(440, 280);
    placeInFontUnits(this);
    showValues();
}

// Lays out one row: a check box across the width, and 26 below it a right-aligned digits edit, its
// up-down and an optional unit label.
CExclusionRulesDialog::Row CExclusionRulesDialog::addRow(int checkId, const QString& text, int editId,
                                                         int spinId, int lo, int hi, const QString& unit,
                                                         int y) {
    Row row;
    row.check = new QCheckBox(text, this);
    row.check->setObjectName(controlName(checkId));
    row.check->setGeometry(16, y, 410, 22);
    row.edit = addDigitsEdit(this, editId, QRect(40, y + 26, 48, 22));
    row.edit->setAlignment(Qt::AlignRight);
    // Named for screen readers after the rule it belongs to.
    row.edit->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    row.spin = new CUpDown(row.edit, this);
    row.spin->setObjectName(controlName(spinId));
    row.spin->setGeometry(88, y + 26, 16, 22);
    // The up-down keeps stepped values in range; a typed value is still checked by takeValues.
    row.spin->setRange(lo, hi);
    if (!unit.isEmpty()) {
        auto* label = new QLabel(unit, this);
        label->setGeometry(110, y + 26, 30, 22);
    }
    return row;
}

void CExclusionRulesDialog::showValues() {
    m_tens.check->setChecked(m_options.tensRuleOn);
    m_tens.edit->setText(QString::number(m_options.tensLimit));
    m_consecutive.check->setChecked(m_options.consecutiveRuleOn);
    m_consecutive.edit->setText(QString::number(m_options.consecutiveLimit));
    m_minimum.check->setChecked(m_options.minimumRuleOn);
    m_minimum.edit->setText(QString::number(m_options.minimumLimit));
    m_maximum.check->setChecked(m_options.maximumRuleOn);
    m_maximum.edit->setText(QString::number(m_options.maximumLimit));
}

// Each check box after the first is stored only while every earlier limit was read without error,
// while the limit reads themselves still run in order: tens, consecutive, minimum, maximum.
bool CExclusionRulesDialog::takeValues() {
    CValueReader reader(this);
    m_options.tensRuleOn = m_tens.check->isChecked();
    reader.integer(m_tens.edit, m_options.tensLimit, 1, 6);
    if (reader.ok())
        m_options.consecutiveRuleOn = m_consecutive.check->isChecked();
    reader.integer(m_consecutive.edit, m_options.consecutiveLimit, 1, 5);
    if (reader.ok())
        m_options.minimumRuleOn = m_minimum.check->isChecked();
    reader.integer(m_minimum.edit, m_options.minimumLimit, 1, 43);
    if (reader.ok())
        m_options.maximumRuleOn = m_maximum.check->isChecked();
    reader.integer(m_maximum.edit, m_options.maximumLimit, 1, 43);
    return reader.ok();
}

void CExclusionRulesDialog::accept() {
    // When a limit is refused, the dialog stays open so it can be corrected.
    if (takeValues())
        QDialog::accept();
}

} // namespace tsumugi::ui

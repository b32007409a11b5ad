/*
 * Edits four reduction rules, each made of a check box that turns the rule on and a number in a
 * digits edit with an up-down control. The settings are kept in m_options: showValues copies them
 * into the controls, and takeValues reads them back with range checks when OK is pressed.
 */
#include "ui/delete_option_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/dialog_chrome.h"
#include "ui/value_exchange.h"

namespace tsumugi::ui {

namespace {

struct Texts {
    QString title = QStringLiteral("削減オプション");
    QString tens = QStringLiteral("十の位が同じ数字を指定した数以上含むパターンを除外する");
    QString consecutive = QStringLiteral("連番が指定した数以上含むパターンを除外する");
    QString minimum = QStringLiteral("最小の数字が次の数字以上のパターンを除外する");
    QString maximum = QStringLiteral("最大の数字が次の数字以下のパターンを除外する");
    QString pieces = QStringLiteral("個");
    QString pairs = QStringLiteral("組");
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("キャンセル");
};

const Texts& texts() {
    static const Texts t;
    return t;
}

} // namespace

CLotoDeleteOptionDialog::CLotoDeleteOptionDialog(QWidget* parent) : QDialog(parent) {
    setUpDialog(this, 162, texts().title);

    // Each row sits 56 pixels below the one before, at y 14, 70, 126 and 182. The spin ranges
    // match the bounds takeValues checks: 1 to 6 for tens, 1 to 5 for runs, and 1 to 43 for
    // minimum and maximum.
    m_tens = addRow(1161, texts().tens, 1146, 1147, 1, 6, texts().pieces, 14);
    m_consecutive = addRow(1164, texts().consecutive, 1151, 1171, 1, 5, texts().pairs, 70);
    m_minimum = addRow(1162, texts().minimum, 1148, 1149, 1, 43, QString(), 126);
    m_maximum = addRow(1163, texts().maximum, 1165, 1170, 1, 43, QString(), 182);

    addDialogButton(this, 1, texts().ok, QRect(236, 240, 90, 26));
    addDialogButton(this, 2, texts().cancel, QRect(334, 240, 90, 26));

    setFixedSize(440, 280);
    showValues();
}

// The number edit sits 26 pixels under the check box, with the up-down control placed against its
// right edge. A unit label is made only when a unit is given.
CLotoDeleteOptionDialog::Row CLotoDeleteOptionDialog::addRow(int checkId, const QString& text, int editId, int spinId,
                                                             int lo, int hi, const QString& unit, int y) {
    Row row;
    row.check = new QCheckBox(text, this);
    row.check->setObjectName(controlName(checkId));
    row.check->setGeometry(16, y, 410, 22);
    row.edit = addDigitsEdit(this, editId, QRect(40, y + 26, 48, 22));
    row.edit->setAlignment(Qt::AlignRight);
    row.spin = new CUpDown(row.edit, this);
    row.spin->setObjectName(controlName(spinId));
    row.spin->setGeometry(88, y + 26, 16, 22);
    row.spin->setRange(lo, hi);
    if (!unit.isEmpty()) {
        auto* label = new QLabel(unit, this);
        label->setGeometry(110, y + 26, 30, 22);
    }
    return row;
}

void CLotoDeleteOptionDialog::showValues() {
    m_tens.check->setChecked(m_options.tensRuleOn);
    m_tens.edit->setText(QString::number(m_options.tensLimit));
    m_consecutive.check->setChecked(m_options.consecutiveRuleOn);
    m_consecutive.edit->setText(QString::number(m_options.consecutiveLimit));
    m_minimum.check->setChecked(m_options.minimumRuleOn);
    m_minimum.edit->setText(QString::number(m_options.minimumLimit));
    m_maximum.check->setChecked(m_options.maximumRuleOn);
    m_maximum.edit->setText(QString::number(m_options.maximumLimit));
}

// Each check box after the first is stored only while the reader is still ok, so once a number is
// rejected the later rules' check boxes are not taken. reader.integer is still called for every
// edit.
bool CLotoDeleteOptionDialog::takeValues() {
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

void CLotoDeleteOptionDialog::accept() {
    // When a value is rejected the dialog stays open, and m_options may already hold the values
    // that were read before it.
    if (takeValues())
        QDialog::accept();
}

} // namespace tsumugi::ui

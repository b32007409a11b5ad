#include "ui/delete_option_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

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

QString ctl(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

} // namespace

CLotoDeleteOptionDialog::CLotoDeleteOptionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg162"));
    setWindowTitle(texts().title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 153));
    setPalette(pal);
    setAutoFillBackground(true);

    m_tens = addRow(1161, texts().tens, 1146, 1147, 1, 6, texts().pieces, 14);
    m_consecutive = addRow(1164, texts().consecutive, 1151, 1171, 1, 5, texts().pairs, 70);
    m_minimum = addRow(1162, texts().minimum, 1148, 1149, 1, 43, QString(), 126);
    m_maximum = addRow(1163, texts().maximum, 1165, 1170, 1, 43, QString(), 182);

    auto* ok = new QPushButton(texts().ok, this);
    ok->setObjectName(ctl(1));
    ok->setDefault(true);
    ok->setGeometry(236, 240, 90, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(texts().cancel, this);
    cancel->setObjectName(ctl(2));
    cancel->setGeometry(334, 240, 90, 26);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(440, 280);
    showValues();
}

CLotoDeleteOptionDialog::Row CLotoDeleteOptionDialog::addRow(int checkId, const QString& text, int editId, int spinId,
                                                             int lo, int hi, const QString& unit, int y) {
    Row row;
    row.check = new QCheckBox(text, this);
    row.check->setObjectName(ctl(checkId));
    row.check->setGeometry(16, y, 410, 22);
    row.edit = new QLineEdit(this);
    row.edit->setObjectName(ctl(editId));
    row.edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), row.edit));
    row.edit->setAlignment(Qt::AlignRight);
    row.edit->setGeometry(40, y + 26, 48, 22);
    row.spin = new CUpDown(row.edit, this);
    row.spin->setObjectName(ctl(spinId));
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
    if (takeValues())
        QDialog::accept();
}

} // namespace tsumugi::ui

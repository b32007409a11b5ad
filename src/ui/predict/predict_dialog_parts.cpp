/*
 * Holds the controls and helpers the prediction dialogs share. CJobGuardedDialog refuses OK while
 * a job runs and can ask a question through confirmApply before applying. CPredictOptionsGroup
 * draws the option controls at fixed coordinates and moves values between them and
 * PredictionOptions. Its takeExclusions and takeMethods are called around the dialog's own fields,
 * and they share one CValueReader so that a refused field stops later values from being applied.
 * The remaining functions create labelled controls, copy the store a dialog works on, and prepare
 * rendered text for the pane.
 */
#include "ui/predict/predict_dialog_parts.h"

#include "predict/predict_texts.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ids.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tsumugi::ui {

bool confirmApply(QWidget* dialog, const QString& question) {
    // An empty question returns true without asking; otherwise only a Yes answer lets the dialog
    // close.
    return question.isEmpty() || CMessageBoxes::current().askYesNo(dialog, question) == QMessageBox::Yes;
}

void CJobGuardedDialog::accept() {
    // While a job runs, OK does nothing and the dialog stays open.
    if (!isRunning() && confirmApply(this, m_applyQuestion))
        QDialog::accept();
}

CPredictOptionsGroup::CPredictOptionsGroup(QWidget* dialog) {
    using namespace ids::predict;
    // The controls are parented to the dialog, not to the group box, so the box only frames them
    // at the same dialog coordinates.
    auto* group = new QGroupBox(qtext(ui_text::predict::Options), dialog);
    group->setGeometry(12, 8, 330, 236);
    m_excludePrevious =
        addCheck(dialog, ExcludePrevious, qtext(ui_text::predict::ExcludePrevious), QRect(24, 30, 300, 22));
    m_excludeFrequent =
        addCheck(dialog, ExcludeFrequent, qtext(ui_text::predict::ExcludeFrequent), QRect(24, 58, 300, 22));
    m_frequentCount = addCountEdit(dialog, FrequentCount, FrequentSpin, QRect(48, 82, 40, 22), 1, 6);
    m_frequentCount->setAccessibleName(qtext(ui_text::predict::FrequentCountName));
    m_excludeRare =
        addCheck(dialog, ExcludeRare, qtext(ui_text::predict::ExcludeRare), QRect(24, 110, 300, 22));
    m_rareCount = addCountEdit(dialog, RareCount, RareSpin, QRect(48, 134, 40, 22), 1, 6);
    m_rareCount->setAccessibleName(qtext(ui_text::predict::RareCountName));
    m_cycle = addCheck(dialog, CycleMethod, qtext(ui_text::predict::CycleMethod), QRect(24, 164, 140, 22));
    m_elimination = addCheck(dialog, EliminationMethod, qtext(ui_text::predict::EliminationMethod),
                             QRect(170, 164, 140, 22));
}

PredictionOptions CPredictOptionsGroup::initialOptions() {
    PredictionOptions options;
    // Both counts start at 1, so the count edits never show anything below the spin minimum on
    // first display.
    options.m_frequentCount = 1;
    options.m_rareCount = 1;
    return options;
}

void CPredictOptionsGroup::show(const PredictionOptions& options) {
    m_excludePrevious->setChecked(options.m_excludePrevious);
    m_excludeFrequent->setChecked(options.m_excludeFrequent);
    m_excludeRare->setChecked(options.m_excludeRare);
    m_cycle->setChecked(options.m_cycleMethod);
    m_elimination->setChecked(options.m_eliminationMethod);
    m_frequentCount->setText(QString::number(options.m_frequentCount));
    m_rareCount->setText(QString::number(options.m_rareCount));
}

void CPredictOptionsGroup::takeExclusions(CValueReader& reader, PredictionOptions& options) {
    options.m_excludePrevious = m_excludePrevious->isChecked();
    options.m_excludeFrequent = m_excludeFrequent->isChecked();
    reader.integer(m_frequentCount, options.m_frequentCount);
    // If the frequent count is refused, the rare check keeps its earlier value in options.
    if (reader.ok())
        options.m_excludeRare = m_excludeRare->isChecked();
    reader.integer(m_rareCount, options.m_rareCount);
}

void CPredictOptionsGroup::takeMethods(const CValueReader& reader, PredictionOptions& options) {
    // Any refused field leaves both method flags as they were.
    if (!reader.ok())
        return;
    options.m_cycleMethod = m_cycle->isChecked();
    options.m_eliminationMethod = m_elimination->isChecked();
}

QLabel* addStatic(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QCheckBox* addCheck(QWidget* parent, int id, const QString& text, const QRect& geometry) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(controlName(id));
    check->setGeometry(geometry);
    return check;
}

QLineEdit* addCountEdit(QWidget* parent, int editId, int spinId, const QRect& geometry, int lo, int hi,
                        CUpDown** spinOut) {
    // The spin sits right after the edit and the unit text 22 past its right edge. For the
    // rectangle (124, 206, 40, 22), right() is 163, so the spin covers 164 to 179 and the text
    // starts at 185.
    QLineEdit* edit = addDigitsEdit(parent, editId, geometry);
    edit->setAlignment(Qt::AlignRight);
    auto* spin = new CUpDown(edit, parent);
    spin->setObjectName(controlName(spinId));
    spin->setGeometry(geometry.right() + 1, geometry.top(), 16, geometry.height());
    spin->setRange(lo, hi);
    addStatic(parent, qtext(ui_text::common::Pieces),
              QRect(geometry.right() + 22, geometry.top(), 24, geometry.height()));
    // The caller may pass null when it has no use for the up-down control.
    if (spinOut)
        *spinOut = spin;
    return edit;
}

QProgressBar* addProgressBar(QWidget* parent, const QRect& geometry) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(controlName(ids::predict::Progress));
    bar->setGeometry(geometry);
    // The bar runs from 0 to 100 with its text hidden; its accessible name gives it a name for
    // screen readers.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setAccessibleName(qtext(ui_text::common::Progress));
    return bar;
}

QLineEdit* addTargetDrawRow(QWidget* parent, int x, int y) {
    // The prefix is 20 wide at x, the edit is 70 wide at x + 20, and the suffix is at x + 94. For
    // x = 24 that gives 24, 44 and 118.
    addStatic(parent, qtext(ui_text::common::DrawPrefix), QRect(x, y, 20, 22));
    QLineEdit* edit = addDigitsEdit(parent, ids::predict::TargetDraw, QRect(x + 20, y, 70, 22));
    edit->setAccessibleName(qtext(ui_text::common::DrawColumn));
    edit->setAlignment(Qt::AlignRight);
    addStatic(parent, qtext(ui_text::common::DrawSuffix), QRect(x + 94, y, 20, 22));
    return edit;
}

QPushButton* addBacktestButton(QWidget* parent, const QRect& geometry) {
    auto* button = new QPushButton(qtext(predict_text::ButtonLabel), parent);
    button->setObjectName(controlName(ids::backtest::OpenButton));
    button->setGeometry(geometry);
    return button;
}

CDrawDatabase predictionStoreCopy(const CDrawDatabase& analysisStore) {
    CDrawDatabase copy = analysisStore;
    // Only the copy loses its last appearances; the analysis store passed in is left unchanged.
    copy.m_lastDraw.clear();
    return copy;
}

QString paneText(const std::string& rendered) {
    QString shown = QString::fromStdString(rendered);
    // "a\r\nb\r\n" becomes "a\nb": line ends are normalised, then a single trailing line feed is
    // dropped so the pane has no empty last line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    return shown;
}

} // namespace tsumugi::ui

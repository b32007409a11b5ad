/*
 * Holds its own copy of the document's form values and moves them between the document, its
 * members and the controls. showDocument reloads the members from the document and refreshes every
 * control, takeValues reads the controls back into the members through a value reader, and
 * showValues writes the members into the controls with signals blocked so that showing a value
 * fires no handler. A busy indicator disables the job buttons while a job runs, and the destructor
 * waits for the job runner because jobs write into the document.
 */
#include "ui/tsumugi_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/analysis_dialog.h"
#include "ui/busy_indicator.h"
#include "ui/job_runner.h"
#include "ui/value_exchange.h"
#include "ui/view_texts.h"

namespace tsumugi::ui {

namespace {

// Blocking signals keeps a shown value from firing textChanged handlers, and skipping an unchanged
// text leaves the user's cursor where it was.
void setEditText(QLineEdit* edit, const QString& text) {
    const QSignalBlocker blocker(edit);
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

CTsumugiView::CTsumugiView(CTsumugiDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_random(RandomSource::fromClock()) {
    setObjectName(QStringLiteral("dlg101"));
    createControls();
    // Every button that could start another job or change the lists or the result a job
    // is working towards.
    m_busy = new CBusyIndicator({m_createButton, m_resetButton, m_resultResetButton, m_judgeButton, m_extractButton,
                                 m_deleteButton, m_axisButton},
                                m_progress, m_picture, this);
    m_jobs = new CJobRunner(this);
    // Menus and toolbar states follow the busy state, so a job starting or ending refreshes the
    // commands.
    connect(m_busy, &CBusyIndicator::busyChanged, this, &CTsumugiView::commandStateChanged);
    showValues();
}

CTsumugiView::~CTsumugiView() {
    // A job still running writes into the document: let it end before the form goes.
    m_jobs->waitForDone();
}

bool CTsumugiView::isBusy() const {
    return m_busy->isBusy();
}

QString CTsumugiView::paneText() const {
    return m_pane->toPlainText();
}

// Each new document gets a fresh random source and an empty progress bar, and 判定 stays off until
// the document is known to hold patterns.
void CTsumugiView::showDocument() {
    m_random = RandomSource::fromClock();
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_judgeButton->setEnabled(false);
    m_paneMode = 0;
    m_stateText = viewTexts().chooseNumbers;

    m_countBefore = m_doc.m_countBefore;
    m_countAfter = m_doc.m_countAfter;
    copyJudgementFromDocument();
    // The document's flags may hold any nonzero value; the view keeps only 0 or 1.
    for (std::size_t i = 0; i < 43; ++i)
        m_numberFlags[i] = m_doc.m_numberChecked[i] != 0 ? 1 : 0;
    m_selectCount = m_doc.m_selectCount;
    m_reductionLevel = m_doc.m_reductionLevel;
    m_generationMode = m_doc.m_generationMode;
    m_groupSelectCount = m_doc.m_groupSelectCount;
    // Only X6 keeps the document's set count; any other stored mode becomes Xto6 with a set count
    // of 1.
    if (m_generationMode == X6) {
        m_setCount = m_doc.m_setCount;
    } else {
        m_generationMode = Xto6;
        m_setCount = 1;
    }
    // The number panel must match the mode before showValues ticks the mode radio.
    applyModeSwitch();

    m_axisNumberText = {};
    showTemplateGuarantee(0);
    showValues();
    setPane(m_doc.m_patternText);
    // 判定 is enabled only when the document holds at least one pattern.
    m_judgeButton->setEnabled(!m_doc.m_patterns.empty());
    emit commandStateChanged();
}

// Returns false after the first group in which reader.ok() fails, so later groups are not read;
// members already assigned in earlier groups keep their new values. The ticks are always taken,
// even when a later field fails.
bool CTsumugiView::takeValues() {
    CValueReader reader(this);
    for (std::size_t i = 0; i < 43; ++i)
        m_numberFlags[i] = m_numberButtons[i]->isChecked() ? 1 : 0;
    reader.integer(m_countBeforeEdit, m_countBefore);
    reader.integer(m_countAfterEdit, m_countAfter);
    // The selection count is limited to 0–43 and the reduction level to 0–3.
    reader.integer(m_selectCountEdit, m_selectCount, 0, 43);
    reader.integer(m_reductionLevelEdit, m_reductionLevel, 0, 3);
    reader.text(m_stateEdit, m_stateText);
    takeJudgementValues(reader);
    if (!reader.ok())
        return false;
    // The pane mode is assigned only once the first group has passed.
    m_paneMode = m_resultRadio->isChecked() ? 1 : 0;
    reader.integer(m_extractCountEdit, m_extractCount);
    reader.integer(m_deleteNumberEdit, m_deleteNumber);
    if (!reader.ok())
        return false;
    // The generation mode comes from the radio before its counts are read, so it is set even if
    // those counts then fail.
    m_generationMode = m_x6Radio->isChecked() ? X6 : Xto6;
    reader.integer(m_groupSelectCountEdit, m_groupSelectCount, 0, 43);
    reader.integer(m_setCountEdit, m_setCount);
    if (!reader.ok())
        return false;
    // The add mode is taken only when all three groups have passed.
    m_addMode = m_addModeCheck->isChecked() ? 1 : 0;
    return true;
}

void CTsumugiView::showValues() {
    for (std::size_t i = 0; i < 43; ++i) {
        const QSignalBlocker blocker(m_numberButtons[i]);
        m_numberButtons[i]->setChecked(m_numberFlags[i] != 0);
    }
    setEditText(m_countBeforeEdit, QString::number(m_countBefore));
    setEditText(m_countAfterEdit, QString::number(m_countAfter));
    setEditText(m_selectCountEdit, QString::number(m_selectCount));
    setEditText(m_reductionLevelEdit, QString::number(m_reductionLevel));
    setEditText(m_stateEdit, m_stateText);
    showJudgementValues();
    {
        // Both radios are blocked so that the exclusive switch fires no toggled handler for either
        // of them.
        const QSignalBlocker b1(m_buyRadio);
        const QSignalBlocker b2(m_resultRadio);
        (m_paneMode == 1 ? m_resultRadio : m_buyRadio)->setChecked(true);
    }
    setEditText(m_extractCountEdit, QString::number(m_extractCount));
    setEditText(m_deleteNumberEdit, QString::number(m_deleteNumber));
    {
        const QSignalBlocker b1(m_xto6Radio);
        const QSignalBlocker b2(m_x6Radio);
        (m_generationMode == X6 ? m_x6Radio : m_xto6Radio)->setChecked(true);
    }
    setEditText(m_groupSelectCountEdit, QString::number(m_groupSelectCount));
    setEditText(m_setCountEdit, QString::number(m_setCount));
    const QSignalBlocker blocker(m_addModeCheck);
    m_addModeCheck->setChecked(m_addMode != 0);
}

void CTsumugiView::contextMenuEvent(QContextMenuEvent* event) {
    // Owned by the main window, as the pop-up of a form is.
    QMenu menu(window());
    QAction* copy = menu.addAction(viewTexts().copy);
    copy->setObjectName(QStringLiteral("ctl143"));
    menu.addSeparator();
    QAction* selectAll = menu.addAction(viewTexts().selectAll);
    selectAll->setObjectName(QStringLiteral("ctl144"));
    // 選択 copy is offered only when the pane has a selection.
    copy->setEnabled(m_pane->textCursor().hasSelection());
    // Select all is offered only when the right click falls inside the pane's rectangle.
    selectAll->setEnabled(m_pane->geometry().contains(event->pos()));
    connect(copy, &QAction::triggered, m_pane, &QPlainTextEdit::copy);
    connect(selectAll, &QAction::triggered, m_pane, &QPlainTextEdit::selectAll);
    // exec blocks until an item is chosen or the menu is dismissed; the menu lives on the stack
    // and goes when the handler returns.
    menu.exec(event->globalPos());
}

} // namespace tsumugi::ui

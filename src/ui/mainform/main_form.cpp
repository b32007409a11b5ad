/*
 * Builds the main form, links its panels to one job runner and to the judgement controller, and
 * moves values between the FormState m_form and the controls. takeValues reads the controls into
 * m_form in three groups and stops at the first group with a refused field. showValues writes
 * m_form back, setting checks and radios with their signals blocked so that showing a value runs
 * no handler. showDocument refills the form from a new or opened document. The judgement
 * controller reaches the form only through the callbacks given to it here.
 */
#include "ui/mainform/main_form.h"

#include "coverage/coverage_texts.h"
#include "form/form_commands.h"
#include "ledger/ledger_texts.h"
#include "ui/analysis/analysis_dialog.h"
#include "ui/analysis/list_analysis_window.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/judgement_panel.h"
#include "ui/mainform/number_panel.h"
#include "ui/mainform/pattern_panel.h"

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

namespace tsumugi::ui {

CMainForm::CMainForm(CDocument& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_random(RandomSource::fromClock()) {
    setObjectName(dialogName(ids::dlg::MainForm));
    // The panels must exist first: the runner and the controller below take their widgets, which
    // are null until createControls runs.
    createControls();
    // Every button that could start another job or change the lists or the result a job
    // is working towards.
    m_jobs = std::make_unique<CJobRunner>();
    m_jobs->setControls({m_numberPanel->createButton, m_numberPanel->resetButton,
                         m_judgementPanel->resultResetButton, m_judgementPanel->judgeButton,
                         m_judgementPanel->recordLedgerButton, m_patternPanel->extractButton,
                         m_patternPanel->deleteButton, m_patternPanel->axisButton});
    m_jobs->setProgressBar(m_numberPanel->progress);
    m_jobs->setPicture(m_numberPanel->picture);
    // Forwarded as changed() so the frame rechecks its commands whenever a job starts or ends.
    connect(m_jobs.get(), &CJobRunner::busyChanged, this, &CMainForm::changed);
    JudgementFormCalls calls;
    calls.takeValues = [this] { takeValues(); };
    calls.showValues = [this] { showValues(); };
    // These two write m_form, not the controls, so a takeValues before the next showValues would
    // replace them with what the controls hold.
    calls.setStateText = [this](const QString& text) { m_form.stateText = text; };
    calls.chooseResultPane = [this] { m_form.pane = PaneContent::Result; };
    calls.setPane = [this](const std::string& text) { setPane(text); };
    // Returns a copy of m_dataFolders at each call, so folders set after construction are seen.
    calls.dataFolders = [this] { return m_dataFolders; };
    m_judgement = new CJudgementController(m_doc, *m_judgementPanel, *m_jobs, std::move(calls), this);
    m_judgement->setDataFolders(&m_dataFolders);
    connect(m_judgement, &CJudgementController::changed, this, &CMainForm::changed);
    // Puts FormState's defaults into the controls, e.g. 1 in the extract count and delete number
    // edits.
    showValues();
    // The focus starts on the first number, where the week starts.
    m_numberPanel->numberButtons.front()->setFocus(Qt::OtherFocusReason);
}

// A running job is stopped and its result dropped when m_jobs goes: the form that would
// apply it to the document is going.
CMainForm::~CMainForm() = default;

void CMainForm::setSettings(CSettingsStore* settings) {
    m_settings = settings;
    // The controller keeps its own pointer for the download, and the form keeps one for the
    // database dialog.
    m_judgement->setSettings(settings);
}

std::filesystem::path CMainForm::ledgerPath() const {
    // Without a user folder the result is empty rather than a bare file name that would resolve
    // against the working directory.
    return m_dataFolders.user.empty() ? std::filesystem::path() : m_dataFolders.user / ledger_text::FileName;
}

bool CMainForm::isBusy() const {
    return m_jobs->isBusy();
}

QString CMainForm::paneText() const {
    return m_patternPanel->pane->toPlainText();
}

void CMainForm::showDocument() {
    // Reseeded for each new or opened document, as in the constructor.
    m_random = RandomSource::fromClock();
    m_numberPanel->progress->setRange(0, 100);
    m_numberPanel->progress->setValue(0);
    // Judging needs patterns, so the button is off while the form is refilled and is enabled again
    // at the end only when the document has patterns.
    m_judgementPanel->judgeButton->setEnabled(false);
    m_form.pane = PaneContent::Patterns;
    // As the form stood after the same work by hand.
    const OpenedDocumentState opened = openedDocumentState(m_doc);
    m_form.stateText = qtext(opened.stateText);

    m_judgement->copyFromDocument();
    takeFormFromDocument();
    // Only an X/6 list keeps its set count.
    if (m_form.generationMode != X6)
        m_form.setCount = 1;
    applyModeSwitch();

    // Each document starts with no axis numbers in the prediction state.
    m_prediction.setAxisNumberTexts({});
    showTemplateGuarantee(opened.guaranteeLevel);
    showValues();
    // Run after showValues, so the pane shows the document's pattern text with the Patterns choice
    // just set.
    setPane(m_doc.m_patternText);
    m_judgementPanel->judgeButton->setEnabled(!m_doc.m_patterns.empty());
    emit changed();
}

bool CMainForm::takeValues() {
    CValueReader reader(this);
    // Ticks are copied before any range check, so a refused field below leaves them taken anyway.
    for (std::size_t i = 0; i < m_form.numberChecked.size(); ++i)
        m_form.numberChecked[i] = m_numberPanel->numberButtons[i]->isChecked();
    reader.integer(m_patternPanel->countBeforeEdit, m_form.countBefore);
    reader.integer(m_patternPanel->countAfterEdit, m_form.countAfter);
    reader.integer(m_numberPanel->selectCountEdit, m_form.selectCount, 0, HighestNumber);
    reader.integer(m_numberPanel->reductionLevelEdit, m_form.reductionLevel, 0, 3);
    reader.text(m_numberPanel->stateEdit, m_form.stateText);
    // The judgement fields belong to the first group, so a refused prize or draw number stops the
    // pane, extraction and mode values from being read.
    m_judgement->takeFields(reader);
    if (!reader.ok())
        return false;
    m_form.pane = m_patternPanel->resultRadio->isChecked() ? PaneContent::Result : PaneContent::Patterns;
    reader.integer(m_patternPanel->extractCountEdit, m_form.extractCount);
    reader.integer(m_patternPanel->deleteNumberEdit, m_form.deleteNumber);
    m_form.preferUnpopular = m_patternPanel->preferUnpopularCheck->isChecked();
    if (!reader.ok())
        return false;
    // Only the X/6 radio is checked here; any other state counts as Xto6.
    m_form.generationMode = m_numberPanel->x6Radio->isChecked() ? X6 : Xto6;
    reader.integer(m_numberPanel->groupSelectCountEdit, m_form.groupSelectCount, 0, HighestNumber);
    reader.integer(m_numberPanel->setCountEdit, m_form.setCount);
    if (!reader.ok())
        return false;
    // Reached only when all three groups passed.
    m_form.addMode = m_numberPanel->addModeCheck->isChecked();
    return true;
}

void CMainForm::showValues() {
    for (std::size_t i = 0; i < m_form.numberChecked.size(); ++i) {
        const QSignalBlocker blocker(m_numberPanel->numberButtons[i]);
        m_numberPanel->numberButtons[i]->setChecked(m_form.numberChecked[i]);
    }
    m_numberPanel->showTickedState();
    setEditText(m_patternPanel->countBeforeEdit, QString::number(m_form.countBefore));
    setEditText(m_patternPanel->countAfterEdit, QString::number(m_form.countAfter));
    setEditText(m_numberPanel->selectCountEdit, QString::number(m_form.selectCount));
    setEditText(m_numberPanel->reductionLevelEdit, QString::number(m_form.reductionLevel));
    // Written and announced only on a change, so a screen reader hears the state once, not at
    // every showValues.
    if (m_numberPanel->stateEdit->text() != m_form.stateText) {
        setEditText(m_numberPanel->stateEdit, m_form.stateText);
        announceText(m_numberPanel->stateEdit, m_form.stateText);
    }
    m_judgement->showFields();
    {
        // Both radios are blocked, as checking one unchecks the other and either could otherwise
        // run its handler.
        const QSignalBlocker b1(m_patternPanel->buyRadio);
        const QSignalBlocker b2(m_patternPanel->resultRadio);
        (m_form.pane == PaneContent::Result ? m_patternPanel->resultRadio : m_patternPanel->buyRadio)
            ->setChecked(true);
    }
    setEditText(m_patternPanel->extractCountEdit, QString::number(m_form.extractCount));
    setEditText(m_patternPanel->deleteNumberEdit, QString::number(m_form.deleteNumber));
    {
        const QSignalBlocker b(m_patternPanel->preferUnpopularCheck);
        m_patternPanel->preferUnpopularCheck->setChecked(m_form.preferUnpopular);
    }
    {
        const QSignalBlocker b1(m_numberPanel->xto6Radio);
        const QSignalBlocker b2(m_numberPanel->x6Radio);
        (m_form.generationMode == X6 ? m_numberPanel->x6Radio : m_numberPanel->xto6Radio)->setChecked(true);
    }
    setEditText(m_numberPanel->groupSelectCountEdit, QString::number(m_form.groupSelectCount));
    setEditText(m_numberPanel->setCountEdit, QString::number(m_form.setCount));
    const QSignalBlocker blocker(m_numberPanel->addModeCheck);
    m_numberPanel->addModeCheck->setChecked(m_form.addMode);
}

void CMainForm::openListAnalysis() {
    // With no patterns the user gets a warning instead of an empty window.
    if (m_doc.m_patterns.empty()) {
        warningBox(this, qtext(coverage_text::NoPatterns));
        return;
    }
    openListAnalysisWindow(window(), m_doc.m_patterns, m_dataFolders);
}

void CMainForm::contextMenuEvent(QContextMenuEvent* event) {
    QPlainTextEdit* pane = m_patternPanel->pane;
    // Owned by the main window, as the pop-up of a form is.
    QMenu menu(window());
    QAction* copy = menu.addAction(qtext(ui_text::form::Copy));
    copy->setObjectName(controlName(ids::cmd::Copy));
    menu.addSeparator();
    QAction* selectAll = menu.addAction(qtext(ui_text::form::SelectAll));
    selectAll->setObjectName(controlName(ids::cmd::SelectAll));
    menu.addSeparator();
    QAction* analyse = menu.addAction(qtext(ui_text::frame::ListAnalysis));
    analyse->setObjectName(controlName(ids::cmd::ListAnalysis));
    // Analysis needs a pattern list and is refused while a job runs.
    analyse->setEnabled(!m_doc.m_patterns.empty() && !isBusy());
    connect(analyse, &QAction::triggered, this, &CMainForm::openListAnalysis);
    copy->setEnabled(pane->textCursor().hasSelection());
    // The pane's rectangle is mapped into form coordinates to match the event position. E.g. a
    // pane at (10, 20) sized 300×200 enables Select All for a click at (50, 50), but not for one
    // at (5, 5).
    selectAll->setEnabled(QRect(pane->mapTo(this, QPoint(0, 0)), pane->size()).contains(event->pos()));
    connect(copy, &QAction::triggered, pane, &QPlainTextEdit::copy);
    connect(selectAll, &QAction::triggered, pane, &QPlainTextEdit::selectAll);
    // exec blocks until the menu closes. The menu and its actions live on the stack, so the
    // connections above end with this call.
    menu.exec(event->globalPos());
}

} // namespace tsumugi::ui

/*
 * Runs the extraction step of prediction on the pattern list it was given. The user picks how many
 * patterns to keep, the target draw, and the cycle and elimination options, and each run replaces
 * the shown list with the job's result. The constructor builds the controls and shows the starting
 * values. onExtract reads the controls through takeValues, checks the request with
 * startPredictionExtraction, and hands a background job the shared store and copies of the list
 * and request. onFinished takes the result, redraws the pane and narrows the count range to the
 * new list size.
 */
#include "ui/predict/prediction_extraction_dialog.h"

#include "patterns/render.h"
#include "predict/predict_texts.h"
#include "predict/prediction_commands.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"
#include "ui/predict/predict_dialog_parts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tsumugi::ui {

using namespace ids::predict;

// The store is a prediction copy of the analysis store, held in a shared pointer so that a running
// job keeps it alive. m_inputCount starts at the number of patterns passed in.
CPredictionExtractionDialog::CPredictionExtractionDialog(const CDrawDatabase& analysisStore,
                                                         const PatternList& patterns, QWidget* parent)
    : CJobGuardedDialog(parent),
      m_store(std::make_shared<const CDrawDatabase>(predictionStoreCopy(analysisStore))), m_result(patterns),
      m_inputCount(static_cast<int>(patterns.size())) {
    setUpDialog(this, ids::dlg::PredictionExtraction, qtext(ui_text::predict::ExtractionTitle));

    addStatic(this, qtext(ui_text::predict::ExtractCount), QRect(16, 16, 110, 22));
    // The up-down stops one short of the list size, so the arrows never offer keeping every
    // pattern: with 10 patterns the arrows run 1..9.
    m_countEdit = addCountEdit(this, PredictCount, PredictSpin, QRect(126, 16, 60, 22), 1,
                               std::max(1, m_inputCount - 1), &m_countSpin);
    m_countSpin->setRange(1, m_inputCount - 1);
    m_targetEdit = addTargetDrawRow(this, 16, 50);
    addStatic(this, qtext(ui_text::predict::Option), QRect(16, 84, 100, 22));
    m_cycleCheck = addCheck(this, CycleMethod, qtext(ui_text::predict::CycleMethod), QRect(28, 108, 140, 22));
    m_eliminationCheck = addCheck(this, EliminationMethod, qtext(ui_text::predict::EliminationMethod),
                                  QRect(28, 134, 140, 22));

    auto* progress = new QGroupBox(qtext(ui_text::common::Progress), this);
    progress->setGeometry(12, 170, 220, 56);
    m_progressBar = addProgressBar(this, QRect(24, 196, 196, 18));

    addStatic(this, qtext(ui_text::predict::Patterns), QRect(244, 8, 120, 20));
    m_pane = new QPlainTextEdit(this);
    m_pane->setObjectName(controlName(Pane));
    m_pane->setGeometry(244, 30, 300, 300);
    m_pane->setReadOnly(true);
    m_pane->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_runButton = new QPushButton(qtext(ui_text::predict::Extract), this);
    m_runButton->setObjectName(controlName(Run));
    m_runButton->setGeometry(12, 342, 90, 28);
    m_okButton =
        addDialogButton(this, ids::button::Ok, qtext(ui_text::predict::Apply), QRect(300, 342, 130, 28));
    m_cancelButton =
        addDialogButton(this, ids::button::Cancel, qtext(ui_text::common::Cancel), QRect(438, 342, 106, 28));
    connect(m_runButton, &QPushButton::clicked, this, &CPredictionExtractionDialog::onExtract);

    // The job runner is given the three buttons and the progress bar it manages while a job runs.
    jobs().setControls({m_runButton, m_okButton, m_cancelButton});
    jobs().setProgressBar(m_progressBar);

    setFixedSize(556, 382);
    // Comes after all the geometry and the fixed size are set, so every control placed above is
    // converted.
    placeInFontUnits(this);
    // The controls start from the member defaults: a count of 1, an empty target text and both
    // options off.
    showValues();
    showList();
}

CPredictionExtractionDialog::~CPredictionExtractionDialog() = default;

// showValues rewrites every control from the members, so any unread edits in the other controls
// are replaced as well.
void CPredictionExtractionDialog::setTargetDrawText(const QString& text) {
    m_targetDrawText = text;
    showValues();
}

void CPredictionExtractionDialog::showValues() {
    m_countEdit->setText(QString::number(m_predictCount));
    m_targetEdit->setText(m_targetDrawText);
    m_cycleCheck->setChecked(m_cycleMethod);
    m_eliminationCheck->setChecked(m_eliminationMethod);
}

void CPredictionExtractionDialog::showList() {
    m_pane->setPlainText(paneText(renderPatterns(m_result)));
}

// The check boxes are copied only when both edits read correctly, so a failed read leaves the
// options as they were. Returns false when either value was refused.
bool CPredictionExtractionDialog::takeValues() {
    CValueReader reader(this);
    reader.integer(m_countEdit, m_predictCount);
    reader.text(m_targetEdit, m_targetDrawText);
    if (reader.ok()) {
        m_cycleMethod = m_cycleCheck->isChecked();
        m_eliminationMethod = m_eliminationCheck->isChecked();
    }
    return reader.ok();
}

void CPredictionExtractionDialog::onExtract() {
    // A click while a job runs is ignored, as is one whose values fail to read.
    if (isRunning() || !takeValues())
        return;
    // Checks the request against the store before any job starts. A failure is shown as a warning
    // with its message, and nothing runs.
    const Outcome<PredictionExtractionRequest> start =
        startPredictionExtraction(*m_store, m_targetDrawText.toStdString(), m_predictCount, m_inputCount,
                                  m_cycleMethod, m_eliminationMethod);
    if (!start.ok()) {
        warningBox(this, qtext(start.message()));
        return;
    }
    // The job works on a copy of the list shown; the list is replaced when it is done.
    jobs().start(
        [store = m_store, input = m_result, request = *start, &progress = jobs().progress()] {
            // Only the progress object is taken by reference. The store travels as its shared
            // pointer and the request by value, so the job never reads the dialog's members.
            return runPredictionExtraction(*store, input, request, progress);
        },
        [this](PatternList result) { onFinished(std::move(result)); });
}

// The result becomes the input of the next run. For example, after 50 patterns are extracted down
// to 20, m_inputCount becomes 20 and the arrows then run 1..19.
void CPredictionExtractionDialog::onFinished(PatternList result) {
    m_result = std::move(result);
    showList();
    m_inputCount = static_cast<int>(m_result.size());
    m_countSpin->setRange(1, m_inputCount - 1);
    // Announces the completion for assistive technology, then also shows the same text in a
    // message box.
    announce(this, qtext(predict_text::ExtractionDone));
    informationBox(this, qtext(predict_text::ExtractionDone));
}

} // namespace tsumugi::ui

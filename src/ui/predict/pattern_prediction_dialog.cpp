/*
 * Builds the パターン予想 dialog: the shared option group, a pattern count, the unpopular-first check,
 * the target draw and a read-only result pane. The job runner is given the run, OK and Cancel
 * buttons, the progress bar, the busy picture and the stop button. onPredict reads the fields, has
 * startPatternPrediction build the request and report unusable template files, and runs
 * runPatternPrediction on a worker that watches the runner's keepRunning flag. onFinished renders
 * the returned patterns into the pane. setPopularityModel must supply a model before the unpopular
 * option can be ticked.
 */
#include "ui/predict/pattern_prediction_dialog.h"

#include "patterns/render.h"
#include "popularity/popularity_texts.h"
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
#include "ui/predict/backtest_window.h"
#include "ui/predict/predict_dialog_parts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tsumugi::ui {

using namespace ids::predict;

CPatternPredictionDialog::CPatternPredictionDialog(const CDrawDatabase& analysisStore,
                                                   const std::filesystem::path& startFolder, QWidget* parent)
    : CJobGuardedDialog(parent),
      m_store(std::make_shared<const CDrawDatabase>(predictionStoreCopy(analysisStore))),
      m_startFolder(startFolder) {
    setUpDialog(this, ids::dlg::PatternPrediction, qtext(ui_text::predict::PatternTitle));

    m_optionsGroup = std::make_unique<CPredictOptionsGroup>(this);
    addStatic(this, qtext(ui_text::predict::PatternCount), QRect(24, 206, 110, 22));
    // The arrows stay between 1 and 100; a typed count is not bounded by them.
    m_countEdit = addCountEdit(this, PredictCount, PredictSpin, QRect(134, 206, 40, 22), 1, 100);

    // The final selection: among tickets of equal score, the less popular first.
    m_unpopularCheck =
        addCheck(this, PreferUnpopular, qtext(popularity_text::PreferUnpopular), QRect(24, 230, 310, 22));
    m_unpopularCheck->setAccessibleName(qtext(popularity_text::PreferUnpopular));
    // Stays disabled until setPopularityModel receives a non-null model.
    m_unpopularCheck->setEnabled(false);

    m_targetEdit = addTargetDrawRow(this, 24, 256);

    addStatic(this, qtext(ui_text::predict::Result), QRect(356, 8, 120, 20));
    m_pane = new QPlainTextEdit(this);
    m_pane->setObjectName(controlName(Pane));
    m_pane->setGeometry(356, 30, 300, 330);
    m_pane->setReadOnly(true);
    m_pane->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* progress = new QGroupBox(qtext(ui_text::common::Progress), this);
    progress->setGeometry(12, 290, 330, 70);
    m_progressBar = addProgressBar(this, QRect(24, 320, 260, 18));
    m_picture = new QLabel(this);
    m_picture->setObjectName(controlName(Picture));
    m_picture->setAccessibleName(qtext(ui_text::common::BusyPicture));
    m_picture->setGeometry(296, 312, 32, 32);

    m_runButton = new QPushButton(qtext(ui_text::predict::Predict), this);
    m_runButton->setObjectName(controlName(Run));
    m_runButton->setGeometry(12, 372, 90, 28);
    m_stopButton = new QPushButton(qtext(ui_text::predict::Stop), this);
    m_stopButton->setObjectName(controlName(Stop));
    m_stopButton->setGeometry(108, 372, 90, 28);
    m_okButton = addDialogButton(this, ids::button::Ok, qtext(ui_text::predict::ApplyAndClose),
                                 QRect(390, 372, 150, 28));
    m_cancelButton =
        addDialogButton(this, ids::button::Cancel, qtext(ui_text::common::Cancel), QRect(550, 372, 106, 28));
    connect(m_runButton, &QPushButton::clicked, this, &CPatternPredictionDialog::onPredict);
    auto* backtest = addBacktestButton(this, QRect(204, 372, 90, 28));
    connect(backtest, &QPushButton::clicked, this, &CPatternPredictionDialog::onBacktest);
    // In the Tab order where it stands: after 中止, before 予想を適用して終了.
    setTabOrder(m_stopButton, backtest);

    // 予想停止 stays on: pressed with no run, it only stills the picture.
    jobs().setControls({m_runButton, m_okButton, m_cancelButton});
    jobs().setProgressBar(m_progressBar);
    jobs().setPicture(m_picture);
    jobs().setStopButton(m_stopButton, false);

    // The dialog size, like every rectangle above, is given in unscaled coordinates that
    // placeInFontUnits adjusts to the font.
    setFixedSize(668, 412);
    placeInFontUnits(this);
    showValues();
}

// A run is stopped with its dialog: the runner stops and joins it, and the job holds
// only shared inputs.
CPatternPredictionDialog::~CPatternPredictionDialog() = default;

void CPatternPredictionDialog::setPopularityModel(std::shared_ptr<const PopularityModel> model,
                                                  const QString& missingReason) {
    m_popularity = std::move(model);
    // The tooltip always explains the option. Its last line is the model summary, or else the
    // caller's missingReason.
    m_unpopularCheck->setEnabled(m_popularity != nullptr);
    m_unpopularCheck->setToolTip(
        qtext(ui_text::predict::UnpopularTies) + QLatin1Char('\n') + qtext(popularity_text::Explanation) +
        QLatin1Char('\n') + (m_popularity ? qtext(popularityModelSummary(*m_popularity)) : missingReason));
    // Without a model the option is cleared, so no run asks for unpopular ordering that it cannot
    // apply.
    if (!m_popularity)
        m_preferUnpopular = false;
    showValues();
}

void CPatternPredictionDialog::setTargetDrawText(const QString& text) {
    m_targetDrawText = text;
    showValues();
}

int CPatternPredictionDialog::animationFrame() const {
    // The busy picture's frame belongs to the runner, which animates it while a job runs.
    return jobs().animationFrame();
}

void CPatternPredictionDialog::showValues() {
    m_optionsGroup->show(m_options);
    m_countEdit->setText(QString::number(m_predictCount));
    m_unpopularCheck->setChecked(m_preferUnpopular);
    m_targetEdit->setText(m_targetDrawText);
}

bool CPatternPredictionDialog::takeValues() {
    CValueReader reader(this);
    m_optionsGroup->takeExclusions(reader, m_options);
    reader.integer(m_countEdit, m_predictCount);
    // The check is read even when an earlier count was refused, because it needs no validation.
    m_preferUnpopular = m_unpopularCheck->isChecked();
    reader.text(m_targetEdit, m_targetDrawText);
    m_optionsGroup->takeMethods(reader, m_options);
    return reader.ok();
}

void CPatternPredictionDialog::onPredict() {
    if (isRunning() || !takeValues())
        return;
    // Both template files are read again for every run; one that cannot be used is
    // reported and the run goes on without it.
    Outcome<PatternPredictionStart> start = startPatternPrediction(*m_store, m_targetDrawText.toStdString(),
                                                                   m_predictCount, m_options, m_startFolder);
    if (!start.ok()) {
        warningBox(this, qtext(start.message()));
        return;
    }
    // The popularity model is attached only when the option is ticked; otherwise the request keeps
    // what startPatternPrediction set.
    if (m_preferUnpopular)
        start->request.preferUnpopular = m_popularity;
    // The earlier result is cleared before the run, so result() is empty while the job runs.
    m_result.clear();
    // Each template problem gets its own box before the job starts; after these messages the run
    // goes ahead.
    for (const std::string& message : start->templateMessages)
        plainBox(this, qtext(message));

    // The worker holds the store pointer, owns the moved request, and reaches the runner's
    // keepRunning flag and progress by reference. This is how the stop button reaches a running
    // job.
    jobs().start(
        [store = m_store, request = std::move(start->request), &keepRunning = jobs().keepRunning(),
         &progress = jobs().progress()] {
            RandomSource random = RandomSource::fromClock();
            return runPatternPrediction(*store, request, random, progress, keepRunning);
        },
        [this](const PatternPredictionResult& result) { onFinished(result); });
}

// 検証 of the pattern prediction with the options and the count as they stand now; the
// window reads the template files from the same folder before its run.
void CPatternPredictionDialog::onBacktest() {
    // Runs only when the dialog is idle and every field has been accepted.
    if (isRunning() || !takeValues())
        return;
    CBacktestWindow::Setup setup;
    setup.options = m_options;
    // The pattern count and the template folder go with the options, so the back-test matches what
    // 予想 would run.
    setup.patterns = true;
    setup.patternCount = m_predictCount;
    setup.templateFolder = m_startFolder;
    // Closing the earlier window stops its run; the QPointer is null if that window has already
    // gone.
    if (m_backtestWindow)
        m_backtestWindow->close();
    m_backtestWindow = openBacktestWindow(this, m_store, setup);
}

void CPatternPredictionDialog::onFinished(const PatternPredictionResult& result) {
    // Whatever the worker returned is kept and shown, even for a stopped run.
    m_result = result.patterns;
    // paneText turns the CR LF lines into line feeds and drops the final one.
    m_pane->setPlainText(paneText(renderPatterns(m_result)));
    // A stopped run says nothing.
    if (jobs().keepRunning()) {
        announce(this, qtext(predict_text::PredictionDone));
        informationBox(this, qtext(predict_text::PredictionDone));
    }
}

} // namespace tsumugi::ui

/*
 * Runs the number prediction dialog: the user sets exclusion and method options, a count and a
 * target draw, and sees all numbers with marks on the predicted ones. showValues copies the member
 * values into the controls, and takeValues reads them back through a CValueReader that reports bad
 * input. onPredict checks the start, then runs the prediction on a CJobRunner while a timer polls
 * the shared progress counter into the bar. onFinished keeps the top of the ranking and redraws
 * the list. While a job runs, the buttons are disabled and every way of closing is refused.
 */
#include "ui/loto_db_yosou_dialog.h"

#include "predict/backtest_texts.h"
#include "predict/predict_texts.h"
#include "predict/start_checks.h"
#include "ui/backtest_window.h"
#include "ui/dialog_chrome.h"
#include "ui/job_runner.h"
#include "ui/message_boxes.h"
#include "ui/predict_dialog_parts.h"
#include "ui/value_exchange.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace tsumugi::ui {

using namespace predict_ids;

CLotoDBYosouDialog::CLotoDBYosouDialog(const CLotoDataBase& analysisStore, QWidget* parent)
    : QDialog(parent), m_store(std::make_shared<const CLotoDataBase>(predictionStoreCopy(analysisStore))) {
    const PredictDialogTexts& t = predictDialogTexts();
    setUpDialog(this, NumberDialog, t.numberTitle);
    m_jobs = new CJobRunner(this);

    auto* options = new QGroupBox(t.options, this);
    options->setGeometry(12, 8, 330, 236);
    m_excludePreviousCheck = addCheck(this, ExcludePrevious, t.excludePrevious, QRect(24, 30, 300, 22));
    m_excludeFrequentCheck = addCheck(this, ExcludeFrequent, t.excludeFrequent, QRect(24, 58, 300, 22));
    // The last two numbers given to addCountEdit, here 1 and 6, are its range limits.
    m_frequentEdit = addCountEdit(this, FrequentCount, FrequentSpin, QRect(48, 82, 40, 22), 1, 6);
    m_excludeRareCheck = addCheck(this, ExcludeRare, t.excludeRare, QRect(24, 110, 300, 22));
    m_rareEdit = addCountEdit(this, RareCount, RareSpin, QRect(48, 134, 40, 22), 1, 6);
    m_cycleCheck = addCheck(this, CycleMethod, t.cycleMethod, QRect(24, 164, 140, 22));
    m_eliminationCheck = addCheck(this, EliminationMethod, t.eliminationMethod, QRect(170, 164, 140, 22));
    addStatic(this, t.numberCount, QRect(24, 206, 100, 22));
    m_countEdit = addCountEdit(this, PredictCount, PredictSpin, QRect(124, 206, 40, 22), 6, 20);

    addStatic(this, t.drawPrefix, QRect(24, 256, 20, 22));
    m_targetEdit = addDigitsEdit(this, TargetDraw, QRect(44, 256, 70, 22));
    m_targetEdit->setAlignment(Qt::AlignRight);
    addStatic(this, t.drawSuffix, QRect(118, 256, 20, 22));

    addStatic(this, t.result, QRect(356, 8, 120, 20));
    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(controlName(ResultList));
    m_list->setGeometry(356, 30, 160, 330);
    m_list->setHorizontalHeaderLabels({t.numberColumn, t.markColumn});
    m_list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_list->verticalHeader()->setVisible(false);
    m_list->setColumnWidth(0, 40);
    m_list->setColumnWidth(1, 75);
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* progress = new QGroupBox(t.progress, this);
    progress->setGeometry(12, 290, 330, 56);
    m_progressBar = addProgressBar(this, QRect(24, 314, 306, 18));

    m_runButton = new QPushButton(t.predict, this);
    m_runButton->setObjectName(controlName(Run));
    m_runButton->setGeometry(12, 372, 110, 28);
    m_okButton = addDialogButton(this, 1, t.applyAndClose, QRect(250, 372, 150, 28));
    m_cancelButton = addDialogButton(this, 2, t.cancel, QRect(410, 372, 106, 28));
    connect(m_runButton, &QPushButton::clicked, this, &CLotoDBYosouDialog::onPredict);
    auto* backtest = new QPushButton(qtext(backtest_text::ButtonLabel), this);
    backtest->setObjectName(controlName(backtest_ids::OpenButton));
    backtest->setGeometry(128, 372, 110, 28);
    connect(backtest, &QPushButton::clicked, this, &CLotoDBYosouDialog::onBacktest);

    m_progressTimer.setInterval(100);
    // The bar is refreshed every 100 ms from the shared counter that the job writes, and is never
    // driven from the job itself.
    connect(&m_progressTimer, &QTimer::timeout, this,
            [this] { m_progressBar->setValue(m_progress->load()); });

    setFixedSize(528, 412);
    // The list is filled before any prediction exists, so it starts unmarked.
    fillList();
    showValues();
}

CLotoDBYosouDialog::~CLotoDBYosouDialog() = default;

void CLotoDBYosouDialog::setTargetDrawText(const QString& text) {
    m_targetDrawText = text;
    // The text is shown at once; nothing is read back until takeValues runs.
    showValues();
}

void CLotoDBYosouDialog::setRememberedPrediction(const NumberList& numbers, bool has) {
    m_predictedNumbers = numbers;
    m_hasPrediction = has;
    // Redrawing the list shows the remembered marks, or plain numbers when has is false.
    fillList();
}

bool CLotoDBYosouDialog::isRunning() const {
    return m_jobs->isRunning();
}

void CLotoDBYosouDialog::waitForRun() {
    m_jobs->waitForDone();
}

void CLotoDBYosouDialog::showValues() {
    m_excludePreviousCheck->setChecked(m_excludePrevious);
    m_excludeFrequentCheck->setChecked(m_excludeFrequent);
    m_excludeRareCheck->setChecked(m_excludeRare);
    m_cycleCheck->setChecked(m_cycleMethod);
    m_eliminationCheck->setChecked(m_eliminationMethod);
    m_frequentEdit->setText(QString::number(m_frequentCount));
    m_rareEdit->setText(QString::number(m_rareCount));
    m_countEdit->setText(QString::number(m_predictCount));
    m_targetEdit->setText(m_targetDrawText);
}

bool CLotoDBYosouDialog::takeValues() {
    CValueReader reader(this);
    m_excludePrevious = m_excludePreviousCheck->isChecked();
    m_excludeFrequent = m_excludeFrequentCheck->isChecked();
    // Each failed read is reported by the reader, and reader.ok() stays false from then on.
    reader.integer(m_frequentEdit, m_frequentCount);
    if (reader.ok())
        m_excludeRare = m_excludeRareCheck->isChecked();
    reader.integer(m_rareEdit, m_rareCount);
    reader.integer(m_countEdit, m_predictCount);
    reader.text(m_targetEdit, m_targetDrawText);
    // The two method boxes are taken only when every field read well, so a refused entry leaves
    // them as they were.
    if (reader.ok()) {
        m_cycleMethod = m_cycleCheck->isChecked();
        m_eliminationMethod = m_eliminationCheck->isChecked();
    }
    return reader.ok();
}

// Rows "1" .. "43" before any prediction; after one, "01" .. "43" with the marks.
void CLotoDBYosouDialog::fillList() {
    // Resetting the row count to zero first drops the old items, so no mark from a previous run is
    // left behind.
    m_list->setRowCount(0);
    m_list->setRowCount(PredictionNumbers);
    for (int n = 1; n <= PredictionNumbers; ++n) {
        auto* number = new QTableWidgetItem(
            m_hasPrediction ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->setItem(n - 1, 0, number);
        auto* mark = new QTableWidgetItem(QString());
        mark->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(n - 1, 1, mark);
    }
    if (!m_hasPrediction)
        return;
    // The mark for each number follows its position in the list, starting at 1; numbers outside 1
    // to PredictionNumbers are skipped.
    for (std::size_t p = 0; p < m_predictedNumbers.size(); ++p) {
        const std::int32_t n = m_predictedNumbers[p];
        if (n >= 1 && n <= PredictionNumbers)
            m_list->item(n - 1, 1)->setText(QString::fromUtf8(PredictionMark(static_cast<int>(p) + 1)));
    }
}

void CLotoDBYosouDialog::setButtonsEnabled(bool enabled) {
    m_runButton->setEnabled(enabled);
    m_okButton->setEnabled(enabled);
    m_cancelButton->setEnabled(enabled);
}

void CLotoDBYosouDialog::onPredict() {
    if (isRunning() || !takeValues())
        return;
    PredictionOptions options;
    options.m_cycleMethod = m_cycleMethod;
    options.m_eliminationMethod = m_eliminationMethod;
    options.m_excludePrevious = m_excludePrevious;
    options.m_excludeFrequent = m_excludeFrequent;
    options.m_frequentCount = m_frequentCount;
    options.m_excludeRare = m_excludeRare;
    options.m_rareCount = m_rareCount;
    // The target text and the count are checked against the store before any work starts, and a
    // refusal is shown as a warning.
    const PredictionStart start =
        checkNumberPredictionStart(*m_store, m_targetDrawText.toStdString(), m_predictCount, options);
    if (!start.ok()) {
        warningBox(this, qtext(start.message));
        return;
    }
    NumberPredictionRequest request;
    request.target = start.target;
    request.reference = start.reference;
    request.options = options;
    request.count = m_predictCount;

    // The buttons are disabled before the job starts, so it cannot be started twice or the dialog
    // closed from them.
    setButtonsEnabled(false);
    m_progress->store(0);
    m_progressTimer.start();
    auto result = std::make_shared<NumberPredictionResult>();
    m_jobs->start(
        [store = m_store, request, result, progress = m_progress] {
            // A new clock-seeded source on each run, so two runs with the same options can give
            // different numbers.
            RandomSource random = RandomSource::fromClock();
            *result = runNumberPrediction(*store, request, random, *progress);
        },
        [this, result, count = request.count] { onFinished(*result, count); });
}

void CLotoDBYosouDialog::onFinished(const NumberPredictionResult& result, int count) {
    // Keeps at most count numbers from the front of the ranking. Example: count 6 with a ranking
    // of 43 keeps the first 6; a ranking of 4 keeps all 4.
    m_predictedNumbers.assign(
        result.ranking.begin(),
        result.ranking.begin() +
            std::min<std::ptrdiff_t>(count, static_cast<std::ptrdiff_t>(result.ranking.size())));
    m_hasPrediction = true;
    fillList();
    setButtonsEnabled(true);
    // Progress is reset and the timer stopped, so the bar shows empty until the next run.
    m_progress->store(0);
    m_progressBar->setValue(0);
    m_progressTimer.stop();
    informationBox(this, qtext(predict_text::PredictionDone));
}

// 検証 with the options as they stand now.
void CLotoDBYosouDialog::onBacktest() {
    if (isRunning() || !takeValues())
        return;
    CBacktestWindow::Setup setup;
    setup.options.m_cycleMethod = m_cycleMethod;
    setup.options.m_eliminationMethod = m_eliminationMethod;
    setup.options.m_excludePrevious = m_excludePrevious;
    setup.options.m_excludeFrequent = m_excludeFrequent;
    setup.options.m_frequentCount = m_frequentCount;
    setup.options.m_excludeRare = m_excludeRare;
    setup.options.m_rareCount = m_rareCount;
    // Only one backtest window is kept: an earlier one is closed before the new one opens with the
    // current options.
    if (m_backtestWindow)
        m_backtestWindow->close();
    m_backtestWindow = openBacktestWindow(this, m_store, setup);
}

// The job is short: the dialog refuses to close until it has ended.
void CLotoDBYosouDialog::accept() {
    if (isRunning())
        return;
    QDialog::accept();
}

// Escape and the cancel button arrive here, and both are ignored while a job runs.
void CLotoDBYosouDialog::reject() {
    if (isRunning())
        return;
    QDialog::reject();
}

void CLotoDBYosouDialog::closeEvent(QCloseEvent* event) {
    if (isRunning()) {
        // Ignoring the event keeps the window open, so the completion callback still has its
        // dialog when the job ends.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace tsumugi::ui

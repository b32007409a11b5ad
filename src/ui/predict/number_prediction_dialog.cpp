/*
 * Builds the 数字予想 dialog in fixed rectangles, hands its run, OK and Cancel buttons and its
 * progress bar to the job runner, and keeps the prediction state in its own fields. takeValues
 * reads the edits into m_options, m_predictCount and m_targetDrawText, and showValues writes them
 * back. onPredict checks those values through startNumberPrediction, then runs runNumberPrediction
 * on a worker over the shared store copy. onFinished stores the predicted numbers and rebuilds the
 * list with fillList. onBacktest takes the same values and opens a back-test window for the
 * current options.
 */
#include "ui/predict/number_prediction_dialog.h"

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
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace tsumugi::ui {

namespace {

// The tallest the result list grows, in pixels.
constexpr int MaxListHeight = 640;

} // namespace

using namespace ids::predict;

CNumberPredictionDialog::CNumberPredictionDialog(const CDrawDatabase& analysisStore, QWidget* parent)
    : CJobGuardedDialog(parent),
      m_store(std::make_shared<const CDrawDatabase>(predictionStoreCopy(analysisStore))) {
    setUpDialog(this, ids::dlg::NumberPrediction, qtext(ui_text::predict::NumberTitle));

    m_optionsGroup = std::make_unique<CPredictOptionsGroup>(this);
    addStatic(this, qtext(ui_text::predict::NumberCount), QRect(24, 206, 100, 22));
    // The spin arrows stay between 6 and 20, but a typed count is not bounded by them; takeValues
    // reads whatever is typed.
    m_countEdit = addCountEdit(this, PredictCount, PredictSpin, QRect(124, 206, 40, 22), 6, 20);

    m_targetEdit = addTargetDrawRow(this, 24, 256);

    addStatic(this, qtext(ui_text::predict::Result), QRect(356, 8, 120, 20));
    m_list = new QTableWidget(0, 2, this);
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    m_list->setTabKeyNavigation(false);
    m_list->setObjectName(controlName(ResultList));
    m_list->setHorizontalHeaderLabels(
        {qtext(ui_text::predict::NumberColumn), qtext(ui_text::predict::MarkColumn)});
    m_list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_list->verticalHeader()->setVisible(false);
    // The list is sized here in pixels of the font: its rows follow the text.
    const CFontUnits units(font());
    keepPixelGeometry(m_list);
    m_list->setColumnWidth(0, units.x(40));
    m_list->setColumnWidth(1, units.x(75));
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows as tight as the text allows (the Japanese face's line height leaves room above
    // its glyphs), and the list as tall as its 43 rows or as many as a dialog that fits a
    // 768-pixel screen holds: the whole prediction at a glance.
    const int rowHeight = std::max(14, m_list->fontMetrics().height() - 2);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setMinimumSectionSize(rowHeight);
    m_list->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Chrome is the header height plus both frame edges. With a font height of 16 the row height
    // is 14. With a 20-pixel header and a 1-pixel frame, chrome is 22, (640 − 22) / 14 = 44 rows
    // fit, min(PredictionNumbers, 44) rows are shown and the list is 22 + rows × 14 pixels tall.
    const int chrome = m_list->horizontalHeader()->sizeHint().height() + 2 * m_list->frameWidth();
    const int rowsShown = std::min(PredictionNumbers, (MaxListHeight - chrome) / rowHeight);
    m_list->setGeometry(units.x(356), units.y(30), units.x(160), chrome + rowsShown * rowHeight);
    // The list geometry is set in pixels through units, while the other controls use unscaled
    // coordinates, so its bottom is divided by scaleY and rounded up. For example, a bottom of 654
    // at scaleY 1.25 gives 524.
    const int listBottom = static_cast<int>(std::ceil(m_list->geometry().bottom() / units.scaleY()));
    // Buttons sit at least at 372, or 12 below the list when the list reaches lower. Example: a
    // list bottom of 524 puts them at 536.
    const int buttonsTop = std::max(372, listBottom + 12);

    auto* progress = new QGroupBox(qtext(ui_text::common::Progress), this);
    progress->setGeometry(12, 290, 330, 56);
    m_progressBar = addProgressBar(this, QRect(24, 314, 306, 18));

    m_runButton = new QPushButton(qtext(ui_text::predict::Predict), this);
    m_runButton->setObjectName(controlName(Run));
    m_runButton->setGeometry(12, buttonsTop, 110, 28);
    m_okButton = addDialogButton(this, ids::button::Ok, qtext(ui_text::predict::ApplyAndClose),
                                 QRect(250, buttonsTop, 150, 28));
    m_cancelButton = addDialogButton(this, ids::button::Cancel, qtext(ui_text::common::Cancel),
                                     QRect(410, buttonsTop, 106, 28));
    connect(m_runButton, &QPushButton::clicked, this, &CNumberPredictionDialog::onPredict);
    auto* backtest = addBacktestButton(this, QRect(128, buttonsTop, 110, 28));
    connect(backtest, &QPushButton::clicked, this, &CNumberPredictionDialog::onBacktest);
    // In the Tab order where it stands: between 予想 and 予想を適用して終了.
    setTabOrder(m_runButton, backtest);

    jobs().setControls({m_runButton, m_okButton, m_cancelButton});
    jobs().setProgressBar(m_progressBar);

    // The height follows buttonsTop: a 28-pixel button plus a 12-pixel margin, so the button row
    // is never clipped.
    setFixedSize(528, buttonsTop + 40);
    placeInFontUnits(this);
    // m_hasPrediction is still false here, so the list first shows the plain numbers until
    // setRememberedPrediction or a run supplies marks.
    fillList();
    showValues();
}

CNumberPredictionDialog::~CNumberPredictionDialog() = default;

void CNumberPredictionDialog::setTargetDrawText(const QString& text) {
    m_targetDrawText = text;
    showValues();
}

void CNumberPredictionDialog::setRememberedPrediction(const NumberList& numbers, bool has) {
    m_predictedNumbers = numbers;
    m_hasPrediction = has;
    // Refilling is needed because the number format and the marks both depend on m_hasPrediction.
    fillList();
}

void CNumberPredictionDialog::showValues() {
    m_optionsGroup->show(m_options);
    m_countEdit->setText(QString::number(m_predictCount));
    m_targetEdit->setText(m_targetDrawText);
}

// Fields are read in control order; takeMethods applies the methods only when every earlier field
// was accepted. A false result stops both onPredict and onBacktest before anything starts.
bool CNumberPredictionDialog::takeValues() {
    CValueReader reader(this);
    m_optionsGroup->takeExclusions(reader, m_options);
    reader.integer(m_countEdit, m_predictCount);
    reader.text(m_targetEdit, m_targetDrawText);
    m_optionsGroup->takeMethods(reader, m_options);
    return reader.ok();
}

// Rows "1" .. "43" before any prediction; after one, "01" .. "43" with the marks.
void CNumberPredictionDialog::fillList() {
    // Dropping to zero rows removes every old item, including the marks of an earlier prediction,
    // before each row gets fresh items.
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
    // The position in the predicted list picks the mark: for predicted {12, 3}, row 12 gets mark 1
    // and row 3 gets mark 2. Numbers outside 1..PredictionNumbers are skipped, and a repeated
    // number keeps the mark of its last position.
    for (std::size_t p = 0; p < m_predictedNumbers.size(); ++p) {
        const std::int32_t n = m_predictedNumbers[p];
        if (n >= 1 && n <= PredictionNumbers)
            m_list->item(n - 1, 1)->setText(qtext(PredictionMark(static_cast<int>(p) + 1)));
    }
}

void CNumberPredictionDialog::onPredict() {
    // A second press while a job runs is ignored, as is a press whose fields were refused.
    if (isRunning() || !takeValues())
        return;
    const Outcome<NumberPredictionRequest> start =
        startNumberPrediction(*m_store, m_targetDrawText.toStdString(), m_predictCount, m_options);
    // A refused request is reported in a warning box, and no job is started.
    if (!start.ok()) {
        warningBox(this, qtext(start.message()));
        return;
    }
    // The worker gets the store pointer and a copy of the request, plus the runner's progress
    // object by reference. That object therefore has to outlive the job. Each run seeds its random
    // source from the clock.
    jobs().start(
        [store = m_store, request = *start, &progress = jobs().progress()] {
            RandomSource random = RandomSource::fromClock();
            return runNumberPrediction(*store, request, random, progress);
        },
        [this](const NumberPredictionResult& result) { onFinished(result); });
}

// Replaces any remembered prediction. The result is announced for assistive tools and then shown
// in an information box.
void CNumberPredictionDialog::onFinished(const NumberPredictionResult& result) {
    m_predictedNumbers = result.predicted;
    m_hasPrediction = true;
    fillList();
    announce(this, qtext(predict_text::PredictionDone));
    informationBox(this, qtext(predict_text::PredictionDone));
}

// 検証 with the options as they stand now.
void CNumberPredictionDialog::onBacktest() {
    // The back-test uses the options as just read, so a refused field opens nothing.
    if (isRunning() || !takeValues())
        return;
    CBacktestWindow::Setup setup;
    setup.options = m_options;
    // Closing the earlier window also stops its run. The QPointer is null once that window is
    // destroyed, so a window that has already gone is skipped.
    if (m_backtestWindow)
        m_backtestWindow->close();
    m_backtestWindow = openBacktestWindow(this, m_store, setup);
}

} // namespace tsumugi::ui

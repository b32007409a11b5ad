/*
 * Runs a back-test of predictions over a shared draw database and shows it in a window: start
 * draw, number of draws and top count with run, stop and a progress bar above; the options, a
 * table of tested draws, a summary and a chart of running mean hits below. The constructor builds
 * the widgets in Tab order, hands the run controls to the job runner and proposes starting values
 * from the store. startRun reads the fields, gets a request from startBacktest and runs
 * runBacktest as a job; onFinished keeps the result. showResult then refills the table, summary
 * and chart from m_result and m_request. CSV export writes the last result and is enabled only
 * when it has rows.
 */
#include "ui/predict/backtest_window.h"

#include "analysis/statistics.h"
#include "predict/predict_texts.h"
#include "predict/prediction_commands.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/line_export.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"
#include "ui/predict/predict_dialog_parts.h"

#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace tsumugi::ui {

using namespace ids::backtest;

namespace {

// An empty list gives an empty string.
QString joinedLines(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines)
        out << qtext(line);
    return out.join(QLatin1Char('\n'));
}

// Every figure in the summary goes through formatDecimal with 3, so all read alike.
QString decimal(double value) {
    return qtext(formatDecimal(value, 3));
}

// The summary in words. The core's lines keep their order; its figure lines, written for
// tsumugi-cli as "key=value", are shown with Japanese labels, and its verdicts as they are.
QString summaryText(const BacktestSummary& s, bool patterns) {
    namespace t = ui_text::backtest;
    QStringList out;
    for (const std::string& line : backtestSummaryLines(s, patterns)) {
        // rfind(prefix, 0) == 0 is a prefix test. The text after "=" is not parsed: the figures
        // come from the summary struct itself.
        if (line.rfind("mean=", 0) == 0) {
            out << qtext(t::MeanLine).arg(decimal(s.hits.mean), decimal(s.hits.baseline));
        } else if (line.rfind("tickets3-mean=", 0) == 0) {
            out << qtext(t::Tickets3Line).arg(decimal(s.tickets3.mean), decimal(s.tickets3.baseline));
            out << qtext(t::PrizeDrawsLine).arg(s.drawsWithPrize).arg(decimal(s.prizeDrawBaseline));
        } else if (line.rfind("winners", 0) == 0) {
            QStringList ranks;
            for (std::size_t r = 0; r < 5; ++r)
                ranks << qtext(t::WinnersRank).arg(r + 1).arg(s.winners[r]).arg(decimal(s.winnerBaseline[r]));
            out << qtext(t::WinnersLine) + ranks.join(qtext(ui_text::common::WideSpace));
        } else {
            out << qtext(line);
        }
    }
    // Appended after all core lines, whatever they were.
    out << qtext(t::BonusLine).arg(s.draws).arg(s.bonusHits).arg(decimal(s.bonusBaseline));
    return out.join(QLatin1Char('\n'));
}

} // namespace

// The store must not be null: proposeValues and each run dereference it.
CBacktestWindow::CBacktestWindow(std::shared_ptr<const CDrawDatabase> store, const Setup& setup,
                                 QWidget* parent)
    : CJobWindow(parent), m_store(std::move(store)), m_setup(setup) {
    setUpDialog(this, ids::dlg::Backtest, qtext(predict_text::WindowCaption));

    // Laid out by Qt: the window grows with its font and fits the screen. Made in the
    // order of the Tab stops.
    const CFontUnits units(font());
    QHBoxLayout* top = createInputs(units);
    QGroupBox* options = createOptions();
    createTable();
    QScrollArea* summary = createSummary();
    createChart();
    m_csvButton = new QPushButton(qtext(ui_text::backtest::CsvExport), this);
    m_csvButton->setObjectName(controlName(CsvExport));
    // No rectangle: the layout in arrange places the button.
    QPushButton* close = addDialogButton(this, ids::button::Cancel, qtext(ui_text::backtest::Close), QRect());
    arrange(units, top, options, summary, close);

    connect(m_runButton, &QPushButton::clicked, this, &CBacktestWindow::startRun);
    connect(m_csvButton, &QPushButton::clicked, this, &CBacktestWindow::onCsvExport);
    jobs().setControls({m_runButton, m_csvButton, m_startEdit, m_lastEdit, m_topEdit});
    jobs().setProgressBar(m_progressBar);
    jobs().setStopButton(m_stopButton, true);

    // Runs after every widget exists, since it writes the three edits and disables export.
    proposeValues();

    // The base size is scaled by the font, then clipped to the screen.
    resize(units.size(QSize(896, 682)));
    fitToScreen(this);
}

// The proposal: the analysis's start draw, the last 100 draws (or all that can be
// tested from it) and the 10 best-ranked numbers.
void CBacktestWindow::proposeValues() {
    BacktestRequest proposal;
    proposal.startDraw = analysedStartDraw(*m_store);
    // If the start draw is not found, lastDraws keeps the request's own default.
    if (const Outcome<std::size_t> start = findAnalysisStart(*m_store, proposal.startDraw)) {
        // Draws after the start index. With 250 draws and a start at index 49, 250 - 49 - 1 = 200
        // can be tested and 100 are proposed; a start at index 200 gives 49.
        const std::size_t testable = m_store->size() - *start - 1;
        proposal.lastDraws = static_cast<int>(std::min<std::size_t>(100, testable));
    }
    m_startEdit->setText(QString::number(proposal.startDraw));
    m_lastEdit->setText(QString::number(proposal.lastDraws));
    m_topEdit->setText(QString::number(proposal.top));
    m_csvButton->setEnabled(false);
}

// The row above: the three fields, 検証, 停止 and the progress bar.
QHBoxLayout* CBacktestWindow::createInputs(const CFontUnits& units) {
    auto* top = new QHBoxLayout;
    // Each field is a label, a right-aligned digits edit of the given width in font units, its
    // unit and a gap of 8 units; the lambda returns the edit.
    const auto addField = [this, top, &units](const QString& label, int id, int width, const QString& unit) {
        top->addWidget(addStatic(this, label, QRect()));
        QLineEdit* edit = addDigitsEdit(this, id, QRect());
        edit->setFixedWidth(units.x(width));
        edit->setAlignment(Qt::AlignRight);
        top->addWidget(edit);
        top->addWidget(addStatic(this, unit, QRect()));
        top->addSpacing(units.x(8));
        return edit;
    };
    m_startEdit =
        addField(qtext(ui_text::backtest::StartDraw), StartDraw, 56, qtext(ui_text::common::DrawSuffix));
    m_lastEdit =
        addField(qtext(ui_text::backtest::LastDraws), LastDraws, 56, qtext(ui_text::common::DrawSuffix));
    m_topEdit = addField(qtext(ui_text::backtest::Top), Top, 40, qtext(ui_text::common::Pieces));

    m_runButton = new QPushButton(qtext(predict_text::WindowCaption), this);
    m_runButton->setObjectName(controlName(Run));
    top->addWidget(m_runButton);
    m_stopButton = new QPushButton(qtext(ui_text::backtest::Stop), this);
    m_stopButton->setObjectName(controlName(Stop));
    top->addWidget(m_stopButton);
    m_progressBar = addProgressBar(this, QRect());
    // Stretch 1 gives the progress bar the spare width of the row.
    top->addWidget(m_progressBar, 1);
    m_progressBar->setObjectName(controlName(Progress));
    return top;
}

QGroupBox* CBacktestWindow::createOptions() {
    auto* options = new QGroupBox(qtext(ui_text::backtest::Options), this);
    auto* optionsLayout = new QVBoxLayout(options);
    m_optionsLabel = new QLabel(options);
    m_optionsLabel->setObjectName(controlName(Options));
    optionsLayout->addWidget(m_optionsLabel, 1);
    m_optionsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_optionsLabel->setWordWrap(true);
    return options;
}

// The draws tested, one row each; the pattern back-test adds its two columns.
void CBacktestWindow::createTable() {
    // Four columns, or six with patterns; showResult left-aligns column 2, the hit numbers, in
    // both.
    const QStringList columns =
        m_setup.patterns
            ? QStringList{qtext(ui_text::common::DrawColumn),      qtext(ui_text::backtest::HitsColumn),
                          qtext(ui_text::backtest::NumbersColumn), qtext(ui_text::backtest::BonusColumn),
                          qtext(ui_text::backtest::BestColumn),    qtext(ui_text::backtest::Tickets3Column)}
            : QStringList{qtext(ui_text::common::DrawColumn), qtext(ui_text::backtest::HitsColumn),
                          qtext(ui_text::backtest::NumbersColumn), qtext(ui_text::backtest::BonusColumn)};
    // No rows until showResult fills them.
    m_table = new QTableWidget(0, static_cast<int>(columns.size()), this);
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    m_table->setTabKeyNavigation(false);
    m_table->setObjectName(controlName(Table));
    m_table->setAccessibleName(qtext(ui_text::backtest::TableName));
    m_table->setHorizontalHeaderLabels(columns);
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// The summary wraps its long verdicts and scrolls when the pattern figures make it
// taller than its place.
QScrollArea* CBacktestWindow::createSummary() {
    auto* summaryArea = new QScrollArea(this);
    // The page follows the area's width; with the horizontal bar off, the label wraps instead of
    // scrolling sideways.
    summaryArea->setWidgetResizable(true);
    summaryArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    summaryArea->setFrameShape(QFrame::NoFrame);
    summaryArea->setAccessibleName(qtext(ui_text::backtest::SummaryName));
    auto* summaryPage = new QWidget;
    auto* summaryLayout = new QVBoxLayout(summaryPage);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryLabel = new QLabel(summaryPage);
    m_summaryLabel->setObjectName(controlName(Summary));
    m_summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_summaryLabel->setWordWrap(true);
    m_summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summaryLabel->setAccessibleName(qtext(ui_text::backtest::SummaryName));
    summaryLayout->addWidget(m_summaryLabel);
    // The stretch keeps the label at the top of a tall page.
    summaryLayout->addStretch();
    summaryArea->setWidget(summaryPage);
    return summaryArea;
}

// The running mean of hits against the chance line.
void CBacktestWindow::createChart() {
    auto* chart = new QChart();
    chart->setTitle(qtext(ui_text::backtest::ChartTitle));
    m_meanSeries = new QLineSeries(chart);
    m_meanSeries->setName(qtext(ui_text::backtest::MeanSeries));
    m_chanceSeries = new QLineSeries(chart);
    m_chanceSeries->setName(qtext(ui_text::backtest::ChanceSeries));
    chart->addSeries(m_meanSeries);
    chart->addSeries(m_chanceSeries);
    m_xAxis = new QValueAxis(chart);
    m_xAxis->setTitleText(qtext(ui_text::common::DrawColumn));
    // Whole draw numbers on x, hits to two places on y.
    m_xAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_yAxis = new QValueAxis(chart);
    m_yAxis->setTitleText(qtext(ui_text::backtest::HitsColumn));
    m_yAxis->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(m_xAxis, Qt::AlignBottom);
    chart->addAxis(m_yAxis, Qt::AlignLeft);
    // Both series share both axes, so the mean and the chance line read on one scale.
    for (QLineSeries* series : {m_meanSeries, m_chanceSeries}) {
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
    }
    m_chart = new QChartView(chart, this);
    // Out of the Tab order: a picture says nothing to a screen reader; the table beside it
    // holds its figures.
    m_chart->setFocusPolicy(Qt::NoFocus);
    m_chart->setObjectName(controlName(Chart));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setAccessibleName(qtext(predict_text::WindowCaption));
}

// The inputs above, the options and the table to the left of the summary and the chart,
// the buttons below.
void CBacktestWindow::arrange(const CFontUnits& units, QHBoxLayout* top, QGroupBox* options,
                              QScrollArea* summary, QPushButton* close) {
    auto* left = new QVBoxLayout;
    // Options and table share the left column 3 to 4; the columns themselves take 300 to 560 of
    // the width.
    left->addWidget(options, 3);
    left->addWidget(m_table, 4);
    auto* right = new QVBoxLayout;
    summary->setMinimumHeight(units.y(150));
    right->addWidget(summary, 1);
    right->addWidget(m_chart, 3);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 300);
    middle->addLayout(right, 560);
    // The pairs of buttons a little apart: side by side they read as one.
    top->insertSpacing(top->indexOf(m_stopButton), units.x(6));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_csvButton);
    bottom->addSpacing(units.x(6));
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
}

void CBacktestWindow::startRun() {
    // A second click during a run is ignored.
    if (isRunning())
        return;
    BacktestRequest values;
    CValueReader reader(this);
    int startDraw = 0;
    reader.integer(m_startEdit, startDraw);
    reader.integer(m_lastEdit, values.lastDraws);
    reader.integer(m_topEdit, values.top);
    // If any field fails to read, nothing starts and the previous result stays.
    if (!reader.ok())
        return;
    values.startDraw = startDraw;
    values.options = m_setup.options;
    values.patterns = m_setup.patterns;
    values.patternCount = m_setup.patternCount;
    // A new seed from the clock for each run.
    values.seed = RandomSource::fromClock().next();
    // A refusal from startBacktest ends here with its message as a warning.
    Outcome<BacktestStart> start = startBacktest(*m_store, std::move(values), m_setup.templateFolder);
    if (!start) {
        warningBox(this, qtext(start.message()));
        return;
    }
    // Each template message gets its own box before the run begins.
    for (const std::string& message : start->templateMessages)
        plainBox(this, qtext(message));
    // The job captures its own copy of this pointer, so the request outlives a later replacement
    // of m_request.
    auto request = std::make_shared<BacktestRequest>(std::move(start->request));
    m_request = request;
    m_optionsLabel->setText(joinedLines(backtestOptionLines(*request)));
    // The previous result is cleared and shown first, so table, summary and chart are empty while
    // the run goes.
    m_result = BacktestResult();
    showResult();

    jobs().start(
        [store = m_store, request, &progress = jobs().progress(), &keepRunning = jobs().keepRunning()] {
            return runBacktest(*store, *request, progress, keepRunning);
        },
        [this](BacktestResult result) { onFinished(std::move(result)); });
}

void CBacktestWindow::onFinished(BacktestResult result) {
    // A refused result is dropped whole, so the table and summary come back empty and the message
    // is shown instead.
    if (result.refusal) {
        m_result = BacktestResult();
        plainBox(this, qtext(result.refusal->message));
    } else {
        m_result = std::move(result);
    }
    showResult();
    // Off while it ran; on again only with something to export.
    m_csvButton->setEnabled(!m_result.draws.empty());
}

void CBacktestWindow::showResult() {
    const bool patterns = m_request->patterns;
    // Setting the count to zero first drops every old item before the new rows are made.
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(m_result.draws.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const BacktestDraw& d = m_result.draws[static_cast<std::size_t>(row)];
        QStringList cells{QString::number(d.drawNumber)};
        // A skipped draw shows its reason in the numbers column, leaves hits empty and has no
        // bonus or pattern cells.
        if (!d.skipped.empty()) {
            cells << QString() << qtext(d.skipped);
        } else {
            cells << QString::number(d.hits) << qtext(joinNumbers(d.hitNumbers, ','))
                  << (d.bonusHit ? qtext(ui_text::common::HitMark) : QString());
            if (patterns)
                cells << (d.bestRank ? qtext(ui_text::backtest::RankCell).arg(d.bestRank) : QString())
                      << QString::number(d.tickets3);
        }
        // Cells beyond the table's columns are never placed.
        for (int c = 0; c < static_cast<int>(cells.size()) && c < m_table->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c != 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, c, item);
        }
    }

    QString summary;
    // With no rows and no stop the summary stays empty.
    if (!m_result.draws.empty() || m_result.stopped) {
        summary = summaryText(m_result.summary, patterns);
        if (m_result.stopped)
            summary += QLatin1Char('\n') + qtext(predict_text::Stopped);
        // The store's read warning goes first, above the figures.
        if (!m_store->m_readWarning.empty())
            summary = qtext(m_store->m_readWarning) + QLatin1Char('\n') + summary;
    }
    m_summaryLabel->setText(summary);
    m_summaryLabel->setAccessibleDescription(summary);
    showChart();
}

// The running mean of hits over the draws so far, against the running mean of what chance
// gives (a straight line while the number of predicted numbers stays the same).
void CBacktestWindow::showChart() {
    QList<QPointF> mean, chance;
    // top starts at 1, so the y axis reaches at least 1.2.
    double hits = 0, expected = 0, top = 1;
    int n = 0;
    for (const BacktestDraw& d : m_result.draws) {
        // Skipped draws count in neither mean.
        if (!d.skipped.empty())
            continue;
        ++n;
        hits += d.hits;
        expected += expectedHits(d.topCount);
        // Hits of 2 then 1 over two draws give points at 2 and 1.5.
        mean.append(QPointF(d.drawNumber, hits / n));
        chance.append(QPointF(d.drawNumber, expected / n));
        top = std::max({top, hits / n, expected / n});
    }
    m_meanSeries->replace(mean);
    m_chanceSeries->replace(chance);
    if (!mean.isEmpty())
        m_xAxis->setRange(mean.front().x(), std::max(mean.back().x(), mean.front().x() + 1));
    // 20% headroom: a top of 1.5 gives a range up to 1.8.
    m_yAxis->setRange(0, top * 1.2);
}

void CBacktestWindow::onCsvExport() {
    // Nothing is exported during a run or without rows.
    if (isRunning() || m_result.draws.empty())
        return;
    exportCsvLines(this, backtestCsvLines(*m_request, m_result));
}

CBacktestWindow* openBacktestWindow(QWidget* owner, std::shared_ptr<const CDrawDatabase> store,
                                    const CBacktestWindow::Setup& setup) {
    // The window has the owner as its parent.
    auto* window = new CBacktestWindow(std::move(store), setup, owner);
    window->openAndRun();
    return window;
}

} // namespace tsumugi::ui

/*
 * Analyses a list of ticket patterns in a window of two tabs: a run on a worker computes how the
 * entered numbers are covered and judges the list against the stored draws in a draw range, and
 * onFinished stores both reports for showCoverage, showHistory and the CSV export. A popularity
 * model, read once at construction, feeds the expected-return line, which showReturn recomputes as
 * the carry-over field changes. The carry-over is applied only after the pages are built, because
 * its field lives on the history page.
 */
#include "ui/analysis/list_analysis_window.h"

#include "coverage/analysis_csv.h"
#include "coverage/prize_table.h"
#include "drawdb/database.h"
#include "popularity/popularity_model.h"
#include "results/results_record.h"
#include "ui/analysis/chart_axes.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/line_export.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/results_source.h"
#include "ui/kit/ui_texts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace tsumugi::ui {

namespace t = ui_text::listAnalysis;
using namespace ids::listAnalysis;

// What the worker hands to onFinished: each part holds its report or a refusal message, and the
// history part stays empty when the run stops after the coverage.
struct CListAnalysisWindow::RunResult {
    std::string coverageRefusal;
    std::string historyRefusal;
    std::optional<CoverageReport> coverage;
    std::optional<HistoryReport> history;
    QString resultsSource; // where the history's prizes came from
};

namespace {

// Builds a read-only table that selects whole rows, has no row header and sizes its columns to
// their contents; the column count follows the labels.
QTableWidget* makeTable(QWidget* parent, int id, const char* name, const QStringList& columns) {
    auto* table = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    table->setObjectName(controlName(id));
    table->setAccessibleName(qtext(name));
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    table->setTabKeyNavigation(false);
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

// Cells beyond the table's columns are dropped; the table takes each new item, right-aligned for
// figures.
void setRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int c = 0; c < static_cast<int>(cells.size()) && c < table->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, c, item);
    }
}

// Groups the digits the Japanese way, so 1234567 reads "1,234,567".
QString yen(std::int64_t value) {
    return QLocale(QLocale::Japanese).toString(static_cast<qlonglong>(value));
}

// A chance as the lottery states its odds, "1 / 1,016,076": a percentage of a small chance
// is all zeros (or an exponent), and the odds compare at once with the published ones.
// Below 1 in 100 the figure keeps three significant digits ("1 / 2.47"); none is "0".
QString chanceText(std::int64_t outcomes) {
    if (outcomes <= 0)
        return QStringLiteral("0");
    // Example: outcomes at a four-hundredth of PossibleOutcomes give 400, rounded to a whole
    // figure; a ratio of 2.4689 stays "2.47".
    const double oneIn = static_cast<double>(PossibleOutcomes) / static_cast<double>(outcomes);
    const QString figure = oneIn >= 100 ? yen(std::llround(oneIn)) : QString::number(oneIn, 'g', 3);
    return qtext(t::ChanceOneIn).arg(figure);
}

QLineEdit* drawEdit(QWidget* parent, int id, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(controlName(id));
    edit->setAccessibleName(qtext(name));
    // Only 1 to 999999 is accepted, but the field may be empty, which drawField turns into no
    // value.
    edit->setValidator(new QIntValidator(1, 999999, edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(80);
    return edit;
}

std::optional<std::int32_t> drawField(const QLineEdit* edit) {
    // Empty or non-numeric text yields no value instead of zero.
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

} // namespace

// How often other players choose these tickets: it changes what a win pays, not its chance.
// The return is what the record's draws paid, for a draw with the carry-over in the
// field: by default the one the record's last draw carried on. The carry-over is returned.
std::int64_t CListAnalysisWindow::readPopularity() {
    // Without a readable model nothing here changes: m_model stays empty, the popularity line
    // stays blank and the carry-over returned is 0.
    std::int64_t carryover = 0;
    if (Outcome<PopularityModel> model = readPopularityModel(popularityModelFile(m_folders)); model) {
        m_model = std::move(model).value();
        const ResultsRecord record = loadResultsRecord(m_folders);
        // m_paid summarises the record's paid draws; showReturn uses the model alone when it
        // counts none.
        m_paid = popfit::historyReturns(popfit::historyFromRecord(record));
        m_recordWarning = record.warning;
        carryover = record.lastCarryover().value_or(0);
        m_popularityLine =
            qtext(t::PopularityLine)
                .arg(QString::number(summarizeListPopularity(*m_model, m_patterns).meanPopularity, 'f', 2));
    }
    return carryover;
}

// The row above: the numbers, the draws to judge, 分析, 停止 and the progress bar.
QHBoxLayout* CListAnalysisWindow::createInputs() {
    auto* top = new QHBoxLayout;
    auto* numbersLabel = new QLabel(qtext(t::Numbers), this);
    m_numbersEdit = new QLineEdit(this);
    m_numbersEdit->setObjectName(controlName(Numbers));
    m_numbersEdit->setAccessibleName(qtext(t::Numbers));
    numbersLabel->setBuddy(m_numbersEdit);
    top->addWidget(numbersLabel);
    top->addWidget(m_numbersEdit, 1);
    top->addWidget(new QLabel(qtext(t::FromDraw), this));
    m_fromEdit = drawEdit(this, FromDraw, t::FromDrawName);
    top->addWidget(m_fromEdit);
    top->addWidget(new QLabel(qtext(t::ToDraw), this));
    m_toEdit = drawEdit(this, ToDraw, t::ToDrawName);
    top->addWidget(m_toEdit);
    top->addWidget(new QLabel(qtext(t::DrawSuffix), this));
    // Only the run button is kept; it joins the controls handed to the job runner in the
    // constructor.
    m_runButton = addRunControls(top, {Run, Stop, Progress}, t::Run, t::Stop, t::Caption).run;
    return top;
}

CListAnalysisWindow::CListAnalysisWindow(PatternList patterns, DataFolders folders, QWidget* parent)
    : CJobWindow(parent), m_patterns(std::move(patterns)), m_folders(std::move(folders)) {
    setUpDialog(this, ids::dlg::ListAnalysis, qtext(t::Caption));
    // The carry-over is read now but written at the end, once buildHistoryPage has made the field
    // that shows it.
    const std::int64_t carryover = readPopularity();
    QHBoxLayout* top = createInputs();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(controlName(Pages));
    m_pages->setAccessibleName(qtext(t::Caption));
    m_pages->addTab(buildCoveragePage(), qtext(t::CoveragePage));
    m_pages->addTab(buildHistoryPage(), qtext(t::HistoryPage));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_csvButton = new QPushButton(qtext(t::CsvExport), this);
    m_csvButton->setObjectName(controlName(CsvExport));
    bottom->addWidget(m_csvButton);
    auto* close = new QPushButton(qtext(t::Close), this);
    close->setObjectName(controlName(ids::button::Cancel));
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);

    connect(m_csvButton, &QPushButton::clicked, this, &CListAnalysisWindow::onCsvExport);
    connect(close, &QPushButton::clicked, this, &CListAnalysisWindow::reject);
    jobs().setControls({m_runButton, m_csvButton, m_numbersEdit, m_fromEdit, m_toEdit});
    // Export waits for a run; onFinished enables it when either report exists.
    m_csvButton->setEnabled(false);
    m_carryoverEdit->setText(QString::number(carryover));
    // The carry-over only affects showReturn's branch with paid draws, so the field is disabled
    // otherwise.
    m_carryoverEdit->setEnabled(m_model && m_paid.draws > 0);
    // A list of a million tickets takes a moment: the figure follows the typing after a pause.
    auto* retyped = new QTimer(this);
    retyped->setSingleShot(true);
    retyped->setInterval(300);
    connect(retyped, &QTimer::timeout, this, &CListAnalysisWindow::showReturn);
    // Each edit restarts the single-shot timer, so showReturn runs 300 ms after the last
    // keystroke; leaving the field cancels the wait and recomputes at once.
    connect(m_carryoverEdit, &QLineEdit::textEdited, retyped, qOverload<>(&QTimer::start));
    connect(m_carryoverEdit, &QLineEdit::editingFinished, this, [this, retyped] {
        retyped->stop();
        showReturn();
    });
    m_carryoverEdit->installEventFilter(this);
    showReturn();
    // Sized in the units of the font, so a larger font brings a larger window.
    resize(CFontUnits(font()).size(QSize(900, 680)));
    fitToScreen(this);
}

bool CListAnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter in the carry-over field recomputes the return and is consumed, so the key
    // goes no further in the dialog.
    if (watched == m_carryoverEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showReturn();
            return true;
        }
    }
    return CJobWindow::eventFilter(watched, event);
}

void CListAnalysisWindow::showReturn() {
    // The label and the summary are cleared first, so without a model the label stays empty.
    m_returnLabel->clear();
    m_return = {};
    if (!m_model)
        return;
    // With no paid draws in the record, the model alone gives the return and the carry-over is not
    // used.
    if (m_paid.draws == 0) {
        m_return = summarizeListPopularity(*m_model, m_patterns);
        m_returnLabel->setText(qtext(t::ReturnModelOnly)
                                   .arg(QString::number(m_return.expectedReturn, 'f', 1),
                                        QString::number(m_return.plainReturn, 'f', 1)));
    } else {
        // The validator allows up to 13 digits or an empty field, which converts to 0.
        const double carryover = m_carryoverEdit->text().toDouble();
        m_return = popfit::summarizeListPopularity(*m_model, m_paid, m_patterns, carryover);
        // For an empty list the plain return, otherwise the expected return, decides which of the
        // two verdict lines follows.
        const double shown = m_patterns.empty() ? m_return.plainReturn : m_return.expectedReturn;
        m_returnLabel->setText(
            qtext(t::ReturnLine)
                .arg(yen(static_cast<std::int64_t>(carryover)),
                     QString::number(m_return.expectedReturn, 'f', 1),
                     QString::number(m_return.plainReturn, 'f', 1))
                .arg(m_paid.lastDraw)
                .arg(m_paid.draws) +
            QLatin1Char('\n') +
            qtext(shown < static_cast<double>(TicketPrice) ? t::ReturnBelowPrice : t::ReturnNotBelowPrice));
    }
    // First, so that no figure is read without it.
    if (!m_recordWarning.empty())
        m_returnLabel->setText(qtext(m_recordWarning) + QLatin1Char('\n') + m_returnLabel->text());
    // The accessible description repeats the whole text, warning included, for screen readers.
    m_returnLabel->setAccessibleDescription(m_returnLabel->text());
}

QWidget* CListAnalysisWindow::buildCoveragePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_numbersLabel = new QLabel(page);
    m_numbersLabel->setWordWrap(true);
    layout->addWidget(m_numbersLabel);
    // The first header leaves the count blank, as each row fills it with its own m; the seven best
    // columns that follow are for k from 0 to 6.
    QStringList columns{qtext(t::WinningAmong).arg(QString()), qtext(t::SubsetsColumn)};
    for (int k = 0; k <= 6; ++k)
        columns << qtext(t::BestColumn).arg(k);
    m_coverageTable = makeTable(page, CoverageTable, t::CoverageTableName, columns);
    layout->addWidget(m_coverageTable, 1);

    auto* lower = new QHBoxLayout;
    m_chancesTable = makeTable(page, ChancesTable, t::ChancesTableName,
                               {QString(), qtext(t::OutcomesColumn), qtext(t::ChanceColumn)});
    // The rank column has no visible title, so the header item carries an accessible name instead.
    m_chancesTable->horizontalHeaderItem(0)->setData(Qt::AccessibleTextRole, qtext(t::RankColumnName));
    lower->addWidget(m_chancesTable, 1);
    auto* chart = new QChart();
    chart->setTitle(qtext(t::ChancesChartTitle));
    chart->legend()->hide();
    auto* series = new QBarSeries(chart);
    m_chancesSet = new QBarSet(qtext(t::ChancesSeries), series);
    series->append(m_chancesSet);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis(chart);
    QStringList ranks;
    for (int r = 1; r <= 5; ++r)
        ranks << qtext(t::RankRow).arg(r);
    categories->append(ranks);
    m_chancesAxis = new QValueAxis(chart);
    // Chances are small percentages, so labels keep three significant digits instead of a fixed
    // decimal count.
    m_chancesAxis->setLabelFormat(QStringLiteral("%.3g"));
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(m_chancesAxis, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(m_chancesAxis);
    auto* view = new QChartView(chart, page);
    view->setObjectName(controlName(ChancesChart));
    // Out of the Tab order: a picture says nothing to a screen reader, and the table beside
    // it holds the same figures.
    view->setFocusPolicy(Qt::NoFocus);
    view->setAccessibleName(qtext(t::ChancesChartTitle));
    view->setMinimumHeight(CFontUnits(font()).y(220));
    lower->addWidget(view, 2);
    layout->addLayout(lower, 1);
    return page;
}

QWidget* CListAnalysisWindow::buildHistoryPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Columns: draw, best rank, winners at ranks 1 to 5 and the amount won, eight in all, in the
    // order showHistory fills them.
    QStringList columns{qtext(t::DrawColumn), qtext(t::BestRankColumn)};
    for (int r = 1; r <= 5; ++r)
        columns << qtext(t::WinnersColumn).arg(r);
    columns << qtext(t::WonColumn);
    auto* upper = new QHBoxLayout;
    m_historyTable = makeTable(page, HistoryTable, t::HistoryTableName, columns);
    upper->addWidget(m_historyTable, 1);

    auto* chart = new QChart();
    chart->setTitle(qtext(t::BalanceChartTitle));
    m_balanceSeries = new QLineSeries(chart);
    m_balanceSeries->setName(qtext(t::BalanceSeries));
    m_expectedSeries = new QLineSeries(chart);
    m_expectedSeries->setName(qtext(t::ExpectedSeries));
    chart->addSeries(m_balanceSeries);
    chart->addSeries(m_expectedSeries);
    m_xAxis = new QValueAxis(chart);
    m_xAxis->setTitleText(qtext(t::DrawColumn));
    m_xAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_yAxis = new QValueAxis(chart);
    m_yAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_xAxis, Qt::AlignBottom);
    chart->addAxis(m_yAxis, Qt::AlignLeft);
    // Both lines share one pair of axes, so the balance and the expected balance compare on the
    // same scale.
    for (QLineSeries* series : {m_balanceSeries, m_expectedSeries}) {
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
    }
    auto* view = new QChartView(chart, page);
    view->setObjectName(controlName(BalanceChart));
    // Out of the Tab order, as the other chart: the table beside it has each draw's win,
    // the summary under it the totals.
    view->setFocusPolicy(Qt::NoFocus);
    view->setAccessibleName(qtext(t::BalanceChartTitle));
    view->setRenderHint(QPainter::Antialiasing);
    upper->addWidget(view, 1);
    layout->addLayout(upper, 1);

    m_summaryLayout = new QVBoxLayout;
    m_summaryLabel = new QLabel(page);
    m_summaryLabel->setObjectName(controlName(Summary));
    m_summaryLabel->setAccessibleName(qtext(t::SummaryName));
    m_summaryLabel->setWordWrap(true);
    m_summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summaryLayout->addWidget(m_summaryLabel);

    auto* carryoverRow = new QHBoxLayout;
    auto* carryoverLabel = new QLabel(qtext(t::CarryoverLabel), page);
    m_carryoverEdit = new QLineEdit(page);
    m_carryoverEdit->setObjectName(controlName(Carryover));
    m_carryoverEdit->setAccessibleName(qtext(t::CarryoverName));
    // Digits only, at most 13 and possibly none; no sign or separators can be typed.
    m_carryoverEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,13}")), m_carryoverEdit));
    m_carryoverEdit->setAlignment(Qt::AlignRight);
    m_carryoverEdit->setMaximumWidth(160);
    carryoverLabel->setBuddy(m_carryoverEdit);
    carryoverRow->addWidget(carryoverLabel);
    carryoverRow->addWidget(m_carryoverEdit);
    carryoverRow->addWidget(new QLabel(qtext(t::YenSuffix), page));
    carryoverRow->addStretch();
    m_summaryLayout->addLayout(carryoverRow);
    m_returnLabel = new QLabel(page);
    m_returnLabel->setObjectName(controlName(Return));
    m_returnLabel->setAccessibleName(qtext(t::ReturnName));
    m_returnLabel->setWordWrap(true);
    m_returnLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summaryLayout->addWidget(m_returnLabel);
    layout->addLayout(m_summaryLayout);
    return page;
}

void CListAnalysisWindow::startRun() {
    // A second start while one runs is ignored.
    if (isRunning())
        return;
    NumberList numbers;
    for (const QString& item : m_numbersEdit->text().split(
             QRegularExpression(qtext(ui_text::listAnalysis::NumberSeparators)), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = item.toInt(&ok);
        numbers.push_back(ok ? n : 0); // not a number: refused as one out of range
    }
    HistoryRange range{drawField(m_fromEdit), drawField(m_toEdit)};

    // Old reports are dropped and both pages redrawn empty before the run, so figures from a
    // previous run never stand beside new inputs.
    m_coverage.reset();
    m_history.reset();
    showCoverage();
    showHistory();
    jobs().start(
        [patterns = m_patterns, folders = m_folders, numbers, range, &progress = jobs().progress(),
         &keepRunning = jobs().keepRunning()] {
            RunResult result;
            Outcome<CoverageReport> coverage = analyseCoverage(patterns, numbers, progress, keepRunning);
            if (coverage.ok())
                result.coverage = std::move(coverage.value());
            else
                result.coverageRefusal = coverage.message();
            // A stop after the coverage ends the run with the coverage alone, before the database
            // is loaded.
            if (!keepRunning.load())
                return result;
            CDrawDatabase db;
            // The draw database is loaded afresh inside the worker; a refusal to load ends the
            // history part with its message.
            const DrawDatabaseLoad loaded = loadDrawDatabaseFile(db, databaseFile(folders));
            if (loaded.refusal) {
                result.historyRefusal = loaded.refusal->message;
                return result;
            }
            // The draws the player imported count with the shipped ones.
            const ResultsRecord record = loadWindowResultsRecord(folders);
            result.resultsSource = resultsSourceText(record);
            Outcome<HistoryReport> history =
                judgeHistory(patterns, db, prizeTableOf(record), range, progress, keepRunning);
            if (history.ok())
                result.history = std::move(history.value());
            else
                result.historyRefusal = history.message();
            return result;
        },
        [this](RunResult result) { onFinished(std::move(result)); });
}

void CListAnalysisWindow::onFinished(RunResult result) {
    // The reports replace the ones startRun cleared; a refused or stopped part stays empty and its
    // page stays blank.
    m_coverage = std::move(result.coverage);
    m_history = std::move(result.history);
    m_resultsSource = std::move(result.resultsSource);
    showCoverage();
    showHistory();
    // Export is enabled when either report exists, even if the other part was refused.
    m_csvButton->setEnabled(m_coverage || m_history);
    // The first refusal is enough: both parts refuse an empty list alike.
    if (!result.coverageRefusal.empty())
        warningBox(this, qtext(result.coverageRefusal));
    else if (!result.historyRefusal.empty())
        warningBox(this, qtext(result.historyRefusal));
}

void CListAnalysisWindow::showCoverage() {
    // Everything is cleared first, so an absent report leaves the page empty.
    m_coverageTable->setRowCount(0);
    m_chancesTable->setRowCount(0);
    m_chancesSet->remove(0, m_chancesSet->count());
    m_numbersLabel->clear();
    if (!m_coverage)
        return;
    QStringList numbers;
    for (std::int32_t n : m_coverage->numbers)
        numbers << QString::number(n);
    // The line shows the numbers joined with commas, then how many there are.
    m_numbersLabel->setText(qtext(t::NumbersLine).arg(numbers.join(QLatin1Char(','))).arg(numbers.size()));
    // Four coverage lines; in each, best values exist only for k up to the line's m, so a line
    // with m = 3 fills the columns for 0 to 3 and leaves 4 to 6 blank.
    m_coverageTable->setRowCount(4);
    for (int row = 0; row < 4; ++row) {
        const CoverageLine& line = m_coverage->lines[static_cast<std::size_t>(row)];
        QStringList cells{qtext(t::WinningAmong).arg(line.m), QString::number(line.subsets)};
        for (std::size_t k = 0; k < 7; ++k)
            cells << (static_cast<int>(k) <= line.m ? QString::number(line.best[k]) : QString());
        setRow(m_coverageTable, row, cells);
    }
    const RankChances& chances = m_coverage->chances;
    m_chancesTable->setRowCount(6);
    double highest = 0;
    for (int row = 0; row < 6; ++row) {
        // Rows 0 to 4 are ranks 1 to 5; row 5 is the chance of any prize, listed but not charted.
        const std::int64_t count = row < 5 ? chances.outcomes[static_cast<std::size_t>(row)] : chances.any;
        const double percent = 100.0 * static_cast<double>(count) / static_cast<double>(PossibleOutcomes);
        setRow(m_chancesTable, row,
               {row < 5 ? qtext(t::RankRow).arg(row + 1) : qtext(t::AnyRow), QString::number(count),
                chanceText(count)});
        if (row < 5) {
            m_chancesSet->append(percent);
            highest = std::max(highest, percent);
        }
    }
    // The axis ends 10% above the highest bar; when every chance is zero it spans 0 to 1 so the
    // range is never empty.
    m_chancesAxis->setRange(0, highest > 0 ? highest * 1.1 : 1);
    showEveryColumn(m_coverageTable);
    showEveryColumn(m_chancesTable);
}

void CListAnalysisWindow::showHistory() {
    m_historyTable->setRowCount(0);
    m_balanceSeries->clear();
    m_expectedSeries->clear();
    m_summaryLabel->clear();
    if (!m_history)
        return;
    const HistoryReport& h = *m_history;
    m_historyTable->setRowCount(static_cast<int>(h.draws.size()));
    QList<QPointF> balance, expected;
    // Each draw costs TicketPrice for every pattern in the list; e.g. 10 patterns and a draw with
    // no win lower the balance by 10 ticket prices.
    const auto perDraw = static_cast<double>(TicketPrice) * static_cast<double>(m_patterns.size());
    // low and high start at 0, so the balance axis always includes zero.
    double runningBalance = 0, runningExpected = 0, low = 0, high = 0;
    int unpaid = 0;
    for (int row = 0; row < static_cast<int>(h.draws.size()); ++row) {
        const HistoryDraw& d = h.draws[static_cast<std::size_t>(row)];
        QStringList cells{QString::number(d.draw), d.best ? qtext(t::RankRow).arg(d.best) : QString()};
        for (std::int32_t w : d.winners)
            cells << QString::number(w);
        QString won = d.prizesKnown ? yen(d.won) : qtext(t::UnknownAmount);
        // A win at a rank marked unpaid gets the mark in front and is counted for the summary
        // line.
        if (d.wonUnpaidRank) {
            won = qtext(t::UnpaidMark) + won;
            ++unpaid;
        }
        cells << won;
        setRow(m_historyTable, row, cells);
        // The balance adds each draw's win less its cost; the expected line does the same with the
        // draw's expected amount.
        runningBalance += static_cast<double>(d.won) - perDraw;
        runningExpected += d.expected - perDraw;
        balance.append(QPointF(d.draw, runningBalance));
        expected.append(QPointF(d.draw, runningExpected));
        low = std::min({low, runningBalance, runningExpected});
        high = std::max({high, runningBalance, runningExpected});
    }
    showEveryColumn(m_historyTable);
    m_balanceSeries->replace(balance);
    m_expectedSeries->replace(expected);
    // The draw axis is set only when there are draws; the balance axis always is, and an all-zero
    // range becomes 0 to 1 in roundTicks.
    if (!balance.isEmpty())
        setRoundTicks(m_xAxis, balance.front().x(), balance.back().x(), true);
    setRoundTicks(m_yAxis, low, high, true);

    const HistoryTotals& s = h.totals;
    // The summary lists the totals and the expected amount, then, when they apply, the draws
    // without known prizes, the unpaid wins and the popularity line, and always ends with the
    // results source.
    QStringList lines{qtext(t::TotalsLine)
                          .arg(s.draws)
                          .arg(yen(s.tickets), yen(s.cost), yen(s.won), yen(s.balance))
                          .arg(QString::number(s.returnRate, 'f', 1)),
                      qtext(t::ExpectedLine).arg(yen(s.expected))};
    if (s.drawsWithoutPrizes > 0)
        lines << qtext(t::UnknownDrawsLine).arg(s.drawsWithoutPrizes);
    if (unpaid > 0)
        lines << qtext(t::UnpaidLine).arg(unpaid);
    if (!m_popularityLine.isEmpty())
        lines << m_popularityLine;
    lines << m_resultsSource;
    // First, so that no total is read without it.
    if (!h.databaseWarning.empty())
        lines.prepend(qtext(h.databaseWarning));
    m_summaryLabel->setText(lines.join(QLatin1Char('\n')));
    m_summaryLabel->setAccessibleDescription(m_summaryLabel->text());
}

void CListAnalysisWindow::onCsvExport() {
    // Ignored during a run or before any report exists; an absent part is passed as null.
    if (isRunning() || (!m_coverage && !m_history))
        return;
    exportCsvLines(
        this, listAnalysisCsvLines(m_coverage ? &*m_coverage : nullptr, m_history ? &*m_history : nullptr));
}

CListAnalysisWindow* openListAnalysisWindow(QWidget* owner, const PatternList& patterns,
                                            const DataFolders& folders) {
    // The window is created with the owner as parent and opened through openAndRun before it is
    // returned.
    auto* window = new CListAnalysisWindow(patterns, folders, owner);
    window->openAndRun();
    return window;
}

} // namespace tsumugi::ui

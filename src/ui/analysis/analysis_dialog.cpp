/*
 * Runs the per-number statistics over the stored draws and shows them beside the draw list.
 * openWindow loads the draw database into m_store, fills both lists and, after an earlier
 * analysis, shows rows built from the store. 分析 reads the start draw, finds its index and runs
 * computeNumberStats as a background job; onAnalysisFinished writes the statistics back into the
 * store, refills the list, enables the exports and passes the chart data on. Sorting, both exports
 * and the chart selection all read the shown rows in m_shownRows. The draw table and chart windows
 * open on demand, one of each, and close with this window.
 */
#include "ui/analysis/analysis_dialog.h"

#include "analysis/analysis_export.h"
#include "analysis/analysis_texts.h"
#include "analysis/statistics.h"
#include "common/textnum.h"
#include "ui/analysis/analysis_charts.h"
#include "ui/analysis/draw_table_dialog.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/line_export.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/text_table_model.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"
#include "ui/mainform/main_form.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace tsumugi::ui {

// What the job hands back: the statistics and one gap histogram per number for the gap chart.
struct CAnalysisDialog::JobResult {
    NumberStats stats;
    std::vector<GapHistogram> gapHistograms;
};

namespace {

QLabel* addLabel(QWidget* parent, const QString& text, const QRect& rect) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    return label;
}

} // namespace

CAnalysisDialog::CAnalysisDialog(CMainForm* mainForm) : CJobDialog(nullptr), m_mainForm(mainForm) {
    setUpDialog(this, ids::dlg::Analysis, qtext(ui_text::analysis::Title));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    createControls();
}

CAnalysisDialog::~CAnalysisDialog() {
    delete m_table;
    delete m_charts;
}

// Made in the order Tab takes them.
void CAnalysisDialog::createControls() {
    createAnalysisList();
    createDrawList();
    createTargetAndProgress();
    createButtons();
    setFixedSize(1080, 660);
    placeInFontUnits(this);
}

// The per-number results; a header click sorts them.
void CAnalysisDialog::createAnalysisList() {
    addLabel(this, qtext(ui_text::analysis::AnalysisLabel), QRect(10, 6, 200, 20));
    QStringList headers;
    std::vector<int> widths;
    for (const AnalysisColumn& c : AnalysisListColumns) {
        headers << qtext(c.header);
        widths.push_back(c.width);
    }
    // Every cell right-aligned; one header and one width per entry of AnalysisListColumns.
    m_analysisModel = new CTextTableModel(headers, Qt::AlignRight, this);
    m_analysisList = new QTableView(this);
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    m_analysisList->setTabKeyNavigation(false);
    m_analysisList->setObjectName(controlName(ids::analysis::AnalysisList));
    m_analysisList->setModel(m_analysisModel);
    setUpReportList(m_analysisList, widths);
    m_analysisList->setGeometry(10, 26, 1060, 330);
    connect(m_analysisList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CAnalysisDialog::onColumnClicked);
    // The current row, not the selection, drives the gap chart, so moving with the arrow keys
    // updates it.
    connect(m_analysisList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CAnalysisDialog::onSelectionChanged);
}

// The stored draws.
void CAnalysisDialog::createDrawList() {
    addLabel(this, qtext(ui_text::common::WinningNumbers), QRect(10, 364, 200, 20));
    QStringList drawHeaders;
    for (const char* header : ui_text::common::DrawColumns)
        drawHeaders << qtext(header);
    m_drawModel = new CTextTableModel(drawHeaders, Qt::AlignRight, this);
    QStringList drawNames;
    for (const char* name : ui_text::common::DrawColumnNames)
        drawNames << qtext(name);
    // Visible headers and the names given to assistive technology come from separate text tables.
    m_drawModel->setAccessibleHeaders(drawNames);
    m_drawList = new QTableView(this);
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    m_drawList->setTabKeyNavigation(false);
    m_drawList->setObjectName(controlName(ids::analysis::DrawList));
    m_drawList->setModel(m_drawModel);
    setUpReportList(m_drawList, {55, 55, 30, 30, 30, 30, 30, 55});
    m_drawList->setGeometry(10, 384, 340, 266);
}

// The start draw, the progress bar, the note on use and the state line below them.
void CAnalysisDialog::createTargetAndProgress() {
    auto* target = new QGroupBox(qtext(ui_text::analysis::Target), this);
    target->setGeometry(370, 380, 340, 64);
    addLabel(target, qtext(ui_text::common::DrawPrefix), QRect(12, 28, 16, 22));
    m_startDrawEdit = addDigitsEdit(target, ids::analysis::StartDrawEdit, QRect(30, 28, 70, 22));
    m_startDrawEdit->setAlignment(Qt::AlignRight);
    // The up-down buttons step the start draw edit; their range is set anew at each opening.
    m_startDrawSpin = new CUpDown(m_startDrawEdit, target);
    m_startDrawSpin->setObjectName(controlName(ids::analysis::StartDrawSpin));
    m_startDrawSpin->setGeometry(100, 28, 16, 22);
    addLabel(target, qtext(ui_text::common::DrawSuffix), QRect(122, 28, 20, 22));
    addLabel(target, qtext(ui_text::analysis::UntilNow), QRect(144, 28, 180, 22));

    auto* progressGroup = new QGroupBox(qtext(ui_text::common::Progress), this);
    progressGroup->setGeometry(370, 452, 340, 60);
    m_progressBar = new QProgressBar(progressGroup);
    m_progressBar->setObjectName(controlName(ids::analysis::Progress));
    m_progressBar->setGeometry(12, 26, 316, 20);
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);

    auto* note = new QGroupBox(this);
    note->setGeometry(370, 524, 340, 64);
    addLabel(note, qtext(ui_text::analysis::UseLine1), QRect(12, 12, 320, 20));
    addLabel(note, qtext(ui_text::analysis::UseLine2), QRect(12, 34, 320, 20));
    // Empty unless the database was damaged: the lists and every prediction made from them
    // rest on what could be read.
    m_state = addLabel(this, QString(), QRect(370, 594, 340, 56));
    m_state->setObjectName(controlName(ids::analysis::State));
    m_state->setAccessibleName(qtext(ui_text::analysis::StateName));
    m_state->setWordWrap(true);
    m_state->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Selectable so a read warning can be copied.
    m_state->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// 分析, the table of drawn numbers, the exports, the charts and 終了; 分析 and 終了 are off
// while an analysis runs.
void CAnalysisDialog::createButtons() {
    auto addButton = [this](int id, const QString& text, int y) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(controlName(id));
        button->setGeometry(730, y, 150, 28);
        button->setAutoDefault(false);
        return button;
    };
    m_analyzeButton = addButton(ids::analysis::Analyze, qtext(ui_text::analysis::Analyze), 384);
    m_drawTableButton = addButton(ids::analysis::DrawTable, qtext(ui_text::common::DrawTable), 420);
    m_textButton = addButton(ids::analysis::TextExport, qtext(ui_text::analysis::Text), 456);
    m_csvButton = addButton(ids::analysis::CsvExport, qtext(ui_text::analysis::Csv), 492);
    m_chartsButton = addButton(ids::analysis::Charts, qtext(ui_text::analysis::Charts), 528);
    m_closeButton = addButton(ids::analysis::Close, qtext(ui_text::common::Close), 622);
    m_closeButton->setDefault(true);
    connect(m_analyzeButton, &QPushButton::clicked, this, &CAnalysisDialog::onAnalyze);
    connect(m_drawTableButton, &QPushButton::clicked, this, &CAnalysisDialog::onDrawTable);
    connect(m_textButton, &QPushButton::clicked, this, &CAnalysisDialog::onTextExport);
    connect(m_csvButton, &QPushButton::clicked, this, &CAnalysisDialog::onCsvExport);
    connect(m_chartsButton, &QPushButton::clicked, this, &CAnalysisDialog::onCharts);
    // The job runner takes these two buttons and the progress bar to switch off and drive while a
    // job runs.
    jobs().setControls({m_analyzeButton, m_closeButton});
    jobs().setProgressBar(m_progressBar);
    connect(m_closeButton, &QPushButton::clicked, this, &CAnalysisDialog::reject);
}

CDrawTableDialog* CAnalysisDialog::drawTable() const {
    return m_table;
}

CAnalysisChartsDialog* CAnalysisDialog::charts() const {
    return m_charts;
}

void CAnalysisDialog::openWindow(const std::filesystem::path& databasePath, bool analysisDone) {
    if (isVisible()) {
        // A second command while the window is open brings it forward instead of a
        // second window over the same object.
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        return;
    }
    // Only a fresh opening takes a new path and flag; the early return above keeps those of the
    // open window.
    m_analysisDone = analysisDone;
    m_databasePath = databasePath;
    initialiseWindow();
    show();
    raise();
    activateWindow();
}

void CAnalysisDialog::initialiseWindow() {
    // Exports stay off until there are statistics to export.
    setExportsEnabled(false);
    m_drawTableButton->setEnabled(true);
    m_progressBar->setValue(0);

    // A refused file is reported, and the window still opens with whatever m_store holds.
    if (const DrawDatabaseLoad loaded = loadDrawDatabaseFile(m_store, m_databasePath); loaded.refusal)
        plainBox(this, qtext(loaded.refusal->message));
    // The read warning is empty for an undamaged database, leaving the state line blank.
    m_state->setText(qtext(m_store.m_readWarning));
    fillDrawList();

    if (m_analysisDone) {
        // The statistics survive in the store from the last analysis of this run.
        fillAnalysisList();
        setExportsEnabled(true);
    } else {
        m_shownRows.clear();
        for (int k = 0; k < LottoNumbers; ++k) {
            AnalysisRow row;
            // Placeholder rows hold only the number, two-digit, in the first column and column 13:
            // number 1 gives "01"; other cells stay empty until an analysis.
            row[0] = row[13] = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0')).toStdString();
            m_shownRows.push_back(row);
        }
        showRows();
    }
    m_startDrawSpin->setRange(1, analysisStartDrawBound(m_store));
    showValues();
}

void CAnalysisDialog::fillDrawList() {
    std::vector<QStringList> rows;
    rows.reserve(m_store.size());
    for (std::size_t i = 0; i < m_store.size(); ++i) {
        // Each row lists the draw number, its main numbers, then the bonus number.
        const DrawRecord d = shownDraw(m_store.row(i));
        QStringList row{qtext(d.drawNumber)};
        for (const std::string& n : d.mainNumbers)
            row << qtext(n);
        row << qtext(d.bonusNumber);
        rows.push_back(row);
    }
    m_drawModel->setRows(std::move(rows));
}

void CAnalysisDialog::fillAnalysisList() {
    // Back to number order after every analysis and every opening.
    m_shownRows = analysisRows(m_store);
    showRows();
}

void CAnalysisDialog::showRows() {
    std::vector<QStringList> rows;
    rows.reserve(m_shownRows.size());
    for (const AnalysisRow& r : m_shownRows) {
        QStringList row;
        for (const std::string& cell : r)
            row << qtext(cell);
        rows.push_back(row);
    }
    m_analysisModel->setRows(std::move(rows));
}

void CAnalysisDialog::setExportsEnabled(bool enabled) {
    m_csvButton->setEnabled(enabled);
    m_textButton->setEnabled(enabled);
    // Charts also need chart data, which only onAnalysisFinished fills; statistics read back from
    // the store alone leave the button off while it is empty.
    m_chartsButton->setEnabled(enabled && !m_chartData.empty());
}

bool CAnalysisDialog::takeValues() {
    CValueReader reader(this);
    reader.integer(m_startDrawEdit, m_startDraw);
    // When this is false, onAnalyze and the text export stop before doing anything.
    return reader.ok();
}

void CAnalysisDialog::showValues() {
    // Blocking the edit's signals keeps this fill from passing for a user edit.
    const QSignalBlocker blocker(m_startDrawEdit);
    m_startDrawEdit->setText(QString::number(m_startDraw));
}

void CAnalysisDialog::onAnalyze() {
    // A click while a job runs does nothing, and an unreadable start draw stops before any work.
    if (isRunning() || !takeValues())
        return;
    const Outcome<std::size_t> start = findAnalysisStart(m_store, m_startDraw);
    if (!start) {
        // The statistics are cleared; the list keeps what it shows until a new analysis.
        NumberStats zero;
        zero.resetToZero();
        // Zeroed statistics go into the store so it keeps no figures from an earlier range.
        applyNumberStats(m_store, zero);
        plainBox(this, qtext(start.message()));
        return;
    }
    jobs().start(
        [draws = static_cast<const CDrawDatabase&>(m_store), index = *start, &progress = jobs().progress()] {
            JobResult result;
            result.stats = computeNumberStats(draws, index, progress, &result.gapHistograms);
            return result;
        },
        [this, analysed = static_cast<std::int32_t>(m_store.size() - *start)](const JobResult& result) {
            m_chartData.drawsInRange = analysed;
            onAnalysisFinished(result);
        });
}

void CAnalysisDialog::onAnalysisFinished(const JobResult& result) {
    // The statistics go into the store before fillAnalysisList, which builds its rows from the
    // store.
    applyNumberStats(m_store, result.stats);
    m_chartData.stats = result.stats;
    m_chartData.gapHistograms = result.gapHistograms;
    // The last stored draw number, or 0 with no draws.
    m_chartData.latestDraw = m_store.empty() ? 0 : atoiRule(m_store.m_drawNumbers.back());
    // An open chart window is refreshed here; one opened later gets the data from onCharts.
    if (m_charts)
        m_charts->showAnalysis(m_chartData);
    fillAnalysisList();
    setExportsEnabled(true);
    m_analysisDone = true;
    announce(this, qtext(ui_text::announce::AnalysisDone).arg(m_chartData.drawsInRange));
    emit analysisShown();
}

void CAnalysisDialog::onColumnClicked(int column) {
    // Sorting reorders m_shownRows itself, so both exports and the chart selection follow the
    // order on screen.
    sortAnalysisRows(m_shownRows, column, m_sortDirection.takeDescending());
    showRows();
}

void CAnalysisDialog::onDrawTable() {
    // One draw table at a time: its button stays off until the table reports closed.
    if (m_table)
        return;
    m_table = new CDrawTableDialog(m_store);
    m_table->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_table, &CDrawTableDialog::closed, this, &CAnalysisDialog::onDrawTableClosed);
    m_drawTableButton->setEnabled(false);
    m_table->show();
}

void CAnalysisDialog::onDrawTableClosed() {
    if (m_table)
        m_table->deleteLater();
    m_drawTableButton->setEnabled(true);
}

void CAnalysisDialog::onCsvExport() {
    exportCsvLines(this, analysisCsvLines(m_shownRows));
}

void CAnalysisDialog::onTextExport() {
    // The title names the start draw in the field now, which may differ from the one analysed.
    if (!takeValues())
        return;
    exportLines(this, qtext(ui_text::saving::TextCaption), qtext(ui_text::common::TextFileFilter),
                QStringLiteral("txt"), analysisTextLines(m_shownRows, m_startDraw));
}

void CAnalysisDialog::onCharts() {
    if (m_chartData.empty())
        return;
    if (!m_charts) {
        m_charts = new CAnalysisChartsDialog;
        m_charts->setAttribute(Qt::WA_DeleteOnClose);
        m_charts->showAnalysis(m_chartData);
        // The new window starts with the number whose row is current in the list.
        onSelectionChanged();
    }
    m_charts->show();
    m_charts->raise();
    m_charts->activateWindow();
}

void CAnalysisDialog::onSelectionChanged() {
    if (!m_charts)
        return;
    const QModelIndex current = m_analysisList->selectionModel()->currentIndex();
    // Without a current row the index is size(), past the end, which gives 0 below.
    const std::size_t row = current.isValid() ? static_cast<std::size_t>(current.row()) : m_shownRows.size();
    // The number comes from the row's first cell because sorting breaks the link between row and
    // number: row 0 may hold "17", giving 17.
    m_charts->setSelectedNumber(row < m_shownRows.size() ? atoiRule(m_shownRows[row][0]) : 0);
}

void CAnalysisDialog::reject() {
    // An analysis cannot be stopped: the window stays until its result has landed.
    if (!endJobForClose())
        return;
    // The draw table and chart windows close together with this one.
    if (m_table)
        m_table->close();
    if (m_charts)
        m_charts->close();
    QDialog::reject();
    m_databasePath.clear();
    if (m_mainForm)
        m_mainForm->analysisDialogClosed(m_analysisDone);
}

} // namespace tsumugi::ui

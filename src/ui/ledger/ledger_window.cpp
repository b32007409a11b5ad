/*
 * Shows the ledger file in a modeless dialog: a sortable list of entries, their totals, a
 * running-balance chart and a per-month bar chart, with delete and CSV export. reload reads the
 * file and completes any entries the results record can now fill. It also collects the years, and
 * showEntries filters by year and fills the list, the totals and both charts from the same
 * filtered entries. m_usable records whether the file could be read, and it gates the buttons and
 * the year box. Deleting opens the store only when the file already exists, then reloads whatever
 * the outcome.
 */
#include "ui/ledger/ledger_window.h"

#include "judge/result_fields.h"
#include "ledger/ledger_export.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"
#include "ui/analysis/chart_axes.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/results_source.h"
#include "ui/kit/ui_texts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace tsumugi::ui {

namespace t = ui_text::ledger;
using namespace ids::ledger;

namespace {

// The list sorts on this role rather than the shown text, so amounts with thousands separators and
// labels such as the rank cell sort by value.
constexpr int SortRole = Qt::UserRole;
// Set only on the first cell of each row; selectedId reads it from there.
constexpr int IdRole = Qt::UserRole + 1;

enum Column {
    IdColumn,
    DrawColumn,
    DateColumn,
    DocumentColumn,
    TicketsColumn,
    ContinuationColumn,
    CostColumn,
    WonColumn,
    RankColumn,
    ColumnCount
};

QString yen(std::int64_t amount) {
    return qtext(groupThousands(std::to_string(amount)));
}

QStandardItem* cell(const QString& text, const QVariant& sortValue, bool number) {
    auto* item = new QStandardItem(text);
    item->setData(sortValue, SortRole);
    item->setEditable(false);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString dateOf(const LedgerEntry& e) {
    // When there is no draw date, the first ten characters of recordedAt stand in for it.
    return qtext(e.drawDate.empty() ? e.recordedAt.substr(0, 10) : e.drawDate);
}

// The best rank won: 1 to 5, 6 for none, 7 for an entry not judged yet (sorted last).
int rankOrder(const LedgerEntry& e) {
    if (!e.judged)
        return 7;
    const int rank = bestRank(e);
    return rank > 0 ? rank : 6;
}

// What an entry won as the list and the best line show it.
QString wonText(const LedgerEntry& e) {
    if (!e.judged)
        return qtext(t::NotJudged);
    return e.won ? yen(*e.won) : qtext(t::UnknownAmount);
}

// The chart view starts with an empty chart that showCharts replaces later; the minimum size
// scales with the parent's font.
QChartView* chartView(int id, const QString& name, QWidget* parent) {
    auto* view = new QChartView(new QChart(), parent);
    // Out of the Tab order: a picture says nothing to a screen reader; the list beside it
    // holds the entries it is drawn from, the totals above it their sums.
    view->setFocusPolicy(Qt::NoFocus);
    view->setObjectName(controlName(id));
    view->setAccessibleName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(CFontUnits(parent->font()).size(QSize(360, 260)));
    return view;
}

// A line of the window's state: selectable, wrapping, named for a screen reader.
QLabel* addReadout(QWidget* parent, int id, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(controlName(id));
    label->setAccessibleName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

void replaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    // QChartView::setChart releases the previous chart without deleting it, so it is deleted here
    // once the new one is in place.
    view->setChart(chart);
    delete old;
}

} // namespace

// The window does not read the file here; the caller runs reload after building it.
CLedgerWindow::CLedgerWindow(std::filesystem::path ledgerPath, DataFolders folders, QWidget* parent)
    : QDialog(parent), m_path(std::move(ledgerPath)), m_folders(std::move(folders)) {
    setUpDialog(this, ids::dlg::Ledger, qtext(t::Caption));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Modeless, so the main window stays usable while the ledger is open.
    setModal(false);

    m_status = addReadout(this, Status, qtext(t::StatusName));
    m_source = addReadout(this, ResultsSource, qtext(t::ResultsSourceName));

    auto* yearLabel = new QLabel(qtext(t::Year), this);
    m_yearBox = new QComboBox(this);
    m_yearBox->setObjectName(controlName(Year));
    m_yearBox->setAccessibleName(qtext(t::Year));
    yearLabel->setBuddy(m_yearBox);

    m_totals = addReadout(this, Totals, qtext(t::TotalsName));
    createTable();
    QTabWidget* charts = createCharts();

    m_deleteButton = new QPushButton(qtext(t::Delete), this);
    m_deleteButton->setObjectName(controlName(Delete));
    m_csvButton = new QPushButton(qtext(t::CsvExport), this);
    m_csvButton->setObjectName(controlName(CsvExport));
    auto* close = new QPushButton(qtext(t::Close), this);
    close->setObjectName(controlName(Close));
    arrange(yearLabel, charts, close);

    // activated fires only on the user's choice, so the setCurrentIndex calls in fillYears and
    // showYear do not loop back into showEntries.
    connect(m_yearBox, &QComboBox::activated, this,
            [this](int index) { showYear(m_yearBox->itemData(index).toInt()); });
    // The delete button depends on having a selected row, so it is updated each time the selection
    // changes.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLedgerWindow::updateButtons);
    connect(m_deleteButton, &QPushButton::clicked, this, &CLedgerWindow::onDelete);
    connect(m_csvButton, &QPushButton::clicked, this, &CLedgerWindow::onCsvExport);
    // Close only hides the dialog; the commands object keeps it and shows it again later.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The ledger's entries, one row each, sorted by draw until a header is clicked.
void CLedgerWindow::createTable() {
    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels({qtext(t::IdColumn), qtext(ui_text::common::DrawColumn),
                                        qtext(t::DateColumn), qtext(t::DocumentColumn),
                                        qtext(t::TicketsColumn), qtext(t::ContinuationColumn),
                                        qtext(t::CostColumn), qtext(t::WonColumn), qtext(t::BestRankColumn)});
    // Sorting uses SortRole, so clicking a header orders rows by the values set in cell rather
    // than by the formatted text.
    m_model->setSortRole(SortRole);
    m_table = new QTableView(this);
    m_table->setObjectName(controlName(List));
    m_table->setAccessibleName(qtext(t::ListName));
    m_table->setModel(m_model);
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    m_table->setTabKeyNavigation(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(true);
    // Sorting by draw sets the header's sort indicator, and showEntries reads that indicator back
    // after every refill.
    m_table->sortByColumn(DrawColumn, Qt::AscendingOrder);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// The balance and the months, one tab each.
QTabWidget* CLedgerWindow::createCharts() {
    auto* charts = new QTabWidget(this);
    charts->setObjectName(controlName(Charts));
    charts->setAccessibleName(qtext(t::ChartsName));
    m_balanceView = chartView(BalanceChart, qtext(t::BalanceChart), charts);
    m_monthView = chartView(MonthChart, qtext(t::MonthChart), charts);
    charts->addTab(m_balanceView, qtext(t::BalanceChart));
    charts->addTab(m_monthView, qtext(t::MonthChart));
    return charts;
}

// The status lines and the year above, the list beside the charts, the buttons below.
void CLedgerWindow::arrange(QLabel* yearLabel, QTabWidget* charts, QPushButton* close) {
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(m_yearBox);
    yearRow->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_table, 3);
    middle->addWidget(charts, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_csvButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_source);
    layout->addLayout(yearRow);
    layout->addWidget(m_totals);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    // Sized in the units of the font, so a larger font brings a larger window.
    resize(CFontUnits(font()).size(QSize(1000, 560)));
    fitToScreen(this);
}

QChart* CLedgerWindow::balanceChart() const {
    return m_balanceView->chart();
}

QChart* CLedgerWindow::monthChart() const {
    return m_monthView->chart();
}

void CLedgerWindow::reload() {
    // Cleared first, so a file that fails to read leaves an empty list and disabled buttons rather
    // than stale rows.
    m_entries.clear();
    m_usable = false;
    // A few milliseconds: read here, on each opening, so an import meanwhile counts.
    const ResultsRecord record = loadWindowResultsRecord(m_folders);
    setNamedLabelText(m_source, resultsSourceText(record));
    const QString shownPath = QDir::toNativeSeparators(QString::fromStdU16String(m_path.u16string()));
    // A missing file counts as usable: the list is empty, and the status line still names where
    // the ledger will be made.
    if (LedgerStore::missing(m_path)) {
        // Nothing recorded yet: the file is made by the first record.
        m_usable = true;
        setNamedLabelText(m_status, shownPath);
    } else {
        // Reading needs no write permission (a ledger in a read-only folder is still shown,
        // completed but not written).
        Outcome<std::vector<LedgerEntry>> entries = entriesCompletedByRecord(m_path, record);
        if (entries.ok()) {
            m_entries = std::move(entries).value();
            m_usable = true;
            setNamedLabelText(m_status, shownPath);
        } else {
            setNamedLabelText(m_status, qtext(entries.message()));
            // The box appears once for each reload, while the status line keeps the message for as
            // long as the window shows.
            warningBox(this, qtext(entries.message()));
        }
    }
    fillYears();
    showEntries();
}

void CLedgerWindow::fillYears() {
    // Newest year first, and duplicates collapse, so each year appears once in the box.
    std::set<int, std::greater<>> years;
    for (const LedgerEntry& e : m_entries)
        years.insert(entryYear(e));
    // A chosen year with no entries left, for example after its last entry was deleted, falls back
    // to 0, which means every year.
    if (!years.count(m_year))
        m_year = 0;
    m_yearBox->clear();
    m_yearBox->addItem(qtext(t::AllYears), 0);
    for (int year : years)
        m_yearBox->addItem(qtext(t::YearItem).arg(year), year);
    // findData returns -1 for a year that is not listed, and std::max turns that into index 0, the
    // every-year item.
    m_yearBox->setCurrentIndex(std::max(0, m_yearBox->findData(m_year)));
}

void CLedgerWindow::showYear(int year) {
    m_year = year;
    m_yearBox->setCurrentIndex(std::max(0, m_yearBox->findData(year)));
    showEntries();
}

void CLedgerWindow::showEntries() {
    m_shown.clear();
    for (const LedgerEntry& e : m_entries)
        if (m_year == 0 || entryYear(e) == m_year)
            m_shown.push_back(e);
    const Outcome<LedgerSummary> summary = summarize(m_shown);
    // On a failed summary the stored totals are reset to zero, and the message takes the place of
    // the totals line.
    m_summary = summary.ok() ? *summary : LedgerSummary{};

    // Rows are rebuilt from scratch on every call; the selection goes with them.
    m_model->removeRows(0, m_model->rowCount());
    for (const LedgerEntry& e : m_shown) {
        const int rank = rankOrder(e);
        QList<QStandardItem*> row{
            cell(QString::number(e.id), QVariant::fromValue<qlonglong>(e.id), true),
            cell(QString::number(e.drawNumber), QVariant::fromValue<qlonglong>(e.drawNumber), true),
            cell(dateOf(e), dateOf(e), false),
            cell(qtext(e.documentName), qtext(e.documentName), false),
            cell(QString::number(e.tickets), QVariant::fromValue<qlonglong>(e.tickets), true),
            cell(QString::number(e.continuation), QVariant::fromValue<qlonglong>(e.continuation), true),
            cell(yen(e.cost), QVariant::fromValue<qlonglong>(e.cost), true),
            cell(wonText(e), QVariant::fromValue<qlonglong>(e.won.value_or(e.judged ? -1 : -2)), true),
            cell(rank <= 5 ? qtext(t::RankCell).arg(rank) : qtext(rank == 6 ? t::NoPrize : t::NotJudged),
                 rank, false)};
        // The id lives on the first cell only, matching the IdColumn that selectedId asks the
        // selection model for.
        row.front()->setData(QVariant::fromValue<qlonglong>(e.id), IdRole);
        m_model->appendRow(row);
    }
    // Appending rows does not reorder them, so the column and direction the user last chose on the
    // header are applied again.
    m_table->sortByColumn(m_table->horizontalHeader()->sortIndicatorSection(),
                          m_table->horizontalHeader()->sortIndicatorOrder());
    showEveryColumn(m_table);

    const LedgerSummary& s = m_summary;
    if (!summary.ok()) {
        setNamedLabelText(m_totals, qtext(summary.message()));
    } else {
        QString totals =
            qtext(t::TotalsLine)
                .arg(s.entries)
                .arg(yen(s.spent), yen(s.won), yen(s.balance), qtext(percentText(s.returnPermille)));
        if (s.waiting > 0)
            totals += qtext(t::WaitingPart).arg(s.waiting);
        if (s.waitingPrizes > 0)
            totals += qtext(t::WaitingPrizesPart).arg(s.waitingPrizes);
        totals += QLatin1Char('\n');
        // s.best is empty when no shown entry qualifies, and then the second line says so instead.
        if (s.best) {
            // The rank as the rows show it, then the amount (未確定 until the prizes are known).
            const int rank = bestRank(*s.best);
            QString win = rank > 0 ? qtext(t::RankCell).arg(rank) + QLatin1Char(' ') : QString();
            win += s.best->won ? qtext(t::YenCell).arg(yen(*s.best->won)) : qtext(t::UnknownAmount);
            totals += qtext(t::BestLine).arg(s.best->drawNumber).arg(qtext(s.best->documentName), win);
        } else {
            totals += qtext(t::NoBest);
        }
        setNamedLabelText(m_totals, totals);
    }
    showCharts();
    updateButtons();
}

void CLedgerWindow::showCharts() {
    // The running balance, entry by entry in draw order.
    auto* balance = new QChart();
    balance->setTitle(qtext(t::BalanceChart));
    auto* line = new QLineSeries(balance);
    line->setName(qtext(t::BalanceSeries));
    // In doubles: a chart needs no exact yen, and cannot wrap.
    double running = 0;
    // Both bounds start at 0 so the axis always includes zero. Example: costs 600 and 600, wins
    // none and 1000, give -600 then -200, so the axis spans -600 to 0.
    double low = 0, high = 0;
    for (const LedgerEntry& e : m_shown) {
        running += static_cast<double>(e.won.value_or(0)) - static_cast<double>(e.cost);
        line->append(static_cast<double>(e.drawNumber), running);
        low = std::min(low, running);
        high = std::max(high, running);
    }
    balance->addSeries(line);
    // Whole draws and yen on round ticks. The amounts' 円 is in the series' name: an upright
    // axis would turn its title on its side.
    auto* drawAxis = new QValueAxis(balance);
    drawAxis->setTitleText(qtext(ui_text::common::DrawColumn));
    // With no entries the draw axis keeps its own default range.
    if (!m_shown.empty())
        setRoundTicks(drawAxis, static_cast<double>(m_shown.front().drawNumber),
                      static_cast<double>(m_shown.back().drawNumber), true);
    auto* balanceAxis = new QValueAxis(balance);
    setRoundTicks(balanceAxis, low, high, true);
    balance->addAxis(drawAxis, Qt::AlignBottom);
    balance->addAxis(balanceAxis, Qt::AlignLeft);
    line->attachAxis(drawAxis);
    line->attachAxis(balanceAxis);
    replaceChart(m_balanceView, balance);

    // Spending and winnings per month.
    std::map<std::string, std::pair<double, double>> months;
    for (const LedgerEntry& e : m_shown) {
        // std::map keeps the months in key order, so the bars follow the ordering of the strings
        // that entryMonth returns.
        auto& [spent, won] = months[entryMonth(e)];
        spent += static_cast<double>(e.cost);
        won += static_cast<double>(e.won.value_or(0));
    }
    auto* monthly = new QChart();
    monthly->setTitle(qtext(t::MonthChart));
    auto* spentSet = new QBarSet(qtext(t::MonthSeries));
    auto* wonSet = new QBarSet(qtext(t::WonSeries));
    QStringList categories;
    // Starting at 1 keeps the amount axis from collapsing to zero height when there are no entries
    // or every sum is zero.
    double top = 1;
    for (const auto& [month, sums] : months) {
        categories << qtext(month);
        spentSet->append(sums.first);
        wonSet->append(sums.second);
        top = std::max({top, sums.first, sums.second});
    }
    auto* bars = new QBarSeries(monthly);
    bars->append(spentSet);
    bars->append(wonSet);
    monthly->addSeries(bars);
    auto* monthAxis = new QBarCategoryAxis(monthly);
    monthAxis->append(categories);
    auto* amountAxis = new QValueAxis(monthly);
    setRoundTicks(amountAxis, 0, top, true);
    monthly->addAxis(monthAxis, Qt::AlignBottom);
    monthly->addAxis(amountAxis, Qt::AlignLeft);
    bars->attachAxis(monthAxis);
    bars->attachAxis(amountAxis);
    replaceChart(m_monthView, monthly);
}

std::int64_t CLedgerWindow::selectedId() const {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows(IdColumn);
    // Returns 0 when nothing is selected; that is the value the delete button checks for.
    return rows.isEmpty() ? 0 : rows.front().data(IdRole).toLongLong();
}

void CLedgerWindow::updateButtons() {
    // Deleting needs both a readable file and a selected row; export needs only the readable file.
    m_deleteButton->setEnabled(m_usable && selectedId() != 0);
    m_csvButton->setEnabled(m_usable);
    m_yearBox->setEnabled(m_usable);
}

void CLedgerWindow::onDelete() {
    const std::int64_t id = selectedId();
    // The entry is looked up among the shown entries so the question can name its draw and
    // document.
    const auto entry =
        std::find_if(m_shown.begin(), m_shown.end(), [id](const LedgerEntry& e) { return e.id == id; });
    if (entry == m_shown.end())
        return;
    const QString question = qtext(t::DeleteQuestion).arg(entry->drawNumber).arg(qtext(entry->documentName));
    if (CMessageBoxes::current().askYesNo(this, question) != QMessageBox::Yes)
        return;
    // ExistingOnly keeps a delete from creating a ledger file that is not there.
    Outcome<LedgerStore> store = LedgerStore::open(m_path, LedgerStore::Open::ExistingOnly);
    const Outcome<void> removed = store.ok() ? store->remove(id) : Outcome<void>(store.refusal());
    if (!removed.ok())
        warningBox(this, qtext(removed.message()));
    // Reload runs even after a failed delete, so the window matches the file as it now stands.
    reload();
}

void CLedgerWindow::onCsvExport() {
    const QString path = CFileDialogs::current().exportFileName(
        this, qtext(ui_text::saving::CsvCaption), qtext(ui_text::common::CsvFilter), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // What the window shows: the year chosen, in draw order. The file dialog asked before
    // replacing a file; the ledger itself and the program's other stores are refused here.
    if (const Outcome<void> written =
            exportLedgerCsv(m_shown, std::filesystem::path(path.toStdU16String()), m_path);
        !written.ok())
        warningBox(this, qtext(written.message()));
}

} // namespace tsumugi::ui

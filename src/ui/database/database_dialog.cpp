#include "ui/database/database_dialog.h"

#include "common/textnum.h"
#include "drawdb/csv_import.h"
#include "drawdb/drawdb_texts.h"
#include "drawdb/maintenance.h"
#include "judge/result_fields.h"
#include "results/results_download.h"
#include "results/results_import.h"
#include "ui/app/settings_store.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace tsumugi::ui {

namespace {

// What a download job hands back: the page or pages, and the record it wrote them to.
template <class Result> struct DownloadJobResult {
    Result result;
    ResultsRecord recorded;
    std::vector<std::string> messages;
};

constexpr std::array<int, CDrawListModel::ColumnCount> ColumnWidths = {55, 55, 30, 30, 30, 30, 30, 55,
                                                                       78, 86, 76, 66, 56, 50, 104};
// How much wider the list is for the record's columns.
constexpr int RecordWidth = 78 + 86 + 76 + 66 + 56 + 50 + 104;

// Selects the row and scrolls it into view without copying it into the entry fields: after
// 追加 and 変更 the fields stay empty for the next draw.
void selectRowQuietly(QTableView* list, int row) {
    if (row < 0 || row >= list->model()->rowCount())
        return;
    const QModelIndex index = list->model()->index(row, 0);
    {
        const QSignalBlocker quiet(list->selectionModel());
        list->selectionModel()->select(index,
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    // The list was just refilled: its scroll range still ends at the old last row, so the
    // layout comes first, or a row added at the end would stay just out of view.
    list->doItemsLayout();
    list->scrollTo(index);
    list->viewport()->update();
}

} // namespace

// ---- the list

CDrawListModel::CDrawListModel(const CDrawDatabase& store, const ResultsRecord& record, QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_record(record) {}

int CDrawListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_store.size());
}

int CDrawListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

const DrawResult* CDrawListModel::resultOf(int row) const {
    const std::vector<std::string>& draws = m_store.m_drawNumbers;
    if (row < 0 || static_cast<std::size_t>(row) >= draws.size())
        return nullptr;
    // The draw number as the analysis reads it; a row typed as "0084" is draw 84 too.
    const std::int32_t draw = atoiRule(draws[static_cast<std::size_t>(row)]);
    return draw > 0 ? m_record.find(draw) : nullptr;
}

// Unknown is an empty cell, never 0; a rank nobody won says so.
QString CDrawListModel::recordCell(const DrawResult* result, int column) const {
    if (!result)
        return {};
    const int k = column - DrawColumns;
    std::optional<std::int64_t> amount;
    if (k == 0)
        return qtext(result->date);
    if (k >= 1 && k <= 5) {
        amount = result->prizes[static_cast<std::size_t>(k - 1)];
        if (amount && *amount == 0)
            return qtext(ui_text::database::NoWinner);
    } else {
        amount = result->carryover;
    }
    return amount ? qtext(groupThousands(std::to_string(*amount))) : QString();
}

QString CDrawListModel::accessibleCell(int row, int column) const {
    const QString heading = headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (column < DrawColumns) {
        const QString text = data(index(row, column), Qt::DisplayRole).toString();
        return heading.isEmpty() ? text : heading + QLatin1Char(' ') + text;
    }
    const QString text = recordCell(resultOf(row), column);
    QString said = text;
    if (text.isEmpty())
        said = qtext(ui_text::database::Unknown);
    else if (column > DrawColumns && text != qtext(ui_text::database::NoWinner))
        said = qtext(ui_text::database::Yen).arg(text);
    return heading + QLatin1Char(' ') + said;
}

// The whole row as one text: what a screen reader says of the draw, record included.
QString CDrawListModel::accessibleRow(int row) const {
    QStringList parts;
    for (int c = 0; c < ColumnCount; ++c)
        parts << accessibleCell(row, c);
    return parts.join(QLatin1Char(' '));
}

QVariant CDrawListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::AccessibleTextRole)
        return accessibleCell(index.row(), index.column());
    if (role == Qt::AccessibleDescriptionRole)
        return accessibleRow(index.row());
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() >= DrawColumns)
        return recordCell(resultOf(index.row()), index.column());
    const auto row = static_cast<std::size_t>(index.row());
    const std::vector<std::string>& column = *m_store.textArrays()[static_cast<std::size_t>(index.column())];
    return row < column.size() ? qtext(shownText(column[row])) : QString();
}

QVariant CDrawListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return section < DrawColumns
                   ? qtext(ui_text::common::DrawColumns[static_cast<std::size_t>(section)])
                   : qtext(ui_text::database::RecordColumns[static_cast<std::size_t>(section - DrawColumns)]);
    // The blank headers under 本数字 have names of their own for screen readers.
    if (role == Qt::AccessibleTextRole && section < DrawColumns)
        return qtext(ui_text::common::DrawColumnNames[static_cast<std::size_t>(section)]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void CDrawListModel::refill() {
    beginResetModel();
    endResetModel();
}

void CDrawListModel::recordChanged() {
    if (rowCount() > 0)
        emit dataChanged(index(0, DrawColumns), index(rowCount() - 1, ColumnCount - 1));
}

// ---- the dialog

CDatabaseDialog::CDatabaseDialog(const std::filesystem::path& databasePath, const DrawRecord& entry,
                                 const DataFolders& folders, QWidget* parent)
    : CJobDialog(parent), m_path(databasePath), m_folders(folders), m_recordStore(resultsStorePath(folders)) {
    setUpDialog(this, ids::dlg::Database, qtext(ui_text::database::Title));
    createControls();
    setEntry(entry);
    // Read here, on the window's thread: the shipped table and the player's store take a
    // few milliseconds, less than the draw database beside them.
    m_record = loadResultsRecord(m_folders, m_recordStore);
    showRecordState();

    const DrawDatabaseLoad loaded = loadDrawDatabaseFile(m_store, m_path);
    if (loaded.refusal)
        plainBox(this, qtext(loaded.refusal->message));
    // A file that was not read cleanly is never written over: the commands that save stay
    // off, and the state says why.
    if (loaded.saveRefusal) {
        m_saveRefusal = qtext(loaded.saveRefusal->message);
        if (!loaded.refusal)
            warningBox(this, m_saveRefusal);
        m_state->setText(m_saveRefusal);
        setCommandsEnabled(true);
    }
    m_model->refill();
    // The latest draws are the ones looked at.
    m_list->scrollToBottom();
    // An empty store proposes draw 1.
    if (m_drawNumberText.isEmpty())
        m_drawNumberText = qtext(shownText(m_store.nextDrawNumberText()));
    showValues();
}

// The runner stops the search and joins the job when it goes; the job holds copies of
// what it reads.
CDatabaseDialog::~CDatabaseDialog() = default;

// Made in the order Tab takes them.
void CDatabaseDialog::createControls() {
    createList();
    createEntryFields();
    createCommands();
    createStateLines();
    setFixedSize(488 + RecordWidth, 436);
    placeInFontUnits(this);
}

// The stored draws with the record's columns beside them.
void CDatabaseDialog::createList() {
    auto* listLabel = new QLabel(qtext(ui_text::common::WinningNumbers), this);
    listLabel->setGeometry(12, 8, 120, 18);

    m_model = new CDrawListModel(m_store, m_record, this);
    m_list = new QTableView(this);
    // One Tab stop: the arrows move inside the list, Tab leaves it.
    m_list->setTabKeyNavigation(false);
    m_list->setObjectName(controlName(ids::db::DrawList));
    m_list->setGeometry(12, 28, 352 + RecordWidth, 300);
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setSortingEnabled(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    // Fixed row heights: the view never measures the rows, so thousands show at once.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->horizontalHeader()->setMinimumSectionSize(20);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < CDrawListModel::ColumnCount; ++c)
        m_list->setColumnWidth(c, ColumnWidths[static_cast<std::size_t>(c)]);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CDatabaseDialog::onSelectionChanged);
    // A row left selected after 追加 or 変更 is taken into the fields when pressed again.
    connect(m_list, &QAbstractItemView::pressed, this, &CDatabaseDialog::onSelectionChanged);
}

// The draw to add or change: 第_回, the six 本数字 and ボーナス.
void CDatabaseDialog::createEntryFields() {
    auto* dai = new QLabel(qtext(ui_text::common::DrawPrefix), this);
    dai->setGeometry(12, 342, 16, 22);
    m_drawNumberEdit = addDigitsEdit(this, ids::db::DrawNumber, QRect(30, 342, 56, 22));
    auto* kai = new QLabel(qtext(ui_text::common::DrawSuffix), this);
    kai->setGeometry(90, 342, 16, 22);
    // Made in the order Tab takes them, as a draw is read and as on the main form: 第_回,
    // the six 本数字, then ボーナス.
    auto* group = new QGroupBox(qtext(ui_text::common::MainColumn), this);
    group->setGeometry(12, 370, 250, 52);
    for (int i = 0; i < 6; ++i)
        m_mainEdits[static_cast<std::size_t>(i)] =
            addDigitsEdit(this, ids::db::FirstMainNumber + i, QRect(22 + i * 39, 392, 34, 22));
    auto* bonusLabel = new QLabel(qtext(ui_text::database::Bonus), this);
    bonusLabel->setGeometry(196, 342, 100, 22);
    m_bonusEdit = addDigitsEdit(this, ids::db::Bonus, QRect(296, 342, 34, 22));
    for (QLineEdit* edit : m_mainEdits)
        edit->setAlignment(Qt::AlignRight);
    // Named for screen readers: the draw, each main number by its place, the bonus.
    m_drawNumberEdit->setAccessibleName(qtext(ui_text::common::DrawColumn));
    for (std::size_t i = 0; i < m_mainEdits.size(); ++i)
        m_mainEdits[i]->setAccessibleName(
            QStringLiteral("%1 %2").arg(qtext(ui_text::common::MainColumn)).arg(i + 1));
    bonusLabel->setBuddy(m_bonusEdit);
    m_drawNumberEdit->setAlignment(Qt::AlignRight);
    m_bonusEdit->setAlignment(Qt::AlignRight);
}

// 追加, 変更, DL, 自動更新, CSV取込 (off while a download runs) and 閉じる.
void CDatabaseDialog::createCommands() {
    const std::array<std::pair<int, QString>, 5> commands = {
        {{ids::db::Add, qtext(ui_text::database::Add)},
         {ids::db::Change, qtext(ui_text::database::Change)},
         {ids::db::Download, qtext(ui_text::database::Download)},
         {ids::db::AutoUpdate, qtext(ui_text::database::AutoUpdate)},
         {ids::db::CsvImport, qtext(ui_text::database::CsvImport)}}};
    for (std::size_t i = 0; i < commands.size(); ++i)
        m_commands[i] = addDialogButton(this, commands[i].first, commands[i].second,
                                        QRect(378 + RecordWidth, 28 + static_cast<int>(i) * 34, 96, 26));
    connect(m_commands[0], &QPushButton::clicked, this, &CDatabaseDialog::onAdd);
    connect(m_commands[1], &QPushButton::clicked, this, &CDatabaseDialog::onChange);
    connect(m_commands[2], &QPushButton::clicked, this, &CDatabaseDialog::onDownload);
    connect(m_commands[3], &QPushButton::clicked, this, &CDatabaseDialog::onAutoUpdate);
    connect(m_commands[4], &QPushButton::clicked, this, &CDatabaseDialog::onCsvImport);
    jobs().setControls({m_commands.begin(), m_commands.end()});
    // A download watches the stop flag: closing the dialog stops it.
    jobs().setStoppable();
    for (QPushButton* b : m_commands)
        b->setAutoDefault(false);
    addDialogButton(this, ids::db::Close, qtext(ui_text::common::Close),
                    QRect(378 + RecordWidth, 396, 96, 26));
}

// What the last command did, and what the results record holds.
void CDatabaseDialog::createStateLines() {
    m_state = new QLabel(this);
    m_state->setObjectName(controlName(ids::db::State));
    m_state->setGeometry(378 + RecordWidth, 200, 100, 186);
    m_state->setWordWrap(true);
    m_state->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Where the record's columns come from: how far it goes, what it lacks, what could not
    // be read.
    m_recordState = new QLabel(this);
    m_recordState->setObjectName(controlName(ids::db::RecordState));
    m_recordState->setGeometry(344, 342, 20 + RecordWidth, 80);
    m_recordState->setWordWrap(true);
    m_recordState->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_recordState->setTextFormat(Qt::PlainText);
}

void CDatabaseDialog::takeValues() {
    m_drawNumberText = m_drawNumberEdit->text();
    for (std::size_t i = 0; i < 6; ++i)
        m_mainNumberText[i] = m_mainEdits[i]->text();
    m_bonusNumberText = m_bonusEdit->text();
}

void CDatabaseDialog::showValues() {
    m_drawNumberEdit->setText(m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        m_mainEdits[i]->setText(m_mainNumberText[i]);
    m_bonusEdit->setText(m_bonusNumberText);
}

DrawRecord CDatabaseDialog::entry() const {
    DrawRecord d;
    d.drawNumber = m_drawNumberText.toStdString();
    for (std::size_t i = 0; i < 6; ++i)
        d.mainNumbers[i] = m_mainNumberText[i].toStdString();
    d.bonusNumber = m_bonusNumberText.toStdString();
    return storedDraw(d);
}

void CDatabaseDialog::setEntry(const DrawRecord& draw) {
    m_drawNumberText = qtext(draw.drawNumber);
    for (std::size_t i = 0; i < 6; ++i)
        m_mainNumberText[i] = qtext(draw.mainNumbers[i]);
    m_bonusNumberText = qtext(draw.bonusNumber);
}

void CDatabaseDialog::clearEntry() {
    setEntry(DrawRecord{});
}

void CDatabaseDialog::onSelectionChanged() {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    m_selectedRow = -1;
    for (const QModelIndex& index : rows)
        if (m_selectedRow < 0 || index.row() < m_selectedRow)
            m_selectedRow = index.row();
    if (m_selectedRow < 0)
        return;
    setEntry(shownDraw(m_store.row(static_cast<std::size_t>(m_selectedRow))));
    showValues();
}

void CDatabaseDialog::refillAndSave() {
    m_model->refill();
    m_selectedRow = -1;
    if (refuseSaving())
        return;
    // A failed save keeps the change in memory; the file keeps its old content.
    if (const Outcome<void> saved = saveDrawDatabaseFile(m_store, m_path); !saved)
        plainBox(this, qtext(saved.message()));
}

void CDatabaseDialog::onAdd() {
    if (refuseSaving())
        return;
    takeValues();
    const DrawRecord added = entry();
    if (const Outcome<void> checked = addDrawEntry(m_store, added); !checked) {
        warningBox(this, qtext(checked.message()));
        return;
    }
    clearEntry();
    showValues();
    refillAndSave();
    m_modified = true;
    if (const auto row = m_store.findDrawNumberText(added.drawNumber)) {
        selectRowQuietly(m_list, static_cast<int>(*row));
        m_selectedRow = static_cast<int>(*row);
    }
    // Said without a box, so the next draw can be typed at once.
    showDone(qtext(ui_text::database::Added).arg(qtext(shownText(added.drawNumber))));
}

void CDatabaseDialog::onChange() {
    if (refuseSaving())
        return;
    std::optional<std::size_t> row;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    m_selectedRow = -1;
    for (const QModelIndex& index : rows)
        if (m_selectedRow < 0 || index.row() < m_selectedRow)
            m_selectedRow = index.row();
    if (m_selectedRow >= 0)
        row = static_cast<std::size_t>(m_selectedRow);
    if (row)
        takeValues();
    if (const Outcome<void> checked = changeDrawEntry(m_store, row, entry()); !checked) {
        warningBox(this, qtext(checked.message()));
        return;
    }
    clearEntry();
    showValues();
    refillAndSave();
    m_modified = true;
    selectRowQuietly(m_list, static_cast<int>(*row));
    m_selectedRow = static_cast<int>(*row);
    showDone(qtext(ui_text::database::Changed).arg(qtext(shownText(m_store.row(*row).drawNumber))));
}

// Shown in the status line and told to a screen reader.
void CDatabaseDialog::showDone(const QString& text) {
    m_state->setText(text);
    announce(this, text);
}

void CDatabaseDialog::setCommandsEnabled(bool enabled) {
    for (std::size_t i = 0; i < m_commands.size(); ++i) {
        // DL only fills the fields; the others save.
        const bool saves = i != 2;
        m_commands[i]->setEnabled(enabled && !(saves && !m_saveRefusal.isEmpty()));
    }
}

bool CDatabaseDialog::refuseSaving() {
    if (m_saveRefusal.isEmpty())
        return false;
    warningBox(this, m_saveRefusal);
    return true;
}

void CDatabaseDialog::onDownload() {
    takeValues();
    const std::string drawNumber = m_drawNumberText.toStdString();
    if (const Outcome<void> checked = checkDrawDownloadStart(drawNumber); !checked) {
        warningBox(this, qtext(checked.message()));
        return;
    }
    // Read afresh, so a host just set in the settings counts.
    const DownloadSettings settings = currentDownloadSettings(m_settings);
    if (const Outcome<void> checked = checkDownloadHost(settings); !checked) {
        warningBox(this, qtext(checked.message()));
        return;
    }
    m_mainNumberText = {};
    m_bonusNumberText.clear();
    const YearMonth today = currentLocalYearMonth();
    // The record is written by the job too: the store may wait for another program.
    jobs().start(
        [folders = m_folders, store = m_recordStore, drawNumber, settings, today,
         &progress = jobs().progress(), &keepRunning = jobs().keepRunning()] {
            DownloadJobResult<DrawDownloadResult> job;
            job.result = downloadDraw(drawNumber, settings, today, progress, &keepRunning);
            if (job.result.found) {
                job.recorded = loadResultsRecord(folders, store);
                job.messages = recordDownloads(store, job.recorded, {job.result.page});
            }
            return job;
        },
        [this](DownloadJobResult<DrawDownloadResult> job) {
            onDrawDownloaded(job.result);
            if (job.result.found)
                takeRecord(std::move(job.recorded), job.messages);
        });
    showValues();
}

void CDatabaseDialog::onDrawDownloaded(const DrawDownloadResult& result) {
    setCommandsEnabled(true);
    // A DL stopped by closing the dialog has nothing to keep.
    if (m_closing)
        return;
    if (result.found) {
        setEntry(shownDraw(result.draw));
        showValues();
        informationBox(this, qtext(drawdb_text::DownloadDone));
        return;
    }
    if (!result.errorText.empty())
        plainBox(this, qtext(result.errorText));
    warningBox(this, qtext(drawdb_text::DownloadFailed));
}

void CDatabaseDialog::onAutoUpdate() {
    if (refuseSaving())
        return;
    const DownloadSettings settings = currentDownloadSettings(m_settings);
    if (const Outcome<void> checked = checkDownloadHost(settings); !checked) {
        warningBox(this, qtext(checked.message()));
        return;
    }
    m_drawNumberText = QString::number(nextMissingDrawNumber(m_store.m_drawNumbers, AutoUpdateFirstDraw));
    m_mainNumberText = {};
    m_bonusNumberText.clear();
    const YearMonth today = currentLocalYearMonth();
    jobs().start(
        [folders = m_folders, store = m_recordStore, stored = m_store.m_drawNumbers, settings, today,
         &progress = jobs().progress(), &keepRunning = jobs().keepRunning()] {
            DownloadJobResult<AutoUpdateResult> job;
            job.result = runAutoUpdate(stored, settings, today, progress, &keepRunning);
            // What was fetched is recorded even when the walk was stopped, as it is stored.
            if (!job.result.pages.empty()) {
                job.recorded = loadResultsRecord(folders, store);
                job.messages = recordDownloads(store, job.recorded, job.result.pages);
            }
            return job;
        },
        [this](DownloadJobResult<AutoUpdateResult> job) {
            onAutoUpdateFinished(job.result);
            if (!job.result.pages.empty())
                takeRecord(std::move(job.recorded), job.messages);
        });
    showValues();
}

void CDatabaseDialog::onAutoUpdateFinished(const AutoUpdateResult& result) {
    setCommandsEnabled(true);
    // The network's words first; then the update ends as when a draw is not found.
    if (!result.errorText.empty() && !m_closing)
        plainBox(this, qtext(result.errorText));
    applyAutoUpdate(m_store, result);
    if (!result.fetched.empty())
        m_modified = true;
    // Closing with nothing fetched leaves the file alone; otherwise it is written once.
    if (!result.fetched.empty() || !m_closing)
        refillAndSave();
    clearEntry();
    showValues();
    if (m_closing)
        return;
    // Nothing could be fetched because the network failed: the update failed.
    if (result.fetched.empty() && !result.errorText.empty())
        warningBox(this, qtext(drawdb_text::DownloadFailed));
    else if (result.limitReached)
        informationBox(this, qtext(drawdb_text::UpdateDone) + QLatin1Char('\n') +
                                 qtext(drawdb_text::updateLimitText()));
    else
        informationBox(this, qtext(drawdb_text::UpdateDone));
}

void CDatabaseDialog::onCsvImport() {
    if (refuseSaving())
        return;
    const QString file = CFileDialogs::current().importFileName(this, qtext(ui_text::database::CsvCaption),
                                                                qtext(drawdb_text::CsvFilter));
    if (file.isEmpty())
        return;
    // The record as it stands now: another program may have added to it since it was shown.
    m_record = loadResultsRecord(m_folders, m_recordStore);
    const Outcome<ResultsCsvImport> imported =
        importResultsCsvFile(m_store, m_record, m_recordStore, std::filesystem::path(file.toStdString()));
    if (!imported) {
        plainBox(this, qtext(imported.message()));
        return;
    }
    const CsvImportResult& result = imported->draws;
    if (result.added) {
        refillAndSave();
        m_modified = true;
    }
    // An import may have added to the results record too.
    reloadRecord();
    std::string report = resultsImportReport(*imported);
    if (!m_record.warning.empty())
        report += m_record.warning + "\n";
    informationBox(this, qtext(report).trimmed());
}

void CDatabaseDialog::reloadRecord() {
    m_record = loadResultsRecord(m_folders, m_recordStore);
    m_model->recordChanged();
    showRecordState();
}

void CDatabaseDialog::takeRecord(ResultsRecord recorded, const std::vector<std::string>& messages) {
    m_record = std::move(recorded);
    m_model->recordChanged();
    showRecordState();
    // The download stands as it came; the record keeps what it held, and says why. Not
    // shown while the dialog closes.
    if (!messages.empty() && !m_closing) {
        QStringList texts;
        for (const std::string& m : messages)
            texts << qtext(m);
        warningBox(this, texts.join(QLatin1Char('\n')));
    }
}

void CDatabaseDialog::showRecordState() {
    QString text = m_record.lastDraw() == 0 ? qtext(ui_text::database::RecordEmpty)
                                            : qtext(ui_text::database::RecordState)
                                                  .arg(m_record.lastDraw())
                                                  .arg(m_record.drawsWithoutPrizes());
    if (!m_record.warning.empty())
        text += QLatin1Char('\n') + qtext(m_record.warning);
    m_recordState->setText(text);
}

void CDatabaseDialog::done(int result) {
    // A download stopped by the close ends quietly; what 自動更新 fetched is still stored.
    if (isRunning())
        m_closing = true;
    CJobDialog::done(result);
}

} // namespace tsumugi::ui

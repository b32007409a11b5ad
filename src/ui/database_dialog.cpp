/*
 * Manages the stored draw results. It shows a read-only table of draws and edits for one entry
 * (draw number, six main numbers, bonus), with commands to add, change, download one draw, fetch
 * every missing draw and import a CSV. The constructor loads the database file into m_store, and
 * each successful change refills the list model and writes the whole file again. The entry lives
 * as text in members: takeValues copies the edits into them and showValues copies them back.
 * Downloads run on a CJobRunner thread and report back in the GUI thread, and done() waits for a
 * running job before the dialog closes.
 */
#include "ui/database_dialog.h"

#include "drawdb/csv_import.h"
#include "drawdb/drawdb_texts.h"
#include "drawdb/maintenance.h"
#include "ui/dialog_chrome.h"
#include "ui/job_runner.h"
#include "ui/message_boxes.h"
#include "ui/settings_store.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tsumugi::ui {

namespace {

// These are fixed captions. The header names only the first main-number column and the bonus
// column, and the other five main columns stay blank. widths gives the pixel width of each of the
// eight columns in order.
struct Texts {
    QString title = QStringLiteral("データベースの管理");
    QString listLabel = QStringLiteral("当選数字：");
    QString dai = QStringLiteral("第");
    QString kai = QStringLiteral("回");
    QString mainGroup = QStringLiteral("本数字");
    QString bonus = QStringLiteral("ボーナス数字：");
    QString add = QStringLiteral("追加");
    QString change = QStringLiteral("変更");
    QString download = QStringLiteral("DL");
    QString autoUpdate = QStringLiteral("自動更新");
    QString csvImport = QStringLiteral("CSV取込...");
    QString close = QStringLiteral("終了");
    QString csvCaption = QStringLiteral("CSV取込");
    std::array<QString, 8> headers = {QStringLiteral("開催回"),
                                      QStringLiteral("本数字"),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QString(),
                                      QStringLiteral("B数字")};
    std::array<int, 8> widths = {55, 55, 30, 30, 30, 30, 30, 55};
};

// Built once on first use and shared by every call.
const Texts& texts() {
    static const Texts t;
    return t;
}

QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The chooser is process-wide, and when it is set onCsvImport calls it instead of the standard
// open-file dialog.
CLotoDataBaseDlg::CsvChooser& csvChooser() {
    static CLotoDataBaseDlg::CsvChooser chooser;
    return chooser;
}

} // namespace

// ---- the list

CDrawListModel::CDrawListModel(const CLotoDataBase& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store) {}

// The table is flat: only the invisible root has children, with one row per stored draw.
int CDrawListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_store.size());
}

int CDrawListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 8;
}

QVariant CDrawListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Column c reads the store's c-th text array. A row past that array's end shows an empty cell
    // instead of reading out of range.
    const std::vector<std::string>& column = *m_store.textArrays()[static_cast<std::size_t>(index.column())];
    return row < column.size() ? q(column[row]) : QString();
}

QVariant CDrawListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= 8)
        return {};
    if (role == Qt::DisplayRole)
        return texts().headers[static_cast<std::size_t>(section)];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// The model holds a reference to the store and keeps no copy, so a reset after the store changes
// is enough for the view to read every cell again.
void CDrawListModel::refill() {
    beginResetModel();
    endResetModel();
}

// ---- the dialog

void CLotoDataBaseDlg::setCsvChooser(CsvChooser chooser) {
    // Because the chooser lives in a function-local static, this replaces it for every dialog, not
    // just one.
    csvChooser() = std::move(chooser);
}

CLotoDataBaseDlg::CLotoDataBaseDlg(const std::filesystem::path& databasePath, const DrawRecord& entry,
                                   QWidget* parent)
    : QDialog(parent), m_path(databasePath), m_jobs(std::make_unique<CJobRunner>()) {
    setUpDialog(this, database_ids::Dialog, texts().title);
    createControls();
    setEntry(entry);

    // A failed load is reported, but the dialog still opens and shows whatever the store holds.
    const DrawDatabaseFileResult loaded = loadDrawDatabaseFile(m_store, m_path);
    if (!loaded.ok)
        plainBox(this, q(loaded.message));
    // The model was made in createControls before the load, so it is reset here to show the loaded
    // rows.
    m_model->refill();
    // An empty store proposes draw 1.
    if (m_drawNumberText.isEmpty())
        m_drawNumberText = q(m_store.nextDrawNumberText());
    showValues();
}

CLotoDataBaseDlg::~CLotoDataBaseDlg() {
    // The runner joins the job when it goes; stop the search so that is quick.
    m_keepRunning = false;
}

// Places every control at fixed pixel positions in a 488 by 436 dialog. The five command buttons
// go into m_commands in the order Add, Change, DL, auto update and CSV import, and both the
// connects and setCommandsEnabled rely on that order.
void CLotoDataBaseDlg::createControls() {
    const Texts& t = texts();
    auto* listLabel = new QLabel(t.listLabel, this);
    listLabel->setGeometry(12, 8, 120, 18);

    m_model = new CDrawListModel(m_store, this);
    m_list = new QTableView(this);
    m_list->setObjectName(controlName(database_ids::DrawList));
    m_list->setGeometry(12, 28, 352, 300);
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
    for (int c = 0; c < 8; ++c)
        m_list->setColumnWidth(c, t.widths[static_cast<std::size_t>(c)]);
    // selectionModel() returns the model that setModel created, so this connect has to come after
    // setModel.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLotoDataBaseDlg::onSelectionChanged);

    auto* dai = new QLabel(t.dai, this);
    dai->setGeometry(12, 342, 16, 22);
    m_drawNumberEdit = addDigitsEdit(this, database_ids::DrawNumber, QRect(30, 342, 56, 22));
    auto* kai = new QLabel(t.kai, this);
    kai->setGeometry(90, 342, 16, 22);
    auto* bonusLabel = new QLabel(t.bonus, this);
    bonusLabel->setGeometry(196, 342, 100, 22);
    m_bonusEdit = addDigitsEdit(this, database_ids::Bonus, QRect(296, 342, 34, 22));

    auto* group = new QGroupBox(t.mainGroup, this);
    group->setGeometry(12, 370, 250, 52);
    // Main number i gets id FirstMainNumber + i and sits 39 pixels right of the one before. The
    // first is at x 22 and the sixth at 22 + 5 * 39 = 217.
    for (int i = 0; i < 6; ++i)
        m_mainEdits[static_cast<std::size_t>(i)] =
            addDigitsEdit(this, database_ids::FirstMainNumber + i, QRect(22 + i * 39, 392, 34, 22));
    for (QLineEdit* edit : m_mainEdits)
        edit->setAlignment(Qt::AlignRight);
    m_drawNumberEdit->setAlignment(Qt::AlignRight);
    m_bonusEdit->setAlignment(Qt::AlignRight);

    const std::array<std::pair<int, QString>, 5> commands = {{{database_ids::Add, t.add},
                                                              {database_ids::Change, t.change},
                                                              {database_ids::Download, t.download},
                                                              {database_ids::AutoUpdate, t.autoUpdate},
                                                              {database_ids::CsvImport, t.csvImport}}};
    // The buttons are 34 pixels apart starting at y 28, so the fifth, CSV import, is at 28 + 4 *
    // 34 = 164.
    for (std::size_t i = 0; i < commands.size(); ++i)
        m_commands[i] = addDialogButton(this, commands[i].first, commands[i].second,
                                        QRect(378, 28 + static_cast<int>(i) * 34, 96, 26));
    connect(m_commands[0], &QPushButton::clicked, this, &CLotoDataBaseDlg::onAdd);
    connect(m_commands[1], &QPushButton::clicked, this, &CLotoDataBaseDlg::onChange);
    connect(m_commands[2], &QPushButton::clicked, this, &CLotoDataBaseDlg::onDownload);
    connect(m_commands[3], &QPushButton::clicked, this, &CLotoDataBaseDlg::onAutoUpdate);
    connect(m_commands[4], &QPushButton::clicked, this, &CLotoDataBaseDlg::onCsvImport);
    // Turning off auto-default means focusing a command button does not make it the button that
    // Enter presses.
    for (QPushButton* b : m_commands)
        b->setAutoDefault(false);
    // Close is kept outside m_commands, so it stays enabled while a job runs. Closing then goes
    // through done(), which waits for the job.
    addDialogButton(this, database_ids::Close, t.close, QRect(378, 396, 96, 26));

    setFixedSize(488, 436);
}

// Copies the raw texts with no checks; the store functions that take the entry decide whether it
// is acceptable.
void CLotoDataBaseDlg::takeValues() {
    m_drawNumberText = m_drawNumberEdit->text();
    for (std::size_t i = 0; i < 6; ++i)
        m_mainNumberText[i] = m_mainEdits[i]->text();
    m_bonusNumberText = m_bonusEdit->text();
}

void CLotoDataBaseDlg::showValues() {
    m_drawNumberEdit->setText(m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        m_mainEdits[i]->setText(m_mainNumberText[i]);
    m_bonusEdit->setText(m_bonusNumberText);
}

// Builds the record from the held texts, not from the edits, so callers run takeValues first when
// they want what was typed.
DrawRecord CLotoDataBaseDlg::entry() const {
    DrawRecord d;
    d.drawNumber = m_drawNumberText.toStdString();
    for (std::size_t i = 0; i < 6; ++i)
        d.mainNumbers[i] = m_mainNumberText[i].toStdString();
    d.bonusNumber = m_bonusNumberText.toStdString();
    return d;
}

void CLotoDataBaseDlg::setEntry(const DrawRecord& draw) {
    m_drawNumberText = q(draw.drawNumber);
    for (std::size_t i = 0; i < 6; ++i)
        m_mainNumberText[i] = q(draw.mainNumbers[i]);
    m_bonusNumberText = q(draw.bonusNumber);
}

void CLotoDataBaseDlg::clearEntry() {
    setEntry(DrawRecord{});
}

void CLotoDataBaseDlg::onSelectionChanged() {
    // Takes the lowest selected row, or -1 when nothing is selected. With no row, the entry is
    // left as typed.
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    m_selectedRow = -1;
    for (const QModelIndex& index : rows)
        if (m_selectedRow < 0 || index.row() < m_selectedRow)
            m_selectedRow = index.row();
    if (m_selectedRow < 0)
        return;
    setEntry(m_store.row(static_cast<std::size_t>(m_selectedRow)));
    showValues();
}

// A model reset also drops the view's selection, so m_selectedRow is cleared to match before the
// whole store is written to the file.
void CLotoDataBaseDlg::refillAndSave() {
    m_model->refill();
    m_selectedRow = -1;
    const DrawDatabaseFileResult saved = saveDrawDatabaseFile(m_store, m_path);
    // A failed save keeps the change in memory; the file keeps its old content.
    if (!saved.ok)
        plainBox(this, q(saved.message));
}

void CLotoDataBaseDlg::onAdd() {
    takeValues();
    // On a refusal the typed values stay in the edits for correction. On success the entry is
    // cleared, the list is refilled, the file is saved, and m_modified records that the database
    // changed.
    if (const auto refusal = addDrawEntry(m_store, entry())) {
        warningBox(this, q(*refusal));
        return;
    }
    clearEntry();
    showValues();
    refillAndSave();
    m_modified = true;
}

void CLotoDataBaseDlg::onChange() {
    std::optional<std::size_t> row;
    // The row is read from the view again rather than taken from m_selectedRow. With no selection
    // the row stays empty and the edits are not read, so changeDrawEntry gets no row and the held
    // entry, and its answer decides what follows.
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    m_selectedRow = -1;
    for (const QModelIndex& index : rows)
        if (m_selectedRow < 0 || index.row() < m_selectedRow)
            m_selectedRow = index.row();
    if (m_selectedRow >= 0)
        row = static_cast<std::size_t>(m_selectedRow);
    if (row)
        takeValues();
    if (const auto refusal = changeDrawEntry(m_store, row, entry())) {
        warningBox(this, q(*refusal));
        return;
    }
    clearEntry();
    showValues();
    refillAndSave();
    m_modified = true;
}

// Also true during an auto update, since both kinds of download share the one runner.
bool CLotoDataBaseDlg::isDownloading() const {
    return m_jobs->isRunning();
}

void CLotoDataBaseDlg::waitForDownload() {
    m_jobs->waitForDone();
}

void CLotoDataBaseDlg::setCommandsEnabled(bool enabled) {
    for (QPushButton* b : m_commands)
        b->setEnabled(enabled);
}

void CLotoDataBaseDlg::onDownload() {
    takeValues();
    const std::string drawNumber = m_drawNumberText.toStdString();
    // The draw number is checked before the settings are read, so a bad number is reported even
    // when no host is set.
    if (const auto refusal = checkDrawDownloadStart(drawNumber)) {
        warningBox(this, q(*refusal));
        return;
    }
    // Read afresh, so a host just set in the settings counts.
    const DownloadSettings settings = loadDownloadSettings(CSettingsStore(CSettingsStore::defaultPath()));
    if (const auto refusal = checkDownloadHost(settings)) {
        warningBox(this, q(*refusal));
        return;
    }
    // The numbers are cleared before the job starts and shown at the end of this method, so their
    // edits stay empty until a found draw fills them. The draw number stays as typed.
    m_mainNumberText = {};
    m_bonusNumberText.clear();
    setCommandsEnabled(false);
    m_keepRunning = true;
    // Both lambdas share the result object. The worker writes it, and the done callback reads it
    // only after the runner has joined the thread.
    auto result = std::make_shared<DrawDownloadResult>();
    const YearMonth today = currentLocalYearMonth();
    m_jobs->start(
        [result, drawNumber, settings, today, &progress = m_progress, &keepRunning = m_keepRunning] {
            *result = downloadDraw(drawNumber, settings, today, progress, &keepRunning);
        },
        [this, result] { onDrawDownloaded(*result); });
    showValues();
}

void CLotoDataBaseDlg::onDrawDownloaded(const DrawDownloadResult& result) {
    // Runs in the GUI thread through the runner. The commands are enabled again first, so every
    // path leaves them usable.
    setCommandsEnabled(true);
    // A DL stopped by closing the dialog has nothing to keep.
    if (m_closing)
        return;
    if (result.found) {
        // A found draw only fills the edits; it reaches the store when the user then adds it.
        setEntry(result.draw);
        showValues();
        informationBox(this, q(drawdb_text::DownloadDone));
        return;
    }
    if (!result.errorText.empty())
        plainBox(this, q(result.errorText));
    warningBox(this, q(drawdb_text::DownloadFailed));
}

void CLotoDataBaseDlg::onAutoUpdate() {
    const DownloadSettings settings = loadDownloadSettings(CSettingsStore(CSettingsStore::defaultPath()));
    if (const auto refusal = checkDownloadHost(settings)) {
        warningBox(this, q(*refusal));
        return;
    }
    // The update starts at the first draw number missing from the store, counting from
    // AutoUpdateFirstDraw, and that number is shown in the draw edit while the job runs.
    m_drawNumberText = QString::number(nextMissingDrawNumber(m_store.m_drawNumbers, AutoUpdateFirstDraw));
    m_mainNumberText = {};
    m_bonusNumberText.clear();
    setCommandsEnabled(false);
    m_keepRunning = true;
    auto result = std::make_shared<AutoUpdateResult>();
    const YearMonth today = currentLocalYearMonth();
    m_jobs->start(
        [result, stored = m_store.m_drawNumbers, settings, today, &progress = m_progress,
         &keepRunning = m_keepRunning] {
            *result = runAutoUpdate(stored, settings, today, progress, &keepRunning);
        },
        [this, result] { onAutoUpdateFinished(*result); });
    showValues();
}

void CLotoDataBaseDlg::onAutoUpdateFinished(const AutoUpdateResult& result) {
    setCommandsEnabled(true);
    // The network's words first; then the update ends as when a draw is not found.
    if (!result.errorText.empty() && !m_closing)
        plainBox(this, q(result.errorText));
    // Fetched draws are applied to the store even when the dialog is closing, so they are not
    // lost.
    applyAutoUpdate(m_store, result);
    if (!result.fetched.empty())
        m_modified = true;
    // Closing with nothing fetched leaves the file alone; otherwise it is written once.
    if (!result.fetched.empty() || !m_closing)
        refillAndSave();
    clearEntry();
    showValues();
    if (!m_closing)
        informationBox(this, q(drawdb_text::UpdateDone));
}

void CLotoDataBaseDlg::onCsvImport() {
    const CsvChooser& chooser = csvChooser();
    // An empty file name means the choice was cancelled.
    const QString file = chooser ? chooser(this)
                                 : QFileDialog::getOpenFileName(this, texts().csvCaption, QString(),
                                                                q(drawdb_text::CsvFilter));
    if (file.isEmpty())
        return;
    const CsvImportResult result = importDrawsCsvFile(m_store, std::filesystem::path(file.toStdString()));
    if (!result.ok) {
        plainBox(this, q(result.message));
        return;
    }
    // The file is written only when the import added rows, but a successful import always shows
    // its report.
    if (result.added) {
        refillAndSave();
        m_modified = true;
    }
    informationBox(this, q(csvImportReport(result)).trimmed());
}

void CLotoDataBaseDlg::done(int result) {
    // Every way of closing ends here. A running job is told to stop and awaited while events are
    // processed, so its done callback runs with m_closing set and skips its message boxes before
    // the dialog goes.
    if (m_jobs->isRunning()) {
        m_closing = true;
        m_keepRunning = false;
        m_jobs->waitForDone();
    }
    QDialog::done(result);
}

} // namespace tsumugi::ui

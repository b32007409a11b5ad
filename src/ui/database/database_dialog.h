#pragma once

#include "common/data_files.h"
#include "drawdb/database.h"
#include "results/results_record.h"
#include "ui/kit/job_window.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tsumugi {
struct AutoUpdateResult;
struct DrawDownloadResult;
} // namespace tsumugi

namespace tsumugi::ui {

class CSettingsStore;

// The stored draws as a table of eight right-aligned text columns, read straight from the
// store, and beside them the results record's date, prizes and carry-over of each draw: a
// list of thousands of draws opens at once.
class CDrawListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int DrawColumns = 8;
    static constexpr int ColumnCount = DrawColumns + 7;

    CDrawListModel(const CDrawDatabase& store, const ResultsRecord& record, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The store changed: the list shows it again from the start.
    void refill();
    // The record changed: its columns are shown again, the selection kept.
    void recordChanged();

private:
    const DrawResult* resultOf(int row) const;
    QString recordCell(const DrawResult* result, int column) const;
    QString accessibleCell(int row, int column) const;
    QString accessibleRow(int row) const;

    const CDrawDatabase& m_store;
    const ResultsRecord& m_record;
};

// "データベースの管理": the list of stored draws, entry fields, 追加, 変更, DL, 自動更新 and
// CSV取込. The only writer of the database file: every change that goes through is saved
// at once.
class CDatabaseDialog : public CJobDialog {
    Q_OBJECT
public:
    // Loads the store from databasePath; entry holds the main form's draw number and numbers.
    // The results record is the one folders give, under the player's store.
    CDatabaseDialog(const std::filesystem::path& databasePath, const DrawRecord& entry,
                    const DataFolders& folders = {}, QWidget* parent = nullptr);
    ~CDatabaseDialog() override;

    // The program's settings store, which DL and 自動更新 read the results host from.
    void setSettings(CSettingsStore* settings) { m_settings = settings; }

    // Set once a change has been saved (or its save was tried).
    bool modified() const { return m_modified; }
    const CDrawDatabase& store() const { return m_store; }
    const ResultsRecord& record() const { return m_record; }
    // Closing stops a running download (the job dialog's rule); the draws 自動更新
    // fetched so far are stored.
    void done(int result) override;

private:
    void createControls();
    void createList();
    void createEntryFields();
    void createCommands();
    void createStateLines();
    void takeValues();
    void showValues();
    // The entry fields as a draw to store, and shown from a draw in UTF-8.
    DrawRecord entry() const;
    void setEntry(const DrawRecord& shown);
    void clearEntry();
    void onSelectionChanged();
    void onAdd();
    void onChange();
    void showDone(const QString& text);
    void onDownload();
    void onAutoUpdate();
    void onCsvImport();
    void setCommandsEnabled(bool enabled);
    // The commands that would save stay refused after a load that was not clean.
    bool refuseSaving();
    void refillAndSave();
    void onDrawDownloaded(const DrawDownloadResult& result);
    void onAutoUpdateFinished(const AutoUpdateResult& result);
    // The record read afresh (after a CSV取込), or as a download job left it; the list's
    // record columns and the state follow.
    void reloadRecord();
    void takeRecord(ResultsRecord recorded, const std::vector<std::string>& messages);
    void showRecordState();

    CDrawDatabase m_store;
    std::filesystem::path m_path;
    DataFolders m_folders;
    std::filesystem::path m_recordStore; // the player's results store
    ResultsRecord m_record;
    QString m_drawNumberText;
    std::array<QString, 6> m_mainNumberText;
    QString m_bonusNumberText;
    int m_selectedRow = -1;
    bool m_modified = false;
    bool m_closing = false;
    // Set when the file could not be read cleanly: why nothing may be saved over it.
    QString m_saveRefusal;

    CDrawListModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    QLineEdit* m_drawNumberEdit = nullptr;
    std::array<QLineEdit*, 6> m_mainEdits{};
    QLineEdit* m_bonusEdit = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_recordState = nullptr;
    std::array<QPushButton*, 5> m_commands{}; // 追加, 変更, DL, 自動更新, CSV取込

    CSettingsStore* m_settings = nullptr;
};

} // namespace tsumugi::ui

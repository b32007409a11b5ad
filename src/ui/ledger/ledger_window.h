#pragma once

#include "common/data_files.h"
#include "ledger/ledger_entry.h"
#include "ledger/ledger_records.h"

#include <QDialog>
#include <filesystem>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace tsumugi::ui {

// 収支: the ledger's entries (sortable, by year), their totals, the running balance and the
// spending per month, with delete and the CSV export. It reads the file afresh on every
// opening and change, so what tsumugi-cli wrote meanwhile shows too.
class CLedgerWindow : public QDialog {
    Q_OBJECT
public:
    // folders: where the results record is read from.
    CLedgerWindow(std::filesystem::path ledgerPath, DataFolders folders, QWidget* parent = nullptr);

    // Reads the ledger again and shows it, first completing the entries waiting for prizes
    // that the results record now has. A file that cannot be used is reported once, in a
    // box, and stays named in the window; the rest is then empty.
    void reload();
    // 0: every year.
    void showYear(int year);

    const std::vector<LedgerEntry>& shownEntries() const { return m_shown; }
    const LedgerSummary& summary() const { return m_summary; }
    QChart* balanceChart() const;
    QChart* monthChart() const;

private:
    void createTable();
    QTabWidget* createCharts();
    void arrange(QLabel* yearLabel, QTabWidget* charts, QPushButton* close);
    void fillYears();
    void showEntries();
    void showCharts();
    void onDelete();
    void onCsvExport();
    void updateButtons();
    std::int64_t selectedId() const;

    std::filesystem::path m_path;
    DataFolders m_folders;
    std::vector<LedgerEntry> m_entries;
    std::vector<LedgerEntry> m_shown;
    LedgerSummary m_summary;
    int m_year = 0;
    bool m_usable = false;

    QLabel* m_status = nullptr;
    QLabel* m_source = nullptr; // where the amounts come from
    QComboBox* m_yearBox = nullptr;
    QLabel* m_totals = nullptr;
    QTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    QChartView* m_balanceView = nullptr;
    QChartView* m_monthView = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_csvButton = nullptr;
};

} // namespace tsumugi::ui

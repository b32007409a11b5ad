#pragma once

#include "analysis/analysis_list.h"
#include "analysis/chart_data.h"
#include "drawdb/database.h"
#include "ui/kit/job_window.h"

#include <QPointer>
#include <filesystem>
#include <memory>
#include <vector>

class QLineEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tsumugi::ui {

class CAnalysisChartsDialog;
class CDrawTableDialog;
class CTextTableModel;
class CMainForm;
class CUpDown;

// "データ分析": the stored draws, the start draw of the analysis, 分析 on a worker, the
// per-number results in a sortable list, their exports and the table of drawn numbers.
// The main form keeps one object for the whole run; its window comes and goes, and the
// results, the start draw and the sort direction stay with the object.
class CAnalysisDialog : public CJobDialog {
    Q_OBJECT
public:
    explicit CAnalysisDialog(CMainForm* mainForm);
    ~CAnalysisDialog() override;

    // ids::cmd::Analysis: shows the window with the draws of the database file, or brings the
    // open window to the front.
    void openWindow(const std::filesystem::path& databasePath, bool analysisDone);

    bool analysisDone() const { return m_analysisDone; }
    const CDrawDatabase& store() const { return m_store; }
    // The store as the form's prediction state holds it after a completed analysis.
    std::shared_ptr<const CDrawDatabase> sharedStore() const { return m_sharedStore; }
    // The analysis list as shown, in its current order.
    const std::vector<AnalysisRow>& shownRows() const { return m_shownRows; }
    CDrawTableDialog* drawTable() const;
    CAnalysisChartsDialog* charts() const;

    void reject() override;

signals:
    // A new analysis was applied to the list.
    void analysisShown();

private:
    void createControls();
    void createAnalysisList();
    void createDrawList();
    void createTargetAndProgress();
    void createButtons();
    void initialiseWindow();
    void fillDrawList();
    void fillAnalysisList();
    void showRows();
    void setExportsEnabled(bool enabled);
    bool takeValues();
    void showValues();

    void onAnalyze();
    struct JobResult;
    void onAnalysisFinished(const JobResult& result);
    void onColumnClicked(int column);
    void onDrawTable();
    void onDrawTableClosed();
    void onCsvExport();
    void onTextExport();
    void onCharts();
    void onSelectionChanged();

    CMainForm* m_mainForm;
    std::shared_ptr<CDrawDatabase> m_sharedStore = std::make_shared<CDrawDatabase>();
    CDrawDatabase& m_store = *m_sharedStore;
    std::filesystem::path m_databasePath;
    std::vector<AnalysisRow> m_shownRows;
    bool m_analysisDone = false;
    int m_startDraw = 1;
    AnalysisSortDirection m_sortDirection;
    AnalysisChartData m_chartData; // what the list shows, for the charts

    CTextTableModel* m_analysisModel = nullptr;
    CTextTableModel* m_drawModel = nullptr;
    QTableView* m_analysisList = nullptr;
    QTableView* m_drawList = nullptr;
    QLineEdit* m_startDrawEdit = nullptr;
    CUpDown* m_startDrawSpin = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_state = nullptr;
    QPushButton* m_analyzeButton = nullptr;
    QPushButton* m_drawTableButton = nullptr;
    QPushButton* m_textButton = nullptr;
    QPushButton* m_csvButton = nullptr;
    QPushButton* m_chartsButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPointer<CDrawTableDialog> m_table;
    QPointer<CAnalysisChartsDialog> m_charts;
};

} // namespace tsumugi::ui

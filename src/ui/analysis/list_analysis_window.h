#pragma once

#include "common/data_files.h"
#include "coverage/coverage.h"
#include "coverage/history.h"
#include "patterns/pattern.h"
#include "popularity/popularity_fit.h"
#include "ui/kit/job_window.h"

#include <memory>
#include <optional>

class QBarSeries;
class QBarSet;
class QBarCategoryAxis;
class QChartView;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QValueAxis;

namespace tsumugi::ui {

// 買い目の分析: what a copy of the pattern list guarantees (the subsets of its numbers by
// their best ticket, the chance of each best prize) and what it would have won against the
// stored draws with their real prizes. It runs on opening; 停止 ends a run, 閉じる waits
// for it.
class CListAnalysisWindow : public CJobWindow {
    Q_OBJECT
public:
    CListAnalysisWindow(PatternList patterns, DataFolders folders, QWidget* parent = nullptr);

    void startRun() override;

    const std::optional<CoverageReport>& coverage() const { return m_coverage; }
    const std::optional<HistoryReport>& history() const { return m_history; }
    // The summary under the history table: further figures of the list go here.
    QVBoxLayout* summaryLayout() const { return m_summaryLayout; }
    // The list's expected return for the carry-over in its field, as shown.
    const ListPopularity& listReturn() const { return m_return; }

protected:
    // Enter in the carry-over field shows its figure, and presses no button of the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RunResult;
    std::int64_t readPopularity();
    QHBoxLayout* createInputs();
    QWidget* buildCoveragePage();
    QWidget* buildHistoryPage();
    void onFinished(RunResult result);
    void showCoverage();
    void showHistory();
    void onCsvExport();
    void showReturn();

    PatternList m_patterns;
    DataFolders m_folders;
    std::optional<CoverageReport> m_coverage;
    std::optional<HistoryReport> m_history;
    QString m_popularityLine; // the list's popularity, when the model can be read
    std::optional<PopularityModel> m_model;
    popfit::HistoryReturns m_paid; // what the record's draws paid
    std::string m_recordWarning;   // a part of the record that could not be read
    ListPopularity m_return;
    QString m_resultsSource; // the results record the last run's prizes came from

    QLineEdit* m_numbersEdit = nullptr;
    QLineEdit* m_fromEdit = nullptr;
    QLineEdit* m_toEdit = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_csvButton = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_numbersLabel = nullptr;
    QTableWidget* m_coverageTable = nullptr;
    QTableWidget* m_chancesTable = nullptr;
    QBarSet* m_chancesSet = nullptr;
    QValueAxis* m_chancesAxis = nullptr;
    QTableWidget* m_historyTable = nullptr;
    QVBoxLayout* m_summaryLayout = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QLineEdit* m_carryoverEdit = nullptr;
    QLabel* m_returnLabel = nullptr;
    QLineSeries* m_balanceSeries = nullptr;
    QLineSeries* m_expectedSeries = nullptr;
    QValueAxis* m_xAxis = nullptr;
    QValueAxis* m_yAxis = nullptr;
};

// Opens the window for the list, owned by owner, and starts its run.
CListAnalysisWindow* openListAnalysisWindow(QWidget* owner, const PatternList& patterns,
                                            const DataFolders& folders);

} // namespace tsumugi::ui

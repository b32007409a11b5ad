#pragma once

#include "drawdb/database.h"
#include "predict/backtest.h"
#include "ui/kit/job_window.h"

#include <filesystem>
#include <memory>

class QChartView;
class QGroupBox;
class QHBoxLayout;
class QScrollArea;
class QLineSeries;
class QValueAxis;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tsumugi::ui {

class CFontUnits;

// 検証: the back-test of the options a prediction dialog holds, on the draws of its store.
// It runs on opening; a table of the draws, the summary beside chance, the running mean of
// hits against the chance line, and the CSV export. Closing it stops the run.
class CBacktestWindow : public CJobWindow {
    Q_OBJECT
public:
    struct Setup {
        PredictionOptions options;
        bool patterns = false;
        int patternCount = 1;
        std::filesystem::path templateFolder; // where the pattern back-test reads its templates
    };

    CBacktestWindow(std::shared_ptr<const CDrawDatabase> store, const Setup& setup,
                    QWidget* parent = nullptr);

    // Takes the fields and starts a run, unless one runs or a check refuses it (shown).
    void startRun() override;

    const BacktestRequest& request() const { return *m_request; }
    const BacktestResult& result() const { return m_result; }
    QChartView* chartView() const { return m_chart; }

private:
    QHBoxLayout* createInputs(const CFontUnits& units);
    QGroupBox* createOptions();
    void createTable();
    QScrollArea* createSummary();
    void createChart();
    void arrange(const CFontUnits& units, QHBoxLayout* top, QGroupBox* options, QScrollArea* summary,
                 QPushButton* close);
    void proposeValues();
    void onFinished(BacktestResult result);
    void onCsvExport();
    void showResult();
    void showChart();

    std::shared_ptr<const CDrawDatabase> m_store;
    Setup m_setup;
    std::shared_ptr<const BacktestRequest> m_request = std::make_shared<BacktestRequest>();
    BacktestResult m_result;

    QLineEdit* m_startEdit = nullptr;
    QLineEdit* m_lastEdit = nullptr;
    QLineEdit* m_topEdit = nullptr;
    QLabel* m_optionsLabel = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QChartView* m_chart = nullptr;
    QLineSeries* m_meanSeries = nullptr;
    QLineSeries* m_chanceSeries = nullptr;
    QValueAxis* m_xAxis = nullptr;
    QValueAxis* m_yAxis = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_csvButton = nullptr;
};

// Opens a window owned by owner (a prediction dialog) and starts its run.
CBacktestWindow* openBacktestWindow(QWidget* owner, std::shared_ptr<const CDrawDatabase> store,
                                    const CBacktestWindow::Setup& setup);

} // namespace tsumugi::ui

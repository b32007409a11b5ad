#pragma once

#include "drawdb/database.h"
#include "predict/backtest.h"

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

class QChartView;
class QLineSeries;
class QValueAxis;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tsumugi::ui {

class CJobRunner;

namespace backtest_ids {
inline constexpr int Dialog = 180;
inline constexpr int OpenButton = 1300; // "検証..." in the prediction dialogs
inline constexpr int StartDraw = 1301;
inline constexpr int LastDraws = 1302;
inline constexpr int Top = 1303;
inline constexpr int Run = 1304;
inline constexpr int Stop = 1305;
inline constexpr int CsvExport = 1306;
inline constexpr int Options = 1307;
inline constexpr int Table = 1308;
inline constexpr int Summary = 1309;
inline constexpr int Chart = 1310;
inline constexpr int Progress = 1311;
} // namespace backtest_ids

struct BacktestWindowTexts {
    QString startDraw = QStringLiteral("分析開始回：第");
    QString lastDraws = QStringLiteral("検証回数：直近");
    QString top = QStringLiteral("上位：");
    QString drawSuffix = QStringLiteral("回");
    QString pieces = QStringLiteral("個");
    QString run = QStringLiteral("検証");
    QString stop = QStringLiteral("停止");
    QString csvExport = QStringLiteral("CSV出力...");
    QString close = QStringLiteral("閉じる");
    QString options = QStringLiteral("使用したオプション");
    QString drawColumn = QStringLiteral("開催回");
    QString hitsColumn = QStringLiteral("的中数");
    QString numbersColumn = QStringLiteral("的中数字");
    QString bonusColumn = QStringLiteral("ボーナス");
    QString bestColumn = QStringLiteral("最高等級");
    QString tickets3Column = QStringLiteral("3個以上一致");
    QString chartTitle = QStringLiteral("的中数の累積平均");
    QString meanSeries = QStringLiteral("平均的中数");
    QString chanceSeries = QStringLiteral("偶然の期待値");
    QString csvFilter = QStringLiteral("CSVファイル(*.csv)");
};

const BacktestWindowTexts& backtestWindowTexts();

// 検証: the back-test of the options a prediction dialog holds, on the draws of its store.
// It runs on opening; a table of the draws, the summary beside chance, the running mean of
// hits against the chance line, and the CSV export. Closing it stops the run.
class CBacktestWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        PredictionOptions options;
        bool patterns = false;
        int patternCount = 1;
        std::filesystem::path templateFolder; // where the pattern back-test reads its templates
    };

    CBacktestWindow(std::shared_ptr<const CLotoDataBase> store, const Setup& setup,
                    QWidget* parent = nullptr);
    ~CBacktestWindow() override;

    // Takes the fields and starts a run, unless one runs or a check refuses it (shown).
    void startRun();
    void stop();
    bool isRunning() const;
    // Blocks until a running back-test has ended and been shown (tests).
    void waitForRun();

    const BacktestRequest& request() const { return *m_request; }
    const BacktestResult& result() const { return m_result; }
    QChartView* chartView() const { return m_chart; }

    // The file the CSV export writes; tests put their own chooser here. Empty: cancelled.
    using CsvChooser = std::function<QString(QWidget*)>;
    static void setCsvChooser(CsvChooser chooser);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onFinished(const std::shared_ptr<BacktestResult>& result);
    void onCsvExport();
    void showResult();
    void showChart();
    void setRunning(bool running);

    std::shared_ptr<const CLotoDataBase> m_store;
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
    QTimer m_progressTimer;
    std::shared_ptr<std::atomic<int>> m_progress = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> m_keepRunning = std::make_shared<std::atomic<bool>>(false);
    CJobRunner* m_jobs = nullptr;
};

// Opens a window owned by owner (a prediction dialog) and starts its run.
CBacktestWindow* openBacktestWindow(QWidget* owner, std::shared_ptr<const CLotoDataBase> store,
                                    const CBacktestWindow::Setup& setup);

} // namespace tsumugi::ui

#pragma once

#include "drawdb/database.h"
#include "predict/prediction_jobs.h"
#include "ui/predict/backtest_window.h"
#include "ui/predict/predict_dialog_parts.h"

#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tsumugi::ui {

// パターン予想 (ids::dlg::PatternPrediction): the options, both template files read before each run, the
// run on a worker that 予想停止 stops at any moment, and the predicted tickets.
class CPatternPredictionDialog : public CJobGuardedDialog {
    Q_OBJECT
public:
    CPatternPredictionDialog(const CDrawDatabase& analysisStore, const std::filesystem::path& startFolder,
                             QWidget* parent = nullptr);
    ~CPatternPredictionDialog() override;

    void setTargetDrawText(const QString& text);
    // The popularity model for 人気の低い買い目を優先; without one (null, with the reason)
    // the option cannot be ticked.
    void setPopularityModel(std::shared_ptr<const PopularityModel> model, const QString& missingReason);
    const QString& targetDrawText() const { return m_targetDrawText; }
    const PatternList& result() const { return m_result; }
    int animationFrame() const;
    // The 検証 window opened last, while it is open.
    CBacktestWindow* backtestWindow() const { return m_backtestWindow.data(); }

private:
    bool takeValues();
    void showValues();
    void onPredict();
    void onBacktest();
    void onFinished(const PatternPredictionResult& result);

    // The copy of the analysis store, shared with the running job.
    std::shared_ptr<const CDrawDatabase> m_store;
    PredictionOptions m_options = CPredictOptionsGroup::initialOptions();
    std::filesystem::path m_startFolder;
    PatternList m_result;
    int m_predictCount = 1;
    bool m_preferUnpopular = false;
    std::shared_ptr<const PopularityModel> m_popularity;
    QString m_targetDrawText;

    std::unique_ptr<CPredictOptionsGroup> m_optionsGroup;
    QLineEdit* m_countEdit = nullptr;
    QCheckBox* m_unpopularCheck = nullptr;
    QLineEdit* m_targetEdit = nullptr;
    QPlainTextEdit* m_pane = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPointer<CBacktestWindow> m_backtestWindow;
};

} // namespace tsumugi::ui

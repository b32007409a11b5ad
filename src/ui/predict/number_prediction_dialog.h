#pragma once

#include "drawdb/database.h"
#include "predict/prediction_jobs.h"
#include "ui/predict/backtest_window.h"
#include "ui/predict/predict_dialog_parts.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tsumugi::ui {

// 数字予想 (ids::dlg::NumberPrediction): the options, the run on a worker, the 43 numbers with the marks
// of the predicted ones. The main form reads the prediction when it closes.
class CNumberPredictionDialog : public CJobGuardedDialog {
    Q_OBJECT
public:
    CNumberPredictionDialog(const CDrawDatabase& analysisStore, QWidget* parent = nullptr);
    ~CNumberPredictionDialog() override;

    void setTargetDrawText(const QString& text);
    // The prediction the main form remembers from an earlier opening.
    void setRememberedPrediction(const NumberList& numbers, bool has);

    const QString& targetDrawText() const { return m_targetDrawText; }
    const NumberList& predictedNumbers() const { return m_predictedNumbers; }
    bool hasPrediction() const { return m_hasPrediction; }
    int predictCount() const { return m_predictCount; }
    // The 検証 window opened last, while it is open.
    CBacktestWindow* backtestWindow() const { return m_backtestWindow.data(); }

private:
    bool takeValues();
    void showValues();
    void onPredict();
    void onBacktest();
    void onFinished(const NumberPredictionResult& result);
    void fillList();

    // The copy of the analysis store, shared with the running job.
    std::shared_ptr<const CDrawDatabase> m_store;
    PredictionOptions m_options = CPredictOptionsGroup::initialOptions();
    int m_predictCount = 6;
    QString m_targetDrawText;
    NumberList m_predictedNumbers;
    bool m_hasPrediction = false;

    std::unique_ptr<CPredictOptionsGroup> m_optionsGroup;
    QLineEdit* m_countEdit = nullptr;
    QLineEdit* m_targetEdit = nullptr;
    QTableWidget* m_list = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPointer<CBacktestWindow> m_backtestWindow;
};

} // namespace tsumugi::ui

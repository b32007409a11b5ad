/*
 * Declares the extraction dialog, which keeps its settings and the current pattern list in members
 * so the caller can read them after it closes. The result and its size change after each finished
 * run. The target text changes when it is set or read from the edit. The control pointers are
 * filled by the constructor and are owned by the dialog as their Qt parent.
 */
#pragma once

#include "drawdb/database.h"
#include "predict/prediction_jobs.h"
#include "ui/predict/predict_dialog_parts.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tsumugi::ui {

class CUpDown;

// 予想データによる抽出 (ids::dlg::PredictionExtraction): keeps the best-scoring patterns of the list shown;
// each run narrows the list further. The main form takes the list when it closes.
class CPredictionExtractionDialog : public CJobGuardedDialog {
    Q_OBJECT
public:
    CPredictionExtractionDialog(const CDrawDatabase& analysisStore, const PatternList& patterns,
                                QWidget* parent = nullptr);
    ~CPredictionExtractionDialog() override;

    void setTargetDrawText(const QString& text);
    const QString& targetDrawText() const { return m_targetDrawText; }
    const PatternList& result() const { return m_result; }
    int inputCount() const { return m_inputCount; }

private:
    bool takeValues();
    void showValues();
    void showList();
    void onExtract();
    void onFinished(PatternList result);

    // Shared with any running job, which holds its own pointer, so the store outlives a job
    // started from this dialog.
    std::shared_ptr<const CDrawDatabase> m_store;
    PatternList m_result;
    PatternList m_candidates;
    // Size of the list the next run starts from; it is updated after each finished run.
    int m_inputCount = 0;
    // The count the user asked for; it starts at 1, the lowest value the up-down offers.
    int m_predictCount = 1;
    QString m_targetDrawText;
    bool m_cycleMethod = false;
    bool m_eliminationMethod = false;

    QLineEdit* m_countEdit = nullptr;
    CUpDown* m_countSpin = nullptr;
    QLineEdit* m_targetEdit = nullptr;
    QCheckBox* m_cycleCheck = nullptr;
    QCheckBox* m_eliminationCheck = nullptr;
    QPlainTextEdit* m_pane = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace tsumugi::ui

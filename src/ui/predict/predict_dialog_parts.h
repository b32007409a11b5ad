#pragma once

#include "drawdb/database.h"
#include "predict/prediction.h"
#include "ui/kit/job_window.h"

#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tsumugi::ui {

class CUpDown;
class CValueReader;

// The pieces the three prediction dialogs share (their ids are ids::predict).

// A prediction dialog: a job dialog (job_window.h) whose OK applies its result, so OK is
// refused while the job runs, and may ask first.
class CJobGuardedDialog : public CJobDialog {
    Q_OBJECT
public:
    using CJobDialog::CJobDialog;
    // Asked before OK closes the dialog; empty: nothing is asked.
    void setApplyQuestion(const QString& question) { m_applyQuestion = question; }
    void accept() override;

private:
    QString m_applyQuestion;
};

// The question before a dialog's apply button: true when there is none or the user
// answers Yes; otherwise the dialog stays open.
bool confirmApply(QWidget* dialog, const QString& question);

// 予想オプション of 数字予想 and パターン予想: the group box with the three exclusions, their
// counts and the two methods, at the same place in both dialogs.
class CPredictOptionsGroup {
public:
    explicit CPredictOptionsGroup(QWidget* dialog);

    // The options a dialog starts with: nothing excluded, counts of one, no method.
    static PredictionOptions initialOptions();

    void show(const PredictionOptions& options);
    // The exclusions and their counts, in the order of the controls; reading stops at
    // the first refused count.
    void takeExclusions(CValueReader& reader, PredictionOptions& options);
    // The methods, taken only once every field of the dialog has been accepted.
    void takeMethods(const CValueReader& reader, PredictionOptions& options);

private:
    QCheckBox* m_excludePrevious = nullptr;
    QCheckBox* m_excludeFrequent = nullptr;
    QLineEdit* m_frequentCount = nullptr;
    QCheckBox* m_excludeRare = nullptr;
    QLineEdit* m_rareCount = nullptr;
    QCheckBox* m_cycle = nullptr;
    QCheckBox* m_elimination = nullptr;
};

// A static text of a prediction dialog.
QLabel* addStatic(QWidget* parent, const QString& text, const QRect& geometry);
QCheckBox* addCheck(QWidget* parent, int id, const QString& text, const QRect& geometry);
// An edit with its up-down control and unit text; the spin range only bounds the arrows.
QLineEdit* addCountEdit(QWidget* parent, int editId, int spinId, const QRect& geometry, int lo, int hi,
                        CUpDown** spin = nullptr);
QProgressBar* addProgressBar(QWidget* parent, const QRect& geometry);
// "第 [draw] 回", the draw predicted for, with its left edge at x.
QLineEdit* addTargetDrawRow(QWidget* parent, int x, int y);
// "検証...", which opens the back-test of the dialog's options.
QPushButton* addBacktestButton(QWidget* parent, const QRect& geometry);

// The store a prediction dialog works on: the analysis store's draws and statistics, all
// but the last appearances, which prediction does not use.
CDrawDatabase predictionStoreCopy(const CDrawDatabase& analysisStore);

// The pane text of a pattern list (CR LF in the document, bare line feeds on screen).
QString paneText(const std::string& rendered);

} // namespace tsumugi::ui

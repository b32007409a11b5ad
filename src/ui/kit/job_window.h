#pragma once

#include <QDialog>
#include <string_view>

class QBoxLayout;
class QProgressBar;
class QPushButton;

namespace tsumugi::ui {

class CJobRunner;

// A dialog that runs its long work on its own job runner (job_runner.h). Closing it while
// a job runs (OK, キャンセル, Escape, the close box) follows the runner's one rule: a job
// that can stop is stopped and ended, its result shown, and the dialog closes; a job that
// cannot stop keeps the dialog open until it has ended.
class CJobDialog : public QDialog {
    Q_OBJECT
public:
    bool isRunning() const;
    // Asks a running job to stop.
    void stop();
    // Blocks until a running job has ended and its result been shown (tests).
    void waitForRun();
    CJobRunner& jobs() const { return *m_jobs; }

    void done(int result) override;

protected:
    explicit CJobDialog(QWidget* parent);
    // The close rule on its own, for a dialog that does more than close: true when the
    // dialog may close now.
    bool endJobForClose();

private:
    // A child: it goes after the dialog's own members, which no job reads (it holds copies).
    CJobRunner* m_jobs = nullptr;
};

// A job dialog that is a window of its own: shown, it starts its run at once, is deleted
// when it closes, and has 停止, so closing it stops the run.
class CJobWindow : public CJobDialog {
    Q_OBJECT
public:
    // Takes the window's fields and starts a run, unless one runs or a check refuses it.
    virtual void startRun() = 0;

    // Shows the window, which is deleted when it closes, and starts its run.
    void openAndRun();

protected:
    using CJobDialog::CJobDialog;

    // The window's run row: its run and stop buttons and the bar that shows the run, with
    // the window's own ids and texts. Run starts a run, stop is on only while one runs,
    // and the bar stays full after a run that was not stopped.
    struct RunControls {
        QPushButton* run = nullptr;
        QPushButton* stop = nullptr;
        QProgressBar* progress = nullptr;
    };
    struct RunControlIds {
        int run = 0;
        int stop = 0;
        int progress = 0;
    };
    RunControls addRunControls(QBoxLayout* row, RunControlIds ids, std::string_view runText,
                               std::string_view stopText, std::string_view progressName,
                               int progressStretch = 0);
};

} // namespace tsumugi::ui

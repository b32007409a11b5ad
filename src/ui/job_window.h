#pragma once

#include <QDialog>

class QCloseEvent;

namespace tsumugi::ui {

class CJobRunner;

// A window that runs its long work on its own job runner (job_runner.h) and may be closed
// while a run goes on: 停止 asks the run to stop, and closing the window (閉じる, Esc or
// the frame's button) stops the run and waits for it, which the stop makes short.
class CJobWindow : public QDialog {
    Q_OBJECT
public:
    ~CJobWindow() override;

    // Takes the window's fields and starts a run, unless one runs or a check refuses it.
    virtual void startRun() = 0;
    void stop();
    bool isRunning() const;
    // Blocks until a running job has ended and its result been shown (tests).
    void waitForRun();

    // Shows the window, which is deleted when it closes, and starts its run.
    void openAndRun();

    void reject() override;

protected:
    explicit CJobWindow(QWidget* parent);

    CJobRunner& jobs() const { return *m_jobs; }

    void closeEvent(QCloseEvent* event) override;

private:
    CJobRunner* m_jobs = nullptr;
};

} // namespace tsumugi::ui

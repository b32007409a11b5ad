#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QWidget;

namespace tsumugi::ui {

// Keeps the keyboard focus across a job: disabling the button that started it moves the
// focus on, so the focused control is noted before (hold) and gets the focus back after
// (giveBack), unless the user has moved the focus meanwhile.
class CFocusKeeper {
public:
    // window: where the job's controls are; call before disabling them.
    void hold(QWidget* window);
    // Call after the controls were disabled.
    void noteMoved();
    // Call after the controls were enabled again.
    void giveBack();

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_before;
    QPointer<QWidget> m_after;
};

// Runs one core job at a time on a worker thread and calls back on the GUI thread when
// it has ended. The job must not touch widgets; the callback may. The thread is joined
// before the callback runs and when the runner goes away, so no job outlives its window.
//
// The runner also owns what a window shows of its job: the progress value the job
// writes, the stop flag it watches, the progress bar that follows the value every
// 100 ms, the picture that cycles every second, and the controls that are off while the
// job runs (the focus comes back to where it was when they are on again). A window hands
// over its widgets once and keeps none of this itself.
class CJobRunner : public QObject {
    Q_OBJECT
public:
    explicit CJobRunner(QObject* parent = nullptr);
    ~CJobRunner() override;

    // What shows the job; each is optional and none is owned.
    // What the bar shows once a run has ended: empty (the form's bar, which shows no
    // percentage), or full after a run that was not stopped (a window's bar that prints
    // its percentage, which would otherwise read 0% under a finished result).
    enum class AfterRun { Empty, Full };
    void setProgressBar(QProgressBar* bar, AfterRun after = AfterRun::Empty);
    // Shows the first picture at once.
    void setPicture(QLabel* picture);
    void setControls(std::vector<QWidget*> controls);
    // A button that stops the job. onlyWhileRunning: it is off when there is nothing to stop.
    void setStopButton(QAbstractButton* button, bool onlyWhileRunning);

    // How a job shows itself: with its progress (bar and picture), or only by turning the
    // controls off (a short job whose progress would not be seen).
    enum class Show { Progress, ControlsOnly };

    // work runs on the worker; done runs afterwards on the GUI thread, once the busy
    // state has ended (controls on, progress 0, first picture), so done may start the
    // next job. The progress value starts at startProgress.
    void start(std::function<void()> work, std::function<void()> done, int startProgress = 0,
               Show show = Show::Progress);
    bool isRunning() const { return m_running; }
    // From start until just before done: the controls are off.
    bool isBusy() const { return m_busy; }

    // Written by the job; the bar shows it.
    std::atomic<int>& progress() { return m_progress; }
    // Cleared by requestStop (and when the runner goes away); a job that can stop early
    // watches it. Set again by every start.
    const std::atomic<bool>& keepRunning() const { return m_keepRunning; }
    // Asks the job to stop; the picture stops at once, the bar follows the job to its end.
    void requestStop();
    // Blocks until the job and its callback have run (tests, shutdown).
    void waitForDone();
    // How many times the picture has turned in this run; 0 when it is still.
    int animationFrame() const { return m_animationFrame; }

signals:
    void busyChanged(bool busy);

private:
    void finish();
    void beginBusy(int startProgress, Show show);
    void endBusy();
    void showProgress(int value);
    void showPicture(int index);
    void stopPicture();

    std::thread m_thread;
    std::function<void()> m_done;
    std::atomic<int> m_progress{0};
    std::atomic<bool> m_keepRunning{true};
    bool m_running = false;
    bool m_busy = false;

    QPointer<QProgressBar> m_progressBar;
    AfterRun m_afterRun = AfterRun::Empty;
    QPointer<QLabel> m_picture;
    std::vector<QPointer<QWidget>> m_controls;
    QPointer<QAbstractButton> m_stopButton;
    bool m_stopOnlyWhileRunning = false;
    QTimer m_progressTimer;
    QTimer m_animationTimer;
    int m_animationFrame = 0;
    CFocusKeeper m_focus;
};

} // namespace tsumugi::ui

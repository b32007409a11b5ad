#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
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

// Runs one core job at a time on a worker thread and hands its result back on the GUI
// thread when it has ended. The job must not touch widgets; the callback may. A job holds
// copies of what it reads (or shared, unchanging data): of its window it reaches only the
// runner's progress value and stop flag, so the runner alone has to outlive it.
//
// The runner also owns what a window shows of its job: the progress value the job
// writes, the stop flag it watches, the progress bar that follows the value every
// 100 ms, the picture that cycles every second, and the controls that are off while the
// job runs (the focus comes back to where it was when they are on again). A window hands
// over its widgets once and keeps none of this itself.
//
// Going away, the runner stops the job, joins its thread and drops the callback: the
// window it would have shown the result in is going too. No event loop runs for it.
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
    // A runner with a stop button runs jobs that watch keepRunning (setStoppable).
    void setStopButton(QAbstractButton* button, bool onlyWhileRunning);
    // The runner's jobs watch keepRunning and end soon after requestStop.
    void setStoppable() { m_stoppable = true; }

    // How a job shows itself: with its progress (bar and picture), or only by turning the
    // controls off (a short job whose progress would not be seen).
    enum class Show { Progress, ControlsOnly };

    // work runs on the worker and returns the job's result; done receives it, moved, on
    // the GUI thread, once the busy state has ended (controls on, progress 0, first
    // picture), so done may start the next job. A work that returns nothing has a done
    // that takes nothing. The progress value starts at startProgress.
    template <class Work, class Done>
    void start(Work work, Done done, int startProgress = 0, Show show = Show::Progress) {
        startJob(std::make_unique<TypedJob<std::invoke_result_t<Work&>, Work, Done>>(std::move(work),
                                                                                     std::move(done)),
                 startProgress, show);
    }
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
    // The one rule for closing a window while its job runs. A job that can stop
    // (setStoppable) is asked to, its thread joined and its callback run here, and the
    // window may close: true. A job that cannot stop keeps the window open until it has
    // ended: false. With no job running: true.
    bool endForClose();
    // Blocks, running the event loop, until the job and its callback have run (tests).
    void waitForDone();
    // How many times the picture has turned in this run; 0 when it is still.
    int animationFrame() const { return m_animationFrame; }

signals:
    void busyChanged(bool busy);

private:
    // A job and its callback, with the result between them.
    class Job {
    public:
        virtual ~Job() = default;
        virtual void run() = 0;
        virtual void complete() = 0;
    };
    template <class Result, class Work, class Done> class TypedJob final : public Job {
    public:
        TypedJob(Work work, Done done) : m_work(std::move(work)), m_done(std::move(done)) {}
        void run() override {
            if constexpr (std::is_void_v<Result>)
                m_work();
            else
                m_result.emplace(m_work());
        }
        void complete() override {
            if constexpr (std::is_void_v<Result>)
                m_done();
            else
                m_done(std::move(*m_result));
        }

    private:
        Work m_work;
        Done m_done;
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> m_result;
    };

    void startJob(std::unique_ptr<Job> job, int startProgress, Show show);
    // The queued hop back from the worker; a serial other than the running job's is one
    // that was ended already (endForClose).
    void finish(std::uint64_t serial);
    // Joins the thread, ends the busy state and runs the callback.
    void complete();
    void beginBusy(int startProgress, Show show);
    void endBusy();
    void showProgress(int value);
    void showPicture(int index);
    void stopPicture();

    std::thread m_thread;
    std::unique_ptr<Job> m_job;
    std::uint64_t m_serial = 0;
    bool m_stoppable = false;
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

#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace tsumugi::ui {

// Runs one core job at a time on a worker thread and calls back on the GUI thread when
// it has ended. The job must not touch widgets; the callback may. The thread is joined
// before the callback runs and when the runner goes away, so no job outlives its window.
class CJobRunner : public QObject {
    Q_OBJECT
public:
    explicit CJobRunner(QObject* parent = nullptr);
    ~CJobRunner() override;

    // work runs on the worker; done runs afterwards on the GUI thread.
    void start(std::function<void()> work, std::function<void()> done);
    bool isRunning() const { return m_running; }
    // Cleared by requestStop (and when the runner goes away); a job that can stop early
    // watches it. Set again by every start.
    const std::atomic<bool>& keepRunning() const { return m_keepRunning; }
    void requestStop() { m_keepRunning = false; }
    // Blocks until the job and its callback have run (tests, shutdown).
    void waitForDone();

private:
    void finish();

    std::thread m_thread;
    std::function<void()> m_done;
    std::atomic<bool> m_keepRunning{true};
    bool m_running = false;
};

} // namespace tsumugi::ui

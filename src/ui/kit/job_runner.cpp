/*
 * Runs one job at a time on a std::thread and brings its result back to the GUI thread. startJob
 * stores the job, bumps a serial, enters the busy state and launches the thread; when run returns,
 * a queued finish checks the serial and calls complete, which joins, leaves the busy state and
 * runs the callback. The busy state disables the controls, drives bar and picture from two timers
 * and restores the focus through CFocusKeeper.
 */
#include "ui/kit/job_runner.h"

#include "ui/kit/pictures.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QWidget>

namespace tsumugi::ui {

void CFocusKeeper::hold(QWidget* window) {
    // The top-level window is held, so a focus move anywhere in it is seen.
    m_window = window ? window->window() : nullptr;
    m_before = m_window ? m_window->focusWidget() : nullptr;
    m_after = nullptr;
}

void CFocusKeeper::noteMoved() {
    m_after = m_window ? m_window->focusWidget() : nullptr;
}

void CFocusKeeper::giveBack() {
    // When disabling did not move the focus there is nothing to give back.
    if (!m_window || !m_before || m_before == m_after)
        return;
    // The user went elsewhere during the job: the focus stays where it was taken.
    if (m_window->focusWidget() != m_after)
        return;
    if (m_before->isEnabled() && m_before->isVisible())
        m_before->setFocus(Qt::OtherFocusReason);
}

CJobRunner::CJobRunner(QObject* parent) : QObject(parent) {
    m_progressTimer.setInterval(100);
    m_animationTimer.setInterval(1000);
    // The timer reads the value the worker writes, so the bar changes only on the GUI thread.
    connect(&m_progressTimer, &QTimer::timeout, this,
            [this] { showProgress(m_progress.load(std::memory_order_relaxed)); });
    connect(&m_animationTimer, &QTimer::timeout, this, [this] {
        ++m_animationFrame;
        // Four pictures cycle: frames 1 to 5 show pictures 1, 2, 3, 0, 1.
        showPicture(m_animationFrame % 4);
    });
}

CJobRunner::~CJobRunner() {
    // A job that watches the flag ends early, so a closing window does not wait it out. The
    // callback goes with m_job; the queued hop back goes with this object.
    m_keepRunning = false;
    if (m_thread.joinable())
        m_thread.join();
}

void CJobRunner::setProgressBar(QProgressBar* bar, AfterRun after) {
    m_progressBar = bar;
    m_afterRun = after;
}

void CJobRunner::setPicture(QLabel* picture) {
    m_picture = picture;
    showPicture(0);
}

void CJobRunner::setControls(std::vector<QWidget*> controls) {
    m_controls.assign(controls.begin(), controls.end());
}

void CJobRunner::setStopButton(QAbstractButton* button, bool onlyWhileRunning) {
    m_stopButton = button;
    m_stopOnlyWhileRunning = onlyWhileRunning;
    m_stoppable = true;
    connect(button, &QAbstractButton::clicked, this, &CJobRunner::requestStop);
    if (onlyWhileRunning)
        button->setEnabled(m_busy);
}

void CJobRunner::startJob(std::unique_ptr<Job> job, int startProgress, Show show) {
    // Assigning to a joinable std::thread calls std::terminate, so a thread still held is waited
    // for first.
    if (m_thread.joinable())
        m_thread.join();
    m_job = std::move(job);
    m_running = true;
    m_keepRunning = true;
    const std::uint64_t serial = ++m_serial;
    beginBusy(startProgress, show);
    // m_job keeps ownership of the job; complete, startJob and the destructor each join before
    // releasing it.
    m_thread = std::thread([this, job = m_job.get(), serial] {
        job->run();
        // The hop back: one queued call, handled in the GUI thread's event loop; it is
        // dropped with this object if the runner goes first.
        QMetaObject::invokeMethod(
            this, [this, serial] { finish(serial); }, Qt::QueuedConnection);
    });
}

void CJobRunner::finish(std::uint64_t serial) {
    // A stale serial, or a job already taken by endForClose, makes the call a no-op.
    if (serial == m_serial && m_job)
        complete();
}

void CJobRunner::complete() {
    if (m_thread.joinable())
        m_thread.join();
    // The job is moved out before its callback runs, so a callback that starts another job finds
    // m_job free.
    const std::unique_ptr<Job> job = std::move(m_job);
    m_running = false;
    endBusy();
    job->complete();
}

bool CJobRunner::endForClose() {
    if (!m_running)
        return true;
    if (!m_stoppable)
        return false;
    requestStop();
    // complete joins the thread, so this waits until the job notices the cleared flag.
    complete();
    // The callback may have started another job.
    return !m_running;
}

void CJobRunner::beginBusy(int startProgress, Show show) {
    m_focus.hold(m_controls.empty() ? nullptr : m_controls.front().data());
    for (QWidget* control : m_controls)
        if (control)
            control->setEnabled(false);
    m_focus.noteMoved();
    if (m_stopButton && m_stopOnlyWhileRunning)
        m_stopButton->setEnabled(true);
    m_progress = startProgress;
    showProgress(startProgress);
    m_animationFrame = 0;
    // With ControlsOnly neither timer runs, and the bar keeps startProgress until the end.
    if (show == Show::Progress) {
        m_progressTimer.start();
        if (m_picture)
            m_animationTimer.start();
    }
    m_busy = true;
    emit busyChanged(true);
}

void CJobRunner::endBusy() {
    for (QWidget* control : m_controls)
        if (control)
            control->setEnabled(true);
    if (m_stopButton && m_stopOnlyWhileRunning)
        m_stopButton->setEnabled(false);
    m_focus.giveBack();
    m_progressTimer.stop();
    m_progress = 0;
    // Full shows 100 only when the run was not stopped, because requestStop clears m_keepRunning.
    showProgress(m_afterRun == AfterRun::Full && m_keepRunning ? 100 : 0);
    stopPicture();
    m_busy = false;
    emit busyChanged(false);
}

void CJobRunner::requestStop() {
    m_keepRunning = false;
    stopPicture();
}

void CJobRunner::showProgress(int value) {
    if (m_progressBar)
        m_progressBar->setValue(value);
}

void CJobRunner::showPicture(int index) {
    if (m_picture)
        m_picture->setPixmap(animationPicture(index));
}

void CJobRunner::stopPicture() {
    m_animationTimer.stop();
    m_animationFrame = 0;
    showPicture(0);
}

void CJobRunner::waitForDone() {
    // WaitForMoreEvents sleeps until an event, such as the queued finish, arrives instead of
    // spinning.
    while (m_running)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace tsumugi::ui

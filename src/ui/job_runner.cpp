#include "ui/job_runner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace tsumugi::ui {

CJobRunner::CJobRunner(QObject* parent) : QObject(parent) {}

CJobRunner::~CJobRunner() {
    // A job that watches the flag ends early, so a closing window does not wait it out.
    m_keepRunning = false;
    if (m_thread.joinable())
        m_thread.join();
}

void CJobRunner::start(std::function<void()> work, std::function<void()> done) {
    if (m_thread.joinable())
        m_thread.join();
    m_done = std::move(done);
    m_running = true;
    m_keepRunning = true;
    m_thread = std::thread([this, work = std::move(work)] {
        work();
        // The hop back: one queued call, handled in the GUI thread's event loop.
        QMetaObject::invokeMethod(
            this, [this] { finish(); }, Qt::QueuedConnection);
    });
}

void CJobRunner::finish() {
    if (m_thread.joinable())
        m_thread.join();
    auto done = std::move(m_done);
    m_done = nullptr;
    m_running = false;
    if (done)
        done();
}

void CJobRunner::waitForDone() {
    while (m_running)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace tsumugi::ui

#include "ui/job_window.h"

#include "ui/job_runner.h"

#include <QCloseEvent>

namespace tsumugi::ui {

CJobWindow::CJobWindow(QWidget* parent) : QDialog(parent), m_jobs(new CJobRunner(this)) {}

// The runner joins its thread when it goes; the stop makes that at once.
CJobWindow::~CJobWindow() {
    m_jobs->requestStop();
}

void CJobWindow::stop() {
    m_jobs->requestStop();
}

bool CJobWindow::isRunning() const {
    return m_jobs->isRunning();
}

void CJobWindow::waitForRun() {
    m_jobs->waitForDone();
}

void CJobWindow::openAndRun() {
    setAttribute(Qt::WA_DeleteOnClose);
    show();
    startRun();
}

void CJobWindow::reject() {
    stop();
    waitForRun();
    QDialog::reject();
}

void CJobWindow::closeEvent(QCloseEvent* event) {
    stop();
    waitForRun();
    QDialog::closeEvent(event);
}

} // namespace tsumugi::ui

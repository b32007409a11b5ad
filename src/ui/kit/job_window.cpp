#include "ui/kit/job_window.h"

#include "ui/kit/job_runner.h"

namespace tsumugi::ui {

CJobDialog::CJobDialog(QWidget* parent) : QDialog(parent), m_jobs(new CJobRunner(this)) {}

bool CJobDialog::isRunning() const {
    return m_jobs->isRunning();
}

void CJobDialog::stop() {
    m_jobs->requestStop();
}

void CJobDialog::waitForRun() {
    m_jobs->waitForDone();
}

bool CJobDialog::endJobForClose() {
    return m_jobs->endForClose();
}

// accept and reject end here, and the close box goes through reject.
void CJobDialog::done(int result) {
    if (endJobForClose())
        QDialog::done(result);
}

void CJobWindow::openAndRun() {
    setAttribute(Qt::WA_DeleteOnClose);
    show();
    startRun();
}

} // namespace tsumugi::ui

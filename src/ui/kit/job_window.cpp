/*
 * Gives job dialogs a CJobRunner child, made in the constructor, and passes isRunning, stop,
 * waitForRun and the close decision on to it. done, which accept and reject both reach, closes the
 * dialog only when the runner's endForClose returns true, so a refused close leaves the dialog
 * open. CJobWindow builds a run row: its run button calls the subclass's startRun, and its stop
 * button and progress bar are handed to the runner.
 */
#include "ui/kit/job_window.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/job_runner.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <QPushButton>

namespace tsumugi::ui {

// The runner is parented to the dialog, so Qt deletes it along with the dialog.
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
    // When endJobForClose returns false, QDialog::done is skipped and the dialog stays on screen.
    if (endJobForClose())
        QDialog::done(result);
}

void CJobWindow::openAndRun() {
    // Set before show so that the window deletes itself once closed; startRun comes last, when the
    // window is already visible.
    setAttribute(Qt::WA_DeleteOnClose);
    show();
    startRun();
}

CJobWindow::RunControls CJobWindow::addRunControls(QBoxLayout* row, RunControlIds ids,
                                                   std::string_view runText, std::string_view stopText,
                                                   std::string_view progressName, int progressStretch) {
    RunControls controls;
    controls.run = new QPushButton(qtext(runText), this);
    controls.run->setObjectName(controlName(ids.run));
    controls.stop = new QPushButton(qtext(stopText), this);
    controls.stop->setObjectName(controlName(ids.stop));
    controls.progress = new QProgressBar(this);
    controls.progress->setObjectName(controlName(ids.progress));
    // The bar's range is fixed at 0..100 for every window.
    controls.progress->setRange(0, 100);
    controls.progress->setAccessibleName(qtext(progressName));
    row->addWidget(controls.run);
    row->addWidget(controls.stop);
    row->addWidget(controls.progress, progressStretch);
    // Run is wired to the virtual startRun, so each window supplies its own start and its own
    // checks.
    connect(controls.run, &QPushButton::clicked, this, &CJobWindow::startRun);
    // The bar and the stop button are given to the runner only after they sit in the row, with
    // Full and true as the runner's options for them.
    jobs().setProgressBar(controls.progress, CJobRunner::AfterRun::Full);
    jobs().setStopButton(controls.stop, true);
    return controls;
}

} // namespace tsumugi::ui

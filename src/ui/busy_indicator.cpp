/*
 * Keeps the busy state of a form while a job runs. begin disables the job's buttons and, with
 * timers, copies the job's atomic progress into the bar every 100 ms and cycles four pictures
 * every second; end undoes all of this. CFocusKeeper records the focused widget around the
 * disabling and restores it afterwards.
 */
#include "ui/busy_indicator.h"

#include "ui/pictures.h"

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

namespace tsumugi::ui {

// The top-level window is kept, so any focused widget in it is seen, not just the button.
void CFocusKeeper::hold(QWidget* window) {
    m_window = window ? window->window() : nullptr;
    m_before = m_window ? m_window->focusWidget() : nullptr;
    m_after = nullptr;
}

void CFocusKeeper::noteMoved() {
    m_after = m_window ? m_window->focusWidget() : nullptr;
}

void CFocusKeeper::giveBack() {
    // Nothing to restore when the window or widget is gone, or disabling moved no focus.
    if (!m_window || !m_before || m_before == m_after)
        return;
    // The user went elsewhere during the job: the focus stays where it was taken.
    if (m_window->focusWidget() != m_after)
        return;
    // A widget hidden or disabled during the job does not get the focus back.
    if (m_before->isEnabled() && m_before->isVisible())
        m_before->setFocus(Qt::OtherFocusReason);
}

CBusyIndicator::CBusyIndicator(std::vector<QWidget*> buttons, QProgressBar* progressBar, QLabel* picture,
                               QObject* parent)
    : QObject(parent), m_buttons(std::move(buttons)), m_progressBar(progressBar), m_picture(picture) {
    for (int i = 0; i < 4; ++i)
        m_frames.push_back(animationPicture(i));
    m_progressTimer.setInterval(100);
    m_animationTimer.setInterval(1000);
    connect(&m_progressTimer, &QTimer::timeout, this, &CBusyIndicator::onProgressTimer);
    connect(&m_animationTimer, &QTimer::timeout, this, &CBusyIndicator::onAnimationTimer);
    showPicture(0);
}

void CBusyIndicator::begin(int startProgress, bool withTimers) {
    // Only the first begin notes the focus; a second begin while busy keeps the earlier one.
    if (!m_busy)
        m_focus.hold(m_buttons.empty() ? nullptr : m_buttons.front());
    for (QWidget* button : m_buttons)
        button->setEnabled(false);
    // Runs after the disabling, so it records where the focus was pushed.
    m_focus.noteMoved();
    m_progress = startProgress;
    setProgressBar(startProgress);
    if (withTimers) {
        m_progressTimer.start();
        m_animationTimer.start();
    }
    m_busy = true;
    emit busyChanged(true);
}

void CBusyIndicator::end() {
    for (QWidget* button : m_buttons)
        button->setEnabled(true);
    m_focus.giveBack();
    setProgressBar(0);
    m_progressTimer.stop();
    m_animationTimer.stop();
    m_animFrame = 0;
    showPicture(0);
    m_busy = false;
    emit busyChanged(false);
}

void CBusyIndicator::setProgressBar(int value) {
    m_progressBar->setValue(value);
}

void CBusyIndicator::onProgressTimer() {
    setProgressBar(m_progress.load(std::memory_order_relaxed));
}

void CBusyIndicator::onAnimationTimer() {
    ++m_animFrame;
    // The counter keeps growing; frame 6 shows picture 2.
    showPicture(m_animFrame % 4);
}

void CBusyIndicator::showPicture(int index) {
    m_picture->setPixmap(m_frames[static_cast<std::size_t>(index)]);
}

} // namespace tsumugi::ui

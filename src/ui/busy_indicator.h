#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <vector>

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

// The form's busy state, shared by every job started from it: the buttons that could
// start another job or change the lists are disabled, the progress bar follows the job's
// progress on a 100 ms timer and a picture cycles on a 1000 ms timer.
class CBusyIndicator : public QObject {
    Q_OBJECT
public:
    CBusyIndicator(std::vector<QWidget*> buttons, QProgressBar* progressBar, QLabel* picture,
                   QObject* parent = nullptr);

    // withTimers is false for the judgement, which shows no progress.
    void begin(int startProgress, bool withTimers = true);
    // Buttons enabled again, progress 0, timers stopped, first picture shown.
    void end();
    bool isBusy() const { return m_busy; }

    // Written by the job, read by the 100 ms timer.
    std::atomic<int>& progress() { return m_progress; }
    void setProgressBar(int value);
    int animationFrame() const { return m_animFrame; }

signals:
    void busyChanged(bool busy);

private:
    void onProgressTimer();
    void onAnimationTimer();
    void showPicture(int index);

    std::vector<QWidget*> m_buttons;
    QProgressBar* m_progressBar;
    QLabel* m_picture;
    QTimer m_progressTimer;
    QTimer m_animationTimer;
    std::vector<QPixmap> m_frames;
    std::atomic<int> m_progress{0};
    int m_animFrame = 0;
    bool m_busy = false;
    CFocusKeeper m_focus;
};

} // namespace tsumugi::ui

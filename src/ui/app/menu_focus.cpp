#include "ui/app/menu_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace tsumugi::ui {

namespace {

class CMenuBarFocus : public QObject {
public:
    explicit CMenuBarFocus(QMainWindow* window)
        : QObject(window), m_window(window), m_bar(window->menuBar()) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && m_bar && now->window() == m_window && now != m_bar && !m_bar->isAncestorOf(now))
                m_last = now;
        });
        m_bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            // After the bar has handled the key: it may have given the focus back itself.
            QTimer::singleShot(0, this, [this] { giveBack(); });
        return QObject::eventFilter(watched, event);
    }

private:
    void giveBack() {
        QMenuBar* bar = m_bar;
        // The bar lets go of the focus without handing it on when it was not reached by
        // its own keys: nothing has the focus then.
        const QWidget* focus = QApplication::focusWidget();
        if (!bar || (focus && focus != bar) || QApplication::activePopupWidget() ||
            QApplication::activeWindow() != m_window)
            return;
        if (m_last && m_last->isEnabled() && m_last->isVisible()) {
            m_last->setFocus(Qt::MenuBarFocusReason);
            return;
        }
        // The control is gone or disabled: the window's first one that takes Tab.
        for (QWidget* w = bar->nextInFocusChain(); w && w != bar; w = w->nextInFocusChain())
            if (w->window() == m_window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisible() && !bar->isAncestorOf(w)) {
                w->setFocus(Qt::MenuBarFocusReason);
                return;
            }
    }

    QMainWindow* m_window;
    QPointer<QMenuBar> m_bar;
    QPointer<QWidget> m_last;
};

} // namespace

void returnFocusFromMenuBar(QMainWindow* window) {
    new CMenuBarFocus(window);
}

} // namespace tsumugi::ui

#include "ui/mainform/form_panel.h"

#include "ui/app/theme.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/value_exchange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace tsumugi::ui {

CFormPanel::CFormPanel(const QRect& area, QWidget* form) : QWidget(form), m_origin(area.topLeft()) {
    setGeometry(area);
}

void CFormPanel::place(QWidget* control, int id, const QRect& rect) {
    if (id != 0)
        control->setObjectName(controlName(id));
    control->setGeometry(local(rect));
}

QLineEdit* CFormPanel::addEdit(int id, const QRect& rect, bool digitsOnly, bool readOnly) {
    QLineEdit* edit = digitsOnly ? addDigitsEdit(this, id, local(rect)) : new QLineEdit(this);
    place(edit, id, rect);
    // A file dropped anywhere on the window opens it; the fields must not take the
    // dropped path as text.
    edit->setAcceptDrops(false);
    if (readOnly) {
        edit->setReadOnly(true);
        // Reached by Tab as well, so the keyboard and a screen reader can read the result.
        edit->setFocusPolicy(Qt::StrongFocus);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, theme().readOnlyField);
        edit->setPalette(pal);
    }
    return edit;
}

CUpDown* CFormPanel::addSpin(int id, QLineEdit* buddy, const QRect& rect, int lo, int hi) {
    auto* spin = new CUpDown(buddy, this);
    place(spin, id, rect);
    spin->setRange(lo, hi);
    return spin;
}

QLabel* CFormPanel::addLabel(const QString& text, const QRect& rect, int id) {
    auto* label = new QLabel(text, this);
    place(label, id, rect);
    return label;
}

QPushButton* CFormPanel::addButton(int id, const QString& text, const QRect& rect) {
    auto* button = new QPushButton(text, this);
    place(button, id, rect);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace tsumugi::ui

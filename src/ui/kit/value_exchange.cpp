/*
 * Moves values between a dialog's line edits and its members. CValueReader reads fields in order
 * and stops at the first bad one by warning the owner and selecting that edit; ok() then reports
 * whether every read succeeded. parseIntegerField is the shared integer rule for the reader and
 * for CUpDown. CUpDown is a two-arrow widget that steps the number in its buddy edit on clicks or
 * on that edit's arrow keys, and records itself on the edit so of() can find it.
 */
#include "ui/kit/value_exchange.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <limits>

namespace tsumugi::ui {

namespace {
// Where an edit keeps its up-down.
constexpr const char* UpDownProperty = "tsumugiUpDown";
} // namespace

void setEditText(QLineEdit* edit, const QString& text) {
    const QSignalBlocker blocker(edit);
    if (edit->text() != text)
        edit->setText(text);
}

bool parseIntegerField(const QString& text, int& value) {
    const QString trimmed = text.trimmed();
    int i = 0;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+')))
        ++i;
    if (i == trimmed.size())
        return false;
    // Only ASCII 0-9 pass, because isDigit also accepts other scripts' digits, whose code points
    // lie above '9'. For example, " -12 " is trimmed to "-12", the sign is skipped, then 1 and 2
    // are checked.
    for (int k = i; k < trimmed.size(); ++k)
        if (!trimmed[k].isDigit() || trimmed[k].unicode() > '9')
            return false;
    bool ok = false;
    const qlonglong wide = trimmed.toLongLong(&ok);
    // Digits too long for qlonglong make toLongLong fail; a value that fits qlonglong but not int
    // fails the bounds check.
    if (!ok || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(wide);
    return true;
}

void CValueReader::integer(QLineEdit* edit, int& value) {
    if (m_failed)
        return;
    int read = 0;
    if (!parseIntegerField(edit->text(), read)) {
        fail(edit, qtext(ui_text::common::NotAnInteger));
        return;
    }
    value = read;
}

void CValueReader::integer(QLineEdit* edit, int& value, int lo, int hi) {
    integer(edit, value);
    if (!m_failed && (value < lo || value > hi))
        fail(edit, qtext(ui_text::common::OutOfRange).arg(lo).arg(hi));
}

void CValueReader::text(QLineEdit* edit, QString& value) {
    if (!m_failed)
        value = edit->text();
}

void CValueReader::fail(QLineEdit* edit, const QString& message) {
    m_failed = true;
    warningBox(m_owner, message);
    // Selecting the whole text lets the user retype the rejected entry at once.
    edit->setFocus();
    edit->selectAll();
}

CUpDown::CUpDown(QLineEdit* buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy) {
    // NoFocus keeps clicks on the arrows from taking focus away from the edit.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(qtext(ui_text::common::UpDown));
    // The arrow keys in the edit step the value too.
    m_buddy->installEventFilter(this);
    m_buddy->setProperty(UpDownProperty, QVariant::fromValue<QObject*>(this));
    // The edit is the connection's context, so the connection is dropped if the edit is destroyed
    // first; otherwise the property is cleared and of() returns null.
    connect(this, &QObject::destroyed, m_buddy, [edit = m_buddy] { edit->setProperty(UpDownProperty, {}); });
}

CUpDown* CUpDown::of(const QLineEdit* edit) {
    return edit ? qobject_cast<CUpDown*>(edit->property(UpDownProperty).value<QObject*>()) : nullptr;
}

bool CUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy && event->type() == QEvent::KeyPress && isEnabled() && !m_buddy->isReadOnly()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CUpDown::setRange(int lo, int hi) {
    m_lo = lo;
    m_hi = hi;
}

void CUpDown::step(int delta) {
    int value = 0;
    // Unreadable text restarts at the minimum and ignores delta; otherwise the result is clamped.
    // With range 0..100, "100" and +1 stays 100. std::clamp needs lo not above hi.
    if (!parseIntegerField(m_buddy->text(), value))
        value = m_lo;
    else
        value = std::clamp(value + delta, m_lo, m_hi);
    // setText is not signal-blocked, so the edit's own change signals fire before stepped.
    m_buddy->setText(QString::number(value));
    // A spin button's new value, as a screen reader hears it.
    QAccessibleValueChangeEvent changed(m_buddy, value);
    QAccessible::updateAccessibility(&changed);
    emit stepped();
}

void CUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int half = height() / 2;
    QStyleOption option;
    option.initFrom(this);
    for (int part = 0; part < 2; ++part) {
        // The lower half takes the odd pixel: height 21 gives 10 above and 11 below.
        option.rect = QRect(0, part * half, width(), part == 0 ? half : height() - half);
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &p, this);
        style()->drawPrimitive(part == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &option, &p, this);
    }
}

void CUpDown::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    // This uses the same split as paintEvent, so a y below height/2 hits the up arrow.
    step(event->position().y() < height() / 2 ? 1 : -1);
}

} // namespace tsumugi::ui

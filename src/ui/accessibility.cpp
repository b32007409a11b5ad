#include "ui/accessibility.h"

#include "ui/ui_texts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <limits>

namespace tsumugi::ui {

namespace {

// The fields a label names: those with no text of their own.
bool isField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// A label's text as a name: without the mnemonic marks and the closing colon.
QString nameOf(const QString& labelText) {
    QString name = labelText;
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

QRect inWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

QLabel* labelFor(QWidget* field, QWidget* window, const QList<QLabel*>& labels) {
    const QRect f = inWindow(field, window);
    QLabel* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (QLabel* label : labels) {
        if (label->buddy() || nameOf(label->text()).isEmpty() || label->window() != window)
            continue;
        const QRect l = inWindow(label, window);
        int distance = std::numeric_limits<int>::max();
        // On the same line, ending at most a few pixels past the field's left edge.
        const bool sameLine = std::abs(l.center().y() - f.center().y()) <= std::max(f.height(), 12) / 2;
        if (sameLine && l.right() <= f.left() + 4)
            distance = f.left() - l.right();
        // Right above it, over its left part.
        else if (l.bottom() <= f.top() + 4 && f.top() - l.bottom() <= 24 &&
                 l.left() < f.left() + f.width() / 2 && l.right() > f.left() - 8)
            distance = f.top() - l.bottom() + 40;
        if (distance < bestDistance && distance <= 120) {
            best = label;
            bestDistance = distance;
        }
    }
    return best;
}

bool hasBuddyLabel(const QWidget* field, const QList<QLabel*>& labels) {
    for (const QLabel* label : labels)
        if (label->buddy() == field)
            return true;
    return false;
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

constexpr const char* AnnouncerName = "tsumugiAnnouncer";
constexpr const char* MessageProperty = "tsumugiMessage";
constexpr int AnnouncementDelayMs = 250;

// The announcer as assistive technology sees it: a notification named with the message.
class CAnnouncerAccessible : public QAccessibleWidget {
public:
    explicit CAnnouncerAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString message = widget()->property(MessageProperty).toString();
        return message.isEmpty() ? QString::fromUtf8(ui_text::announce::Name) : message;
    }
};

QAccessibleInterface* announcerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object &&
        object->objectName() == QLatin1String(AnnouncerName))
        return new CAnnouncerAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

QWidget* announcer(const QWidget* window) {
    return window ? window->findChild<QWidget*>(QLatin1String(AnnouncerName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void announce(QWidget* from, const QString& message) {
    if (!from || message.isEmpty())
        return;
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    (void)factoryInstalled;
    QWidget* window = from->window();
    QWidget* notice = announcer(window);
    if (!notice) {
        // One pixel in the corner, drawing nothing and taking neither focus nor clicks.
        notice = new QWidget(window);
        notice->setObjectName(QLatin1String(AnnouncerName));
        notice->setGeometry(0, 0, 1, 1);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    notice->setProperty(MessageProperty, message);
    // Shown anew a moment later, when the burst of changes a job ends with has passed: Orca
    // prunes its queue in a flood, notifications first, and hears nothing from a window
    // not yet active again. Announcements close together say only the last.
    auto* later = notice->findChild<QTimer*>();
    if (!later) {
        later = new QTimer(notice);
        later->setSingleShot(true);
        later->setInterval(AnnouncementDelayMs);
        QObject::connect(later, &QTimer::timeout, notice, [notice] {
            notice->hide();
            notice->show();
        });
    }
    later->start();
}

void setNamedLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
}

void nameFieldsAfterLabels(QWidget* window) {
    if (!window || window->property("tsumugiNamed").toBool())
        return;
    window->setProperty("tsumugiNamed", true);
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isField(w) || w->focusPolicy() == Qt::NoFocus || !w->accessibleName().isEmpty() ||
            w->window() != window || hasBuddyLabel(w, labels))
            continue;
        // A spin box's or combo box's own line edit is named through its owner.
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                                            qobject_cast<QComboBox*>(w->parentWidget())))
            continue;
        if (QLabel* label = labelFor(w, window, labels)) {
            label->setBuddy(w);
            if (accessibleName(w).isEmpty())
                w->setAccessibleName(nameOf(label->text()));
            continue;
        }
        // Inside a group box (as its child or placed over it): the group's title.
        const QRect f = inWindow(w, window);
        QGroupBox* around = nullptr;
        for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
            const QRect g = inWindow(group, window);
            if (!group->title().isEmpty() && g.contains(f) &&
                (!around || inWindow(around, window).contains(g)))
                around = group;
        }
        if (around)
            w->setAccessibleName(nameOf(around->title()));
    }
}

bool CAccessibleNaming::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow())
            nameFieldsAfterLabels(w);
    }
    return QObject::eventFilter(watched, event);
}

void announceText(QLineEdit* field, const QString& text) {
    // The description carries the text too, for readers that speak description changes.
    field->setAccessibleDescription(text);
    QAccessibleValueChangeEvent event(field, text);
    QAccessible::updateAccessibility(&event);
}

} // namespace tsumugi::ui

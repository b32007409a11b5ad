/*
 * Replaces Qt's accessible interfaces for line edits, combo boxes, tab bars and one hidden
 * announcer widget, and names unlabelled fields after the labels or group boxes near them. One
 * factory chooses the replacement by class name and is installed once, lazily from announce or at
 * start. announce keeps one announcer child per window, stores the message in a property that
 * CAnnouncerAccessible returns as its name, and shows the widget again after a short single-shot
 * timer. nameFieldsAfterLabels runs at most once per window, usually from CAccessibleNaming when
 * the window is first shown, and links each field to its nearest label as buddy by comparing their
 * rectangles in window coordinates.
 */
#include "ui/kit/accessibility.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"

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
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>
#include <QWidget>
#include <limits>

namespace tsumugi::ui {

namespace {

// The fields a label names: those with no text of their own.
bool isField(const QWidget* w) {
    // qobject_cast also accepts subclasses, so spin boxes, item views and both text edits of any
    // kind count; buttons and check boxes are left out.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// A label's text as a name: without the mnemonic marks and the closing colon.
QString nameOf(const QString& labelText) {
    QString name = labelText;
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    // Strips any number of trailing colons, fullwidth or ASCII, in any mix. Example: "&Amount："
    // loses the mark, then the fullwidth colon, and gives "Amount"; the second trim turns "Name :"
    // into "Name".
    while (name.endsWith(QChar(0xFF1A)) || name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

// Puts labels and fields with different parents into the same window coordinates so their
// positions can be compared.
QRect inWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Scores each free label and keeps the lowest score, at most 120. A label on the same line scores
// its gap in pixels, and a label above scores its gap plus 40, so a same-line label wins unless it
// is more than 40 px farther away. Example: a label on the line ending 10 px before the field
// scores 10, and one 5 px above scores 45, so the first is chosen. On equal scores the label found
// first is kept.
QLabel* labelFor(QWidget* field, QWidget* window, const QList<QLabel*>& labels) {
    const QRect f = inWindow(field, window);
    QLabel* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (QLabel* label : labels) {
        // Labels that already have a buddy are skipped, so one label names at most one field.
        if (label->buddy() || nameOf(label->text()).isEmpty() || label->window() != window)
            continue;
        const QRect l = inWindow(label, window);
        int distance = std::numeric_limits<int>::max();
        // On the same line, ending at most a few pixels past the field's left edge.
        const bool sameLine = std::abs(l.center().y() - f.center().y()) <= std::max(f.height(), 12) / 2;
        // A label may reach up to 4 px into the field, so the distance can be as low as -4, which
        // still wins.
        if (sameLine && l.right() <= f.left() + 4)
            distance = f.left() - l.right();
        // Right above it, over its left part.
        else if (l.bottom() <= f.top() + 4 && f.top() - l.bottom() <= 24 &&
                 l.left() < f.left() + f.width() / 2 && l.right() > f.left() - 8)
            distance = f.top() - l.bottom() + 40;
        // An above label scores at most 24 + 40 = 64, so the 120 cap only rules out same-line
        // labels far to the left.
        if (distance < bestDistance && distance <= 120) {
            best = label;
            bestDistance = distance;
        }
    }
    return best;
}

// A field that some label already points at gets its name from that label and is left alone.
bool hasBuddyLabel(const QWidget* field, const QList<QLabel*>& labels) {
    for (const QLabel* label : labels)
        if (label->buddy() == field)
            return true;
    return false;
}

// This is the name the accessible interface reports, which can come from other sources than
// QWidget::accessibleName. It is empty when Qt has no interface for the widget.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The factory and announce both find the announcer by this object name. The message lives in a
// dynamic property of that widget.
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
        // With no message stored yet, the name falls back to the default announcer text.
        const QString message = widget()->property(MessageProperty).toString();
        return message.isEmpty() ? qtext(ui_text::announce::Name) : message;
    }
};

// A line edit as assistive technology sees it: an editable text, or a spin button with its
// value when an up-down steps it. Its text is one run of attributes, so a reader takes the
// whole figure at once (Qt 6.4 gives an empty run at every offset, and Orca read 924 as 92).
class CLineEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface,
                            public QAccessibleValueInterface {
public:
    // Registers the edit's own signals as its controlling signals, for QAccessibleWidget to report
    // among its relations.
    explicit CLineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    CUpDown* upDown() const { return CUpDown::of(edit()); }

    // The up-down is looked up on every call, so attaching one to the edit later changes the role
    // from then on.
    QAccessible::Role role() const override {
        return upDown() ? QAccessible::SpinBox : QAccessible::EditableText;
    }
    // The value is the typed text only in Normal echo mode. Other modes fall back to the base
    // text, and an empty description falls back to the placeholder.
    QString text(QAccessible::Text t) const override {
        QString str;
        if (t == QAccessible::Value)
            str = edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString();
        if (str.isEmpty())
            str = QAccessibleWidget::text(t);
        if (str.isEmpty() && t == QAccessible::Description)
            str = edit()->placeholderText();
        return str;
    }
    // Only the value is handled here. The validator may rewrite accepted, and the text is set only
    // when the result is Acceptable. Read-only edits and Intermediate input, such as a partial
    // figure, are left unchanged.
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value)
            return QAccessibleWidget::setText(t, text);
        QString accepted = text;
        int position = 0;
        if (edit()->isReadOnly() ||
            (edit()->validator() &&
             edit()->validator()->validate(accepted, position) != QValidator::Acceptable))
            return;
        edit()->setText(accepted);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        // Any echo mode other than Normal, including NoEcho, counts as a password edit.
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        // The value interface exists only while an up-down steps the edit, which matches the
        // SpinBox role.
        if (t == QAccessible::ValueInterface && upDown())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // A line edit has at most one selection, so only index 0 reports one.
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0)
            edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    // Reads through shown(), so password fields expose no characters. A reversed range gives an
    // empty string because the length is clamped to 0.
    QString text(int start, int end) const override { return shown().mid(start, std::max(0, end - start)); }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    // Binary-searches across the edit's width for the smallest x at which cursorPositionAt exceeds
    // offset. This takes about log2(width) probes, for example 8 for a 200 px edit. If no point
    // passes the offset, lo ends at the width. The rectangle is centred on lo and one line of the
    // font high.
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount())
            return {};
        // The character's left edge: the first point whose cursor position passes it.
        const int y = edit()->height() / 2;
        int lo = 0, hi = edit()->width();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (edit()->cursorPositionAt(QPoint(mid, y)) > offset)
                hi = mid;
            else
                lo = mid + 1;
        }
        const QFontMetrics metrics(edit()->font());
        const int width = metrics.horizontalAdvance(shown().mid(offset, 1));
        const QRect r(lo - width / 2, y - metrics.height() / 2, width, metrics.height());
        // Assistive technology expects screen coordinates, so the rectangle is mapped from the
        // edit to global.
        return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int end) override { edit()->setCursorPosition(end); }
    QString attributes(int offset, int* start, int* end) const override {
        // No attributes, and the same none over the whole text.
        *start = 0;
        *end = characterCount();
        // An offset outside 0..characterCount gets an empty run at that offset rather than the
        // whole-text run.
        if (offset < 0 || offset > *end)
            *start = *end = offset;
        return {};
    }

    // Editing.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Builds the new text and sets it through setText, so textChanged fires. It then puts the
    // cursor right after the inserted text; for a deletion that is start.
    void replaceText(int start, int end, const QString& text) override {
        if (edit()->isReadOnly())
            return;
        edit()->setText(edit()->text().replace(start, std::max(0, end - start), text));
        edit()->setCursorPosition(start + static_cast<int>(text.size()));
    }

    // The value of a spin button.
    QVariant currentValue() const override {
        int value = 0;
        // Text that parseIntegerField rejects gives an invalid QVariant, meaning no value.
        return parseIntegerField(edit()->text(), value) ? QVariant(value) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        CUpDown* steps = upDown();
        if (!steps || edit()->isReadOnly() || !value.canConvert<int>())
            return;
        // Clamps to the up-down's range, so 150 with a maximum of 100 becomes "100". Emitting
        // stepped lets whatever listens to the up-down react as it would to a step.
        edit()->setText(QString::number(std::clamp(value.toInt(), steps->minimum(), steps->maximum())));
        emit steps->stepped();
    }
    QVariant maximumValue() const override { return upDown() ? upDown()->maximum() : QVariant(); }
    QVariant minimumValue() const override { return upDown() ? upDown()->minimum() : QVariant(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    QString shown() const { return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString(); }
};

// A combo box named for what it chooses: on Linux Qt 6.4 names it after its current item,
// which a reader then says twice and the label never. The current item is its value and,
// when it cannot be edited, its text: that is where Orca reads a combo box's value.
class CComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // The name Qt derives, for example from a buddy label "&Kind:", is cleaned by nameOf into
    // "Kind".
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return nameOf(QAccessibleWidget::text(t));
        if (t == QAccessible::Value)
            return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text()
                                                            : box()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The list it drops down, and its edit when it has one.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        // The edit is child 1 only for editable boxes, which matches childCount.
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    // Only the edit is hit-tested; points over the dropped-down list return no child.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (box()->isEditable() && box()->lineEdit() &&
            QRect(box()->lineEdit()->mapToGlobal(QPoint(0, 0)), box()->lineEdit()->size()).contains(x, y))
            return child(1);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return box()->isEditable() ? child(1) : nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    // Both the show-menu and the press actions toggle the popup: they open it when it is hidden
    // and close it when it is shown.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The text interface is offered only for non-editable boxes. An editable box's text is
        // reached through its edit child.
        if (t == QAccessible::TextInterface && !box()->isEditable())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The current item as a text to read, not to select or edit.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return box()->currentText().mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return static_cast<int>(box()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        if (offset < 0 || offset > *end)
            *start = *end = offset;
        return {};
    }
};

// One page tab of a tab bar.
class CPageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // A tab has no QObject of its own, so it is identified by its bar and index. The tab bar
    // registers one of these per index and reuses it.
    CPageTabAccessible(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    // The tab turns invalid once its bar is destroyed, which nulls the QPointer, or once the bar
    // has fewer tabs than the index.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString name = m_bar->accessibleTabName(m_index);
            // The accessible tab name comes first; the visible tab text, cleaned by nameOf, is
            // used only when that is empty.
            return name.isEmpty() ? nameOf(m_bar->tabText(m_index)) : name;
        }
        case QAccessible::Description:
            return m_bar->tabToolTip(m_index);
        case QAccessible::Help:
            return m_bar->tabWhatsThis(m_index);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Starts from the bar's state, so a hidden or disabled bar marks each of its tabs the same
        // way. Only the current tab is selected, and it is focused only while the bar has focus.
        s = parent()->state();
        s.selectable = true;
        s.selected = m_index == m_bar->currentIndex();
        s.focused = s.selected && m_bar->hasFocus();
        s.invisible = s.invisible || !m_bar->isTabVisible(m_index);
        s.disabled = s.disabled || !m_bar->isTabEnabled(m_index);
        return s;
    }
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = m_bar->tabRect(m_index);
        // Maps the tab's rectangle from the bar to global coordinates, which is what assistive
        // technology expects.
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Pressing a tab makes it the current page.
        if (isValid() && action == pressAction())
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// A page tab list named for what its pages are (Qt 6.4 names it after the current page):
// its own name, else its tab widget's, else its window's title. The tabs are its children.
class CTabBarAccessible : public QAccessibleWidget {
public:
    explicit CTabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // Unregisters every tab interface this bar created. Qt owns them once registered and would
    // otherwise keep them.
    ~CTabBarAccessible() override {
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        QString name = bar()->accessibleName();
        if (auto* tabs = qobject_cast<QTabWidget*>(bar()->parentWidget()); name.isEmpty() && tabs)
            name = tabs->accessibleName();
        if (name.isEmpty())
            name = bar()->window()->windowTitle();
        return name;
    }
    // The tabs, then the widgets inside the bar (its scroll buttons).
    int childCount() const override { return bar()->count() + QAccessibleWidget::childCount(); }
    // Indices below count() are tabs, made on first request and cached by index. Higher indices go
    // to the base class shifted down, so with 3 tabs index 4 is the base's child 1.
    QAccessibleInterface* child(int index) const override {
        if (index < 0)
            return nullptr;
        if (index >= bar()->count())
            return QAccessibleWidget::child(index - bar()->count());
        // QHash::value returns 0 for a missing index, so a zero id means no tab interface has been
        // registered for it yet.
        if (QAccessible::Id id = m_tabs.value(index))
            return QAccessible::accessibleInterface(id);
        auto* tab = new CPageTabAccessible(bar(), index);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // Tabs are recognised by the PageTab role with no object, then looked up in the cache.
        // Everything else goes through the base class and is shifted past the tabs.
        if (child->role() == QAccessible::PageTab && !child->object()) {
            for (auto it = m_tabs.cbegin(); it != m_tabs.cend(); ++it)
                if (QAccessible::accessibleInterface(it.value()) == child)
                    return it.key();
            return -1;
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : index + bar()->count();
    }
    // Tabs are hit-tested first, in bar coordinates, before the widgets inside the bar.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = bar()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < bar()->count(); ++i)
            if (bar()->tabRect(i).contains(at))
                return child(i);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    // mutable because the const child() fills the cache. Keys are indices, so after tabs are moved
    // the same interface stands for whatever tab is at that index.
    mutable QHash<int, QAccessible::Id> m_tabs;
};

// Returning null leaves the object to Qt's own interfaces. The announcer is matched only as a
// plain QWidget carrying AnnouncerName.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String(AnnouncerName))
        return new CAnnouncerAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("QLineEdit"))
        return new CLineEditAccessible(static_cast<QLineEdit*>(object));
    if (className == QLatin1String("QComboBox"))
        return new CComboBoxAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QTabBar"))
        return new CTabBarAccessible(static_cast<QTabBar*>(object));
    return nullptr;
}

} // namespace

void installAccessibleFactory() {
    // The function-local static runs the installation once, even though announce calls this on
    // every message.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

QWidget* announcer(const QWidget* window) {
    // Only direct children are searched, so a dialog parented to the window keeps its own
    // announcer apart.
    return window ? window->findChild<QWidget*>(QLatin1String(AnnouncerName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// Does nothing for a null widget or an empty message.
void announce(QWidget* from, const QString& message) {
    if (!from || message.isEmpty())
        return;
    installAccessibleFactory();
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
    // The message is stored at once, so a reader that asks early already gets the newest text.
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
            // Hiding and then showing the widget is what makes the notification appear anew with
            // its current name.
            notice->hide();
            notice->show();
        });
    }
    later->start();
}

void setNamedLabelText(QLabel* label, const QString& text) {
    // The text and the description always change together.
    label->setText(text);
    label->setAccessibleDescription(text);
}

void nameFieldsAfterLabels(QWidget* window) {
    // The property marks a window as done, so fields added after the first run are not named by a
    // later call.
    if (!window || window->property("tsumugiNamed").toBool())
        return;
    window->setProperty("tsumugiNamed", true);
    // Labels are gathered once; setBuddy below removes a label from later matching because it then
    // has a buddy.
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
            // After the buddy link, a name is written only if the interface still reports none.
            if (accessibleName(w).isEmpty())
                w->setAccessibleName(nameOf(label->text()));
            continue;
        }
        // Inside a group box (as its child or placed over it): the group's title.
        const QRect f = inWindow(w, window);
        QGroupBox* around = nullptr;
        // A group whose rectangle holds the current pick replaces it, so the innermost titled
        // group covering the field wins, whether or not the field is its child.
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
    // Reacts only to Show events of top-level windows, and then passes the event on unchanged.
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
    // Reports the new text as a value change of the field itself, with the text included in the
    // event.
    QAccessibleValueChangeEvent event(field, text);
    QAccessible::updateAccessibility(&event);
}

} // namespace tsumugi::ui

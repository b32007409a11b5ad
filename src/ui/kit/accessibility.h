#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace tsumugi::ui {

// Names a window's fields for assistive technology after the labels beside them: every
// focusable field without a name and without a label pointing at it becomes the buddy
// of the label to its left on the same line (or right above it). Fields still unnamed
// then take the title of the group box around them. Runs once per window.
void nameFieldsAfterLabels(QWidget* window);

// Puts this program's accessibles in place of Qt's, before any is made: line edits (a spin
// button's value when an up-down steps the edit; the text read whole), combo boxes named
// for what they choose, tab lists named for their pages, and the announcer. Once, at start.
void installAccessibleFactory();

// Runs nameFieldsAfterLabels on every window as it is first shown.
class CAccessibleNaming : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Says message to a screen reader at once, wherever the focus is: a small object of the
// notification role in the window of from is shown anew, named with the message. This is
// what Orca speaks from this program: Qt sends name and description changes without the
// new text, and Orca reads no announcement events. Every finished job says its outcome
// through here.
void announce(QWidget* from, const QString& message);

// The object window's announcements are shown on (null before its first).
QWidget* announcer(const QWidget* window);

// Shows text on a label named for what it holds (収支's totals, a file's state): the
// text is its description too, so a screen reader reads the figure after the name.
void setNamedLabelText(QLabel* label, const QString& text);

// A field whose text reports what is going on (the form's 状態): its new text is
// announced to assistive technology as a change of its value and description.
void announceText(QLineEdit* field, const QString& text);

} // namespace tsumugi::ui

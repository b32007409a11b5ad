#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace tsumugi::ui {

// Names a window's fields for assistive technology after the labels beside them: every
// focusable field without a name and without a label pointing at it becomes the buddy
// of the label to its left on the same line (or right above it). Fields still unnamed
// then take the title of the group box around them. Runs once per window.
void nameFieldsAfterLabels(QWidget* window);

// Runs nameFieldsAfterLabels on every window as it is first shown.
class CAccessibleNaming : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A field whose text reports what is going on (the form's 状態): its new text is
// announced to assistive technology as a change of its value and description.
void announceText(QLineEdit* field, const QString& text);

} // namespace tsumugi::ui

#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace tsumugi::ui {

// Every message box of the program goes through here, so tests can record and answer
// them instead of blocking on a modal box.
class CMessageBoxes {
public:
    enum class Icon { Warning, Information, Plain };

    virtual ~CMessageBoxes() = default;
    virtual void show(QWidget* parent, Icon icon, const QString& text) = 0;
    // Yes, No or Cancel.
    virtual QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // Yes or No; No is the default.
    virtual QMessageBox::StandardButton askYesNo(QWidget* parent, const QString& text) = 0;

    // The adapter in use; the real boxes unless a test installed another one.
    static CMessageBoxes& current();
    // Not owned; nullptr restores the real boxes.
    static void install(CMessageBoxes* boxes);
};

inline void warningBox(QWidget* parent, const QString& text) {
    CMessageBoxes::current().show(parent, CMessageBoxes::Icon::Warning, text);
}
inline void informationBox(QWidget* parent, const QString& text) {
    CMessageBoxes::current().show(parent, CMessageBoxes::Icon::Information, text);
}
inline void plainBox(QWidget* parent, const QString& text) {
    CMessageBoxes::current().show(parent, CMessageBoxes::Icon::Plain, text);
}

} // namespace tsumugi::ui

#pragma once

#include <QKeySequence>
#include <QString>
#include <span>

class QAbstractButton;

namespace tsumugi::ui {

// The keys of the main window's commands and of the form's buttons, named here once.
// Function keys and Ctrl+Shift combinations: none of them is one of Qt's standard keys,
// so the edit fields keep theirs.
struct Shortcut {
    int id; // a command (ids::cmd) or a form button (ids::form)
    QKeyCombination key;
};

std::span<const Shortcut> commandShortcuts();
std::span<const Shortcut> formButtonShortcuts();

// The key of a command or form button; empty when it has none.
QKeySequence commandShortcut(int command);
QKeySequence formButtonShortcut(int id);

// A tooltip with the key after it, as the menus show it: "抽出 (F4)".
QString tipWithShortcut(const QString& tip, const QKeySequence& key);

// Gives a form button its key: the key presses it while its window is active, and its
// tooltip names the key. The button's text stays as it is.
void giveShortcut(QAbstractButton* button, const QKeySequence& key);

} // namespace tsumugi::ui

#pragma once

class QMainWindow;

namespace tsumugi::ui {

// Escape on the menu bar with no menu open gives the focus back to the control that had
// it, so the bar never keeps a focus the user cannot see.
void returnFocusFromMenuBar(QMainWindow* window);

} // namespace tsumugi::ui

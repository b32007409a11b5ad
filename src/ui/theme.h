#pragma once

#include <QColor>
#include <QString>

namespace tsumugi::ui {

class CSettingsStore;

// The display entries of the profile: the font's size in percent of the desktop's, and
// the high-contrast theme (1 on, 0 off, absent: as the desktop says).
inline constexpr const char* kDisplaySection = "Display";
inline constexpr const char* kFontScaleKey = "FontScale";
inline constexpr const char* kHighContrastKey = "HighContrast";

// The colours the program paints itself; the high-contrast set keeps every state and the
// focus at least 3:1 against what surrounds it.
struct Theme {
    bool highContrast = false;
    QColor form;
    QColor panel;
    QColor title;
    QColor outline;
    QColor dialog;
    QColor readOnlyField;
    QColor note;
    // The form's buttons and pane: ticked numbers and the focus.
    QString formStyle;
};

const Theme& theme();

// Chooses the theme from the settings (or the desktop) and gives the application the
// matching palette.
void applyTheme(const CSettingsStore& settings);

} // namespace tsumugi::ui

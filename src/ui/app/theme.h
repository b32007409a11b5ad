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
    // The frame of every field and check mark box, at 3:1 or more against the dialogs,
    // the form and its panels.
    QColor fieldFrame;
    // The focus frame, and the one drawn instead on a fill too close to it.
    QColor focus;
    QColor focusAlternate;
    // The form's buttons and pane: ticked numbers and the focus.
    QString formStyle;
    // The fill of a ticked number.
    QColor tickedFill;
};

const Theme& theme();

// The contrast of two colours as WCAG measures it: 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// The focus frame's colour on the given fill: the theme's, or its other one where the
// theme's would not stand out.
QColor focusColourOn(const QColor& fill);

// Chooses the theme from the settings (or the desktop) and gives the application the
// matching palette.
void applyTheme(const CSettingsStore& settings);

} // namespace tsumugi::ui

#include "ui/app/theme.h"

#include "ui/app/settings_store.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace tsumugi::ui {

namespace {

// A ticked number is a dark fill with white text, the focus a 2 px black frame; on a ticked
// number the frame is grey round a darker fill, so it stands out from the fill and the panel,
// and a white frame inside it (CTickedFocusRing) sets it apart from a ticked number without.
const char* const kFormStyle = R"(
QPushButton { background-color: #f4f4f4; color: #000000; border: 1px solid #6e6e6e; border-radius: 3px; }
QPushButton:hover { background-color: #e4e4e4; }
QPushButton:pressed { background-color: #c8c8c8; }
QPushButton:checked { background-color: #1a3c8c; color: #ffffff; border-color: #1a3c8c; }
QPushButton:disabled { color: #8a8a8a; border-color: #b0b0b0; }
QPushButton:focus { border: 2px solid #000000; }
QPushButton:checked:focus { background-color: #0a1e50; border: 2px solid #808080; }
QPlainTextEdit:focus { border: 2px solid #000000; }
)";

// On black: an unticked number is black with a white frame, a ticked one blue (4:1
// against black), the focus a yellow frame (above 4:1 against black and the blue).
const char* const kHighContrastStyle = R"(
QPushButton { background-color: #000000; color: #ffffff; border: 1px solid #ffffff; border-radius: 3px; }
QPushButton:pressed { background-color: #404040; }
QPushButton:checked { background-color: #0070c0; color: #ffffff; border-color: #ffffff; }
QPushButton:disabled { color: #a0a0a0; border-color: #a0a0a0; }
QPushButton:focus { border: 3px solid #ffff00; }
QPlainTextEdit:focus { border: 3px solid #ffff00; }
)";

Theme g_theme;

Theme plainTheme() {
    Theme t;
    t.form = QColor(255, 204, 102);
    t.panel = QColor(255, 255, 153);
    t.title = QColor(204, 255, 153);
    t.outline = Qt::black;
    t.dialog = QColor(255, 255, 153);
    t.readOnlyField = QColor(240, 240, 240);
    t.note = QColor(176, 0, 0);
    t.fieldFrame = QColor(0x6e, 0x6e, 0x6e);
    t.focus = Qt::black;
    t.focusAlternate = Qt::white;
    t.formStyle = QString::fromLatin1(kFormStyle);
    t.tickedFill = QColor(0x1a, 0x3c, 0x8c);
    return t;
}

Theme highContrastTheme() {
    Theme t;
    t.highContrast = true;
    t.form = Qt::black;
    t.panel = Qt::black;
    t.title = Qt::black;
    t.outline = Qt::white;
    t.dialog = Qt::black;
    t.readOnlyField = QColor(32, 32, 32);
    t.note = QColor(255, 160, 160);
    t.fieldFrame = Qt::white;
    t.focus = QColor(255, 255, 0);
    t.focusAlternate = Qt::black;
    t.formStyle = QString::fromLatin1(kHighContrastStyle);
    t.tickedFill = QColor(0x00, 0x70, 0xc0);
    return t;
}

// Qt does not report the desktop's contrast setting; GTK desktops name it in the theme.
bool desktopWantsHighContrast() {
    return qEnvironmentVariable("GTK_THEME").contains(QLatin1String("HighContrast"), Qt::CaseInsensitive);
}

QPalette highContrastPalette() {
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, Qt::black);
        p.setColor(group, QPalette::WindowText, Qt::white);
        p.setColor(group, QPalette::Base, Qt::black);
        p.setColor(group, QPalette::AlternateBase, QColor(32, 32, 32));
        p.setColor(group, QPalette::Text, Qt::white);
        p.setColor(group, QPalette::Button, Qt::black);
        p.setColor(group, QPalette::ButtonText, Qt::white);
        p.setColor(group, QPalette::Highlight, QColor(255, 255, 0));
        p.setColor(group, QPalette::HighlightedText, Qt::black);
        p.setColor(group, QPalette::ToolTipBase, Qt::black);
        p.setColor(group, QPalette::ToolTipText, Qt::white);
        p.setColor(group, QPalette::Light, Qt::white);
        p.setColor(group, QPalette::Midlight, QColor(200, 200, 200));
        p.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        p.setColor(group, QPalette::Dark, QColor(160, 160, 160));
        p.setColor(group, QPalette::Shadow, Qt::white);
        p.setColor(group, QPalette::Link, QColor(0, 255, 255));
        p.setColor(group, QPalette::PlaceholderText, QColor(200, 200, 200));
    }
    p.setColor(QPalette::Disabled, QPalette::Window, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Base, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Button, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(160, 160, 160));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(160, 160, 160));
    return p;
}

} // namespace

const Theme& theme() {
    static const bool initialised = [] {
        g_theme = plainTheme();
        return true;
    }();
    Q_UNUSED(initialised);
    return g_theme;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor focusColourOn(const QColor& fill) {
    const Theme& t = theme();
    return contrastRatio(t.focus, fill) >= 3.0 ? t.focus : t.focusAlternate;
}

void applyTheme(const CSettingsStore& settings) {
    const int wanted = settings.readInt(kDisplaySection, kHighContrastKey, -1);
    const bool high = wanted == 1 || (wanted != 0 && desktopWantsHighContrast());
    // The palette the desktop gave, to go back to.
    static const QPalette desktop = QApplication::palette();
    theme();
    g_theme = high ? highContrastTheme() : plainTheme();
    QApplication::setPalette(high ? highContrastPalette() : desktop);
}

} // namespace tsumugi::ui

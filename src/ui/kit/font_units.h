#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QTableView;
class QWidget;

namespace tsumugi::ui {

// Lengths of the windows the program places itself, in units that grow with the font as
// dialog units do: across, one unit follows the average width of the Latin letters, down,
// the height of a line. The reference is the 12 px Japanese face the layouts were drawn
// in, so a unit is one pixel in that face and the same number of pixels in no other.
class CFontUnits {
public:
    explicit CFontUnits(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    // Edges are converted, not sizes, so controls that touch in units touch in pixels.
    QRect rect(const QRect& units) const;
    QSize size(const QSize& units) const;

    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

    // The face the program's layouts were drawn in, at the size they were drawn at.
    static QFont referenceFont();

private:
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

// The program's font: the desktop's size, made larger (or smaller) by scalePercent.
QFont programFont(int scalePercent);

// A window whose controls were placed in units: every control that no layout places, the
// window's fixed size, the lists' column widths and row heights become pixels of the
// window's font. Then the window is made to fit the screen it opens on.
void placeInFontUnits(QWidget* window);

// A control a window has already sized in pixels of its font is left as it is.
void keepPixelGeometry(QWidget* control);

// A list sized by its contents is made at least as wide as its columns, so none is hidden
// to the right; never wider than two thirds of the screen it is on. Called again once it
// is filled.
void showEveryColumn(QTableView* list);

// A window larger than the available screen: its controls go into a scrolling area and
// the window is sized from the screen.
void fitToScreen(QWidget* window);

} // namespace tsumugi::ui

/*
 * Converts window layouts drawn in pixels of a 12 px reference face into pixels of the actual
 * font, then keeps the window on screen. CFontUnits compares a font's average Latin letter width
 * and line height with the reference's to get two scale factors. placeInFontUnits applies them to
 * the children that no layout places and that keepPixelGeometry has not marked, to table rows and
 * columns and to the window's size, then calls fitToScreen. fitToScreen either shrinks a resizable
 * window or moves fixed controls onto a scrolling page.
 */
#include "ui/kit/font_units.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tsumugi::ui {

namespace {

// Name of the dynamic property keepPixelGeometry sets; a control with it true is skipped by every
// conversion here.
const char* const kPixelGeometry = "tsumugiPixelGeometry";

struct Metrics {
    double letterWidth;
    double lineHeight;
};

Metrics metricsOf(const QFont& font) {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetricsF fm(font);
    // Example: if the 52 letters advance 312 px, letterWidth is 6.0.
    return {fm.horizontalAdvance(letters) / static_cast<double>(letters.size()), fm.height()};
}

int scaled(int units, double scale) {
    // Halves round away from zero: 10 units at scale 1.25 give 12.5, which becomes 13.
    return static_cast<int>(std::lround(units * scale));
}

bool placedByLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    // indexOf looks only at the items of the parent's top layout, so only a widget placed directly
    // by that layout counts here.
    return parent && parent->layout() && parent->layout()->indexOf(w) >= 0;
}

void convertLists(QWidget* window, const CFontUnits& units) {
    for (QTableView* list : window->findChildren<QTableView*>()) {
        if (list->property(kPixelGeometry).toBool())
            continue;
        QHeaderView* rows = list->verticalHeader();
        // Row heights follow the vertical scale, column widths the horizontal one.
        rows->setDefaultSectionSize(units.y(rows->defaultSectionSize()));
        QHeaderView* columns = list->horizontalHeader();
        // The first section's resize mode decides for all columns; only Interactive or Fixed
        // headers are scaled, since other modes size their sections themselves.
        if (columns->sectionResizeMode(0) == QHeaderView::Interactive ||
            columns->sectionResizeMode(0) == QHeaderView::Fixed)
            for (int c = 0; c < columns->count(); ++c)
                columns->resizeSection(c, units.x(columns->sectionSize(c)));
    }
}

} // namespace

CFontUnits::CFontUnits(const QFont& font) {
    // Measured once: the reference does not change while the program runs.
    static const Metrics reference = metricsOf(referenceFont());
    const Metrics here = metricsOf(font);
    // A reference that measures zero leaves both scales at 1.0, so nothing is converted.
    if (reference.letterWidth > 0 && reference.lineHeight > 0) {
        m_scaleX = here.letterWidth / reference.letterWidth;
        m_scaleY = here.lineHeight / reference.lineHeight;
    }
}

QFont CFontUnits::referenceFont() {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(12);
    return font;
}

int CFontUnits::x(int units) const {
    return scaled(units, m_scaleX);
}

int CFontUnits::y(int units) const {
    return scaled(units, m_scaleY);
}

QRect CFontUnits::rect(const QRect& units) const {
    const int left = x(units.x());
    const int top = y(units.y());
    // Example at scale 1.5: x 1 width 1 gives left 2 and right 3, width 1; a neighbour at x 2
    // starts at 3, so the two still touch.
    return QRect(left, top, x(units.x() + units.width()) - left, y(units.y() + units.height()) - top);
}

QSize CFontUnits::size(const QSize& units) const {
    return QSize(x(units.width()), y(units.height()));
}

void keepPixelGeometry(QWidget* control) {
    control->setProperty(kPixelGeometry, true);
}

void placeInFontUnits(QWidget* window) {
    const CFontUnits units(window->font());
    // At the reference scale nothing is converted, but the window is still fitted to the screen
    // below.
    if (units.scaleX() != 1.0 || units.scaleY() != 1.0) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // findChildren returns every descendant, so grandchildren are converted too, in their
            // parent's coordinates; child windows are skipped.
            if (w->isWindow() || placedByLayout(w) || w->property(kPixelGeometry).toBool())
                continue;
            w->setGeometry(units.rect(w->geometry()));
        }
        convertLists(window, units);
        // Equal minimum and maximum mark a fixed-size window, whose fixed size is scaled; a
        // resizable one is resized only when no layout sizes it.
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(units.size(window->minimumSize()));
        else if (!window->layout())
            window->resize(units.size(window->size()));
    }
    if (window->isWindow())
        fitToScreen(window);
}

QFont programFont(int scalePercent) {
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The desktop's face when it writes Japanese; otherwise the Japanese face the windows
    // were drawn in (fontconfig falls back when that is missing too).
    QFont font = QFontDatabase::writingSystems(desktop.family()).contains(QFontDatabase::Japanese)
                     ? QFont(desktop.family())
                     : QFont(CFontUnits::referenceFont().family());
    // Example: 30 becomes factor 0.5, 1000 becomes 4.0.
    const double factor = std::clamp(scalePercent, 50, 400) / 100.0;
    // A desktop font set in pixels reports pointSizeF -1, so its pixel size is scaled instead.
    if (desktop.pointSizeF() > 0)
        font.setPointSizeF(desktop.pointSizeF() * factor);
    else
        font.setPixelSize(static_cast<int>(std::lround(desktop.pixelSize() * factor)));
    return font;
}

void showEveryColumn(QTableView* list) {
    QHeaderView* columns = list->horizontalHeader();
    // Sections are sized to their contents first, so length() is the sum of those widths.
    columns->resizeSections(QHeaderView::ResizeToContents);
    // Room for the scroll bar a longer list brings, so the last column stays in view then too.
    int wanted = columns->length() + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    if (list->verticalHeader()->isVisible())
        wanted += list->verticalHeader()->sizeHint().width();
    if (const QScreen* screen = list->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() * 2 / 3);
    list->setMinimumWidth(wanted);
}

void fitToScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    // Room for the frame the window manager puts around the window.
    const QSize room(available.width() - 16, available.height() - 48);
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QSize wanted = fixed ? window->minimumSize() : window->size();
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return;
    // A layout or a free size lets the window shrink; width and height are bounded to the room
    // separately.
    if (window->layout() || !fixed) {
        window->resize(wanted.boundedTo(room));
        return;
    }
    // Fixed controls: they keep their places on a page that scrolls inside the window.
    auto* page = new QWidget;
    page->setFixedSize(wanted);
    page->setAutoFillBackground(false);
    const QList<QWidget*> controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (control->isWindow())
            continue;
        // Geometry and visibility are read before setParent, since reparenting hides a widget; the
        // old position is kept as a position on the page.
        const QRect geometry = control->geometry();
        const bool shown = !control->isHidden();
        control->setParent(page);
        control->setGeometry(geometry);
        control->setVisible(shown);
    }
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("fitToScreen"));
    area->setAccessibleName(window->windowTitle());
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    // Neither page nor viewport fills its background, so the dialog's own colour shows through.
    area->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    // The fixed size is lifted so the window can be smaller than its page, which the scroll area
    // then scrolls.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(wanted.boundedTo(room));
}

} // namespace tsumugi::ui

#include "ui/app/theme_style.h"

#include "ui/app/theme.h"
#include "ui/kit/font_units.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace tsumugi::ui {

namespace {

// The focus frame is this wide at every font size: it must stay inside small buttons.
constexpr int FocusWidth = 2;

// A frame width pixels wide inside rect, drawn by filling, so no pen rounding or
// antialiasing dims it.
void frameInside(QPainter* painter, const QRect& rect, const QColor& colour, int width) {
    if (rect.width() <= 2 * width || rect.height() <= 2 * width) {
        painter->fillRect(rect, colour);
        return;
    }
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
    painter->fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour);
    painter->fillRect(QRect(rect.left(), rect.top(), width, rect.height()), colour);
    painter->fillRect(QRect(rect.right() - width + 1, rect.top(), width, rect.height()), colour);
}

QColor mixed(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

bool enabled(const QStyleOption* option) {
    return option->state & QStyle::State_Enabled;
}

// A disabled field keeps its frame: it is still there, only its text is dimmed.
QColor frameColour() {
    return theme().fieldFrame;
}

QColor markColour(const QStyleOption* option) {
    return option->palette.color(enabled(option) ? QPalette::Active : QPalette::Disabled, QPalette::Text);
}

QColor boxFill(const QStyleOption* option) {
    const QColor base = option->palette.color(QPalette::Base);
    return option->state & QStyle::State_Sunken ? mixed(base, markColour(option), 0.2) : base;
}

QRect squareIn(const QRect& rect) {
    const int side = std::min(rect.width(), rect.height());
    QRect box(0, 0, side, side);
    box.moveCenter(rect.center());
    return box;
}

// The frame of a box grows with it, a pixel for every twelve.
int boxFrameWidth(const QRect& box) {
    return std::max(1, static_cast<int>(std::lround(box.width() / 12.0)));
}

void drawCheckBox(const QStyleOption* option, QPainter* painter) {
    const QRect box = squareIn(option->rect);
    const int frame = boxFrameWidth(box);
    painter->fillRect(box, boxFill(option));
    frameInside(painter, box, frameColour(), frame);
    const QColor mark = markColour(option);
    const QRectF inner = QRectF(box).adjusted(frame + 1, frame + 1, -frame - 1, -frame - 1);
    if (option->state & QStyle::State_NoChange) {
        painter->fillRect(
            inner.adjusted(inner.width() / 6, inner.height() / 3, -inner.width() / 6, -inner.height() / 3),
            mark);
    } else if (option->state & QStyle::State_On) {
        QPainterPath tick;
        tick.moveTo(inner.left() + inner.width() * 0.08, inner.top() + inner.height() * 0.52);
        tick.lineTo(inner.left() + inner.width() * 0.40, inner.top() + inner.height() * 0.84);
        tick.lineTo(inner.left() + inner.width() * 0.94, inner.top() + inner.height() * 0.16);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(
            QPen(mark, std::max(2.0, box.width() * 0.16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
}

void drawRadioButton(const QStyleOption* option, QPainter* painter) {
    const QRect box = squareIn(option->rect);
    const int frame = boxFrameWidth(box);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The pen is centred on the edge: half of it inside the box.
    const QRectF ring = QRectF(box).adjusted(frame / 2.0, frame / 2.0, -frame / 2.0, -frame / 2.0);
    painter->setPen(QPen(frameColour(), frame));
    painter->setBrush(boxFill(option));
    painter->drawEllipse(ring);
    if (option->state & QStyle::State_On) {
        const double dot = box.width() * 0.28;
        painter->setPen(Qt::NoPen);
        painter->setBrush(markColour(option));
        painter->drawEllipse(QRectF(box).center(), dot, dot);
    }
}

// What the focus frame of widget is drawn on.
QColor focusBackground(const QStyleOption* option, const QWidget* widget) {
    if (qobject_cast<const QAbstractItemView*>(widget))
        return option->palette.color(option->state & QStyle::State_Selected ? QPalette::Highlight
                                                                            : QPalette::Base);
    if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget))
        return option->palette.color(QPalette::Button);
    return option->palette.color(QPalette::Window);
}

// A field's or a list's frame: the focus frame while it has the focus.
void drawFieldFrame(const QStyleOption* option, QPainter* painter) {
    if (option->state & QStyle::State_HasFocus)
        frameInside(painter, option->rect, focusColourOn(option->palette.color(QPalette::Base)), FocusWidth);
    else
        frameInside(painter, option->rect, frameColour(), 1);
}

template <class Option> Option withoutFocus(const Option& option) {
    Option copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    return copy;
}

} // namespace

CThemeStyle::CThemeStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void CThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    switch (element) {
    case PE_FrameFocusRect:
        // Fusion draws it faintly, and only once the window has seen Tab: a dialog's
        // first focus was invisible.
        painter->save();
        frameInside(painter, option->rect, focusColourOn(focusBackground(option, widget)), FocusWidth);
        painter->restore();
        return;
    case PE_Frame:
        // The lists and charts: their frame shows, and becomes the focus frame with the focus.
        if (!qobject_cast<const QAbstractScrollArea*>(widget))
            break;
        painter->save();
        drawFieldFrame(option, painter);
        painter->restore();
        return;
    case PE_FrameLineEdit: {
        painter->save();
        painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
        drawFieldFrame(option, painter);
        painter->restore();
        return;
    }
    case PE_IndicatorCheckBox:
        painter->save();
        drawCheckBox(option, painter);
        painter->restore();
        return;
    case PE_IndicatorRadioButton:
        painter->save();
        drawRadioButton(option, painter);
        painter->restore();
        return;
    case PE_PanelButtonCommand: {
        // Fusion colours a focused button's outline as it colours the default button's;
        // the focus has its own frame inside the button instead.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QStyleOptionButton plain = withoutFocus(*button);
        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        const bool down = option->state & (State_Sunken | State_On);
        if ((button->features & QStyleOptionButton::Flat) && !down)
            return;
        const bool isDefault = (button->features & QStyleOptionButton::DefaultButton) && enabled(option);
        painter->save();
        frameInside(painter, option->rect, frameColour(), isDefault ? 2 : 1);
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    QColor fill;
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
        spin && control == CC_SpinBox) {
        const QStyleOptionSpinBox plain = withoutFocus(*spin);
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
        fill = option->palette.color(QPalette::Base);
    } else if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
               combo && control == CC_ComboBox) {
        const QStyleOptionComboBox plain = withoutFocus(*combo);
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
        fill = option->palette.color(combo->editable ? QPalette::Base : QPalette::Button);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Fusion's outline is a shade of the window's colour: faint on the pale dialogs and
    // black on black in high contrast.
    painter->save();
    if (option->state & State_HasFocus)
        frameInside(painter, option->rect, focusColourOn(fill), FocusWidth);
    else
        frameInside(painter, option->rect, frameColour(), 1);
    painter->restore();
}

void CThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    // Fusion leaves out the focus frame of buttons and page tabs until Tab has been pressed
    // in the window; it is drawn here from the first focus on.
    QRect ring;
    if (option->state & State_HasFocus) {
        if (element == CE_PushButton)
            ring = subElementRect(SE_PushButtonFocusRect, option, widget);
        else if (element == CE_TabBarTabLabel)
            ring = option->rect.adjusted(3, 3, -3, -3);
    }
    if (ring.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        const QStyleOptionButton plain = withoutFocus(*button);
        QProxyStyle::drawControl(element, &plain, painter, widget);
    } else if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        const QStyleOptionTab plain = withoutFocus(*tab);
        QProxyStyle::drawControl(element, &plain, painter, widget);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*option);
    focus.rect = ring;
    proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
}

int CThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_DefaultFrameWidth:
        // The lists' frame is the focus frame too: as wide, or the list would cover it.
        return qobject_cast<const QAbstractScrollArea*>(widget) ? std::max(value, FocusWidth) : value;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        // Drawn for the desktop's usual font; they grow with the program's.
        return static_cast<int>(std::lround(value * fontScale(widget)));
    default:
        return value;
    }
}

bool CTickedFocusRing::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (event->type() != QEvent::Paint || !button || !button->isChecked() || !button->hasFocus())
        return false;
    const QColor ring = focusColourOn(theme().tickedFill);
    if (ring == theme().focus)
        return false;
    // The button paints itself first; the frame goes over it.
    static_cast<QObject*>(button)->event(event);
    QPainter painter(button);
    frameInside(&painter, button->rect().adjusted(2, 2, -2, -2), ring, FocusWidth);
    return true;
}

double CThemeStyle::fontScale(const QWidget* widget) const {
    const QFont font = widget ? widget->font() : QApplication::font();
    const QString key = font.key();
    auto found = m_scales.constFind(key);
    if (found == m_scales.constEnd())
        found = m_scales.insert(key, std::max(1.0, CFontUnits(font).scaleY()));
    return *found;
}

} // namespace tsumugi::ui

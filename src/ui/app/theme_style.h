#pragma once

#include <QHash>
#include <QProxyStyle>

namespace tsumugi::ui {

// Fusion, with the parts it draws too faintly for some players drawn in the theme's
// colours: the frame of every field, the boxes of check boxes and radio buttons and
// their marks, and the focus frame, which shows from the first focus on, not only once
// Tab has been pressed, and never looks like the default button's frame. The boxes grow
// with the font.
class CThemeStyle : public QProxyStyle {
    Q_OBJECT
public:
    CThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    double fontScale(const QWidget* widget) const;

    mutable QHash<QString, double> m_scales;
};

// On a button whose ticked fill is too dark for the theme's focus frame (the form's numbers
// in the usual colours), a second frame inside, in the theme's other focus colour, when it
// is ticked and has the focus: it then differs plainly from a ticked button without.
class CTickedFocusRing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tsumugi::ui

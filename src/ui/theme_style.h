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

} // namespace tsumugi::ui

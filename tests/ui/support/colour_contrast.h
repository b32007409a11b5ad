#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace tsumugi::test {

// The relative luminance of a colour and the contrast ratio of two (WCAG 2.1): 1 for equal
// colours, 21 for black on white.
inline double luminance(QColor c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace tsumugi::test

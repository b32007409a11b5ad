/*
 * Picks axis ranges whose ends and ticks fall on round steps, and applies them to a Qt value axis
 * with whole-number labels; setRoundTicks only forwards to roundTicks and sets the axis.
 */
#include "ui/analysis/chart_axes.h"

#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace tsumugi::ui {

RoundTicks roundTicks(double low, double high, int maxTicks, bool whole) {
    if (high < low)
        std::swap(low, high);
    // A single value still gets a span of one, so the step search below always has a positive
    // range.
    if (high == low)
        high = low + 1;
    maxTicks = std::max(maxTicks, 2);
    const double rough = (high - low) / (maxTicks - 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    constexpr double Mantissas[] = {1, 2, 5};
    // The smallest round step whose rounded ends leave no more ticks than asked for.
    for (int i = 0;; ++i) {
        // Steps run 1, 2, 5, 10, 20, 50 and so on times power; e.g. 0 to 37 with 6 ticks gives
        // rough 7.4, power 1, first fit 10, ends 0 and 40, count 5.
        const double step = Mantissas[i % 3] * power * std::pow(10.0, i / 3);
        if (step < rough || (whole && step < 1))
            continue;
        RoundTicks t;
        t.step = step;
        t.low = std::floor(low / step) * step;
        t.high = std::ceil(high / step) * step;
        t.count = static_cast<int>(std::lround((t.high - t.low) / step)) + 1;
        if (t.count <= maxTicks)
            return t;
    }
}

void setRoundTicks(QValueAxis* axis, double low, double high, bool whole, int maxTicks) {
    const RoundTicks t = roundTicks(low, high, maxTicks, whole);
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(t.low, t.high);
    axis->setTickCount(t.count);
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QStringLiteral("%.0f"));
}

} // namespace tsumugi::ui

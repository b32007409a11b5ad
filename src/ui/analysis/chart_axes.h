#pragma once

class QValueAxis;

namespace tsumugi::ui {

// A value axis's range and ticks: ends on ticks that are 1, 2 or 5 times a power of ten
// apart, so every label is a round figure and no two labels read the same.
struct RoundTicks {
    double low = 0;
    double high = 1;
    double step = 1;
    int count = 2; // ticks, both ends included
};

// Round ticks over [low, high], at most maxTicks of them; whole keeps the step at 1 or more
// (draw numbers, which have no fractions).
RoundTicks roundTicks(double low, double high, int maxTicks, bool whole);

// Sets the axis to the round ticks over [low, high] with labels without decimals.
void setRoundTicks(QValueAxis* axis, double low, double high, bool whole, int maxTicks = 6);

} // namespace tsumugi::ui

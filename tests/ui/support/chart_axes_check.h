#pragma once

#include <QAbstractAxis>
#include <QChart>
#include <QString>
#include <QStringList>
#include <QValueAxis>
#include <cmath>

namespace tsumugi::test {

// The labels a fixed-tick value axis shows, as its format prints them.
inline QStringList axisLabels(const QValueAxis& axis) {
    QStringList labels;
    const int count = axis.tickCount();
    for (int i = 0; i < count; ++i) {
        const double value = axis.min() + i * (axis.max() - axis.min()) / (count - 1);
        labels << QString::asprintf(axis.labelFormat().toLatin1().constData(), value);
    }
    return labels;
}

// What is wrong with the value axes of a chart: a repeated label, a step between ticks
// that is not 1, 2 or 5 times a power of ten (ending on ticks), or an upright axis with a
// title (drawn on its side). Empty when all is well.
inline QStringList axisFaults(const QChart& chart) {
    QStringList faults;
    for (QAbstractAxis* a : chart.axes()) {
        if (a->orientation() == Qt::Vertical && !a->titleText().isEmpty())
            faults << QStringLiteral("upright title %1").arg(a->titleText());
        auto* axis = qobject_cast<QValueAxis*>(a);
        if (!axis)
            continue;
        QStringList labels = axisLabels(*axis);
        if (labels.removeDuplicates() > 0 || axis->tickCount() < 2)
            faults << QStringLiteral("labels %1").arg(axisLabels(*axis).join(u' '));
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double mantissa = step / power;
        const bool round =
            std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6;
        const double first = axis->min() / step;
        if (!round || std::abs(first - std::round(first)) > 1e-6)
            faults << QStringLiteral("ticks from %1 by %2").arg(axis->min()).arg(step);
    }
    return faults;
}

} // namespace tsumugi::test

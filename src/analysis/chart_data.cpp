#include "analysis/chart_data.h"

namespace tsumugi {

std::int32_t AnalysisChartData::currentGap(int k) const {
    if (k < 0 || static_cast<std::size_t>(k) >= stats.m_lastDraw.size())
        return 0;
    // A number never drawn has been away for the whole store: the latest draw number.
    return latestDraw - stats.m_lastDraw[static_cast<std::size_t>(k)];
}

} // namespace tsumugi

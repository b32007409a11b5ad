#include "popularity/ticket_features.h"

#include <cstddef>

namespace tsumugi {

TicketFeatures ticketFeatures(const std::array<int, 6>& numbers) {
    TicketFeatures f{};
    std::array<int, 6> distinct{};
    int count = 0;
    for (int n : numbers) {
        if (n < 1 || n > 43)
            continue;
        bool seen = false;
        for (int i = 0; i < count; ++i)
            seen = seen || distinct[static_cast<std::size_t>(i)] == n;
        if (!seen)
            distinct[static_cast<std::size_t>(count++)] = n;
    }
    int dates = 0;
    int months = 0;
    for (int i = 0; i < count; ++i) {
        const int a = distinct[static_cast<std::size_t>(i)];
        f[static_cast<std::size_t>(a - 1)] = 1.0;
        dates += a <= 31 ? 1 : 0;
        months += a <= 12 ? 1 : 0;
        for (int j = i + 1; j < count; ++j)
            f[43] += a / 10 == distinct[static_cast<std::size_t>(j)] / 10 ? 1.0 : 0.0;
    }
    f[44] = dates * (dates - 1) / 2.0;
    f[45] = months * (months - 1) / 2.0;
    return f;
}

double featureScore(const std::vector<double>& weights, const TicketFeatures& features) {
    double sum = 0.0;
    const std::size_t n = weights.size() < features.size() ? weights.size() : features.size();
    for (std::size_t i = 0; i < n; ++i)
        sum += weights[i] * features[i];
    return sum;
}

} // namespace tsumugi

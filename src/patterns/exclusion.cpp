#include "patterns/exclusion.h"

#include <algorithm>

namespace tsumugi {

namespace {

// Only the tens groups 0..3 are counted: 40..43 form no group, so they never make a
// pattern fail this rule (the prediction's shape rule counts the same four groups).
bool failsTens(const Pattern& p, int limit) {
    int counts[4] = {0, 0, 0, 0};
    for (std::int32_t n : p.numbers()) {
        const std::int32_t d = n / 10;
        if (d >= 0 && d <= 3)
            ++counts[d];
    }
    return std::any_of(std::begin(counts), std::end(counts), [limit](int c) { return c >= limit; });
}

// Every ordered pair (xi, xj) with xj = xi + 1, whatever the stored order: a run of
// three counts as two pairs.
bool failsConsecutive(const Pattern& p, int limit) {
    int pairs = 0;
    for (std::int32_t a : p.numbers())
        for (std::int32_t b : p.numbers())
            pairs += b == a + 1 ? 1 : 0;
    return pairs >= limit;
}

bool failsMinimum(const Pattern& p, int limit) {
    return *std::min_element(p.numbers().begin(), p.numbers().end()) >= limit;
}

bool failsMaximum(const Pattern& p, int limit) {
    return *std::max_element(p.numbers().begin(), p.numbers().end()) <= limit;
}

// One pass per rule, keeping the order of what stays.
template <typename Fails> void removeWhere(PatternList& patterns, Fails fails) {
    patterns.erase(std::remove_if(patterns.begin(), patterns.end(), fails), patterns.end());
}

} // namespace

void applyExclusionRules(PatternList& patterns, const ReductionOptions& options) {
    if (options.tensRuleOn)
        removeWhere(patterns, [&](const Pattern& p) { return failsTens(p, options.tensLimit); });
    if (options.consecutiveRuleOn)
        removeWhere(patterns,
                    [&](const Pattern& p) { return failsConsecutive(p, options.consecutiveLimit); });
    if (options.minimumRuleOn)
        removeWhere(patterns, [&](const Pattern& p) { return failsMinimum(p, options.minimumLimit); });
    if (options.maximumRuleOn)
        removeWhere(patterns, [&](const Pattern& p) { return failsMaximum(p, options.maximumLimit); });
}

} // namespace tsumugi

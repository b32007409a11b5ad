/*
 * Reference generation in two modes chosen by runGeneration. X-to-6 forms every 6-combination of
 * the first n selected numbers and uses either a template list with placeholders replaced by
 * shuffled numbers or all combinations. It reduces that list by conflict only without a loaded
 * template, then applies the exclusion rules. X6 deals the source numbers into patterns set by
 * set. Both store into doc.m_patterns, replacing or appending per addMode, and set
 * state.candidateTotal. The order of random.below calls shapes the result.
 */
#include "reference_generation.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tsumugi::reference {

namespace {

// Two patterns conflict when they share between 6-level and 5 numbers. Example: level 1 needs
// exactly 5, level 3 needs 3 to 5. Identical patterns never conflict, so a pattern never removes
// itself, and level 0 removes nothing.
bool conflicts(const Pattern& a, const Pattern& b, int level) {
    const int c = commonCount(a, b);
    return c <= 5 && c >= 6 - level;
}

void eraseAt(PatternList& list, std::size_t i) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// p[i]/10 is 0 for 1..9 and 3 for 30..39, and numbers of 40 and above fall in no checked group.
// Example: limit 4 with {3,12,15,18,19,40} fails on the 10s.
bool tensFails(const Pattern& p, int limit) {
    for (int d = 0; d <= 3; ++d) {
        int count = 0;
        for (int i = 0; i < 6; ++i)
            if (p[i] / 10 == d)
                ++count;
        if (count >= limit)
            return true;
    }
    return false;
}

// Counts pairs where one number is the next of another. Example: {5,6,7,20,30,40} gives 2 and
// fails at limit 2.
bool consecutiveFails(const Pattern& p, int limit) {
    int pairs = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            if (p[j] == p[i] + 1)
                ++pairs;
    return pairs >= limit;
}

bool minimumFails(const Pattern& p, int limit) {
    int smallest = p[0];
    for (int i = 1; i < 6; ++i)
        if (p[i] < smallest)
            smallest = p[i];
    return smallest >= limit;
}

bool maximumFails(const Pattern& p, int limit) {
    int largest = p[0];
    for (int i = 1; i < 6; ++i)
        if (p[i] > largest)
            largest = p[i];
    return largest <= limit;
}

// Erases in place, so the patterns that pass keep their order.
template <typename Fails> void passOver(PatternList& list, Fails fails) {
    std::size_t i = 0;
    while (i < list.size()) {
        if (fails(list[i]))
            eraseAt(list, i); // the next pattern moves into i and is examined next
        else
            ++i;
    }
}

void storeResult(CDocument& doc, const PatternList& workPatterns, bool addMode) {
    if (addMode) {
        for (const Pattern& p : workPatterns)
            doc.m_patterns.push_back(p);
    } else {
        doc.m_patterns = workPatterns;
    }
}

GenerationOutcome runXto6(CDocument& doc, const GenerationRequest& request,
                          const PatternTemplateTable* templates, GenerationState& state, RandomSource& random,
                          std::atomic<int>& progress) {
    GenerationOutcome outcome;
    // n is clamped to 0..selected.size(), and with fewer than six numbers no combination forms.
    const int n = std::min(std::max(request.selectCount, 0), static_cast<int>(request.selected.size()));
    const NumberList& s = request.selected;
    const int level = request.reductionLevel;

    // 1.
    PatternList workPatterns;
    PatternList allCombinations;
    progress = 10;

    // 2.
    for (int p1 = 1; p1 <= n; ++p1)
        for (int p2 = p1 + 1; p2 <= n; ++p2)
            for (int p3 = p2 + 1; p3 <= n; ++p3)
                for (int p4 = p3 + 1; p4 <= n; ++p4)
                    for (int p5 = p4 + 1; p5 <= n; ++p5)
                        for (int p6 = p5 + 1; p6 <= n; ++p6)
                            allCombinations.push_back(
                                Pattern(s[p1 - 1], s[p2 - 1], s[p3 - 1], s[p4 - 1], s[p5 - 1], s[p6 - 1]));

    // 3.
    if (request.addMode)
        state.candidateTotal += static_cast<std::int32_t>(allCombinations.size());
    else
        state.candidateTotal = static_cast<std::int32_t>(allCombinations.size());
    progress = 30;

    // 4.
    NumberList scratch;
    // The shuffle draws once per number, n draws in all, before any reduction draw.
    for (int i = 0; i < n; ++i)
        scratch.push_back(s[i]);
    NumberList shuffled;
    while (!scratch.empty()) {
        const int r = random.below(static_cast<int>(scratch.size()));
        shuffled.push_back(scratch[r]);
        scratch.erase(scratch.begin() + r);
    }

    // 5.
    if (request.templateLoaded && templates && level >= 1 && level <= 3 && n >= 6 && n <= 20 &&
        !templates->forLevel(level, n).empty()) {
        // The table's list is substituted in a copy; the caller's table stays as read.
        PatternList t = templates->forLevel(level, n);
        for (int k = 0; k < n; ++k)
            for (Pattern& p : t)
                for (int i = 0; i < 6; ++i)
                    if (p[i] == 100 + k)
                        p.set(i, shuffled[k]);
        workPatterns = t;
        outcome.usedTemplate = true;
    } else {
        workPatterns = allCombinations;
    }

    // 6.
    if (!request.templateLoaded && level != 0) {
        PatternList& w = workPatterns;
        // 7.
        int failures = 0;
        // Takes a random pattern and erases everything that conflicts with it. failures counts all
        // picks that erased nothing, never resetting, so the phase ends after the tenth such pick.
        while (failures < 10 && !w.empty()) {
            const Pattern a = w[random.below(static_cast<int>(w.size()))];
            bool removedAny = false;
            std::size_t i = 0;
            while (i < w.size()) {
                if (conflicts(w[i], a, level)) {
                    eraseAt(w, i);
                    removedAny = true;
                } else {
                    ++i;
                }
            }
            if (!removedAny)
                ++failures;
        }
        progress = 40;

        // 8.
        bool removedInSweep = true;
        // Uses each remaining pattern in turn as the reference, repeating until a full sweep
        // erases nothing. Afterwards no two patterns conflict.
        while (removedInSweep) {
            removedInSweep = false;
            for (std::size_t l = 0; l < w.size(); ++l) {
                const Pattern a = w[l];
                std::size_t i = 0;
                while (i < w.size()) {
                    if (conflicts(w[i], a, level)) {
                        eraseAt(w, i);
                        removedInSweep = true;
                    } else {
                        ++i;
                    }
                }
            }
        }
    }

    // 9.
    progress = 50;
    // Exclusion rules apply only to the new list, so patterns already in the document in add mode
    // are not filtered.
    reference::applyExclusionRules(workPatterns, request.rules);
    // 10.
    storeResult(doc, workPatterns, request.addMode);
    return outcome;
}

GenerationOutcome runX6(CDocument& doc, const GenerationRequest& request, GenerationState& state,
                        RandomSource& random, std::atomic<int>& progress) {
    // 1.
    PatternList workPatterns;
    progress = 10;

    // 2.
    const int x = std::min(std::max(request.groupSelectCount, 0), static_cast<int>(request.selected.size()));
    NumberList source;
    for (int i = 0; i < x; ++i)
        source.push_back(request.selected[i]);
    progress = 30;

    // 3. (with fewer than six different numbers a pattern could never be completed)
    int different = 0;
    for (int i = 0; i < x; ++i) {
        bool seen = false;
        for (int j = 0; j < i; ++j)
            if (source[j] == source[i])
                seen = true;
        if (!seen)
            ++different;
    }
    // Each set deals the source in random order, six to a pattern. When the pool runs out
    // mid-pattern, the remaining slots take random source numbers not already in this pattern.
    // Example x=8: the second pattern gets the last two pooled numbers plus four others. setCount
    // of 0 or less produces nothing.
    for (int set = 0; different >= 6 && set < request.setCount; ++set) {
        NumberList pool = source;
        bool poolEmptyAfter = false;
        while (!poolEmptyAfter) {
            std::array<std::int32_t, 6> slot{};
            for (int k = 0; k < 6; ++k) {
                if (!pool.empty()) {
                    const int r = random.below(static_cast<int>(pool.size()));
                    slot[k] = pool[r];
                    pool.erase(pool.begin() + r);
                } else {
                    for (;;) {
                        const int r = random.below(x);
                        bool differs = true;
                        for (int j = 0; j < k; ++j)
                            if (slot[j] == source[r])
                                differs = false;
                        if (differs) {
                            slot[k] = source[r];
                            break;
                        }
                    }
                }
            }
            workPatterns.push_back(Pattern(slot));
            poolEmptyAfter = pool.empty();
        }
    }

    // 4.
    progress = 50;
    reference::applyExclusionRules(workPatterns, request.rules);
    // 5.
    progress = 70;
    storeResult(doc, workPatterns, request.addMode);
    // 6.
    removeDuplicates(doc.m_patterns);
    // 7.
    state.candidateTotal = static_cast<std::int32_t>(doc.m_patterns.size());
    return {};
}

} // namespace

// Counts matching index pairs, which equals the shared count for patterns of distinct numbers.
int commonCount(const Pattern& a, const Pattern& b) {
    int count = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            if (a[i] == b[j])
                ++count;
    return count;
}

void applyExclusionRules(PatternList& patterns, const ReductionOptions& options) {
    if (options.tensRuleOn)
        passOver(patterns, [&](const Pattern& p) { return tensFails(p, options.tensLimit); });
    if (options.consecutiveRuleOn)
        passOver(patterns, [&](const Pattern& p) { return consecutiveFails(p, options.consecutiveLimit); });
    if (options.minimumRuleOn)
        passOver(patterns, [&](const Pattern& p) { return minimumFails(p, options.minimumLimit); });
    if (options.maximumRuleOn)
        passOver(patterns, [&](const Pattern& p) { return maximumFails(p, options.maximumLimit); });
}

// Erases the first other pattern identical to patterns[k]. An erase before k shifts entries so one
// is skipped, so sweeps repeat until one removes nothing. No two entries then share all six
// numbers.
void removeDuplicates(PatternList& patterns) {
    bool removedInSweep = true;
    while (removedInSweep) {
        removedInSweep = false;
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            const Pattern a = patterns[k];
            for (std::size_t l = 0; l < patterns.size(); ++l) {
                if (l != k && commonCount(patterns[l], a) == 6) {
                    eraseAt(patterns, l);
                    removedInSweep = true;
                    break;
                }
            }
        }
    }
}

GenerationOutcome runGeneration(CDocument& doc, const GenerationRequest& request,
                                const PatternTemplateTable* templates, GenerationState& state,
                                RandomSource& random, std::atomic<int>& progress) {
    if (request.mode == X6)
        return runX6(doc, request, state, random, progress);
    return runXto6(doc, request, templates, state, random, progress);
}

} // namespace tsumugi::reference

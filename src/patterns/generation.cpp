/*
 * Builds the document's pattern list in one of two modes. Xto6 expands every 6-number combination
 * of the first n selected numbers. It reduces them with a substituted template or with conflict
 * elimination, filters them with the exclusion rules and reports the guarantee level that
 * survives. X6 deals the first x selected numbers into patterns set after set, filters them and
 * removes duplicates across the whole list. Both modes either replace the list or append to it,
 * and report a candidate total that GenerationState carries between runs.
 */
#include "patterns/generation.h"

#include "common/common_texts.h"
#include "patterns/duplicates.h"
#include "patterns/elimination.h"
#include "patterns/patterns_texts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace tsumugi {

namespace {

constexpr int TemplateCode = 100;

// Draws without replacement over the first n selected numbers, producing a random permutation with
// exactly n draws.
NumberList shuffleNumbers(const NumberList& selected, int n, RandomSource& random) {
    NumberList scratch(selected.begin(), selected.begin() + n);
    NumberList shuffled;
    shuffled.reserve(scratch.size());
    while (!scratch.empty()) {
        const int r = random.below(static_cast<int>(scratch.size()));
        shuffled.push_back(scratch[static_cast<std::size_t>(r)]);
        scratch.erase(scratch.begin() + r);
    }
    return shuffled;
}

// Placeholder 100 + k becomes shuffled[k], k = 0, 1, ... in turn; plain values stay.
void substituteTemplate(PatternList& templ, const NumberList& shuffled) {
    const int n = static_cast<int>(shuffled.size());
    for (Pattern& p : templ) {
        std::array<std::int32_t, 6> numbers = p.numbers();
        for (std::int32_t& v : numbers)
            for (int k = 0; k < n; ++k)
                if (v == TemplateCode + k)
                    v = shuffled[static_cast<std::size_t>(k)];
        p = Pattern(numbers);
    }
}

void storeResult(PatternList& patterns, PatternList& work, bool addMode) {
    if (addMode)
        patterns.insert(patterns.end(), work.begin(), work.end());
    else
        patterns = std::move(work);
}

GenerationResult runXto6(PatternList patterns, const GenerationRequest& request,
                         const PatternTemplateTable* templates, std::int32_t candidateTotal,
                         RandomSource& random, std::atomic<int>& progress) {
    GenerationResult result;
    const int n = std::clamp(request.selectCount, 0, static_cast<int>(request.selected.size()));
    const int level = request.reductionLevel;

    PatternList work;
    PatternList all;
    progress = 10;

    expandCombinations(request.selected, n, all);
    const auto formed = static_cast<std::int32_t>(all.size());
    // In add mode the new expansion count is added to the previous total. For example, 210 before
    // and n = 10 (C(10,6) = 210 formed) gives 420.
    result.candidateTotal = request.addMode ? candidateTotal + formed : formed;
    progress = 30;

    // Drawn before the branch, so these n draws happen even when no template is used, and the
    // elimination's draws always come after them.
    const NumberList shuffled = shuffleNumbers(request.selected, n, random);

    const PatternList* templ = nullptr;
    if (request.templateLoaded && templates && level >= 1 && level <= 3 && n >= 6 && n <= 20 &&
        !templates->forLevel(level, n).empty())
        templ = &templates->forLevel(level, n);
    // Loaded templates stand for the reduction, even an empty one for this level and n.
    if (templ) {
        work = *templ;
        substituteTemplate(work, shuffled);
        result.usedTemplate = true;
    } else if (!request.templateLoaded && level != 0) {
        work = eliminateConflicts(all, level, random);
        progress = 40;
    } else {
        work = std::move(all);
    }

    progress = 50;
    // The size before the rules is kept so the guarantee can tell whether any rule removed a
    // ticket.
    const std::size_t reduced = work.size();
    applyExclusionRules(work, request.rules);
    // A template or the elimination leaves every pick of six ticked numbers meeting a
    // ticket in 6 - level numbers; a rule that removed a ticket may have broken that.
    result.guaranteeLevel = level >= 1 && level <= 3 && work.size() == reduced ? level : 0;
    storeResult(patterns, work, request.addMode);
    result.patterns = std::move(patterns);
    return result;
}

GenerationResult runX6(PatternList patterns, const GenerationRequest& request, RandomSource& random,
                       std::atomic<int>& progress) {
    GenerationResult result;
    PatternList work;
    progress = 10;

    // Clamped to the selected count so the slice below stays in range.
    const int x = std::clamp(request.groupSelectCount, 0, static_cast<int>(request.selected.size()));
    const NumberList source(request.selected.begin(), request.selected.begin() + x);
    progress = 30;

    // Fewer than six different numbers could never fill a pattern.
    NumberList distinct = source;
    std::sort(distinct.begin(), distinct.end());
    // std::unique compacts adjacent equal values of the sorted copy; its returned end minus begin
    // is the number of different values.
    const bool dealable = std::unique(distinct.begin(), distinct.end()) - distinct.begin() >= 6;

    // Each set starts from a full pool and deals patterns until the pool is empty, giving ceil(x /
    // 6) patterns per set. With x = 10, one pattern uses six pool draws and a second uses the last
    // four plus two fill-ins.
    for (int set = 0; dealable && set < request.setCount; ++set) {
        NumberList pool = source;
        do {
            std::array<std::int32_t, 6> slots{};
            for (int k = 0; k < 6; ++k) {
                if (!pool.empty()) {
                    const int r = random.below(static_cast<int>(pool.size()));
                    slots[static_cast<std::size_t>(k)] = pool[static_cast<std::size_t>(r)];
                    pool.erase(pool.begin() + r);
                } else {
                    // Once the pool is empty, the remaining slots are drawn from the whole source,
                    // retrying until the value is not among the slots already filled. dealable
                    // ensures six different values exist.
                    std::int32_t v = 0;
                    do {
                        v = source[static_cast<std::size_t>(random.below(x))];
                    } while (std::find(slots.begin(), slots.begin() + k, v) != slots.begin() + k);
                    slots[static_cast<std::size_t>(k)] = v;
                }
            }
            work.emplace_back(slots);
        } while (!pool.empty());
    }

    progress = 50;
    applyExclusionRules(work, request.rules);
    progress = 70;
    storeResult(patterns, work, request.addMode);
    // Runs over the whole stored list, so in add mode the new patterns are also checked against
    // the earlier ones.
    removeDuplicatePatterns(patterns);
    // For X6 the total is the list size after deduplication, not added to the previous total.
    result.candidateTotal = static_cast<std::int32_t>(patterns.size());
    result.patterns = std::move(patterns);
    return result;
}

} // namespace

void expandCombinations(const NumberList& selected, int n, PatternList& out) {
    if (n < 6)
        return;
    std::size_t total = 1;
    // Builds C(n, 6) step by step. Each partial product equals C(n - 6 + k, k), so every division
    // is exact; n = 8 goes 3, 6, 10, 15, 21, 28.
    for (int k = 1; k <= 6; ++k)
        total = total * static_cast<std::size_t>(n - 6 + k) / static_cast<std::size_t>(k);
    out.reserve(out.size() + total);
    std::array<int, 6> p{0, 1, 2, 3, 4, 5};
    for (;;) {
        out.emplace_back(selected[static_cast<std::size_t>(p[0])], selected[static_cast<std::size_t>(p[1])],
                         selected[static_cast<std::size_t>(p[2])], selected[static_cast<std::size_t>(p[3])],
                         selected[static_cast<std::size_t>(p[4])], selected[static_cast<std::size_t>(p[5])]);
        // Steps through index tuples p0 < ... < p5, each p_i at most n - 6 + i. It raises the
        // rightmost index that can still rise and resets the ones after it to consecutive values.
        // For n = 7, {0..5} is followed by {0,1,2,3,4,6} and then {0,1,2,3,5,6}, ending after
        // {1..6}, so output follows lexicographic index order.
        int i = 5;
        while (i >= 0 && p[static_cast<std::size_t>(i)] == n - 6 + i)
            --i;
        if (i < 0)
            return;
        ++p[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < 6; ++j)
            p[static_cast<std::size_t>(j)] = p[static_cast<std::size_t>(j - 1)] + 1;
    }
}

// X6 accepts 6..HighestNumber group numbers and 0..100 sets. Xto6 accepts 6..20 numbers, at most
// C(20,6) = 38760 combinations, and level 0..3.
Outcome<void> checkGenerationValues(const GenerationRequest& request) {
    const bool valid = request.mode == X6
                           ? request.groupSelectCount >= 6 && request.groupSelectCount <= HighestNumber &&
                                 request.setCount >= 0 && request.setCount <= 100
                           : request.selectCount >= 6 && request.selectCount <= 20 &&
                                 request.reductionLevel >= 0 && request.reductionLevel <= 3;
    if (!valid)
        return Refusal{common_text::InvalidValues};
    return {};
}

// The selected count must equal the required count exactly. The refusal text puts the required
// count before the suffix.
Outcome<void> checkSelectedCount(const GenerationRequest& request) {
    const int required = request.mode == X6 ? request.groupSelectCount : request.selectCount;
    if (static_cast<int>(request.selected.size()) == required)
        return {};
    return Refusal{std::to_string(required) + patterns_text::SelectNumbersSuffix};
}

GenerationResult generatePatterns(PatternList patterns, const GenerationRequest& request,
                                  const PatternTemplateTable* templates, std::int32_t candidateTotal,
                                  RandomSource& random, std::atomic<int>& progress) {
    // Clears here as well, so a direct caller outside add mode always starts from an empty list.
    if (!request.addMode)
        patterns.clear();
    if (request.mode == X6)
        return runX6(std::move(patterns), request, random, progress);
    return runXto6(std::move(patterns), request, templates, candidateTotal, random, progress);
}

GenerationOutcome runGeneration(CDocument& doc, const GenerationRequest& request,
                                const PatternTemplateTable* templates, GenerationState& state,
                                RandomSource& random, std::atomic<int>& progress) {
    // In add mode the document list is passed by value, so it is copied. The document is replaced
    // only after the job returns.
    GenerationResult result = generatePatterns(request.addMode ? doc.m_patterns : PatternList{}, request,
                                               templates, state.candidateTotal, random, progress);
    doc.m_patterns = std::move(result.patterns);
    state.candidateTotal = result.candidateTotal;
    return {result.usedTemplate, result.guaranteeLevel};
}

} // namespace tsumugi

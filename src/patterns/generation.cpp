#include "patterns/generation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "patterns/duplicates.h"
#include "patterns/elimination.h"

namespace tsumugi {

namespace {

constexpr int TemplateCode = 100;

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

void storeResult(CTsumugiDoc& doc, bool addMode) {
    if (addMode)
        doc.m_patterns.insert(doc.m_patterns.end(), doc.m_workPatterns.begin(), doc.m_workPatterns.end());
    else
        doc.m_patterns = doc.m_workPatterns;
}

GenerationOutcome runXto6(CTsumugiDoc& doc, const GenerationRequest& request, PatternTemplateTable* templates,
                          GenerationState& state, RandomSource& random, std::atomic<int>& progress) {
    GenerationOutcome outcome;
    const int n = std::clamp(request.selectCount, 0, static_cast<int>(request.selected.size()));
    const int level = request.reductionLevel;

    doc.m_workPatterns.clear();
    doc.m_allCombinations.clear();
    progress = 10;

    expandCombinations(request.selected, n, doc.m_allCombinations);
    const auto formed = static_cast<std::int32_t>(doc.m_allCombinations.size());
    state.candidateTotal = request.addMode ? state.candidateTotal + formed : formed;
    progress = 30;

    const NumberList shuffled = shuffleNumbers(request.selected, n, random);

    PatternList* templ = nullptr;
    if (request.templateLoaded && templates && level >= 1 && level <= 3 && n >= 6 && n <= 20 &&
        !templates->forLevel(level, n).empty())
        templ = &templates->forLevel(level, n);
    // Loaded templates stand for the reduction, even an empty one for this level and n.
    if (templ) {
        substituteTemplate(*templ, shuffled);
        doc.m_workPatterns = *templ;
        outcome.usedTemplate = true;
    } else if (!request.templateLoaded && level != 0) {
        doc.m_workPatterns = eliminateConflicts(doc.m_allCombinations, level, random);
        progress = 40;
    } else {
        doc.m_workPatterns = doc.m_allCombinations;
    }

    progress = 50;
    applyExclusionRules(doc.m_workPatterns, request.rules);
    storeResult(doc, request.addMode);
    return outcome;
}

GenerationOutcome runX6(CTsumugiDoc& doc, const GenerationRequest& request, GenerationState& state,
                        RandomSource& random, std::atomic<int>& progress) {
    doc.m_workPatterns.clear();
    progress = 10;

    const int x = std::clamp(request.groupSelectCount, 0, static_cast<int>(request.selected.size()));
    const NumberList source(request.selected.begin(), request.selected.begin() + x);
    progress = 30;

    // Fewer than six different numbers could never fill a pattern.
    NumberList distinct = source;
    std::sort(distinct.begin(), distinct.end());
    const bool dealable = std::unique(distinct.begin(), distinct.end()) - distinct.begin() >= 6;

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
                    std::int32_t v = 0;
                    do {
                        v = source[static_cast<std::size_t>(random.below(x))];
                    } while (std::find(slots.begin(), slots.begin() + k, v) != slots.begin() + k);
                    slots[static_cast<std::size_t>(k)] = v;
                }
            }
            doc.m_workPatterns.emplace_back(slots);
        } while (!pool.empty());
    }

    progress = 50;
    applyExclusionRules(doc.m_workPatterns, request.rules);
    progress = 70;
    storeResult(doc, request.addMode);
    removeDuplicatePatterns(doc.m_patterns);
    state.candidateTotal = static_cast<std::int32_t>(doc.m_patterns.size());
    return {};
}

} // namespace

void expandCombinations(const NumberList& selected, int n, PatternList& out) {
    if (n < 6)
        return;
    std::size_t total = 1;
    for (int k = 1; k <= 6; ++k)
        total = total * static_cast<std::size_t>(n - 6 + k) / static_cast<std::size_t>(k);
    out.reserve(out.size() + total);
    std::array<int, 6> p{0, 1, 2, 3, 4, 5};
    for (;;) {
        out.emplace_back(selected[static_cast<std::size_t>(p[0])], selected[static_cast<std::size_t>(p[1])],
                         selected[static_cast<std::size_t>(p[2])], selected[static_cast<std::size_t>(p[3])],
                         selected[static_cast<std::size_t>(p[4])], selected[static_cast<std::size_t>(p[5])]);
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

std::string checkGenerationValues(const GenerationRequest& request) {
    const bool valid = request.mode == X6 ? request.groupSelectCount >= 6 && request.groupSelectCount <= 43 &&
                                                request.setCount >= 0 && request.setCount <= 100
                                          : request.selectCount >= 6 && request.selectCount <= 20 &&
                                                request.reductionLevel >= 0 && request.reductionLevel <= 3;
    return valid ? std::string() : std::string("入力された値は正しくありません。");
}

std::string checkSelectedCount(const GenerationRequest& request) {
    const int required = request.mode == X6 ? request.groupSelectCount : request.selectCount;
    if (static_cast<int>(request.selected.size()) == required)
        return {};
    return std::to_string(required) + "個の数字を選択してください。";
}

GenerationOutcome runGeneration(CTsumugiDoc& doc, const GenerationRequest& request, PatternTemplateTable* templates,
                                GenerationState& state, RandomSource& random, std::atomic<int>& progress) {
    if (request.mode == X6)
        return runX6(doc, request, state, random, progress);
    return runXto6(doc, request, templates, state, random, progress);
}

} // namespace tsumugi

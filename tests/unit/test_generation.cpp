/*
 * Tests the generation job. In Xto6 mode it expands the ticked numbers into six-number
 * combinations, reduces them at a level, applies exclusion rules and uses templates. In X/6 mode
 * it deals sets, and either mode can run in add mode. Each run gets a document, a GenerationState
 * whose candidateTotal carries over between runs and a RandomSource seeded per call, so results
 * repeat. The fast job is compared with the step-by-step one in reference, including the next
 * random draw after both finish. The start's range checks and the reported guarantee level are
 * checked, the latter against a brute-force search over every six of the ticked numbers.
 */
#include "patterns/duplicates.h"
#include "patterns/generation.h"
#include "reference/reference_generation.h"
#include "support/refusals.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <set>

namespace tsumugi {

// Lets gtest print a failing Pattern as its six numbers in parentheses, in their stored order.
void PrintTo(const Pattern& p, std::ostream* os) {
    *os << "(" << p[0] << "," << p[1] << "," << p[2] << "," << p[3] << "," << p[4] << "," << p[5] << ")";
}

namespace {

// Includes both ends: range(1, 7) gives 1 to 7.
NumberList range(int from, int to) {
    NumberList n(static_cast<std::size_t>(to - from + 1));
    std::iota(n.begin(), n.end(), from);
    return n;
}

// Sets both counts to the list's size, so whichever count the mode reads matches the ticks.
GenerationRequest xto6(NumberList selected, int level) {
    GenerationRequest r;
    r.mode = Xto6;
    r.selectCount = r.groupSelectCount = static_cast<int>(selected.size());
    r.selected = std::move(selected);
    r.reductionLevel = level;
    return r;
}

GenerationRequest x6(NumberList selected, int sets) {
    GenerationRequest r = xto6(std::move(selected), 0);
    r.mode = X6;
    r.setCount = sets;
    return r;
}

struct JobRun {
    GenerationOutcome outcome;
    int progress = 0;
};

// Uses a fresh RandomSource per call so each run repeats. The document and state carry over
// between calls, which is how add mode is driven.
JobRun generate(CDocument& doc, const GenerationRequest& request, GenerationState& state, std::uint32_t seed,
                PatternTemplateTable* templates = nullptr) {
    RandomSource random(seed);
    std::atomic<int> progress{0};
    JobRun run;
    run.outcome = runGeneration(doc, request, templates, state, random, progress);
    run.progress = progress;
    return run;
}

PatternList generate(const GenerationRequest& request, std::uint32_t seed) {
    CDocument doc;
    GenerationState state;
    generate(doc, request, state, seed);
    return doc.m_patterns;
}

std::set<int> numbersOf(const Pattern& p) {
    return {p.numbers().begin(), p.numbers().end()};
}

// Counts pairs at distinct positions whose shared numbers fall in [low, high]. With low = 6 -
// level and high = 5 these are the pairs a reduction must not leave; at level 1, pairs sharing
// exactly 5.
int pairsSharing(const PatternList& list, int low, int high) {
    int count = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const int c = reference::commonCount(list[i], list[j]);
            count += c >= low && c <= high ? 1 : 0;
        }
    return count;
}

// --- Xto6 -------------------------------------------------------------------------

TEST(Xto6, SixNumbersGiveOneAscendingPatternAtEveryLevel) {
    for (int level = 0; level <= 3; ++level) {
        // Six numbers have one combination, so no level can remove anything.
        const PatternList out = generate(xto6({3, 11, 19, 27, 35, 43}, level), 5);
        ASSERT_EQ(out.size(), 1u) << "level " << level;
        EXPECT_EQ(out[0], Pattern(3, 11, 19, 27, 35, 43));
    }
}

TEST(Xto6, SevenNumbersAtLevelZeroInLexicographicOrder) {
    CDocument doc;
    GenerationState state;
    const JobRun run = generate(doc, xto6(range(1, 7), 0), state, 1);
    const PatternList expected = {
        Pattern(1, 2, 3, 4, 5, 6), Pattern(1, 2, 3, 4, 5, 7), Pattern(1, 2, 3, 4, 6, 7),
        Pattern(1, 2, 3, 5, 6, 7), Pattern(1, 2, 4, 5, 6, 7), Pattern(1, 3, 4, 5, 6, 7),
        Pattern(2, 3, 4, 5, 6, 7),
    };
    // C(7, 6) = 7 combinations in lexicographic order, all kept at level 0.
    EXPECT_EQ(doc.m_patterns, expected);
    EXPECT_EQ(state.candidateTotal, 7);
    // This level 0 run without a template ends with progress 50; the X/6 runs below end at 70.
    EXPECT_EQ(run.progress, 50);
    EXPECT_FALSE(run.outcome.usedTemplate);
}

TEST(Xto6, ReductionLeavesNoConflictingPairs) {
    const NumberList twelve = {2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35};
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        for (int level = 1; level <= 3; ++level) {
            const PatternList out = generate(xto6(twelve, level), seed);
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(pairsSharing(out, 6 - level, 5), 0) << "level " << level << " seed " << seed;
            // What stays is a part of the expansion, still in its order.
            EXPECT_TRUE(std::is_sorted(out.begin(), out.end(), [](const Pattern& a, const Pattern& b) {
                return a.numbers() < b.numbers();
            }));
        }
    }
    // The greedy reduction cannot leave two patterns it could have told apart, but it
    // also does not stop at the first pattern.
    EXPECT_GT(generate(xto6(twelve, 1), 9).size(), 20u);
}

TEST(Xto6, ExclusionRulesApplyAfterTheReduction) {
    GenerationRequest request = xto6(range(1, 9), 0);
    request.rules.minimumRuleOn = true;
    request.rules.minimumLimit = 2; // only the patterns holding 1 stay
    const PatternList out = generate(request, 3);
    // Of the C(9, 6) = 84 combinations, those holding 1 number C(8, 5).
    EXPECT_EQ(out.size(), 56u); // C(8, 5)
    for (const Pattern& p : out)
        EXPECT_EQ(p[0], 1);
}

// Shuffles as the job does before it looks at the templates: the first random draws.
NumberList shuffledSelection(NumberList scratch, std::uint32_t seed) {
    // Each step draws an index below the pool's remaining size and moves that number out, so 8
    // numbers take 8 draws.
    RandomSource random(seed);
    NumberList shuffled;
    while (!scratch.empty()) {
        const int r = random.below(static_cast<int>(scratch.size()));
        shuffled.push_back(scratch[static_cast<std::size_t>(r)]);
        scratch.erase(scratch.begin() + r);
    }
    return shuffled;
}

TEST(Xto6, TemplatePlaceholdersTakeTheShuffledNumbers) {
    const NumberList selected = {4, 8, 15, 16, 23, 42, 7, 9};
    NumberList ascending = selected;
    std::sort(ascending.begin(), ascending.end());
    bool sawUnsorted = false;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        PatternTemplateTable table;
        // The second pattern shares five numbers with the first: a template is used as
        // it is, without any elimination. 7 is a plain value and stays.
        table.forLevel(2, 8) = {Pattern(100, 101, 102, 103, 104, 105), Pattern(106, 107, 100, 101, 102, 7)};
        GenerationRequest request = xto6(ascending, 2);
        request.templateLoaded = true;
        CDocument doc;
        GenerationState state;
        const JobRun run = generate(doc, request, state, seed, &table);

        // Placeholder 100 + i takes the i-th shuffled number: 100 to 105 become s[0] to s[5], and
        // 106 and 107 become s[6] and s[7].
        const NumberList s = shuffledSelection(ascending, seed);
        const PatternList expected = {Pattern(s[0], s[1], s[2], s[3], s[4], s[5]),
                                      Pattern(s[6], s[7], s[0], s[1], s[2], 7)};
        EXPECT_EQ(doc.m_patterns, expected) << "seed " << seed;
        EXPECT_TRUE(run.outcome.usedTemplate);
        EXPECT_EQ(table.forLevel(2, 8)[0], Pattern(100, 101, 102, 103, 104, 105))
            << "the job substitutes a copy";
        EXPECT_EQ(state.candidateTotal, 28) << "the count before reduction is still the expansion's";
        sawUnsorted = sawUnsorted ||
                      !std::is_sorted(doc.m_patterns[0].numbers().begin(), doc.m_patterns[0].numbers().end());
    }
    EXPECT_TRUE(sawUnsorted) << "template patterns keep the shuffled order";
}

TEST(Xto6, LoadedButEmptyTemplateGivesTheFullExpansion) {
    PatternTemplateTable table;
    table.forLevel(3, 10) = {Pattern(100, 101, 102, 103, 104, 105)}; // another level
    GenerationRequest request = xto6(range(11, 20), 2);
    request.templateLoaded = true;
    CDocument doc;
    GenerationState state;
    const JobRun run = generate(doc, request, state, 4, &table);
    // No template exists for level 2 with 10 numbers, so the list is the whole expansion of C(10,
    // 6) = 210, with nothing eliminated despite level 2.
    EXPECT_FALSE(run.outcome.usedTemplate);
    EXPECT_EQ(doc.m_patterns.size(), 210u);
    PatternList all;
    expandCombinations(request.selected, 10, all);
    EXPECT_EQ(doc.m_patterns, all);
    EXPECT_EQ(table.forLevel(3, 10)[0], Pattern(100, 101, 102, 103, 104, 105)) << "other templates untouched";
}

TEST(Xto6, AddModeAppendsKeepsDuplicatesAndCountsOn) {
    CDocument doc;
    GenerationState state;
    GenerationRequest request = xto6(range(1, 7), 0);
    generate(doc, request, state, 1);
    request.addMode = true;
    generate(doc, request, state, 2);
    EXPECT_EQ(doc.m_patterns.size(), 14u);
    // The second run repeats the same ordered expansion, so the 8th pattern equals the 1st, and
    // both are kept.
    EXPECT_EQ(doc.m_patterns[0], doc.m_patterns[7]);
    EXPECT_EQ(state.candidateTotal, 14);

    generate(doc, xto6(range(1, 6), 0), state, 3); // add mode off: replaced, count restarts
    EXPECT_EQ(doc.m_patterns.size(), 1u);
    EXPECT_EQ(state.candidateTotal, 1);
}

// --- X/6 ----------------------------------------------------------------------------

TEST(X6, OneSetUsesEveryNumberOnce) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        const NumberList twelve = {1, 4, 9, 13, 17, 21, 25, 28, 33, 37, 40, 43};
        // Twelve numbers in one set give two patterns of six; the multiset shows each number used
        // exactly once.
        const PatternList out = generate(x6(twelve, 1), seed);
        ASSERT_EQ(out.size(), 2u);
        std::multiset<int> all;
        for (const Pattern& p : out)
            all.insert(p.numbers().begin(), p.numbers().end());
        EXPECT_EQ(all, std::multiset<int>(twelve.begin(), twelve.end()));
    }
}

TEST(X6, SevenNumbersCompleteTheSecondPatternFromTheOthers) {
    bool sawUnsorted = false;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const PatternList out = generate(x6(range(1, 7), 1), seed);
        ASSERT_EQ(out.size(), 2u);
        const std::set<int> first = numbersOf(out[0]);
        const std::set<int> second = numbersOf(out[1]);
        ASSERT_EQ(first.size(), 6u);
        ASSERT_EQ(second.size(), 6u) << "distinct within the pattern";
        // The first pattern empties the pool but one number, which opens the second.
        const int seventh = 28 - std::accumulate(first.begin(), first.end(), 0);
        EXPECT_FALSE(first.count(seventh));
        EXPECT_EQ(out[1][0], seventh);
        for (int n : second)
            EXPECT_TRUE(n >= 1 && n <= 7);
        sawUnsorted = sawUnsorted || !std::is_sorted(out[0].numbers().begin(), out[0].numbers().end());
    }
    EXPECT_TRUE(sawUnsorted) << "numbers stay in the order drawn";
}

TEST(X6, CountsAndTheEmptyCases) {
    struct Case {
        int numbers, sets;
        std::size_t patterns;
    };
    // ceil(X / 6) patterns a set; sets of the same six numbers collapse to one.
    const Case cases[] = {{12, 1, 2}, {13, 1, 3}, {43, 1, 8}, {18, 3, 9}, {6, 5, 1}, {6, 100, 1}, {20, 0, 0}};
    // Thirteen numbers give ceil(13 / 6) = 3 patterns and 43 give 8. Eighteen numbers with 3 sets
    // give 3 x 3 = 9. Six numbers repeat the same six in every set, so 5 or 100 sets leave 1, and
    // 0 sets give none.
    for (const Case& c : cases) {
        CDocument doc;
        doc.m_patterns = {Pattern(1, 2, 3, 4, 5, 6)}; // replaced, add mode being off
        GenerationState state;
        // The value 999 shows the count is replaced, not added to.
        state.candidateTotal = 999;
        const JobRun run = generate(doc, x6(range(1, c.numbers), c.sets), state, 11);
        EXPECT_EQ(doc.m_patterns.size(), c.patterns) << c.numbers << " numbers " << c.sets << " sets";
        EXPECT_EQ(state.candidateTotal, static_cast<int>(c.patterns))
            << "the count before is the final count";
        EXPECT_EQ(run.progress, 70);
    }
}

TEST(X6, AddModeRemovesDuplicatesAcrossOldAndNew) {
    CDocument doc;
    // The first and third old patterns hold 1 to 6 in other orders.
    doc.m_patterns = {Pattern(6, 5, 4, 3, 2, 1), Pattern(10, 20, 30, 40, 41, 42), Pattern(2, 1, 3, 4, 6, 5)};
    GenerationState state;
    GenerationRequest request = x6(range(1, 6), 3);
    request.addMode = true;
    generate(doc, request, state, 8);
    // The old pair and the three new sets all hold 1..6 and one of them stays. The
    // sweeps take out the old ones: the first one removes its later twin, then the
    // first new pattern finds the first one before it and removes it.
    ASSERT_EQ(doc.m_patterns.size(), 2u);
    EXPECT_EQ(doc.m_patterns[0], Pattern(10, 20, 30, 40, 41, 42));
    EXPECT_EQ(numbersOf(doc.m_patterns[1]), numbersOf(Pattern(1, 2, 3, 4, 5, 6)));
    EXPECT_EQ(state.candidateTotal, 2);
}

// --- the fast job against the step-by-step one -------------------------------------

struct Both {
    // Keeps a document and state for each job, so add-mode runs build on each job's own history.
    CDocument fastDoc, refDoc;
    GenerationState fastState, refState;
};

void expectSameRun(Both& b, const GenerationRequest& request, std::uint32_t seed,
                   PatternTemplateTable* fastT = nullptr, PatternTemplateTable* refT = nullptr) {
    RandomSource fastRandom(seed), refRandom(seed);
    std::atomic<int> fastProgress{0}, refProgress{0};
    const GenerationOutcome f =
        runGeneration(b.fastDoc, request, fastT, b.fastState, fastRandom, fastProgress);
    const GenerationOutcome r =
        reference::runGeneration(b.refDoc, request, refT, b.refState, refRandom, refProgress);
    const std::string what = "mode " + std::to_string(request.mode) + " n " +
                             std::to_string(request.selected.size()) + " level " +
                             std::to_string(request.reductionLevel) + " seed " + std::to_string(seed);
    // The patterns are asserted, since the checks after a list mismatch would only repeat it.
    ASSERT_EQ(b.fastDoc.m_patterns, b.refDoc.m_patterns) << what;
    EXPECT_EQ(b.fastState.candidateTotal, b.refState.candidateTotal) << what;
    EXPECT_EQ(f.usedTemplate, r.usedTemplate) << what;
    EXPECT_EQ(fastProgress.load(), refProgress.load()) << what;
    // Both sources began from the same seed, so an equal next draw means both jobs drew the same
    // number of times.
    EXPECT_EQ(fastRandom.next(), refRandom.next()) << "the same random draws were used: " << what;
}

// Picks n distinct numbers of 1 to 43 through gen, sorted ascending, so the cases repeat.
NumberList pick(std::mt19937& gen, int n) {
    NumberList all = range(1, 43);
    std::shuffle(all.begin(), all.end(), gen);
    all.resize(static_cast<std::size_t>(n));
    std::sort(all.begin(), all.end());
    return all;
}

TEST(FastMatchesStepwise, Xto6AllLevels) {
    std::mt19937 gen(99);
    for (int n : {6, 7, 8, 10, 13, 16}) {
        for (int level = 0; level <= 3; ++level) {
            for (std::uint32_t seed : {1u, 77u, 123456u}) {
                Both b;
                GenerationRequest request = xto6(pick(gen, n), level);
                // The consecutive rule is on only for seed 77, so each n and level runs both with
                // and without it.
                request.rules.consecutiveRuleOn = seed == 77u;
                request.rules.consecutiveLimit = 2;
                expectSameRun(b, request, seed);
            }
        }
    }
}

TEST(FastMatchesStepwise, Xto6TwentyNumbers) {
    // The step-by-step job takes seconds at level 1, so one seed there.
    const NumberList twenty = {1, 3, 4, 7, 9, 12, 15, 16, 18, 21, 24, 27, 29, 30, 33, 35, 38, 40, 42, 43};
    for (int level = 1; level <= 3; ++level) {
        for (std::uint32_t seed : {5u, 2026u}) {
            if (level == 1 && seed != 5u)
                continue;
            Both b;
            expectSameRun(b, xto6(twenty, level), seed);
        }
    }
}

TEST(FastMatchesStepwise, Xto6WithTemplatesAndAddMode) {
    PatternTemplateTable fastT, refT;
    // The third template repeats 100, holds 250, beyond any placeholder for 9 numbers, and the
    // plain value 3. Each job gets its own table.
    fastT.forLevel(1, 9) =
        refT.forLevel(1, 9) = {Pattern(100, 101, 102, 103, 104, 105), Pattern(108, 107, 106, 105, 104, 103),
                               Pattern(100, 100, 250, 3, 108, 109)}; // irregular and beyond n
    Both b;
    std::mt19937 gen(3);
    GenerationRequest request = xto6(pick(gen, 9), 1);
    request.templateLoaded = true;
    expectSameRun(b, request, 42, &fastT, &refT);
    // Add mode builds on the first run's lists in each document.
    request.addMode = true;
    expectSameRun(b, request, 43, &fastT, &refT); // the table holds last run's numbers now
    request.templateLoaded = false;
    expectSameRun(b, request, 44, &fastT, &refT);
}

TEST(FastMatchesStepwise, X6WithAddModeAndDuplicates) {
    std::mt19937 gen(5);
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        Both b;
        // Few numbers and many sets give many duplicates, also of the old patterns.
        GenerationRequest request = x6(pick(gen, 7), 30);
        expectSameRun(b, request, seed);
        request.addMode = true;
        expectSameRun(b, request, seed + 100);
        request = x6(pick(gen, 8), 60);
        request.addMode = true;
        request.rules.tensRuleOn = true;
        request.rules.tensLimit = 4;
        expectSameRun(b, request, seed + 200);
        // All 43 numbers with 100 sets, added to the lists already there.
        request = x6(range(1, 43), 100);
        request.addMode = true;
        expectSameRun(b, request, seed + 300);
    }
}

// Duplicate removal alone, on lists dense in repeats. Irregular patterns make "6 in
// common" a relation that is neither transitive nor a matter of equal number sets.
TEST(FastMatchesStepwise, DuplicateSweeps) {
    std::mt19937 gen(17);
    const std::array<std::array<std::int32_t, 6>, 5> bases = {{
        {1, 2, 3, 4, 5, 6},
        {1, 2, 3, 4, 5, 7},
        {10, 11, 12, 13, 14, 15},
        {1, 1, 2, 3, 4, 5},
        {43, 42, 41, 40, 39, 38},
    }};
    for (int round = 0; round < 400; ++round) {
        // Odd rounds may use the irregular base, which repeats 1; even rounds replace it with base
        // 4.
        const bool withIrregular = round % 2 == 1;
        PatternList list;
        const int length = 1 + static_cast<int>(gen() % 60);
        for (int i = 0; i < length; ++i) {
            // bases[3] is the irregular one.
            std::size_t b = gen() % 5;
            if (!withIrregular && b == 3)
                b = 4;
            std::array<std::int32_t, 6> p = bases[b];
            // Shuffling keeps each base's numbers but changes their order, so repeats are seldom
            // equal arrays.
            std::shuffle(p.begin(), p.end(), gen);
            list.emplace_back(p);
        }
        PatternList fast = list;
        PatternList stepwise = list;
        removeDuplicatePatterns(fast);
        reference::removeDuplicates(stepwise);
        ASSERT_EQ(fast, stepwise) << "round " << round << " length " << length;
    }
}

} // namespace
// The start's checks: the ranges of the chosen mode only, then the ticked count.
TEST(GenerationStart, ChecksTheRangesOfTheChosenModeThenTheTickedCount) {
    struct Case {
        std::int32_t mode;
        int selectCount, reductionLevel, groupSelectCount, setCount;
        bool valid;
    };
    // Xto6 accepts 6 to 20 numbers and levels 0 to 3, and ignores the group count and sets, so 99
    // and -5 pass. X/6 accepts 6 to 43 numbers and 0 to 100 sets, and ignores the select count and
    // level, so 0 and 9 pass.
    const Case cases[] = {
        {Xto6, 6, 0, 0, 1, true},    {Xto6, 20, 3, 0, 1, true},  {Xto6, 5, 0, 0, 1, false},
        {Xto6, 21, 0, 0, 1, false},  {Xto6, 10, 4, 0, 1, false}, {Xto6, 10, -1, 0, 1, false},
        {Xto6, 10, 0, 99, -5, true}, {X6, 0, 9, 6, 0, true},     {X6, 0, 0, 43, 100, true},
        {X6, 0, 0, 5, 1, false},     {X6, 0, 0, 44, 1, false},   {X6, 0, 0, 12, 101, false},
        {X6, 0, 0, 12, -1, false},
    };
    for (const Case& c : cases) {
        GenerationRequest request;
        request.mode = c.mode;
        request.selectCount = c.selectCount;
        request.reductionLevel = c.reductionLevel;
        request.groupSelectCount = c.groupSelectCount;
        request.setCount = c.setCount;
        EXPECT_EQ(test::refusalText(checkGenerationValues(request)),
                  c.valid ? "" : "入力された値は正しくありません。")
            << "mode " << c.mode << " counts " << c.selectCount << "/" << c.groupSelectCount;
    }

    GenerationRequest request;
    request.mode = X6;
    request.selectCount = 7;
    request.groupSelectCount = 12;
    request.selected = {1, 2, 3, 4, 5, 6, 7};
    // X/6 checks the seven ticks against groupSelectCount 12, while Xto6 checks them against
    // selectCount 7 and accepts.
    EXPECT_EQ(test::refusalText(checkSelectedCount(request)), "12個の数字を選択してください。");
    request.mode = Xto6;
    EXPECT_EQ(test::refusalText(checkSelectedCount(request)), "");
}

} // namespace tsumugi

namespace tsumugi {

namespace {

// Every choice of six of the ticked numbers meets some ticket in at least 6 - level numbers.
bool keepsGuarantee(const NumberList& selected, const PatternList& tickets, int level) {
    // Expands every six of the selected numbers, C(n, 6) of them, up to 3003 for 14 numbers. Each
    // must share at least 6 - level numbers with some ticket.
    PatternList every;
    expandCombinations(selected, static_cast<int>(selected.size()), every);
    return std::all_of(every.begin(), every.end(), [&](const Pattern& draw) {
        return std::any_of(tickets.begin(), tickets.end(),
                           [&](const Pattern& t) { return CommonCount(draw, t) >= 6 - level; });
    });
}

GenerationResult generateFresh(const GenerationRequest& request, std::uint32_t seed,
                               const PatternTemplateTable* templates = nullptr) {
    RandomSource random(seed);
    std::atomic<int> progress{0};
    // Generates from an empty list and a previous total of 0, without a document.
    return generatePatterns({}, request, templates, 0, random, progress);
}

} // namespace

TEST(Guarantee, RandomEliminationKeepsItForEveryLevel) {
    for (int level = 1; level <= 3; ++level)
        for (int n = 6; n <= 14; ++n)
            for (std::uint32_t seed : {1u, 7u, 2024u}) {
                // Uses the numbers 20 to 19 + n, so n from 6 to 14 gives 1 to 3003 draws to check.
                const GenerationRequest request = xto6(range(20, 20 + n - 1), level);
                const GenerationResult result = generateFresh(request, seed);
                ASSERT_TRUE(keepsGuarantee(request.selected, result.patterns, level))
                    << "level " << level << " n " << n << " seed " << seed;
                EXPECT_EQ(result.guaranteeLevel, level);
            }
}

TEST(Guarantee, OnlyWhileNoRuleRemovedATicket) {
    GenerationRequest request = xto6(range(1, 10), 2);
    EXPECT_EQ(generateFresh(request, 3).guaranteeLevel, 2);

    // Tickets without 10 hold six numbers of the same tens group: the rule takes them.
    request.rules.tensRuleOn = true;
    request.rules.tensLimit = 6;
    // The tens rule takes some tickets, so the reported guarantee drops to 0 even though the list
    // is not empty.
    const GenerationResult cut = generateFresh(request, 3);
    ASSERT_FALSE(cut.patterns.empty());
    EXPECT_EQ(cut.guaranteeLevel, 0);

    // A rule that removes nothing keeps it.
    request.rules = {};
    request.rules.minimumRuleOn = true;
    request.rules.minimumLimit = 43;
    // A minimum limit of 43 leaves the list whole, so level 2 is still reported.
    EXPECT_EQ(generateFresh(request, 3).guaranteeLevel, 2);

    EXPECT_EQ(generateFresh(xto6(range(1, 10), 0), 3).guaranteeLevel, 0) << "no reduction, no claim";
    EXPECT_EQ(generateFresh(x6(range(1, 12), 2), 3).guaranteeLevel, 0) << "X/6 deals no guarantee";
}

} // namespace tsumugi

/*
 * Tests the extraction module: the start and axis-number checks, which refuse with patterns_text
 * messages; axisHits; runExtraction cutting CDocument::m_patterns to a target; and
 * deletePatternByNumber. runExtraction selects the target by drawing keepers, or, when the target
 * is more than half the list, draws patterns to remove. Its ExtractionTrace records the mode and
 * the positions drawn, and expectValidExtraction checks these against the original list. Results
 * are also compared with reference::runExtraction seeded with the same RandomSource seed, so both
 * jobs see one random sequence.
 */
#include "patterns/extraction.h"
#include "patterns/patterns_texts.h"
#include "reference/reference_extraction.h"
#include "support/refusals.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>

namespace tsumugi {
namespace {

// n distinct regular patterns: (k, k+1, ..., k+5) shifted through 1..43 and mixed.
PatternList sequentialPatterns(int n) {
    // Slot i of pattern k is 1 + (7k + 6i) mod 43. The offsets 0, 6, ..., 30 are distinct mod 43,
    // so no pattern repeats a number; k = 1 gives 8, 14, 20, 26, 32, 38.
    PatternList list;
    for (int k = 0; k < n; ++k) {
        std::array<std::int32_t, 6> numbers{};
        for (int i = 0; i < 6; ++i)
            numbers[static_cast<std::size_t>(i)] = 1 + (k * 7 + i * 6) % 43;
        list.emplace_back(numbers);
    }
    return list;
}

// Ticked numbers are 1-based: number t marks m_numberChecked at t - 1.
CDocument docWith(PatternList patterns, std::initializer_list<int> ticked = {}) {
    CDocument doc;
    doc.m_patterns = std::move(patterns);
    for (int t : ticked)
        doc.m_numberChecked[static_cast<std::size_t>(t - 1)] = 1;
    return doc;
}

TEST(ExtractionChecks, StartChecksInOrder) {
    struct Case {
        int patterns;
        int count;
        const char* message;
    };
    // The rows fix the order of the checks. An empty list is refused with NoPatterns even for a
    // usable count. A count of zero or less is refused next, then a count not below the number of
    // patterns. Only 1 <= count < patterns passes, shown by an empty message.
    const Case cases[] = {
        {0, 0, patterns_text::NoPatterns},
        {0, 5, patterns_text::NoPatterns},
        {10, 0, patterns_text::BadNumber},
        {10, -3, patterns_text::BadNumber},
        {10, 10, patterns_text::CountNotBelowPatterns},
        {10, 38760, patterns_text::CountNotBelowPatterns},
        {1, 1, patterns_text::CountNotBelowPatterns},
        {10, 9, ""},
        {10, 1, ""},
    };
    for (const Case& c : cases) {
        const CDocument doc = docWith(sequentialPatterns(c.patterns));
        EXPECT_EQ(test::refusalText(checkExtractionStart(doc, c.count)), c.message)
            << c.patterns << " patterns, count " << c.count;
    }
}

TEST(ExtractionChecks, AxisBoxes) {
    using Boxes = std::array<std::string, 6>;
    struct Case {
        Boxes boxes;
        const char* message;
        NumberList axis;
    };
    // Blank boxes are skipped, a leading zero still parses ("01" gives 1), and a repeated number
    // stays repeated ({5,5}). Every number must also be ticked in the document, which ticks 1, 5,
    // 12, 23, 34 and 43, so 2 is refused although patterns hold it.
    const Case cases[] = {
        {{"", "", "", "", "", ""}, patterns_text::NoAxisNumbers, {}},
        {{"0", "", "", "", "", ""}, patterns_text::AxisNumbersInvalid, {}},
        {{"abc", "", "", "", "", ""}, patterns_text::AxisNumbersInvalid, {}},
        {{"44", "45", "46", "47", "48", "99"}, patterns_text::AxisNumbersInvalid, {}},
        {{"44", "", "", "", "", ""}, patterns_text::AxisNotTicked, {}},
        {{"5", "44", "45", "46", "47", "48"}, patterns_text::AxisNotTicked, {}},
        // 2 occurs in patterns but was not ticked for the last generation.
        {{"5", "2", "", "", "", ""}, patterns_text::AxisNotTicked, {}},
        {{"5", "5", "", "", "", ""}, "", {5, 5}},
        {{"", "12", "0", "01", "", "43"}, "", {12, 1, 43}},
        {{"1", "5", "12", "23", "34", "43"}, "", {1, 5, 12, 23, 34, 43}},
    };
    CDocument doc =
        docWith({Pattern(1, 2, 5, 12, 23, 43), Pattern(2, 5, 6, 7, 8, 9)}, {1, 5, 12, 23, 34, 43});
    for (const Case& c : cases) {
        const Outcome<NumberList> check = checkAxisNumbers(doc, c.boxes);
        EXPECT_EQ(test::refusalText(check), c.message) << c.boxes[0] << "," << c.boxes[1];
        // A refused check is compared as an empty list, matching the {} those rows give.
        EXPECT_EQ(check.ok() ? *check : NumberList{}, c.axis) << c.boxes[0] << "," << c.boxes[1];
    }
}

TEST(ExtractionHits, CountsPairsIncludingRepeatsAndIrregularPatterns) {
    const PatternList patterns = {Pattern(1, 2, 3, 4, 5, 6), Pattern(7, 8, 9, 10, 11, 12),
                                  Pattern(3, 3, 50, 70, 0, 1)};
    // axisHits counts every pairing of an axis entry with an equal number in the pattern. Axis
    // {3,9} against (3,3,50,70,0,1) gives 2, and axis {3,3} gives 2 x 2 = 4. Numbers outside 1..43
    // count like any other, and an empty axis gives all zeros.
    EXPECT_EQ(axisHits(patterns, {3, 9}), (NumberList{1, 1, 2}));
    EXPECT_EQ(axisHits(patterns, {3, 3}), (NumberList{2, 0, 4}));
    EXPECT_EQ(axisHits(patterns, {70, 1, 44}), (NumberList{1, 0, 2}));
    EXPECT_EQ(axisHits(patterns, {}), (NumberList{0, 0, 0}));
}

TEST(ExtractionJob, MoreThanHalfKeepsOrderAtMostHalfKeepsDrawOrder) {
    // Ten patterns put the half at 5, so target 6 runs as removal and target 5 as selection.
    const PatternList original = sequentialPatterns(10);
    bool sawShuffled = false;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (int target : {5, 6}) {
            CDocument doc = docWith(original);
            RandomSource random(seed);
            // Progress starts at 20 rather than 0, yet must read 50 when the job returns.
            std::atomic<int> progress{20};
            ExtractionTrace trace;
            runExtraction(doc, {target, false, {}}, random, progress, &trace);
            ASSERT_EQ(doc.m_patterns.size(), static_cast<std::size_t>(target));
            EXPECT_EQ(progress, 50);
            // Each survivor's index in the original list; find takes the first equal pattern.
            std::vector<std::size_t> positions;
            for (const Pattern& p : doc.m_patterns)
                positions.push_back(static_cast<std::size_t>(std::find(original.begin(), original.end(), p) -
                                                             original.begin()));
            if (target == 6) {
                EXPECT_TRUE(trace.removal);
                EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << "seed " << seed;
            } else {
                EXPECT_FALSE(trace.removal);
                EXPECT_EQ(positions, trace.positions) << "kept in the order drawn, seed " << seed;
                sawShuffled = sawShuffled || !std::is_sorted(positions.begin(), positions.end());
            }
        }
    }
    // Without at least one seed whose draw order is unsorted, the draw-order check above would
    // also pass for a job that kept the original order.
    EXPECT_TRUE(sawShuffled);
}

// 40 distinct patterns: the first `full` hold both axis numbers 1 and 2, the rest neither.
PatternList splitByAxis(int full) {
    // Slots hold 3 + (k + 9j) mod 41, always in 3..43, so 1 and 2 only appear through the two
    // overwritten slots. Pattern k < full therefore has 2 hits against axis {1,2}, and every other
    // pattern has 0.
    PatternList list;
    for (int k = 0; k < 40; ++k) {
        std::array<std::int32_t, 6> n{};
        for (int j = 0; j < 6; ++j)
            n[static_cast<std::size_t>(j)] = 3 + (k + 9 * j) % 41;
        if (k < full) {
            n[4] = 1;
            n[5] = 2;
        }
        list.emplace_back(n);
    }
    return list;
}

TEST(ExtractionJob, AxisSelectionTakesFullHitsFirstRemovalDropsNoHitsFirst) {
    const NumberList axis = {2, 1};
    const PatternList original = splitByAxis(20);
    const NumberList hits = axisHits(original, axis);
    ASSERT_EQ(std::count(hits.begin(), hits.end(), 2), 20);
    ASSERT_EQ(std::count(hits.begin(), hits.end(), 0), 20);
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        // With 40 patterns the half is 20. Targets 10 and 20 run as selection and draw 10 and 20
        // positions; 21 and 30 run as removal and draw 19 and 10. So the first five positions read
        // below always exist.
        for (int target : {10, 20, 21, 30}) {
            CDocument doc = docWith(original);
            RandomSource random(seed);
            std::atomic<int> progress{0};
            ExtractionTrace trace;
            runExtraction(doc, {target, true, axis}, random, progress, &trace);
            ASSERT_EQ(doc.m_patterns.size(), static_cast<std::size_t>(target));
            // Keeping at most half starts by taking patterns with every axis number;
            // keeping more starts by removing patterns without any.
            const int wanted = trace.removal ? 0 : 2;
            EXPECT_EQ(trace.removal, target > 20);
            for (std::size_t k = 0; k < 5; ++k)
                EXPECT_EQ(hits[trace.positions[k]], wanted) << "seed " << seed << ", target " << target;
        }
    }
}

// The invariants every extraction keeps, checked against the original list.
void expectValidExtraction(const PatternList& original, const NumberList& hits, const CDocument& doc,
                           int target, bool useAxis, const ExtractionTrace& trace, const std::string& where) {
    const std::size_t n = original.size();
    ASSERT_EQ(doc.m_patterns.size(), static_cast<std::size_t>(target)) << where;
    // Removal runs exactly when the target exceeds half the list, using integer halving: with 7
    // patterns the half is 3, so target 4 removes 3 and target 3 selects 3.
    ASSERT_EQ(trace.removal, static_cast<std::size_t>(target) > n / 2) << where;
    std::set<std::size_t> seen;
    // Every drawn position must lie in the list and appear only once, which rest below relies on.
    for (std::size_t at : trace.positions) {
        ASSERT_LT(at, n) << where;
        ASSERT_TRUE(seen.insert(at).second) << "position drawn twice " << where;
    }
    PatternList rest; // the original without the positions the job drew, in order
    for (std::size_t i = 0; i < n; ++i)
        if (!seen.count(i))
            rest.push_back(original[i]);
    // Removal draws the patterns to delete, so the document must equal the undrawn rest in
    // original order. Selection draws the keepers, so the document must list them in draw order.
    if (trace.removal) {
        ASSERT_EQ(trace.positions.size(), n - static_cast<std::size_t>(target)) << where;
        ASSERT_EQ(doc.m_patterns, rest) << "survivors keep their order " << where;
    } else {
        ASSERT_EQ(trace.positions.size(), static_cast<std::size_t>(target)) << where;
        for (std::size_t k = 0; k < trace.positions.size(); ++k)
            ASSERT_EQ(doc.m_patterns[k], original[trace.positions[k]]) << "taken in draw order " << where;
    }
    if (!useAxis)
        return;
    // The walk over hit counts: removal goes up from the fewest hits, selection down from
    // the most. It turns back only when nothing is left at or beyond the last count, and
    // then to the nearest count still present.
    std::vector<bool> gone(n, false);
    // gone marks the positions drawn before step k. When step k moves against the walk's
    // direction, every pattern not yet drawn must lie behind the last count and no nearer to it
    // than h. For removal with last = 2 and h = 0, every remaining pattern must have 0 hits.
    for (std::size_t k = 0; k < trace.positions.size(); ++k) {
        const std::int32_t h = hits[trace.positions[k]];
        if (k > 0) {
            const std::int32_t last = hits[trace.positions[k - 1]];
            const bool forward = trace.removal ? h >= last : h <= last;
            if (!forward) {
                for (std::size_t i = 0; i < n; ++i) {
                    if (gone[i])
                        continue;
                    if (trace.removal)
                        ASSERT_TRUE(hits[i] < last && hits[i] <= h) << "turned back early " << where;
                    else
                        ASSERT_TRUE(hits[i] > last && hits[i] >= h) << "turned back early " << where;
                }
            }
        }
        // Marked only after the check, so the pattern drawn at step k counts as still present,
        // which makes h the nearest remaining count.
        gone[trace.positions[k]] = true;
    }
}

TEST(ExtractionJob, PropertyOverRandomListsTargetsAndAxisSets) {
    std::mt19937 gen(20240601);
    auto uniform = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    int turnedBack = 0;
    int axisCases = 0;
    for (int c = 0; c < 4000; ++c) {
        // A small pool of numbers makes many patterns share axis numbers.
        const int poolSize = c % 4 == 3 || uniform(0, 2) == 0 ? 43 : uniform(7, 14);
        std::vector<int> pool(43);
        for (int i = 0; i < 43; ++i)
            pool[static_cast<std::size_t>(i)] = i + 1;
        std::shuffle(pool.begin(), pool.end(), gen);
        pool.resize(static_cast<std::size_t>(poolSize));

        // Every fourth case is a short list with few patterns per hit count, where the
        // walk most often runs past the counts still present.
        const bool thin = c % 4 == 3;
        // Non-thin lists have 2 to 120 patterns, and every fiftieth case allows up to 600.
        const int n = thin ? uniform(3, 20) : uniform(2, c % 50 == 0 ? 600 : 120);
        const int thinAxisCount = uniform(2, 6);
        PatternList original;
        std::set<std::uint64_t> masks;
        // A pattern whose mask() was already seen is skipped. The tries bound ends the loop when a
        // small pool cannot give n distinct patterns, so the list may come out shorter than n.
        for (int tries = 0; static_cast<int>(original.size()) < n && tries < n * 20; ++tries) {
            std::vector<int> numbers = pool;
            if (thin) {
                // The first thinAxisCount of the pool are the axis numbers: take g of them.
                const int g = uniform(0, thinAxisCount);
                std::shuffle(numbers.begin(), numbers.begin() + thinAxisCount, gen);
                std::shuffle(numbers.begin() + thinAxisCount, numbers.end(), gen);
                // After the two shuffles, the rotation moves the non-axis numbers right after the
                // first g axis numbers, so the first six slots hold exactly g axis numbers. With
                // axis numbers a0..a3 and g = 2, the order becomes a0, a1, then the non-axis
                // numbers, with a2 and a3 moved to the end. Thin cases use all 43 numbers, so the
                // six slots always fill.
                std::rotate(numbers.begin() + g, numbers.begin() + thinAxisCount, numbers.end());
            } else {
                std::shuffle(numbers.begin(), numbers.end(), gen);
            }
            Pattern p(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
            if (masks.insert(p.mask()).second)
                original.push_back(p);
        }
        // A target must lie in 1..count-1, which needs at least two patterns.
        if (original.size() < 2)
            continue;
        const int count = static_cast<int>(original.size());
        // Thin lists are cut near the middle, where the walk has the fewest draws to spare.
        const int target = thin ? std::clamp(count / 2 + uniform(0, 1), 1, count - 1) : uniform(1, count - 1);
        const bool useAxis = thin || uniform(0, 3) != 0;
        NumberList axis;
        if (thin) {
            axis.assign(pool.begin(), pool.begin() + thinAxisCount);
        } else if (useAxis) {
            const int axisCount = uniform(1, 6);
            for (int i = 0; i < axisCount; ++i) // may repeat a number
                axis.push_back(pool[static_cast<std::size_t>(uniform(0, poolSize - 1))]);
        }
        // The seed comes from gen, so every case is fixed by the seed above; the same value seeds
        // both jobs below.
        const auto seed = static_cast<std::uint32_t>(gen());
        const std::string where = "case " + std::to_string(c) + " n " + std::to_string(count) + " target " +
                                  std::to_string(target) + " axis " + std::to_string(axis.size());

        CDocument doc = docWith(original);
        RandomSource random(seed);
        std::atomic<int> progress{0};
        ExtractionTrace trace;
        runExtraction(doc, {target, useAxis, axis}, random, progress, &trace);
        const NumberList hits = axisHits(original, axis);
        expectValidExtraction(original, hits, doc, target, useAxis, trace, where);
        // The ASSERTs inside expectValidExtraction only return from that helper, so the fatal
        // failure is checked here to end the test.
        if (HasFatalFailure())
            return;

        // The same random sequence through the literal, step-by-step walk.
        CDocument literal = docWith(original);
        RandomSource same(seed);
        reference::runExtraction(literal, target, useAxis, axis, same);
        ASSERT_EQ(doc.m_patterns, literal.m_patterns) << where;

        // turnedBack only reports how often a walk reversed; the test requires none here.
        // axisCases must exceed 2500, so enough axis runs were checked.
        if (useAxis) {
            ++axisCases;
            for (std::size_t k = 1; k < trace.positions.size(); ++k) {
                const std::int32_t last = hits[trace.positions[k - 1]], h = hits[trace.positions[k]];
                if (trace.removal ? h < last : h > last) {
                    ++turnedBack;
                    break;
                }
            }
        }
    }
    EXPECT_GT(axisCases, 2500);
    std::printf("axis cases %d, walks that turned back %d\n", axisCases, turnedBack);
}

// One pattern per hit count 0..axisCount: the levels are thin, so the walk sometimes
// passes every count still present and has to turn back to finish.
PatternList oneAtEachLevel(int axisCount) {
    // Pattern g holds 1..g in its first g slots and 7 + (6g + j) mod 37, always in 7..43,
    // elsewhere. Against axis 1..axisCount it therefore has exactly g hits; for g = 2 the pattern
    // is 1, 2, 21, 22, 23, 24.
    PatternList list;
    for (int g = 0; g <= axisCount; ++g) {
        std::array<std::int32_t, 6> n{};
        for (int j = 0; j < 6; ++j)
            n[static_cast<std::size_t>(j)] = j < g ? j + 1 : 7 + (g * 6 + j) % 37;
        list.emplace_back(n);
    }
    return list;
}

TEST(ExtractionJob, ThinLevelsAlwaysEndWithTheTarget) {
    struct Case {
        int axisCount;
        int target;
    };
    // With one pattern per level, {3, 2} has 4 patterns and {6, 3} has 7, both run as selection,
    // while {6, 4} runs as removal. Each must show at least one walk that turned back within 2000
    // seeds.
    for (const Case c : {Case{3, 2}, Case{6, 3}, Case{6, 4}}) {
        NumberList axis;
        for (int a = 1; a <= c.axisCount; ++a)
            axis.push_back(a);
        const PatternList original = oneAtEachLevel(c.axisCount);
        const NumberList hits = axisHits(original, axis);
        ASSERT_EQ(hits, [&] {
            NumberList levels;
            for (int g = 0; g <= c.axisCount; ++g)
                levels.push_back(g);
            return levels;
        }());
        int turnedBack = 0;
        for (std::uint32_t seed = 0; seed < 2000; ++seed) {
            const std::string where = "axis " + std::to_string(c.axisCount) + " target " +
                                      std::to_string(c.target) + " seed " + std::to_string(seed);
            CDocument doc = docWith(original);
            RandomSource random(seed);
            std::atomic<int> progress{0};
            ExtractionTrace trace;
            runExtraction(doc, {c.target, true, axis}, random, progress, &trace);
            expectValidExtraction(original, hits, doc, c.target, true, trace, where);
            if (HasFatalFailure())
                return;
            CDocument literal = docWith(original);
            RandomSource same(seed);
            reference::runExtraction(literal, c.target, true, axis, same);
            ASSERT_EQ(doc.m_patterns, literal.m_patterns) << where;
            for (std::size_t k = 1; k < trace.positions.size(); ++k) {
                const std::int32_t last = hits[trace.positions[k - 1]], h = hits[trace.positions[k]];
                if (trace.removal ? h < last : h > last) {
                    ++turnedBack;
                    break;
                }
            }
        }
        EXPECT_GT(turnedBack, 0) << "axis " << c.axisCount << " target " << c.target;
    }
}

TEST(Deletion, ByNumber) {
    const PatternList three = {Pattern(1, 2, 3, 4, 5, 6), Pattern(7, 8, 9, 10, 11, 12),
                               Pattern(13, 14, 15, 16, 17, 18)};
    struct Case {
        int patterns;
        int number;
        const char* message;
    };
    // An empty list is refused first; then numbers outside 1..size are refused. A refused call
    // must leave the list as it was.
    const Case refused[] = {
        {0, 1, patterns_text::NoPatterns},
        {3, 0, patterns_text::BadNumber},
        {3, 4, patterns_text::BadNumber},
        {3, -1, patterns_text::BadNumber},
    };
    for (const Case& c : refused) {
        CDocument doc = docWith(PatternList(three.begin(), three.begin() + c.patterns));
        const PatternList before = doc.m_patterns;
        EXPECT_EQ(test::refusalText(deletePatternByNumber(doc, c.number)), c.message) << c.number;
        EXPECT_EQ(doc.m_patterns, before);
    }
    // Numbers are 1-based: deleting number k removes element k - 1 and keeps the others in order.
    for (int number = 1; number <= 3; ++number) {
        CDocument doc = docWith(three);
        EXPECT_EQ(test::refusalText(deletePatternByNumber(doc, number)), "");
        PatternList expected = three;
        expected.erase(expected.begin() + (number - 1));
        EXPECT_EQ(doc.m_patterns, expected);
    }
    // Deleting the only pattern is allowed and leaves the list empty.
    CDocument one = docWith({three[0]});
    EXPECT_EQ(test::refusalText(deletePatternByNumber(one, 1)), "");
    EXPECT_TRUE(one.m_patterns.empty());
}

} // namespace
} // namespace tsumugi

/*
 * Checks analyseCoverage against exhaustive counts from the reference namespace over one ticket,
 * full wheels, shipped reduction templates and a list with repeated tickets. For each size m, a
 * report line's best table counts the m-subsets of the numbers by the most of them that any one
 * ticket holds. chances counts the outcomes of a main draw plus a bonus by best prize rank. The
 * shipped templates are loaded once and kept. Refusals cover an empty list, numbers outside 1..43,
 * repeated numbers and a keep-running flag that is already cleared.
 */
#include "coverage/coverage.h"
#include "coverage/coverage_texts.h"
#include "patterns/generation.h"
#include "patterns/templates.h"
#include "reference/reference_coverage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tsumugi;

namespace {

const std::filesystem::path DataDir = std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data";

// Expands the numbers into six-number tickets; the nine-number wheel below holds every six of its
// 84 subsets.
PatternList wheel(const NumberList& numbers) {
    PatternList list;
    expandCombinations(numbers, static_cast<int>(numbers.size()), list);
    return list;
}

// A template list over the numbers 1..n: code 100 + k is number k + 1.
PatternList templateList(const PatternList& codes) {
    PatternList list;
    for (const Pattern& p : codes) {
        std::array<std::int32_t, 6> numbers{};
        for (int i = 0; i < 6; ++i)
            numbers[static_cast<std::size_t>(i)] = p[i] - 99;
        list.emplace_back(numbers);
    }
    return list;
}

// The file is loaded on the first call only and kept for the whole run. A failed load is recorded
// as a test failure, but callers still get the table as loaded, possibly empty.
const PatternTemplateTable& shippedReduction() {
    static const PatternTemplateTable table = [] {
        PatternTemplateTable t;
        EXPECT_EQ(loadPatternTemplates(DataDir / "Zazo6PA.dat", t), TemplateLoad::Opened);
        return t;
    }();
    return table;
}

// keepRunning is true for the whole call, so the analysis is never stopped, and the progress count
// is discarded.
Outcome<CoverageReport> analyse(const PatternList& list, const NumberList& numbers = {}) {
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    return analyseCoverage(list, numbers, progress, keepRunning);
}

struct ListCase {
    std::string name;
    PatternList list;
    NumberList numbers; // empty: the list's own
};

std::vector<ListCase> listCases() {
    // Holds one ticket twice in different orders and another ticket twice exactly as written.
    PatternList repeated{{1, 2, 3, 4, 5, 6},
                         {6, 5, 4, 3, 2, 1},
                         {1, 2, 3, 7, 8, 9},
                         {1, 2, 3, 7, 8, 9},
                         {10, 11, 12, 13, 14, 15}};
    return {
        {"one ticket", {{5, 12, 19, 26, 33, 40}}, {}},
        {"full wheel of 8", wheel({2, 9, 14, 21, 30, 35, 41, 43}), {}},
        {"level-2 template over 10", templateList(shippedReduction().forLevel(2, 10)), {}},
        {"repeated tickets", repeated, {}},
        {"numbers given beyond the list", repeated, {1, 2, 3, 4, 7, 8, 16, 17, 43}},
    };
}

} // namespace

// The subset table against every subset taken one by one, and the chances against every
// draw and bonus taken one by one.
TEST(Coverage, MatchesTheExhaustiveCount) {
    for (const ListCase& c : listCases()) {
        SCOPED_TRACE(c.name);
        const Outcome<CoverageReport> report = analyse(c.list, c.numbers);
        ASSERT_TRUE(report.ok()) << report.message();
        // With no numbers given, the expected numbers are the sorted, distinct numbers of all the
        // tickets.
        NumberList numbers = c.numbers;
        if (numbers.empty()) {
            for (const Pattern& p : c.list)
                numbers.insert(numbers.end(), p.numbers().begin(), p.numbers().end());
            std::sort(numbers.begin(), numbers.end());
            numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        }
        EXPECT_EQ(report->numbers, numbers);
        for (const CoverageLine& line : report->lines) {
            const auto expected = reference::subsetsByBest(c.list, numbers, line.m);
            EXPECT_EQ(line.best, expected) << "m=" << line.m;
            std::int64_t all = 0;
            for (std::int64_t v : expected)
                all += v;
            // subsets must be the sum of the best table over every match count.
            EXPECT_EQ(line.subsets, all) << "m=" << line.m;
        }
        if (c.numbers.empty() || c.name == "numbers given beyond the list") {
            // The reference count of outcomes takes only the tickets, so the numbers given play no
            // part in the chances.
            const auto outcomes = reference::outcomesByBestRank(c.list);
            EXPECT_EQ(report->chances.outcomes, outcomes);
            EXPECT_EQ(report->chances.any,
                      outcomes[0] + outcomes[1] + outcomes[2] + outcomes[3] + outcomes[4]);
        }
    }
}

// One ticket: per main draw 1, 6, 216, 9990 and 155400 of 6,096,454; the bonus splits the
// five-matches 1 : 36.
TEST(Coverage, OneTicketChances) {
    const Outcome<CoverageReport> report = analyse({{3, 11, 17, 25, 38, 42}});
    ASSERT_TRUE(report.ok());
    const auto& o = report->chances.outcomes;
    // 225568798 is 6,096,454 main draws times 37 bonus choices, the 37 numbers left after six are
    // drawn.
    EXPECT_EQ(PossibleOutcomes, 225568798);
    const std::array<std::int64_t, 5> perDraw{1, 6, 216, 9990, 155400};
    for (std::size_t r = 0; r < 5; ++r) {
        // Every rank count is a whole number of 37s. For example, the 222 main draws that match
        // five numbers (6 × 37) split into 6 × 37 outcomes at rank 2 and 216 × 37 at rank 3.
        EXPECT_EQ(o[r] % 37, 0) << r;
        EXPECT_EQ(o[r] / 37, perDraw[r]) << "rank " << r + 1;
    }
    EXPECT_EQ(report->chances.any, 37 * (1 + 6 + 216 + 9990 + 155400));
}

// A full wheel of its numbers holds every six of them.
TEST(Coverage, FullWheelHoldsEverySix) {
    const Outcome<CoverageReport> report = analyse(wheel({1, 4, 9, 16, 25, 36, 40, 41, 42}));
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report->lines[0].m, 6);
    // Nine numbers give 84 sixes, and each of them is one of the wheel's tickets, so all 84 are
    // matched in full.
    EXPECT_EQ(report->lines[0].subsets, 84);
    EXPECT_EQ(report->lines[0].best[6], 84);
}

// Every shipped reduction list keeps its level's promise: each six of its N numbers meets a
// ticket in at least 6 - level of them.
TEST(Coverage, EveryShippedTemplateKeepsItsGuarantee) {
    // Levels 1 to 3 over 6 to 20 numbers, skipping the sizes the file holds no list for.
    for (int level = 1; level <= 3; ++level)
        for (int n = 6; n <= 20; ++n) {
            const PatternList& codes = shippedReduction().forLevel(level, n);
            if (codes.empty())
                continue;
            SCOPED_TRACE("level " + std::to_string(level) + ", N " + std::to_string(n));
            NumberList numbers;
            for (int k = 1; k <= n; ++k)
                numbers.push_back(k);
            const Outcome<CoverageReport> report = analyse(templateList(codes), numbers);
            ASSERT_TRUE(report.ok());
            const CoverageLine& six = report->lines[0];
            std::int64_t guaranteed = 0;
            // Sums the sixes that some ticket meets in at least 6 - level numbers; for level 2
            // that is best[4] + best[5] + best[6], which must cover every six.
            for (int b = 6 - level; b <= 6; ++b)
                guaranteed += six.best[static_cast<std::size_t>(b)];
            EXPECT_EQ(guaranteed, six.subsets);
        }
}

TEST(Coverage, Refusals) {
    EXPECT_EQ(analyse({}).message(), coverage_text::NoPatterns);
    const PatternList one{{1, 2, 3, 4, 5, 6}};
    // 44 and 0 both fall outside 1..43.
    EXPECT_EQ(analyse(one, {1, 2, 44}).message(), coverage_text::BadNumbers);
    EXPECT_EQ(analyse(one, {0, 2, 3}).message(), coverage_text::BadNumbers);
    EXPECT_EQ(analyse(one, {1, 2, 2}).message(), coverage_text::RepeatedNumbers);
    std::atomic<int> progress{0};
    const std::atomic<bool> stop{false};
    // A keep-running flag that is already false stops the analysis before it gives a report.
    EXPECT_EQ(analyseCoverage(one, {}, progress, stop).message(), coverage_text::Stopped);
}

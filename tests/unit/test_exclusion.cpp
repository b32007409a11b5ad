/*
 * Tests applyExclusionRules, which removes from a PatternList every pattern that an enabled rule
 * excludes. Hand-checked single-pattern cases pin down where each rule's limit falls. Random lists
 * check that all-off options change nothing and test the extreme limits. A final test runs all
 * four rules together and compares the result with reference::applyExclusionRules on the same
 * input.
 */
#include "patterns/exclusion.h"
#include "reference/reference_generation.h"

#include <gtest/gtest.h>
#include <random>

namespace tsumugi {
namespace {

enum class Rule { Tens, Consecutive, Minimum, Maximum };

// Switches on just the given rule at the given limit. The other rules keep the values of a
// default-constructed ReductionOptions, which InitialLimitsAndAllOff requires to exclude nothing.
ReductionOptions only(Rule rule, int limit) {
    ReductionOptions o;
    switch (rule) {
    case Rule::Tens:
        o.tensRuleOn = true, o.tensLimit = limit;
        break;
    case Rule::Consecutive:
        o.consecutiveRuleOn = true, o.consecutiveLimit = limit;
        break;
    case Rule::Minimum:
        o.minimumRuleOn = true, o.minimumLimit = limit;
        break;
    case Rule::Maximum:
        o.maximumRuleOn = true, o.maximumLimit = limit;
        break;
    }
    return o;
}

// Runs the rules over a one-pattern list, so the list ends empty exactly when that pattern is
// excluded.
bool excluded(const Pattern& p, const ReductionOptions& o) {
    PatternList list{p};
    applyExclusionRules(list, o);
    return list.empty();
}

// Each rule's limit falls as the rows show. Tens counts numbers per group below 40: spread
// (5,14,23,32,41,43) has one in each of groups 0 to 3, so limit 1 excludes it and 2 keeps it.
// Consecutive counts pairs that differ by one. Minimum excludes when the smallest number is at
// least the limit: spread's 5 goes at limit 5 and stays at 6. Maximum excludes when the largest is
// at most the limit: twoPairs' 30 goes at 30 and stays at 29.
TEST(Exclusion, SingleRuleTable) {
    struct Case {
        Pattern pattern;
        Rule rule;
        int limit;
        bool excluded;
    };
    const Pattern forties(40, 41, 42, 43, 1, 2);
    const Pattern twoPairs(1, 2, 3, 10, 20, 30);
    const Pattern twoPairsShuffled(30, 3, 20, 2, 10, 1);
    const Pattern spread(5, 14, 23, 32, 41, 43);
    const Case cases[] = {
        // The forties form no tens group; 1 and 2 share the group 0.
        {forties, Rule::Tens, 1, true},
        {forties, Rule::Tens, 2, true},
        {forties, Rule::Tens, 3, false},
        {forties, Rule::Tens, 6, false},
        {spread, Rule::Tens, 1, true},
        {spread, Rule::Tens, 2, false},
        {Pattern(30, 31, 32, 33, 34, 35), Rule::Tens, 6, true},
        {Pattern(1, 2, 3, 4, 5, 9), Rule::Tens, 6, true},
        {Pattern(10, 11, 12, 13, 14, 40), Rule::Tens, 6, false},
        // A run of three is two pairs, in whatever order the numbers are stored.
        {twoPairs, Rule::Consecutive, 1, true},
        {twoPairs, Rule::Consecutive, 2, true},
        {twoPairs, Rule::Consecutive, 3, false},
        {twoPairsShuffled, Rule::Consecutive, 2, true},
        {twoPairsShuffled, Rule::Consecutive, 3, false},
        {Pattern(1, 2, 3, 4, 5, 6), Rule::Consecutive, 5, true},
        {spread, Rule::Consecutive, 1, false},
        {Pattern(43, 42, 1, 20, 22, 24), Rule::Consecutive, 1, true},
        // The smallest at least the limit; the largest at most the limit.
        {twoPairs, Rule::Minimum, 1, true},
        {twoPairs, Rule::Minimum, 2, false},
        {spread, Rule::Minimum, 5, true},
        {spread, Rule::Minimum, 6, false},
        {twoPairsShuffled, Rule::Minimum, 1, true},
        {twoPairs, Rule::Maximum, 1, false},
        {twoPairs, Rule::Maximum, 29, false},
        {twoPairs, Rule::Maximum, 30, true},
        {twoPairsShuffled, Rule::Maximum, 30, true},
        {spread, Rule::Maximum, 43, true},
    };
    // The message gives rule, limit and all six numbers, so a failing row can be found in the
    // table.
    for (const Case& c : cases)
        EXPECT_EQ(excluded(c.pattern, only(c.rule, c.limit)), c.excluded)
            << "rule " << static_cast<int>(c.rule) << " limit " << c.limit << " pattern " << c.pattern[0]
            << "," << c.pattern[1] << "," << c.pattern[2] << "," << c.pattern[3] << "," << c.pattern[4] << ","
            << c.pattern[5];
}

// Each pattern is the first six of a fresh shuffle of 1..43, so its numbers are distinct; two
// patterns may still hold the same set.
PatternList randomPatterns(std::mt19937& gen, int count) {
    PatternList list;
    for (int i = 0; i < count; ++i) {
        std::array<std::int32_t, 43> all{};
        for (int n = 0; n < 43; ++n)
            all[static_cast<std::size_t>(n)] = n + 1;
        std::shuffle(all.begin(), all.end(), gen);
        list.emplace_back(all[0], all[1], all[2], all[3], all[4], all[5]);
    }
    return list;
}

TEST(Exclusion, InitialLimitsAndAllOff) {
    // A fixed seed gives the same 200 patterns on every run.
    std::mt19937 gen(7);
    const PatternList list = randomPatterns(gen, 200);

    PatternList untouched = list;
    // Default options must return the list equal, order included.
    applyExclusionRules(untouched, ReductionOptions{});
    EXPECT_EQ(untouched, list);

    // Every ticket has at least two numbers below 40, so tens limit 1 leaves nothing;
    // the initial minimum limit 1 leaves nothing, the initial maximum limit 1 removes none.
    PatternList tens = list;
    applyExclusionRules(tens, only(Rule::Tens, 1));
    EXPECT_TRUE(tens.empty());
    PatternList minimum = list;
    applyExclusionRules(minimum, only(Rule::Minimum, 1));
    EXPECT_TRUE(minimum.empty());
    PatternList maximum = list;
    applyExclusionRules(maximum, only(Rule::Maximum, 1));
    EXPECT_EQ(maximum, list);
}

TEST(Exclusion, KeepsOrderOfWhatStays) {
    const PatternList list = {
        Pattern(1, 2, 10, 20, 30, 40),  Pattern(5, 15, 25, 35, 40, 43), Pattern(2, 3, 4, 11, 21, 31),
        Pattern(6, 16, 26, 36, 41, 42), Pattern(7, 8, 17, 27, 37, 39),  Pattern(9, 19, 29, 39, 41, 43),
    };
    ReductionOptions o;
    o.consecutiveRuleOn = true;
    o.consecutiveLimit = 1;
    PatternList out = list;
    applyExclusionRules(out, o);
    // Consecutive limit 1 drops any pattern with a pair such as 1,2 or 41,42. Only the second and
    // sixth patterns have none, and they must stay in their original order.
    const PatternList expected = {list[1], list[5]};
    EXPECT_EQ(out, expected);
}

// All four rules together over many random lists, against the pass that erases one
// pattern at a time.
TEST(Exclusion, MatchesStepwisePass) {
    // Each round turns each rule on with probability one half and draws tens limits 1 to 6,
    // consecutive 1 to 5, and minimum and maximum 1 to 43. ASSERT_EQ stops at the first round
    // where the two passes differ.
    std::mt19937 gen(2024);
    for (int round = 0; round < 300; ++round) {
        const PatternList list = randomPatterns(gen, 60);
        ReductionOptions o;
        o.tensRuleOn = gen() % 2;
        o.tensLimit = 1 + static_cast<int>(gen() % 6);
        o.consecutiveRuleOn = gen() % 2;
        o.consecutiveLimit = 1 + static_cast<int>(gen() % 5);
        o.minimumRuleOn = gen() % 2;
        o.minimumLimit = 1 + static_cast<int>(gen() % 43);
        o.maximumRuleOn = gen() % 2;
        o.maximumLimit = 1 + static_cast<int>(gen() % 43);
        PatternList fast = list;
        PatternList stepwise = list;
        applyExclusionRules(fast, o);
        reference::applyExclusionRules(stepwise, o);
        ASSERT_EQ(fast, stepwise) << "round " << round;
    }
}

} // namespace
} // namespace tsumugi

/*
 * Tests the lottery judgement: how rankOfPattern applies the prize rules and counts matching index
 * pairs on odd input, the rank list, counts and progress from judgePatterns, and the rank-by-rank
 * result text. It also tests the order of checkJudgeStart's refusals and the prize-amount
 * arithmetic with its limits and thousands grouping. A random test and an exhaustive one compare
 * the fast functions with the literal versions in reference::, so the two sides must stay in step.
 * Expected strings are compared byte for byte, CRLF line ends included.
 */
#include "judge/judge_input.h"
#include "judge/judge_texts.h"
#include "judge/judgement.h"
#include "judge/result_fields.h"
#include "patterns/generation.h"
#include "reference/reference_judgement.h"
#include "support/refusals.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <random>

using namespace tsumugi;

namespace {

// Builds a draw from six main numbers and a bonus, in the order given; nothing is checked, so
// tests can pass repeats, 0 or values above 43.
WinningNumbers draw(std::array<std::int32_t, 6> main, std::int32_t bonus) {
    return {main, bonus};
}

// One row of the prize-rule table; what names the row when an expectation fails.
struct RankCase {
    const char* what;
    Pattern pattern;
    std::int32_t expected;
};

} // namespace

TEST(RankOfPattern, PrizeRules) {
    // Every row is judged against main 3 11 17 25 38 42 and bonus 7. Only rank 2 needs the bonus:
    // four or three main numbers give 4 or 5 with or without it, and two main numbers plus the
    // bonus give nothing.
    const WinningNumbers w = draw({3, 11, 17, 25, 38, 42}, 7);
    const RankCase cases[] = {
        {"six main numbers", {3, 11, 17, 25, 38, 42}, 1},
        {"six main numbers, any order", {42, 38, 3, 25, 11, 17}, 1},
        {"five main and the bonus", {3, 11, 17, 25, 38, 7}, 2},
        {"five main and the bonus, any order", {7, 38, 25, 3, 17, 11}, 2},
        {"five main without the bonus", {3, 11, 17, 25, 38, 1}, 3},
        {"four main and the bonus", {3, 11, 17, 25, 7, 1}, 4},
        {"four main", {3, 11, 17, 25, 1, 2}, 4},
        {"three main and the bonus", {3, 11, 17, 7, 1, 2}, 5},
        {"three main", {1, 2, 4, 17, 25, 38}, 5},
        {"two main and the bonus", {3, 11, 7, 1, 2, 4}, 0},
        {"nothing", {1, 2, 4, 5, 6, 8}, 0},
    };
    for (const RankCase& c : cases)
        EXPECT_EQ(rankOfPattern(c.pattern, w), c.expected) << c.what;

    // The order of the winning numbers does not matter either.
    const WinningNumbers shuffled = draw({42, 17, 3, 38, 25, 11}, 7);
    for (const RankCase& c : cases)
        EXPECT_EQ(rankOfPattern(c.pattern, shuffled), c.expected) << c.what << " (shuffled draw)";
}

// m is the number of (pattern index, draw index) pairs with equal values. Against six 1s, a
// pattern holding one 1 gives m = 6 and rank 1, while one holding two 1s gives 12, which is no
// prize.
TEST(RankOfPattern, CountsIndexPairsWhenEntriesRepeatOrLieOutsideTheRange) {
    // A downloaded draw is judged unchecked and a template can make odd patterns: the
    // pair count then goes past six or counts one number twice.
    EXPECT_EQ(rankOfPattern({1, 2, 3, 4, 5, 6}, draw({1, 1, 1, 1, 1, 1}, 0)), 1);     // m = 6
    EXPECT_EQ(rankOfPattern({1, 1, 3, 4, 5, 6}, draw({1, 1, 1, 1, 1, 1}, 0)), 0);     // m = 12
    // The pattern holds 1 twice and the draw once, so 1 adds two pairs; with 2, 3 and 4 that makes
    // 5, and the pattern holds the bonus 9, so rank 2.
    EXPECT_EQ(rankOfPattern({1, 1, 2, 3, 4, 9}, draw({1, 2, 3, 4, 11, 12}, 9)), 2);   // m = 5, bonus 9
    EXPECT_EQ(rankOfPattern({0, 0, 0, 1, 2, 3}, draw({0, 7, 8, 9, 10, 11}, 0)), 5);   // m = 3 with 0s
    // Here 64 and 65 still count as matches: m = 5 and the bonus 4 is in the pattern, so rank 2.
    EXPECT_EQ(rankOfPattern({64, 65, 1, 2, 3, 4}, draw({64, 65, 1, 2, 3, 5}, 4)), 2); // beyond a 64-bit mask
}

TEST(RankOfPattern, AgreesWithTheLiteralRuleOnRandomInput) {
    // A fixed seed makes the 40,000 comparisons the same on each run, so the run and pattern
    // numbers in a failure reproduce it.
    std::mt19937 rng(20031002);
    // Mostly regular draws and tickets, with a share of odd values so every path runs.
    auto value = [&rng](bool odd) {
        // Odd values run from -2 to 66, beyond the 1 to 12 of regular ones, so 0, negatives and
        // numbers above 64 all come up.
        return odd ? std::uniform_int_distribution<int>(-2, 66)(rng)
                   : std::uniform_int_distribution<int>(1, 12)(rng);
    };
    for (int run = 0; run < 200; ++run) {
        // Every fourth draw is odd. The others take six distinct numbers from a shuffled 1 to 12
        // and the seventh as the bonus, so there the bonus never repeats a main number.
        const bool oddDraw = run % 4 == 0;
        WinningNumbers w;
        std::vector<int> pool{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        std::shuffle(pool.begin(), pool.end(), rng);
        for (std::size_t j = 0; j < 6; ++j)
            w.main[j] = oddDraw ? value(true) : pool[j];
        w.bonus = oddDraw ? value(true) : pool[6];
        for (int k = 0; k < 200; ++k) {
            // In every fifth pattern all six entries are replaced by odd values, which may repeat.
            const bool oddPattern = k % 5 == 0;
            std::shuffle(pool.begin(), pool.end(), rng);
            Pattern p(pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]);
            if (oddPattern)
                for (int i = 0; i < 6; ++i)
                    p.set(i, value(true));
            ASSERT_EQ(rankOfPattern(p, w), reference::rankOfPattern(p, w.main, w.bonus))
                << "run " << run << " pattern " << k;
        }
    }
}

TEST(JudgePatterns, RanksEveryPatternInOrderAndCounts) {
    CDocument doc;
    doc.m_patterns = {{1, 2, 3, 4, 5, 6},    {1, 2, 3, 4, 5, 7},    {1, 2, 3, 4, 5, 8}, {1, 2, 3, 4, 9, 10},
                      {1, 2, 3, 11, 12, 13}, {1, 2, 7, 14, 15, 16}, {1, 2, 3, 4, 5, 6}};
    doc.m_prizeRanks = {9, 9, 9, 9, 9, 9, 9, 9, 9}; // left by an earlier run
    // The sixth pattern matches only 1 and 2 plus the bonus 7, which ranks nothing, and the last
    // pattern repeats the first.
    const WinnerCounts counts = judgePatterns(doc, draw({6, 5, 4, 3, 2, 1}, 7));
    // The nine stale ranks are replaced by exactly one rank per pattern, in pattern order.
    EXPECT_EQ(doc.m_prizeRanks, (NumberList{1, 2, 3, 4, 5, 0, 1}));
    // Counts are kept for ranks 1 to 5: two 1等 and one of each other rank; the unranked pattern
    // adds to none.
    EXPECT_EQ(counts, (WinnerCounts{2, 1, 1, 1, 1}));
}

TEST(JudgePatterns, EmptyListGivesNoRanksAndZeroCounts) {
    NumberList ranks{1, 2};
    std::atomic<int> progress{-1};
    const WinnerCounts counts = judgePatterns(PatternList{}, draw({1, 2, 3, 4, 5, 6}, 7), ranks, progress);
    EXPECT_TRUE(ranks.empty());
    EXPECT_EQ(counts, (WinnerCounts{0, 0, 0, 0, 0}));
    // Progress ends at 100 even with no patterns, replacing the -1 it started at.
    EXPECT_EQ(progress.load(), 100);
}

TEST(RenderResultText, NoWinnerGivesFiveEmptyRanks) {
    const PatternList patterns{{1, 2, 3, 4, 5, 6}};
    // Each block is a CRLF, the heading <N等>, a CRLF, then なし or one line per winner; all five
    // blocks appear even when nothing was won.
    EXPECT_EQ(renderResultText(patterns, NumberList{0}),
              "\r\n<1等>\r\nなし\r\n\r\n<2等>\r\nなし\r\n\r\n<3等>\r\nなし\r\n\r\n<4等>\r\nなし\r\n\r\n<5等>"
              "\r\nなし\r\n");
}

TEST(RenderResultText, ListsWinnersByRankWithTheirPositions) {
    // Twelve patterns let positions reach two digits in the 1-based, zero-padded five-digit
    // numbering: index 1 prints as 00002 and index 11 as 00012.
    PatternList patterns(12, Pattern(1, 2, 3, 4, 5, 6));
    patterns[1] = Pattern(9, 8, 7, 6, 5, 4);
    patterns[6] = Pattern(40, 41, 42, 43, 1, 2);
    patterns[11] = Pattern(3, 11, 17, 25, 38, 42);
    NumberList ranks(12, 0);
    ranks[1] = 5;
    ranks[6] = 5;
    EXPECT_EQ(
        renderResultText(patterns, ranks),
        "\r\n<1等>\r\nなし\r\n\r\n<2等>\r\nなし\r\n\r\n<3等>\r\nなし\r\n\r\n<4等>\r\nなし\r\n"
        "\r\n<5等>\r\n00002:  [09] [08] [07] [06] [05] [04] \r\n00007:  [40] [41] [42] [43] [01] [02] \r\n");

    ranks[11] = 1;
    const std::string text = renderResultText(patterns, ranks);
    // 50 bytes is the 1等 block up to its first line. In UTF-8 the heading takes 10 bytes (等 is
    // three), and the pattern line takes 40: 5 digits, a colon and two spaces, then six bracketed
    // two-digit numbers each followed by a space, then CRLF.
    EXPECT_EQ(text.substr(0, 50), "\r\n<1等>\r\n00012:  [03] [11] [17] [25] [38] [42] \r\n");
}

TEST(RenderResultText, PairsRanksWithPatternsByPosition) {
    const PatternList patterns{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    // Nothing judged yet: no text at all.
    EXPECT_EQ(renderResultText(patterns, NumberList{}), "");
    // A rank past the end of the patterns is ignored; a pattern past the end of the
    // ranks counts as no prize.
    const std::string text = renderResultText(patterns, NumberList{4});
    // The 4等 block holds only the first pattern and is followed at once by the 5等 heading, so the
    // second pattern, which has no rank, is not listed.
    EXPECT_NE(text.find("<4等>\r\n00001:  [01] [02] [03] [04] [05] [06] \r\n\r\n<5等>"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("00002"), std::string::npos);
    // With one pattern and ranks {0, 3}, the 3 belongs to no pattern and 3等 stays なし.
    const std::string shorter = renderResultText(PatternList{{7, 8, 9, 10, 11, 12}}, NumberList{0, 3});
    EXPECT_NE(shorter.find("<3等>\r\nなし\r\n"), std::string::npos) << shorter;
}

namespace {

// One row of the checkJudgeStart table; message is the refusal text expected, empty for the
// outcomes that carry none.
struct StartCase {
    const char* what;
    bool hasPatterns;
    std::string draw;
    std::array<std::string, 6> main;
    std::string bonus;
    JudgeStartCheck::Next expected;
    std::string message;
};

} // namespace

TEST(CheckJudgeStart, OrderOfChecks) {
    using O = JudgeStartCheck::Next;
    // The rows follow the order in which the checks run. No patterns comes before everything else.
    // A draw number with all six main fields empty asks for a download. After that the 1 to 43
    // range, bonus included, is checked before repeats, so 44 44 is a bad number, not a duplicate.
    const StartCase cases[] = {
        {"no patterns, whatever else",
         false,
         "",
         {"1", "2", "3", "4", "5", "6"},
         "7",
         O::NoPatterns,
         "パターンを作成してください。"},
        {"draw number, main fields empty: download", true, "155", {}, "", O::DownloadFirst, ""},
        {"the bonus field is not looked at", true, "155", {}, "12", O::DownloadFirst, ""},
        {"draw number and one main field filled: judge, range fails",
         true,
         "155",
         {"1", "", "", "", "", ""},
         "",
         O::BadNumber,
         "数字が正しく入力されていません。"},
        {"no draw number and nothing typed",
         true,
         "",
         {},
         "",
         O::BadNumber,
         "数字が正しく入力されていません。"},
        {"a repeated main number",
         true,
         "",
         {"1", "2", "3", "4", "5", "5"},
         "7",
         O::Duplicate,
         "入力された数字に重複があります。"},
        {"the bonus equal to a main number",
         true,
         "",
         {"1", "2", "3", "4", "5", "6"},
         "6",
         O::Duplicate,
         "入力された数字に重複があります。"},
        {"bonus 0",
         true,
         "",
         {"1", "2", "3", "4", "5", "6"},
         "0",
         O::BadNumber,
         "数字が正しく入力されていません。"},
        {"range before repeats",
         true,
         "",
         {"44", "44", "3", "4", "5", "6"},
         "7",
         O::BadNumber,
         "数字が正しく入力されていません。"},
        {"43 is in range", true, "", {"43", "2", "3", "4", "5", "6"}, "1", O::Ready, ""},
        {"non-numeric text",
         true,
         "",
         {"x", "2", "3", "4", "5", "6"},
         "7",
         O::BadNumber,
         "数字が正しく入力されていません。"},
    };
    for (const StartCase& c : cases) {
        const JudgeStartCheck check = checkJudgeStart(c.hasPatterns, c.draw, c.main, c.bonus);
        EXPECT_EQ(check.next, c.expected) << c.what;
        EXPECT_EQ(test::refusalText(check.refusal), c.message) << c.what;
    }
}

TEST(CheckJudgeStart, ReadyCarriesTheNumbersByLeadingDigits) {
    // Only leading digits are read: 07 gives 7, 2x gives 2 and 09 gives 9, so a field with
    // trailing text still passes the range check.
    const JudgeStartCheck check = checkJudgeStart(true, "12", {"07", "2x", "3", "4", "5", "43"}, "09");
    ASSERT_EQ(check.next, JudgeStartCheck::Next::Ready);
    EXPECT_EQ(check.winning.main, (std::array<std::int32_t, 6>{7, 2, 3, 4, 5, 43}));
    EXPECT_EQ(check.winning.bonus, 9);
}

TEST(JudgePatterns, AgreesWithTheLiteralRunOnAllTicketsOfTwentyNumbers) {
    PatternList patterns;
    // These are all tickets from 1 to 20, C(20, 6) = 38,760, so every rank occurs under the first
    // draw. The second draw has only 20, 1 and 2 within 1 to 20, so no ticket matches more than
    // three main numbers.
    expandCombinations({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 20, patterns);
    ASSERT_EQ(patterns.size(), 38760u);
    for (const WinningNumbers& w : {draw({3, 5, 8, 13, 17, 20}, 11), draw({20, 1, 2, 30, 31, 32}, 19)}) {
        NumberList fast, literal;
        std::atomic<int> progress{0};
        const WinnerCounts counts = judgePatterns(patterns, w, fast, progress);
        EXPECT_EQ(counts, reference::judgePatterns(patterns, w.main, w.bonus, literal));
        EXPECT_EQ(fast, literal);
        EXPECT_EQ(progress.load(), 100);
    }
}

TEST(WinAmounts, APrizeAboveItsLimitCountsAsNone) {
    // Only a damaged or crafted document holds such a prize; the sums never wrap.
    const std::array<std::string, 6> amounts = computeWinAmounts(
        {"600,000,000", "1", "1", "1", "99999999999999999999"}, {2147483647, 0, 0, 0, 2147483647});
    EXPECT_EQ(amounts[0], "1,288,490,188,200,000,000");
    EXPECT_EQ(amounts[4], "0");
    EXPECT_EQ(amounts[5], "1,288,490,188,200,000,000");

    std::array<std::string, 5> page = {"該当なし", "150,000,001", "431,500", "6,700", "10,001"};
    // Here 150,000,001 for 2等 and 10,001 for 5等 are above their limits and are blanked; the return
    // value is the number blanked.
    EXPECT_EQ(refuseOversizedPrizes(page), 2);
    EXPECT_EQ(page, (std::array<std::string, 5>{"該当なし", "", "431,500", "6,700", ""}));
}

TEST(WinAmounts, ARankWonWithoutAKnownPrizeIsNotKnownNotZero) {
    struct Case {
        std::array<std::string, 5> prizes;
        std::array<std::int32_t, 5> winners;
        std::array<std::string, 6> amounts;
    };
    const std::string unknown = judge_text::UnknownAmount;
    const Case cases[] = {
        // 2等 won, its prize left empty: its amount and the total are not known.
        {{"", "", "431,500", "", ""}, {0, 1, 2, 0, 0}, {"0", unknown, "863,000", "0", "0", unknown}},
        // 5等 pays its fixed prize when its field is empty.
        {{"", "", "", "", ""}, {0, 0, 0, 0, 3}, {"0", "0", "0", "0", "3,000", "3,000"}},
        // 該当なし and a rank not won stay 0.
        {{"該当なし", "", "", "6,700", "1,000"}, {1, 0, 0, 1, 1}, {"0", "0", "0", "6,700", "1,000", "7,700"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computeWinAmounts(c.prizes, c.winners), c.amounts) << c.prizes[0] << c.winners[1];
}

TEST(WinAmounts, GroupThousandsKeepsTheSignBeforeTheGroups) {
    // The minus sign goes before the groups and is not counted in them, so -100 stays ungrouped
    // and -100000 becomes -100,000; an empty string stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"0", "0"},
        {"999", "999"},
        {"1000", "1,000"},
        {"123456", "123,456"},
        {"1234567", "1,234,567"},
        {"-5", "-5"},
        {"-100", "-100"},
        {"-1000", "-1,000"},
        {"-100000", "-100,000"},
        {"-1234567", "-1,234,567"},
        {"-9223372036854775808", "-9,223,372,036,854,775,808"},
    };
    for (auto [digits, grouped] : cases)
        EXPECT_EQ(groupThousands(digits), grouped) << digits;
}

TEST(WinAmounts, ANegativePrizeIsNoPrize) {
    // From a page as typed: a negative amount is refused.
    std::array<std::string, 5> page = {"-150,000,000", "-1", "431,500", "-", "-6,700"};
    // Three negative amounts are blanked; a lone - is not one of them and stays as it is.
    EXPECT_EQ(refuseOversizedPrizes(page), 3);
    EXPECT_EQ(page, (std::array<std::string, 5>{"", "", "431,500", "-", ""}));
    EXPECT_FALSE(isAcceptablePrizeText(1, "-150,000,000"));
    // A document that holds one anyway never gives a negative amount or total.
    const std::array<std::string, 6> amounts =
        computeWinAmounts({"-150,000,000", "0", "0", "0", "5,000"}, {1, 0, 0, 0, 2});
    // The negative 1等 prize pays 0, so the total is only the two 5等 at 5,000, which makes 10,000.
    EXPECT_EQ(amounts[0], "0");
    EXPECT_EQ(amounts[5], "10,000");
}

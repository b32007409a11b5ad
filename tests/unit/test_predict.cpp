#include "predict/prediction.h"
#include "reference/reference_prediction.h"
#include "support/draws.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace tsumugi;
using tsumugi::test::drawOf;
using tsumugi::test::twoDigits;

namespace {

// A store whose statistics give no points of their own: rates high, cycles and rates of
// repetition 0, gap ranks far from any gap used.
CDrawDatabase neutralStore() {
    CDrawDatabase db;
    db.resetToZero();
    std::fill(db.m_rate.begin(), db.m_rate.end(), 50.0);
    for (GapRank& r : db.m_gapRanks)
        r.values = {90, 91, 92, 93, 94};
    return db;
}

int scoreOf(const NumberScores& s, int n) {
    return s[static_cast<std::size_t>(n - 1)];
}

NumberScores eachNumber(const CDrawDatabase& db, std::int32_t target, PredictionOptions options = {}) {
    const PredictionInput input{db, target, FindReferenceDraw(db, target), options};
    NumberScores scores{};
    ScoreEachNumber(input, scores);
    return scores;
}

} // namespace

TEST(PredictCore, CycleLadderPoints) {
    const std::vector<std::pair<std::int64_t, int>> cases = {{-100, 10}, {-6, 10}, {-5, 9}, {-4, 8}, {-3, 7},
                                                             {-2, 6},    {-1, 5},  {0, 4},  {1, 3},  {2, 2},
                                                             {3, 1},     {4, 0},   {5, 0},  {200, 0}};
    for (const auto& [x, points] : cases)
        EXPECT_EQ(CycleLadder(x), points) << "x = " << x;
}

// Number 7 last drawn as a main number in draw 1500 (never as the bonus), predicted for
// a later draw: the ladder over the truncated mean gap and the frequent-gap bonus.
TEST(PredictCore, CurrentGapSteps) {
    struct Case {
        double cycle;
        std::int32_t target;
        GapRank ranks;
        int expected;
    };
    const std::vector<Case> cases = {
        {7.4, 1510, {{90, 91, 92, 93, 94}}, 7},   // gap 10, x = 7 - 10 = -3
        {7.4, 1510, {{3, 10, 4, 5, 6}}, 11},      // and 10 is the second frequent gap
        {7.4, 1510, {{10, 10, 4, 5, 6}}, 12},     // the first equal entry counts
        {7.4, 1510, {{1, 2, 3, 4, 10}}, 8},       // fifth entry: 1
        {12.9, 1518, {{90, 91, 92, 93, 94}}, 10}, // x = 12 - 18 = -6
        {12.0, 1508, {{90, 91, 92, 93, 94}}, 0},  // x = 12 - 8 = 4
        {10.0, 1510, {{90, 91, 92, 93, 94}}, 4},  // mean gap equals current gap
        {12.99, 1501, {{1, 2, 3, 4, 5}}, 5},      // gap 1 is the first entry; x = 11: no ladder points
    };
    for (const Case& c : cases) {
        CDrawDatabase db = neutralStore();
        db.append(drawOf(1499, {1, 2, 3, 4, 5, 6}, 43));
        db.append(drawOf(1500, {7, 20, 21, 22, 23, 24}, 42));
        db.m_cycle[6] = c.cycle;
        db.m_bonusCycle[6] = 500; // far from any gap: no bonus-cycle points
        db.m_gapRanks[6] = c.ranks;
        EXPECT_EQ(scoreOf(eachNumber(db, c.target), 7), c.expected) << c.cycle << " " << c.target;
    }
}

TEST(PredictCore, BonusCycleStep) {
    struct Case {
        double bonusCycle;
        bool wasBonus; // bonus in draw 1505, else never a bonus number
        int expected;
    };
    // Target 1510; last main appearance 1500 (gap 10), last bonus appearance 1505 (gap 5).
    const std::vector<Case> cases = {
        {10.9, false, 3}, {11.0, false, 2}, {9.0, false, 2}, {12.0, false, 1}, {8.0, false, 1},
        {13.0, false, 0}, {5.5, true, 3},   {6.0, true, 2},  {3.0, true, 1},   {10.0, true, 0},
    };
    for (const Case& c : cases) {
        CDrawDatabase db = neutralStore();
        db.append(drawOf(1500, {7, 20, 21, 22, 23, 24}, 42));
        db.append(drawOf(1505, {1, 2, 3, 4, 5, 6}, c.wasBonus ? 7 : 43));
        db.m_cycle[6] = 100; // x large: no ladder points
        db.m_bonusCycle[6] = c.bonusCycle;
        EXPECT_EQ(scoreOf(eachNumber(db, 1510), 7), c.expected) << c.bonusCycle << " " << c.wasBonus;
    }
}

TEST(PredictCore, RarityAndRepeatSteps) {
    struct Case {
        double rate;
        double consecutiveRate;
        int expected;
    };
    const std::vector<Case> cases = {
        {11.99, 0, 3}, {12.0, 0, 2},  {12.99, 0, 2}, {13.5, 0, 1},   {14.0, 0, 0},  {50, 18.5, 5},
        {50, 18.0, 3}, {50, 16.6, 3}, {50, 16.5, 1}, {50, 15.01, 1}, {50, 15.0, 0},
    };
    for (const Case& c : cases) {
        CDrawDatabase db = neutralStore();
        // 7 is a main number of the draw before the target, so the repeat step applies.
        db.append(drawOf(1509, {7, 20, 21, 22, 23, 24}, 42));
        db.m_cycle[6] = 100;
        db.m_bonusCycle[6] = 500;
        db.m_rate[6] = c.rate;
        db.m_consecutiveRate[6] = c.consecutiveRate;
        EXPECT_EQ(scoreOf(eachNumber(db, 1510), 7), c.expected) << c.rate << " " << c.consecutiveRate;
    }
}

TEST(PredictCore, RepeatCountsOnlyTheMainNumbersOfTheReferenceDraw) {
    CDrawDatabase db = neutralStore();
    db.append(drawOf(1509, {1, 20, 21, 22, 23, 24}, 7));
    db.m_consecutiveRate[6] = 19;
    db.m_consecutiveRate[0] = 19;
    db.m_cycle[0] = 100;
    db.m_bonusCycle[0] = 500;
    db.m_bonusCycle[6] = 500;
    const NumberScores s = eachNumber(db, 1510);
    EXPECT_EQ(scoreOf(s, 7), 0);
    EXPECT_EQ(scoreOf(s, 1), 5);
}

// A number never drawn as a main number has no current gap: the ladder and the frequent
// gaps give nothing; the bonus cycle uses its last bonus appearance when there is one.
TEST(PredictCore, NumberNeverDrawnAsMain) {
    CDrawDatabase db = neutralStore();
    db.append(drawOf(1500, {1, 2, 3, 4, 5, 6}, 43));
    db.m_cycle[6] = 0; // with a last main draw of 0 the ladder would give 10
    db.m_gapRanks[6].values = {0, 1, 2, 3, 4};
    db.m_bonusCycle[42] = 10; // 43 was the bonus of 1500: gap 10, y = 0
    db.m_cycle[42] = 0;
    db.m_gapRanks[42].values = {10, 1, 2, 3, 4};
    const NumberScores s = eachNumber(db, 1510);
    EXPECT_EQ(scoreOf(s, 7), 0);
    EXPECT_EQ(scoreOf(s, 43), 3);
}

TEST(PredictCore, OneDigitStoredNumberDoesNotMatch) {
    CDrawDatabase db = neutralStore();
    DrawRecord d = drawOf(1500, {1, 2, 3, 4, 5, 6}, 43);
    d.mainNumbers[0] = "7";
    db.append(d);
    db.m_cycle[6] = 10;
    EXPECT_EQ(scoreOf(eachNumber(db, 1510), 7), 0);
}

TEST(PredictCore, ReferenceDraw) {
    CDrawDatabase db;
    db.append(drawOf(1507, {1, 2, 3, 4, 5, 6}, 7));
    db.append(drawOf(1508, {11, 12, 13, 14, 15, 16}, 17));
    db.append(drawOf(1510, {21, 22, 23, 24, 25, 26}, 27));

    const ReferenceDraw found = FindReferenceDraw(db, 1508);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.mainNumbers[0], "01");
    EXPECT_EQ(found.bonusNumber, "07");

    const ReferenceDraw missing = FindReferenceDraw(db, 1510); // 1509 is not stored
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.mainNumbers[5], "26");
    EXPECT_EQ(missing.bonusValue(), 27);

    const ReferenceDraw empty = FindReferenceDraw(CDrawDatabase{}, 5);
    EXPECT_FALSE(empty.found);
    EXPECT_EQ(empty.mainNumbers[0], "");
}

TEST(PredictCore, CompanionsBoostUntilFiveNumbersPassedTheirsOn) {
    CDrawDatabase db = neutralStore();
    auto companions = [&db](int n, int a, int b, int c) {
        auto& v = db.m_companionRows[static_cast<std::size_t>(n - 1)].values;
        v[43] = a;
        v[44] = b;
        v[45] = c;
    };
    NumberScores s{};
    s.fill(20);
    s[0] = 9; // 1 boosts 2 and 3 (its third companion is 0)
    companions(1, 2, 3, 0);
    s[1] = 9; // 2 becomes 10 before its turn: not boosted at 9
    companions(2, 40, 40, 40);
    s[2] = 8; // 3 becomes 9 and is boosted later in the same round
    companions(3, 30, 31, 32);
    s[9] = 5; // 10, 11, 12, 13 at 5: three of them are boosted, then five are done
    s[10] = 5;
    s[11] = 5;
    s[12] = 5;
    companions(10, 41, 0, 0);
    companions(11, 41, 0, 0);
    companions(12, 42, 0, 0);
    companions(13, 43, 0, 0);
    const PredictionInput input{db, 100, {}, {}};
    AdjustScores(input, s);
    EXPECT_EQ(scoreOf(s, 2), 10);
    EXPECT_EQ(scoreOf(s, 3), 9);
    EXPECT_EQ(scoreOf(s, 40), 20);
    EXPECT_EQ(scoreOf(s, 30), 21);
    EXPECT_EQ(scoreOf(s, 31), 21);
    EXPECT_EQ(scoreOf(s, 41), 22);
    EXPECT_EQ(scoreOf(s, 42), 21);
    EXPECT_EQ(scoreOf(s, 43), 20); // 13 came after the fifth boosted number
}

TEST(PredictCore, CycleMethodReadsTheTwelfthAndThirteenthLatestDraws) {
    CDrawDatabase db = neutralStore();
    db.append(drawOf(1, {1, 2, 3, 4, 5, 6}, 7));     // 13th latest
    db.append(drawOf(2, {1, 8, 9, 10, 11, 12}, 13)); // 12th latest
    for (int d = 3; d <= 13; ++d)
        db.append(drawOf(d, {30, 31, 32, 33, 34, 35}, 36));
    DrawRecord odd = db.row(1);
    odd.mainNumbers[5] = "44"; // outside 1..43: addresses no number
    db.setRow(1, odd);
    PredictionOptions options;
    options.m_cycleMethod = true;
    NumberScores s{};
    s.fill(10);
    AdjustScores({db, 14, {}, options}, s);
    EXPECT_EQ(scoreOf(s, 1), 34);
    EXPECT_EQ(scoreOf(s, 7), 22);
    EXPECT_EQ(scoreOf(s, 13), 22);
    EXPECT_EQ(scoreOf(s, 12), 10);
    EXPECT_EQ(scoreOf(s, 30), 10);

    // With 12 draws the 13th latest lies before the first and is skipped.
    CDrawDatabase shorter = neutralStore();
    for (std::size_t i = 1; i < db.size(); ++i)
        shorter.append(db.row(i));
    s.fill(10);
    AdjustScores({shorter, 14, {}, options}, s);
    EXPECT_EQ(scoreOf(s, 1), 22);
    EXPECT_EQ(scoreOf(s, 2), 10);
}

TEST(PredictCore, EliminationRulesWrapAndFloorAtZero) {
    CDrawDatabase db = neutralStore();
    // Nine draws; only the columns the rules read matter.
    for (int d = 1; d <= 9; ++d)
        db.append(drawOf(d, {20, 21, 22, 23, 24, 25}, 26));
    auto setValue = [&db](int kthLatest, int column, int value) {
        DrawRecord r = db.row(db.size() - static_cast<std::size_t>(kthLatest));
        if (column == 6)
            r.bonusNumber = twoDigits(value);
        else
            r.mainNumbers[static_cast<std::size_t>(column)] = twoDigits(value);
        db.setRow(db.size() - static_cast<std::size_t>(kthLatest), r);
    };
    setValue(1, 0, 40); // rule 1: 40 + 10 - 43 = 7
    setValue(1, 1, 1);  // rule 2: 1 + 18 = 19
    setValue(2, 0, 33); // rule 3: 33 itself
    setValue(2, 5, 3);  // rule 4: 3 - 7 + 43 = 39
    setValue(2, 6, 38); // rule 5: 38 + 8 - 43 = 3
    setValue(6, 1, 5);  // rule 6: 5 - 5 + 43 = 43
    setValue(8, 6, 9);  // rule 12: 9 - 9 + 43 = 43
    setValue(9, 3, 24); // rule 15: 24 + 19 = 43
    PredictionOptions options;
    options.m_eliminationMethod = true;
    NumberScores s{};
    s.fill(30);
    AdjustScores({db, 10, {}, options}, s);
    EXPECT_EQ(scoreOf(s, 7), 18);
    EXPECT_EQ(scoreOf(s, 19), 18);
    EXPECT_EQ(scoreOf(s, 33), 18);
    EXPECT_EQ(scoreOf(s, 3), 18);
    EXPECT_EQ(scoreOf(s, 43), 0); // rules 6, 12 and 15: 30 - 36 floors at 0
    // The other rules read the filler draws: 7th latest 1st (20 + 3), 5th (24 + 11) and
    // 6th (25 + 14 = 39, which rule 4 hits too).
    EXPECT_EQ(scoreOf(s, 23), 18);
    EXPECT_EQ(scoreOf(s, 35), 18);
    EXPECT_EQ(scoreOf(s, 39), 6);
    EXPECT_EQ(scoreOf(s, 1), 30);

    // With five draws the rules that reach the 6th to 9th latest draw are skipped.
    CDrawDatabase shorter = neutralStore();
    for (std::size_t i = 4; i < db.size(); ++i)
        shorter.append(db.row(i));
    s.fill(30);
    AdjustScores({shorter, 10, {}, options}, s);
    EXPECT_EQ(scoreOf(s, 43), 30);
    EXPECT_EQ(scoreOf(s, 7), 18);
    EXPECT_EQ(scoreOf(s, 3), 18);
    EXPECT_EQ(scoreOf(s, 39), 18);
}

TEST(PredictCore, RankingHoldsAllNumbersByScoreWithTiesShuffled) {
    NumberScores s{};
    for (std::size_t k = 0; k < 43; ++k)
        s[k] = static_cast<std::int32_t>(k % 5); // ties in every score
    s[20] = 55;
    std::set<std::vector<std::int32_t>> orders;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        RandomSource random(seed);
        const RankedNumbers r = RankNumbers(s, random);
        ASSERT_EQ(r.size(), 43u);
        EXPECT_EQ(std::set<std::int32_t>(r.begin(), r.end()).size(), 43u);
        EXPECT_EQ(r[0], 21);
        for (std::size_t i = 1; i < r.size(); ++i)
            EXPECT_GE(scoreOf(s, r[i - 1]), scoreOf(s, r[i]));
        orders.insert(r);
        RandomSource again(seed);
        EXPECT_EQ(RankNumbers(s, again), r);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST(PredictCore, Exclusions) {
    CDrawDatabase db = neutralStore();
    for (std::size_t k = 0; k < 43; ++k)
        db.m_rate[k] = 10.0 + static_cast<double>(k % 10); // 10, 20, 30, 40 share the top rate
    db.m_rate[41] = 100;                                   // 42: the most frequent
    db.m_rate[2] = 1;                                      // 3: the rarest
    RankedNumbers all;
    for (int n = 1; n <= 43; ++n)
        all.push_back(n);
    ReferenceDraw reference;
    reference.mainNumbers = {"42", "10", "05", "6", "", "50"};
    reference.bonusNumber = "20";

    struct Case {
        PredictionOptions options;
        std::vector<std::int32_t> removed;
    };
    auto options = [](bool previous, bool frequent, int fc, bool rare, int rc) {
        PredictionOptions o;
        o.m_excludePrevious = previous;
        o.m_excludeFrequent = frequent;
        o.m_frequentCount = fc;
        o.m_excludeRare = rare;
        o.m_rareCount = rc;
        return o;
    };
    const std::vector<Case> cases = {
        {options(false, false, 6, false, 6), {}},
        {options(true, false, 0, false, 0), {42, 10, 5, 6, 20}},
        // Highest rate first; equal rates are walked from the larger number down.
        {options(false, true, 3, false, 0), {42, 40, 30}},
        {options(false, true, 0, true, 0), {}},
        // Numbers gone with the previous draw do not count.
        {options(true, true, 3, false, 0), {42, 10, 5, 6, 20, 40, 30, 39}},
        // Lowest rate first; equal rates from the smaller number up.
        {options(false, false, 0, true, 4), {3, 1, 11, 21}},
        {options(false, false, 5, true, 2), {3, 1}}, // the frequent count is off with its box
    };
    for (const Case& c : cases) {
        RankedNumbers ranked = all;
        ApplyExclusions(ranked, {db, 100, reference, c.options});
        std::vector<std::int32_t> expected;
        for (int n = 1; n <= 43; ++n)
            if (std::find(c.removed.begin(), c.removed.end(), n) == c.removed.end())
                expected.push_back(n);
        EXPECT_EQ(ranked, expected);
    }

    // Counts beyond what remains remove what there is and stop.
    RankedNumbers few = {42, 3, 7};
    ApplyExclusions(few, {db, 100, reference, options(false, true, 6, true, 6)});
    EXPECT_TRUE(few.empty());
}

TEST(PredictCore, ShapeRules) {
    const std::vector<std::pair<Pattern, bool>> cases = {
        {Pattern(40, 41, 42, 43, 5, 20), false},  // three consecutive pairs
        {Pattern(1, 5, 9, 13, 20, 24), false},    // largest below 25
        {Pattern(19, 22, 26, 31, 35, 40), false}, // smallest above 18
        {Pattern(20, 22, 24, 27, 33, 41), false}, // four in the twenties
        {Pattern(1, 2, 3, 20, 30, 40), false},    // two pairs
        {Pattern(1, 2, 13, 20, 30, 40), true},    // one pair
        {Pattern(18, 20, 22, 24, 40, 43), true},  // three in the twenties; 18 and 25 bounds hold
        {Pattern(5, 12, 25, 40, 41, 43), true},   // three in the forties count for no tens rule
        {Pattern(3, 9, 13, 19, 25, 33), true},    {Pattern(1, 4, 7, 9, 30, 40), false}, // four below 10
    };
    for (const auto& [p, passes] : cases)
        EXPECT_EQ(PassesShapeRules(p), passes)
            << p[0] << " " << p[1] << " " << p[2] << " " << p[3] << " " << p[4] << " " << p[5];
}

TEST(PredictCore, PatternScore) {
    NumberScores s{};
    for (std::size_t k = 0; k < 43; ++k)
        s[k] = static_cast<std::int32_t>(k + 1); // number n scores n
    ReferenceDraw reference;
    reference.mainNumbers = {"01", "02", "03", "04", "05", "06"};
    struct Case {
        Pattern p;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {Pattern(10, 20, 30, 40, 15, 25), 140},      // nothing extra
        {Pattern(10, 11, 30, 40, 15, 25), 131 + 12}, // one pair
        {Pattern(10, 11, 12, 40, 15, 25), 113},      // two pairs: no bonus
        {Pattern(1, 20, 30, 40, 15, 25), 131 + 12},  // one shared with the reference draw
        {Pattern(1, 2, 30, 40, 15, 25), 113 + 12},   // two shared, and 1-2 is one pair
        {Pattern(0, 20, 30, 40, 15, 50), 105},       // values outside 1..43 add nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScorePattern(c.p, s, reference), c.expected) << c.p[0] << " " << c.p[1];
}

TEST(PredictCore, SelectionByScore) {
    NumberScores s{};
    for (std::size_t k = 0; k < 43; ++k)
        s[k] = static_cast<std::int32_t>(k + 1);
    const ReferenceDraw none;
    const PatternList input = {Pattern(10, 20, 30, 40, 15, 25), Pattern(1, 3, 5, 7, 9, 30),
                               Pattern(10, 20, 30, 40, 15, 25), Pattern(20, 22, 24, 36, 38, 42)};
    const std::atomic<bool> keep{true};

    PatternList candidates = input;
    PatternList chosen = SelectByScore(candidates, s, none, 10, keep);
    EXPECT_EQ(chosen, (PatternList{input[3], input[0], input[2], input[1]}));
    EXPECT_TRUE(candidates.empty());

    candidates = input;
    chosen = SelectByScore(candidates, s, none, 2, keep);
    EXPECT_EQ(chosen, (PatternList{input[3], input[0]}));
    EXPECT_EQ(candidates, (PatternList{input[1], input[2]}));

    const std::atomic<bool> stopped{false};
    candidates = input;
    EXPECT_TRUE(SelectByScore(candidates, s, none, 2, stopped).empty());
    EXPECT_EQ(candidates, input);
}

TEST(PredictCore, Marks) {
    const std::vector<std::pair<int, std::string>> cases = {{1, "本命◎"},  {6, "本命◎"}, {7, "対抗○"},
                                                            {12, "対抗○"}, {13, "穴▲"},  {20, "穴▲"}};
    for (const auto& [p, mark] : cases)
        EXPECT_EQ(PredictionMark(p), mark);
}

// ---- History pruning ----

namespace {

CDrawDatabase storeOf(const std::vector<std::array<int, 6>>& draws) {
    CDrawDatabase db;
    int number = 1;
    for (const auto& d : draws)
        db.append(drawOf(number++, d, 43));
    return db;
}

} // namespace

// With 1000 or fewer candidates each pass examines only the first candidate against
// the latest draw.
TEST(PredictPrune, SmallListExaminesOnlyTheFirstCandidatePerPass) {
    const CDrawDatabase db = storeOf({{1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15}});
    const std::atomic<bool> keep{true};
    struct Case {
        PatternList list;
        std::size_t left;
    };
    const Pattern latest(15, 14, 13, 12, 11, 10);
    const Pattern older(1, 2, 3, 4, 5, 6);
    const Pattern five(10, 11, 12, 13, 14, 40);
    const Pattern four(10, 11, 12, 13, 30, 40);
    const std::vector<Case> cases = {
        {{older, older, older}, 3},       // an older draw is never reached
        {{latest, latest, older}, 2},     // pass 6 takes the first; the second then shares 6, not 5
        {{latest, five, four, older}, 1}, // one per pass: 6, then 5, then 4
        {{five, latest}, 1},              // pass 6 leaves the first; pass 5 takes it
        {{latest}, 0},                    // emptied in pass 6; later passes find nothing
        {{}, 0},
    };
    for (const Case& c : cases) {
        PatternList fast = c.list;
        PatternList literal = c.list;
        PruneByHistory(fast, db, keep);
        reference::PruneByHistory(literal, db, keep);
        EXPECT_EQ(fast.size(), c.left);
        EXPECT_EQ(fast, literal);
    }
}

// Large lists against the step-by-step version: runs of candidates that share numbers
// with the draws (so the candidate after a removed one is passed over), duplicates,
// irregular candidates and an odd stored draw.
TEST(PredictPrune, MatchesTheStepByStepVersion) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        std::vector<std::array<int, 6>> draws;
        for (int d = 0; d < 60; ++d) {
            std::array<int, 43> numbers{};
            for (int n = 0; n < 43; ++n)
                numbers[static_cast<std::size_t>(n)] = n + 1;
            std::shuffle(numbers.begin(), numbers.end(), random);
            draws.push_back({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]});
        }
        CDrawDatabase db = storeOf(draws);
        if (seed % 3 == 0) {
            DrawRecord odd = db.row(55);
            odd.mainNumbers[1] = odd.mainNumbers[0]; // a repeated value
            db.setRow(55, odd);
        }
        PatternList list;
        const int size = 1200 + pick(0, 2500);
        while (static_cast<int>(list.size()) < size) {
            const auto& d = draws[static_cast<std::size_t>(pick(0, 59))];
            std::array<std::int32_t, 6> p{d[0], d[1], d[2], d[3], d[4], d[5]};
            const int keepShared = pick(3, 6);
            for (int i = keepShared; i < 6; ++i) {
                int v = pick(1, 43);
                while (std::find(p.begin(), p.end(), v) != p.end())
                    v = pick(1, 43);
                p[static_cast<std::size_t>(i)] = v;
            }
            std::shuffle(p.begin(), p.end(), random);
            if (pick(0, 200) == 0)
                p[0] = p[1]; // irregular
            const int copies = pick(1, 3);
            for (int c = 0; c < copies; ++c)
                list.emplace_back(p);
        }
        const std::atomic<bool> keep{true};
        PatternList fast = list;
        PatternList literal = list;
        PruneByHistory(fast, db, keep);
        reference::PruneByHistory(literal, db, keep);
        ASSERT_EQ(fast, literal) << "seed " << seed;
        EXPECT_LT(fast.size(), list.size());
    }
}

TEST(PredictPrune, StoppedBeforeStartLeavesTheList) {
    const CDrawDatabase db = storeOf({{1, 2, 3, 4, 5, 6}});
    PatternList list(1500, Pattern(1, 2, 3, 4, 5, 6));
    const std::atomic<bool> stopped{false};
    PruneByHistory(list, db, stopped);
    EXPECT_EQ(list.size(), 1500u);
}

/*
 * Checks the per-number statistics that analyzeDraws and computeNumberStats derive from a draw
 * store, with number n kept at index n-1 in every array. Small stores from storeWith7 pin the
 * figures for number 7 case by case. Stores with malformed texts are compared field by field
 * against reference::computeNumberStats. The shipped sample database is checked against a plain
 * computation from a CSV history and against that reference. Through analyze, every successful run
 * must carry no refusal and leave the progress counter at 70.
 */
#include "analysis/analysis_texts.h"
#include "analysis/statistics.h"
#include "reference/reference_analysis.h"
#include "support/draws.h"
#include "support/refusals.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef TSUMUGI_DRAWS_CSV
#define TSUMUGI_DRAWS_CSV "/work/shared/data/loto6/draws.csv"
#endif

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

// Draws first..last, each with the mains 31..36 and bonus 37; number 7 replaces the
// first main number in the draws listed.
CDrawDatabase storeWith7(int first, int last, const std::vector<int>& drawsWith7) {
    // drawOf writes the numbers as two-digit texts. For example, storeWith7(1, 3, {2}) holds draw
    // 2 as 07 32 33 34 35 36 with bonus 37, and no other draw contains 7.
    CDrawDatabase db;
    for (int d = first; d <= last; ++d) {
        DrawRecord r = test::drawOf(d, {31, 32, 33, 34, 35, 36}, 37);
        if (std::find(drawsWith7.begin(), drawsWith7.end(), d) != drawsWith7.end())
            r.mainNumbers[0] = "07";
        db.append(r);
    }
    return db;
}

// Fails the test without stopping it on a refusal or on a progress count other than 70, and
// returns the stats either way.
NumberStats analyze(const CDrawDatabase& db, int startDraw) {
    std::atomic<int> progress{0};
    AnalysisOutcome outcome = analyzeDraws(db, startDraw, progress);
    EXPECT_EQ(test::refusalText(outcome.refusal), "");
    EXPECT_EQ(progress.load(), 70);
    return outcome.stats;
}

// Expected figures for number 7. storeFirst..storeLast are the stored draws, and startDraw is the
// draw number the range begins at.
struct Number7Case {
    const char* name;
    int storeFirst, storeLast, startDraw;
    std::vector<int> drawsWith7;
    int count;
    double cycle;
    int consecutive;
    double consecutiveRate;
    std::array<int, 5> gapRank;
    double rate;
    int lastDraw;
};

class Number7 : public ::testing::TestWithParam<Number7Case> {};

TEST_P(Number7, statisticsOfTheRange) {
    const Number7Case& c = GetParam();
    const NumberStats s = analyze(storeWith7(c.storeFirst, c.storeLast, c.drawsWith7), c.startDraw);
    const int k = 6;
    EXPECT_EQ(s.m_count[k], c.count);
    EXPECT_DOUBLE_EQ(s.m_cycle[k], c.cycle);
    EXPECT_EQ(s.m_consecutiveCount[k], c.consecutive);
    EXPECT_NEAR(s.m_consecutiveRate[k], c.consecutiveRate, 1e-9);
    EXPECT_EQ(s.m_gapRanks[k].values, c.gapRank);
    EXPECT_DOUBLE_EQ(s.m_rate[k], c.rate);
    EXPECT_EQ(s.m_lastDraw[k], c.lastDraw);
}

// Worked cases: with 7 in draws 10, 13 and 19, the gaps are 3 and 6 and the cycle is (19 - 10) / 2
// = 4.5. Gaps 3 and 6 rank first with one each, followed by the unused 0, 1, 2, and the rate is 3
// / 200 * 100 = 1.5. Draws 10 and 150 give a single gap of 140, which is the cycle but too large
// to rank. Draws 5, 6 and 7 repeat twice, so the repeat rate is 2 / 3 * 100.
INSTANTIATE_TEST_SUITE_P(
    Analysis, Number7,
    ::testing::Values(
        Number7Case{"cycleIsTheMeanGap", 1, 200, 1, {10, 13, 19}, 3, 4.5, 0, 0.0, {3, 6, 0, 1, 2}, 1.5, 19},
        Number7Case{"gapOf100OrMoreLeftOutOfTheRanks",
                    1,
                    200,
                    1,
                    {10, 150},
                    2,
                    140.0,
                    0,
                    0.0,
                    {0, 1, 2, 3, 4},
                    1.0,
                    150},
        Number7Case{"equalGapsRankFirstThenUnusedGapsAscending",
                    1,
                    100,
                    1,
                    {20, 25, 30},
                    3,
                    5.0,
                    0,
                    0.0,
                    {5, 0, 1, 2, 3},
                    3.0,
                    30},
        Number7Case{"drawnOnceHasNoCycle", 1, 100, 1, {42}, 1, 0.0, 0, 0.0, {0, 1, 2, 3, 4}, 1.0, 42},
        Number7Case{"neverDrawn", 1, 100, 1, {}, 0, 0.0, 0, 0.0, {0, 1, 2, 3, 4}, 0.0, 0},
        Number7Case{"threeDrawsInARowRepeatTwice",
                    1,
                    100,
                    1,
                    {5, 6, 7},
                    3,
                    1.0,
                    2,
                    200.0 / 3,
                    {1, 0, 2, 3, 4},
                    3.0,
                    7},
        // The repeat from draw 9 into draw 10 is not in the range; 10 to 11 is.
        Number7Case{"repeatIntoTheFirstDrawOfTheRangeNotCounted",
                    1,
                    100,
                    10,
                    {9, 10, 11},
                    2,
                    1.0,
                    1,
                    50.0,
                    {1, 0, 2, 3, 4},
                    2.0,
                    11},
        // The rate is over all 300 stored draws; the last draw is searched before the range too.
        Number7Case{"rateOverAllStoredDraws",
                    1,
                    300,
                    201,
                    {201, 206, 211, 216, 221, 226, 231, 236, 241, 246, 251, 256, 261, 266, 271},
                    15,
                    5.0,
                    0,
                    0.0,
                    {5, 0, 1, 2, 3},
                    5.0,
                    271},
        Number7Case{"lastDrawBeforeTheRange", 1, 100, 50, {40}, 0, 0.0, 0, 0.0, {0, 1, 2, 3, 4}, 0.0, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// Start 0 here is a record index. The gaps for 7 are 3, 6, 131, 1 and 4. The 131 lands in slot 100
// and stays out of the ranks, so the four single gaps rank 1, 3, 4, 6 with the unused 0 after
// them. Number 1, never drawn, gets an empty histogram.
TEST(Analysis, gapHistogramsForTheCharts) {
    const CDrawDatabase db = storeWith7(1, 300, {10, 13, 19, 150, 151, 155});
    std::atomic<int> progress{0};
    std::vector<GapHistogram> histograms;
    const NumberStats s = computeNumberStats(db, 0, progress, &histograms);
    ASSERT_EQ(histograms.size(), 43u);
    GapHistogram expected{};
    expected[3] = expected[6] = expected[1] = expected[4] = 1; // 10 13 19 .. 150 151 155
    expected[100] = 1;                                         // 19 -> 150
    EXPECT_EQ(histograms[6], expected);
    EXPECT_EQ(s.m_gapRanks[6].values, (std::array<std::int32_t, 5>{1, 3, 4, 6, 0}));
    EXPECT_EQ(histograms[0], GapHistogram{});
}

// 15 * 100 / 300 is exactly 5.0, which %.2f prints as 5.00.
TEST(Analysis, rateOf15In300PrintsAs5) {
    const NumberStats s = analyze(
        storeWith7(1, 300, {201, 206, 211, 216, 221, 226, 231, 236, 241, 246, 251, 256, 261, 266, 271}), 201);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", s.m_rate[6]);
    EXPECT_STREQ(buf, "5.00");
}

// Only draw 3's "07" counts as a 7. The texts "7", " 07" and "07 " in draws 1 and 2 do not count,
// as mains or as bonus, so there is no repeat. Row 11 is number 12, which is drawn in all three
// draws, and its own slot stays 0.
TEST(Analysis, onlyTheTwoDigitTextMatches) {
    CDrawDatabase db;
    db.append({"1", {"7", "12", "13", "14", "15", "16"}, "7"});
    db.append({"2", {" 07", "12", "13", "14", "15", "16"}, "07 "});
    db.append({"3", {"07", "12", "13", "14", "15", "16"}, "08"});
    const NumberStats s = analyze(db, 1);
    EXPECT_EQ(s.m_count[6], 1);
    EXPECT_EQ(s.m_bonusCount[6], 0);
    EXPECT_EQ(s.m_lastDraw[6], 3);
    EXPECT_EQ(s.m_consecutiveCount[6], 0);
    // Any text that converts to 7 counts as a companion of the numbers it stands beside.
    EXPECT_EQ(s.m_companionRows[11].values[6], 3);
    EXPECT_EQ(s.m_companionRows[11].values[11], 0);
}

// Row 4 is number 5, drawn as a main number in draws 1, 2, 3 and 5. Its companions add up to 5 + 5
// + 5 + 1 = 16. In slots 43..45, 12 and 25 tie at 3, so the larger, 25, comes first. Bonus 43
// falls in 4 of 5 draws, giving 80 percent and a cycle of (5 - 1) / 3.
TEST(Analysis, companionsByCountThenLargerNumber) {
    CDrawDatabase db;
    // 5 with 12 three times, with 25 three times, with 40 twice, with 2, 3, 4 ... once.
    db.append({"1", {"05", "12", "25", "40", "01", "02"}, "43"});
    db.append({"2", {"05", "12", "25", "40", "03", "04"}, "43"});
    db.append({"3", {"05", "12", "25", "06", "08", "09"}, "43"});
    db.append({"4", {"11", "12", "25", "40", "41", "42"}, "05"});
    // Out-of-range and empty texts are no companions.
    db.append({"5", {"05", "44", "00", "", "xx", "10"}, "43"});
    const NumberStats s = analyze(db, 1);
    const CompanionRow& row = s.m_companionRows[4];
    EXPECT_EQ(row.values[11], 3);
    EXPECT_EQ(row.values[24], 3);
    EXPECT_EQ(row.values[39], 2);
    EXPECT_EQ(row.values[4], 0);
    EXPECT_EQ(row.values[9], 1);
    EXPECT_EQ(std::accumulate(row.values.begin(), row.values.begin() + 43, 0), 16);
    EXPECT_EQ(row.values[43], 25);
    EXPECT_EQ(row.values[44], 12);
    EXPECT_EQ(row.values[45], 40);
    // A number never drawn as a main number has no companions, whatever its bonus.
    EXPECT_EQ(s.m_companionRows[42].values[43], 0);
    EXPECT_EQ(s.m_companionRows[42].values[45], 0);
    EXPECT_EQ(s.m_bonusCount[42], 4);
    EXPECT_DOUBLE_EQ(s.m_bonusCycle[42], (5.0 - 1.0) / 3);
    EXPECT_DOUBLE_EQ(s.m_bonusRate[42], 80.0);
    EXPECT_EQ(s.m_bonusCount[4], 1);
    EXPECT_DOUBLE_EQ(s.m_bonusCycle[4], 0.0);
}

// A start draw past the last stored one is refused. The stats come back as resetToZero leaves
// them, and progress never advances. An empty store is refused too, yet it still returns 43-entry
// arrays.
TEST(Analysis, startDrawNotStoredLeavesEverythingZero) {
    const CDrawDatabase db = storeWith7(1, 50, {3, 4});
    std::atomic<int> progress{0};
    const AnalysisOutcome outcome = analyzeDraws(db, 51, progress);
    EXPECT_EQ(test::refusalText(outcome.refusal), "指定した開催回のデータが見つかりませんでした。");
    NumberStats zero;
    zero.resetToZero();
    EXPECT_EQ(outcome.stats.m_count, zero.m_count);
    EXPECT_EQ(outcome.stats.m_lastDraw, zero.m_lastDraw);
    EXPECT_EQ(outcome.stats.m_companionRows, zero.m_companionRows);
    EXPECT_EQ(outcome.stats.m_rate, zero.m_rate);
    EXPECT_EQ(progress.load(), 0);

    const AnalysisOutcome empty = analyzeDraws(CDrawDatabase{}, 1, progress);
    EXPECT_TRUE(empty.refusal);
    EXPECT_EQ(empty.stats.m_count.size(), 43u);
}

// The start is the first record whose draw-number text converts to the wanted number. Here "6x" at
// index 1 converts to 6, ahead of "06" at index 2. From index 1, 7 is drawn twice in a row, and
// the last draw is the converted 6.
TEST(Analysis, startIsTheLowestIndexWhoseNumberConverts) {
    CDrawDatabase db;
    db.append({"5", {"07", "01", "02", "03", "04", "06"}, "08"});
    db.append({"6x", {"07", "01", "02", "03", "04", "06"}, "08"});
    db.append({"06", {"07", "01", "02", "03", "04", "06"}, "08"});
    const Outcome<std::size_t> start = findAnalysisStart(db, 6);
    ASSERT_TRUE(start.ok());
    EXPECT_EQ(*start, 1u);
    const NumberStats s = analyze(db, 6);
    EXPECT_EQ(s.m_count[6], 2);
    EXPECT_EQ(s.m_consecutiveCount[6], 1);
    EXPECT_EQ(s.m_lastDraw[6], 6);
}

// The bound is the last draw number minus 19, so twenty draws remain; it is raised to the first
// draw when that is larger. So 2099 - 19 = 2080, while 25 - 19 = 6 rises to 7. An empty store or
// an unconvertible draw number gives 1.
TEST(Analysis, startDrawBoundLeavesTwentyDraws) {
    struct Case {
        int first, last, bound;
    };
    for (const Case& c :
         {Case{1, 2099, 2080}, Case{1, 20, 1}, Case{5, 30, 11}, Case{7, 25, 7}, Case{3, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        EXPECT_EQ(analysisStartDrawBound(storeWith7(c.first, c.last, {})), c.bound);
    }
    EXPECT_EQ(analysisStartDrawBound(CDrawDatabase{}), 1);
    CDrawDatabase odd;
    odd.append({"x", {"01", "02", "03", "04", "05", "06"}, "07"});
    EXPECT_EQ(analysisStartDrawBound(odd), 1);
}

// Cutting the first main column to 3 entries hides 7 in draws 4 and 5, so its count is 3. Number
// 32, in the intact second column, still counts 5, and the cleared bonus column leaves bonus 37 at
// 0.
TEST(Analysis, shortArraysAfterADamagedLoadReadAsEmpty) {
    CDrawDatabase db = storeWith7(1, 5, {1, 2, 3, 4, 5});
    db.m_mainNumbers1.resize(3);
    db.m_bonusNumbers.clear();
    const NumberStats s = analyze(db, 1);
    EXPECT_EQ(s.m_count[6], 3);
    EXPECT_EQ(s.m_count[31], 5);
    EXPECT_EQ(s.m_bonusCount[36], 0);
}

// applyNumberStats writes the figures into the store's own arrays without touching its 30 draws.
TEST(Analysis, applyKeepsTheDraws) {
    CDrawDatabase db = storeWith7(1, 30, {2, 9});
    const NumberStats s = analyze(db, 1);
    applyNumberStats(db, s);
    EXPECT_EQ(db.size(), 30u);
    EXPECT_EQ(db.m_count[6], 2);
    EXPECT_EQ(db.m_lastDraw[6], 9);
}

void expectSameStats(const NumberStats& a, const NumberStats& b) {
    EXPECT_EQ(a.m_count, b.m_count);
    EXPECT_EQ(a.m_bonusCount, b.m_bonusCount);
    EXPECT_EQ(a.m_rate, b.m_rate);
    EXPECT_EQ(a.m_bonusRate, b.m_bonusRate);
    EXPECT_EQ(a.m_cycle, b.m_cycle);
    EXPECT_EQ(a.m_bonusCycle, b.m_bonusCycle);
    EXPECT_EQ(a.m_consecutiveCount, b.m_consecutiveCount);
    EXPECT_EQ(a.m_consecutiveRate, b.m_consecutiveRate);
    EXPECT_EQ(a.m_companionRows, b.m_companionRows);
    EXPECT_EQ(a.m_gapRanks, b.m_gapRanks);
    EXPECT_EQ(a.m_lastDraw, b.m_lastDraw);
}

// Stores with the texts a hand-kept database can hold: one-digit and out-of-range numbers,
// repeats inside a draw, draw numbers out of order or repeated, short arrays.
TEST(Analysis, sameAsTheLiteralWalkOnOddStores) {
    // A fixed seed makes every round repeat exactly. Draw numbers climb by 0 to 3 and drop by 30
    // about one time in ten, so they repeat, fall out of order and can go negative. About one text
    // in twelve comes from odd. Even rounds draw from 1..12, so numbers repeat within a draw, and
    // every seventh round halves the third main column. start is a random record index.
    std::mt19937 random(12345);
    const std::vector<std::string> odd = {"7", "44", "00", "", "x", "012", " 09", "-3", "43"};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CDrawDatabase db;
        const int draws = 1 + static_cast<int>(random() % 150);
        int number = 1 + static_cast<int>(random() % 5);
        for (int d = 0; d < draws; ++d) {
            DrawRecord r;
            number += static_cast<int>(random() % 4) - (random() % 10 == 0 ? 30 : 0);
            r.drawNumber = std::to_string(number);
            auto text = [&] {
                if (random() % 12 == 0)
                    return odd[random() % odd.size()];
                char buf[8];
                std::snprintf(buf, sizeof buf, "%02d",
                              1 + static_cast<int>(random() % (round % 2 ? 43 : 12)));
                return std::string(buf);
            };
            for (std::string& m : r.mainNumbers)
                m = text();
            r.bonusNumber = text();
            db.append(r);
        }
        if (round % 7 == 0)
            db.m_mainNumbers3.resize(db.size() / 2);
        const std::size_t start = random() % db.size();
        std::atomic<int> progress{0};
        expectSameStats(computeNumberStats(db, start, progress), reference::computeNumberStats(db, start));
    }
}

// The shipped sample database against a plain computation from the published history.
struct Draw {
    int number;
    std::array<int, 6> mains;
    int bonus;
};

// Skips the header and any row that does not split into exactly nine fields; field 1 is not read.
std::vector<Draw> readDrawsCsv(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Draw> draws;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string f;
        std::vector<std::string> v;
        while (std::getline(fields, f, ','))
            v.push_back(f);
        if (v.size() != 9)
            continue;
        Draw d{std::stoi(v[0]), {}, std::stoi(v[8])};
        for (int j = 0; j < 6; ++j)
            d.mains[j] = std::stoi(v[2 + j]);
        draws.push_back(d);
    }
    return draws;
}

// s is a record index. Counts, cycles, repeats and companions use records from s on, while rates
// divide by every record and the last draw is searched over all of them.
void expectMatchesPlainComputation(const std::vector<Draw>& draws, std::size_t s, const NumberStats& got) {
    const double D = static_cast<double>(draws.size());
    for (int n = 1; n <= 43; ++n) {
        SCOPED_TRACE("number " + std::to_string(n));
        const int k = n - 1;
        std::vector<int> seen, bonusSeen;
        std::map<int, int> with;
        int consecutive = 0;
        for (std::size_t i = s; i < draws.size(); ++i) {
            const auto& m = draws[i].mains;
            const bool in = std::count(m.begin(), m.end(), n) > 0;
            if (in) {
                seen.push_back(draws[i].number);
                if (i > s) {
                    const auto& p = draws[i - 1].mains;
                    consecutive += std::count(p.begin(), p.end(), n) > 0;
                }
                for (int x : m)
                    if (x != n)
                        ++with[x];
            }
            if (draws[i].bonus == n)
                bonusSeen.push_back(draws[i].number);
        }
        const int count = static_cast<int>(seen.size());
        EXPECT_EQ(got.m_count[k], count);
        EXPECT_EQ(got.m_bonusCount[k], static_cast<int>(bonusSeen.size()));
        EXPECT_NEAR(got.m_rate[k], count * 100.0 / D, 1e-9);
        EXPECT_NEAR(got.m_bonusRate[k], bonusSeen.size() * 100.0 / D, 1e-9);
        auto mean = [](const std::vector<int>& v) {
            return v.size() < 2 ? 0.0 : double(v.back() - v.front()) / double(v.size() - 1);
        };
        EXPECT_NEAR(got.m_cycle[k], mean(seen), 1e-9);
        EXPECT_NEAR(got.m_bonusCycle[k], mean(bonusSeen), 1e-9);
        EXPECT_EQ(got.m_consecutiveCount[k], consecutive);
        EXPECT_NEAR(got.m_consecutiveRate[k], count ? consecutive * 100.0 / count : 0.0, 1e-9);

        for (int m = 1; m <= 43; ++m)
            EXPECT_EQ(got.m_companionRows[k].values[m - 1], with.count(m) ? with[m] : 0) << "with " << m;
        // Slots 43..45 rank companions by higher count, then by the larger number. A number never
        // drawn in the range must show 0 there.
        std::vector<int> byCompanion(43);
        std::iota(byCompanion.begin(), byCompanion.end(), 1);
        std::sort(byCompanion.begin(), byCompanion.end(), [&](int a, int b) {
            const int ca = with.count(a) ? with[a] : 0, cb = with.count(b) ? with[b] : 0;
            return ca != cb ? ca > cb : a > b;
        });
        for (int place = 0; place < 3; ++place)
            EXPECT_EQ(got.m_companionRows[k].values[43 + place], count ? byCompanion[place] : 0);

        std::vector<int> histogram(100);
        for (std::size_t j = 1; j < seen.size(); ++j)
            if (seen[j] - seen[j - 1] < 100)
                ++histogram[seen[j] - seen[j - 1]];
        // Gaps 0..99 are stable-sorted by count, so equal counts keep ascending gap order, and the
        // first five are the expected ranks.
        std::vector<int> gaps(100);
        std::iota(gaps.begin(), gaps.end(), 0);
        std::stable_sort(gaps.begin(), gaps.end(), [&](int a, int b) { return histogram[a] > histogram[b]; });
        EXPECT_EQ(std::vector<int>(got.m_gapRanks[k].values.begin(), got.m_gapRanks[k].values.end()),
                  std::vector<int>(gaps.begin(), gaps.begin() + 5));

        int last = 0;
        for (const Draw& d : draws)
            if (std::count(d.mains.begin(), d.mains.end(), n))
                last = d.number;
        EXPECT_EQ(got.m_lastDraw[k], last);
    }
}

// Skipped when the history CSV is absent. Draw numbers are taken to run from 1 in record order, so
// start draw d maps to record index d - 1. Each start is checked against both the plain
// computation and the reference.
TEST(Analysis, sampleDatabaseMatchesThePublishedHistory) {
    if (!fs::exists(TSUMUGI_DRAWS_CSV))
        GTEST_SKIP() << "no draw history at " << TSUMUGI_DRAWS_CSV;
    const std::vector<Draw> draws = readDrawsCsv(TSUMUGI_DRAWS_CSV);
    CDrawDatabase db;
    ASSERT_FALSE(loadDrawDatabaseFile(db, fs::path(TSUMUGI_SOURCE_DIR) / "data" / "Zazo6DB.dat").refusal);
    ASSERT_EQ(db.size(), draws.size());
    for (int startDraw : {1, 1500, 2080}) {
        SCOPED_TRACE("from " + std::to_string(startDraw));
        const NumberStats stats = analyze(db, startDraw);
        expectMatchesPlainComputation(draws, static_cast<std::size_t>(startDraw - 1), stats);
        expectSameStats(stats, reference::computeNumberStats(db, static_cast<std::size_t>(startDraw - 1)));
    }
}

} // namespace

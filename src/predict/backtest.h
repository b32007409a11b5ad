#pragma once

#include "common/outcome.h"
#include "patterns/templates.h"
#include "predict/prediction.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Back-testing: how the prediction would have done on past draws. Each of the last K
// stored draws is predicted from the draws stored before it only (statistics from the
// same start draw, then the prediction with the options given) and the prediction is
// compared with what was drawn, beside what chance gives.

namespace tsumugi {

struct BacktestRequest {
    std::int32_t startDraw = 1; // the start draw of the statistics, as 分析 uses it
    int lastDraws = 100;        // K: the last K stored draws are tested
    int top = 10;               // T: the best-ranked numbers that count as predicted
    PredictionOptions options;
    bool patterns = false; // also the pattern prediction, judged against each draw
    int patternCount = 1;  // tickets per draw
    bool reductionRead = false;
    bool predictionRead = false;
    PatternTemplateTable reductionTemplates;
    PatternTemplateTable predictionTemplates;
    std::uint32_t seed = 0; // with the draw number, the seed of each draw's run
    int threads = 2;        // draws are independent; 1 runs them on the calling thread only
};

// One tested draw.
struct BacktestDraw {
    std::string drawText; // as stored
    std::int32_t drawNumber = 0;
    std::array<std::int32_t, 6> mainNumbers{}; // converted, in stored order
    std::int32_t bonusNumber = 0;
    // Set when the draw could not be predicted from the draws before it (the draw before
    // it is missing while 前回の数字は除外する is on, or the store is out of order); the
    // draw is then left out of every figure.
    std::string skipped;

    int topCount = 0;           // numbers that counted as predicted: T, or fewer when fewer remain
    int hits = 0;               // distinct main numbers among them
    NumberList hitNumbers;      // ascending
    bool bonusHit = false;      // the bonus number among them
    std::array<int, 6> ranks{}; // 1-based place of each main number in the ranking, 0 when excluded
    int bonusRank = 0;

    int tickets = 0;              // tickets proposed (pattern back-test)
    int bestRank = 0;             // best prize rank among them, 1..5, 0 for none
    int tickets3 = 0;             // tickets with 3 or more main numbers (every prize rank)
    std::array<int, 5> winners{}; // tickets per prize rank
    // Chance for these very tickets against a random draw: the mean and variance of the
    // tickets with 3 or more main numbers, and the probability of at least one prize.
    double tickets3Mean = 0;
    double tickets3Variance = 0;
    double prizeChance = 0;
};

// The chance figures and the two-sided z-test at 5 % on the mean per draw.
struct BacktestTest {
    double mean = 0;     // observed mean per draw
    double baseline = 0; // expected mean per draw by chance
    double z = 0;
    double p = 1;             // two-sided
    bool significant = false; // p < 0.05
    bool tested = false;      // there was a variance to test against
};

struct BacktestSummary {
    int draws = 0; // draws with a figure (skipped ones left out)
    BacktestTest hits;
    int bonusHits = 0;
    double bonusBaseline = 0; // expected bonus hits in all draws
    // Pattern back-test.
    BacktestTest tickets3;
    int drawsWithPrize = 0;
    double prizeDrawBaseline = 0;           // expected draws with a prize for the tickets proposed
    BacktestTest prizeDraws;                // their test; mean and baseline as fractions of the draws
    std::array<double, 5> winnerBaseline{}; // expected tickets per rank in all draws
    std::array<int, 5> winners{};
};

struct BacktestResult {
    std::vector<BacktestDraw> draws; // in stored order; only the completed ones when stopped
    bool stopped = false;
    std::optional<Refusal> refusal; // a failure inside the run (no memory); draws are then empty
    BacktestSummary summary;
};

// The checks before a run, in order: the counts, the start draw and the number of draws
// that can be tested (each needs the start draw stored before it), refused with the message.
Outcome<void> checkBacktestStart(const CDrawDatabase& db, const BacktestRequest& request);

// The run. progress goes 0..100 with the completed draws; clearing keepRunning ends it at
// once with the draws completed so far. The result does not depend on the threads used.
BacktestResult runBacktest(const CDrawDatabase& db, const BacktestRequest& request,
                           std::atomic<int>& progress, const std::atomic<bool>& keepRunning);

// The start draw of the analysis whose statistics the store holds, as far as its counts
// tell (six main numbers a draw): what the 検証 window proposes. The first stored draw
// when the counts tell nothing.
std::int32_t analysedStartDraw(const CDrawDatabase& db);

// The seed of one draw's run.
std::uint32_t backtestDrawSeed(std::uint32_t seed, std::int32_t drawNumber);

// Judges one draw from its ranking (after the exclusions) and the tickets proposed.
void scoreBacktestDraw(BacktestDraw& draw, const RankedNumbers& ranking, int top, const PatternList& tickets,
                       bool patterns);

// Chance. The probability that one random ticket wins prize rank r (1..5) against a
// draw: exact counts over the C(43, 6) tickets.
double ticketRankProbability(int rank);
// The probability that one random ticket has 3 or more main numbers: every prize rank.
double ticketPrizeProbability();
// Mean and variance of the main numbers among t fixed numbers (hypergeometric).
double expectedHits(int t);
double hitsVariance(int t);

// Chance for a given set of tickets against one random draw (six of the 43 numbers, all
// C(43, 6) equally likely). A ticket's main numbers are counted as the judgement counts
// them: a number that a ticket holds twice counts twice, entries outside 1..43 never match.
//
// The probability that two tickets of six different numbers in 1..43 which share
// `shared` numbers both have 3 or more main numbers; shared = 6 is one ticket's chance.
double ticketPairPrizeProbability(int shared);
struct TicketsChance {
    double mean = 0;     // expected tickets with 3 or more main numbers
    double variance = 0; // their variance: the tickets share numbers, so their wins come together
};
// Exact from the tickets' pairwise overlaps, O(C^2).
TicketsChance ticketsPrizeChance(const PatternList& tickets);
// The probability that at least one ticket has 3 or more main numbers (wins a prize; the
// bonus number only decides between 2等 and 3等): exact, by counting the draws that leave
// every ticket below 3.
double anyTicketPrizeProbability(const PatternList& tickets);

BacktestSummary summarizeBacktest(const std::vector<BacktestDraw>& draws, bool patterns);

// Texts shared by the window, the CSV and tsumugi-cli.
std::string formatDecimal(double value, int decimals);
std::string joinNumbers(const NumberList& numbers, char separator);
// "DRAW hits=H numbers=a,b,…" and, for patterns, " best=RANK tickets3=N".
std::string backtestDrawLine(const BacktestDraw& draw, bool patterns);
// "mean=M baseline=B" and the verdict; for patterns then the tickets with 3 or more main
// numbers, the draws with a prize and the winners per rank beside chance, and the verdicts
// on the tickets and on the draws with a prize. A significant verdict says whether the
// result is better or worse than chance.
std::vector<std::string> backtestSummaryLines(const BacktestSummary& summary, bool patterns);
// The draws counted and the bonus numbers among the predicted ones beside chance.
std::string backtestBonusLine(const BacktestSummary& summary);
// The options of the run, one line each.
std::vector<std::string> backtestOptionLines(const BacktestRequest& request);
// The CSV export, lines in UTF-8 without line ends.
std::vector<std::string> backtestCsvLines(const BacktestRequest& request, const BacktestResult& result);

} // namespace tsumugi

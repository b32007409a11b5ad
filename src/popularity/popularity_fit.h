#pragma once

// Fitting the popularity model to the results record: the method the shipped model was
// made with, for the fitting tool and for a refit by the player.

#include "popularity/popularity_model.h"
#include "results/results_record.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi::popfit {

// One draw of the published history: its six numbers, and where known its winners and
// prize per winning ticket for 1等..5等 (0 where no ticket won).
struct DrawFacts {
    int draw = 0;
    std::array<int, 6> numbers{};
    bool known = false; // numbers, winners and prizes given
    std::array<long long, 5> winners{};
    std::array<long long, 5> prizes{};
    long long carryOut = 0; // yen carried over to the next draw (no 1等 winner)
};

struct History {
    std::vector<DrawFacts> draws; // draw 1, 2, ... in order, no gaps
};

// The record's draws from 1 to its last one. A draw is known when its numbers, winners and
// prizes all are; an unknown carry-over counts as none.
History historyFromRecord(const ResultsRecord& record);

// A draw's deviation at a rank: ln(winners) minus the median of ln(winners) over the ten
// draws before and the ten after (those that exist and are known). The median takes out
// the slow changes of sales. NaN where the draw's winners are not known or zero.
std::vector<double> winnerDeviations(const History& history, int rank);

// What the regression sees of a draw: the ticket features of its numbers (all of them, or
// only the 43 per-number ones), then, when asked, the sales term ln(1 + carry-over into
// the draw) / 20: a carried-over jackpot sells more tickets that week, which the median of
// the neighbours cannot know. The sales term is part of the fit but not of a ticket's
// popularity.
struct FeatureSet {
    bool pairTerms = true;
    bool salesTerm = true;
};
std::vector<double> drawRow(const History& history, int draw, FeatureSet set);

struct FitSettings {
    int trainFirst = 1;
    int trainLast = 0;
    double halfLife = 0.0; // 0: every training draw weighs the same
    double lambda = 5.0;
    FeatureSet features;
};

// Weighted ridge regression with an unpenalised intercept.
struct LinearFit {
    std::vector<double> weights;
    double intercept = 0.0;
    std::vector<double> means; // of each column over the training draws (weighted)
};
LinearFit fitDeviations(const History& history, const std::vector<double>& deviations,
                        const FitSettings& settings);

struct Validation {
    int draws = 0;
    double r2 = 0.0;
    double sigma = 0.0; // root mean square of the residuals
};
// With holdSales, the sales term is held at its training mean: what the tickets' own part
// of the fit explains, like for like with a model that has no sales term.
Validation validate(const History& history, const std::vector<double>& deviations, const LinearFit& fit,
                    FeatureSet features, int first, int last, bool holdSales = false);

// The method as shipped, and what it is checked against.
struct Method {
    double halfLife = 300.0;
    double lambda = 5.0;
    // Fitted on the draws before, checked on these to the last known; 0: validationStart().
    int validationFirst = 0;
};

// The first validation draw for a history whose last known draw is lastKnown: the fit
// keeps the first three quarters of the draws, cut down to whole hundreds, so the test
// holds at least the last quarter and does not move with every new draw (1..1500 and
// 1501.. for draws up to 2099). A history of under 134 draws keeps three quarters exactly.
int validationStart(int lastKnown);

struct RankReport {
    int rank = 0;
    Validation plain;      // 43 per-number terms, every draw the same weight (the plain model)
    Validation plainSales; // the same with the sales term
    Validation model;      // the method, the whole fit with the sales term
    Validation tickets;    // the method's tickets' own part (the sales term held)
};

// Today's date as a model's "made" (UTC), YYYY-MM-DD.
std::string todayDate();

// Saves the model to file (its folder made when missing) through the safe save, after
// checking that its text reads back as a model; the model as read back, or the refusal.
Outcome<PopularityModel> saveModel(const PopularityModel& model, const std::filesystem::path& file);

// What the draws paid back: every prize paid over the tickets sold, estimated from the 5等
// winners (each draw's 5等 winners over the chance of 5等; over many draws the players'
// choices average out), in yen per 200円 ticket.
struct PaidBack {
    int draws = 0;
    double ticketsSold = 0.0;
    double perTicket = 0.0;
};
PaidBack paidBack(const History& history, int first, int last);

// The model's expected return over every ticket: the mean and the highest.
struct ReturnRange {
    double mean = 0.0;
    double highest = 0.0;
};
ReturnRange expectedReturnRange(const tsumugi::PopularityModel& model);

struct Build {
    tsumugi::PopularityModel model;
    std::vector<RankReport> ranks;
    int lastKnown = 0;
    PaidBack paid;       // over the training draws
    ReturnRange returns; // of the model; left 0 (expectedReturnRange walks every ticket)
};

// Fits the method on the draws before validationFirst and checks it on the rest, for the
// report; then fits it again on every known draw for the weights shipped.
// Throws std::runtime_error (a Japanese message) when the history is too short to fit.
// progress goes from 0 to 100; nullopt when keepRunning turned false first.
std::optional<Build> buildModel(const History& history, const Method& method, const std::string& made,
                                std::atomic<int>& progress, const std::atomic<bool>& keepRunning);
Build buildModel(const History& history, const Method& method, const std::string& made);

// The expected return of a coming draw, from what the history's draws really paid.
//
// An average ticket gets back what the history paid per ticket sold (every prize over the
// tickets sold, counted from the 5等 winners): in the long run every yen of a 1等 pool is
// paid, to this draw's winners or a later one's. A ticket of a list gets each rank's part
// times its payout ratio; at 1等 each of the history's winning draws counts with its prize
// times the ratio, held to the cap that draw had (200,000,000円 without a carry-over into
// it; with one 400,000,000円 until 第1153回 and 600,000,000円 since).
//
// A carry-over into the coming draw is money the tickets of earlier draws put in; this
// draw's 1等 winners share it with the draw's own 1等 pool, up to the cap, and when nobody
// wins it passes on. So a carry-over C adds, per ticket, the chance of 1等 times what a
// winner then gets above what they would get without it, the other winners Poisson with
// mean (tickets sold x chance of 1等 x the ticket's 1等 popularity):
//   E[min(600,000,000, (pool + C) / (1 + others))] - E[min(200,000,000, pool / (1 + others))]
// where pool is the draw's own 1等 pool: tickets sold (the mean of the latest draws: sales
// have changed over the years) times what a ticket put into 1等 in the history.
struct FirstPrizeDraw {
    double winners = 0.0;   // tickets that won 1等
    double prize = 0.0;     // yen each
    double threshold = 0.0; // cap / prize: the payout ratio from which the cap holds
};
struct HistoryReturns {
    int draws = 0;                         // known draws the figures come from
    int lastDraw = 0;                      // the last of them
    double ticketsSold = 0.0;              // over them
    std::array<double, 5> paidPerTicket{}; // yen paid at each rank per ticket sold
    double firstPoolPerTicket = 0.0;       // yen a ticket sold put into the 1等 pool
    double ticketsPerDraw = 0.0;           // of the latest draws
    // The draws 1等 was won, by threshold, with the sums from each to the last of
    // winners x prize and winners x cap.
    std::vector<FirstPrizeDraw> firstWins;
    std::vector<double> paidAbove;
    std::vector<double> capsAbove;
};
HistoryReturns historyReturns(const History& history);

// What the history's 1等 winners got per ticket sold had each been paid `ratio` times their
// prize, held to the draw's cap.
double firstPrizePaid(const HistoryReturns& history, double ratio);
// Yen back per 200円 ticket for a draw with `carryover` yen carried into 1等.
double averageReturn(const HistoryReturns& history, double carryover);
double ticketReturn(const PopularityModel& model, const HistoryReturns& history, const Pattern& ticket,
                    double carryover);
// The list's popularity with its return and the average ticket's from the history.
ListPopularity summarizeListPopularity(const PopularityModel& model, const HistoryReturns& history,
                                       const PatternList& patterns, double carryover);

} // namespace tsumugi::popfit

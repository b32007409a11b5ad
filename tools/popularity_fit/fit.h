#pragma once

#include "history.h"
#include "popularity/popularity_model.h"

#include <string>
#include <vector>

namespace popfit {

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
    int validationFirst = 1501; // fitted on the draws before, checked on these to the last known
};

struct RankReport {
    int rank = 0;
    Validation plain;      // 43 per-number terms, every draw the same weight (the plain model)
    Validation plainSales; // the same with the sales term
    Validation model;      // the method, the whole fit with the sales term
    Validation tickets;    // the method's tickets' own part (the sales term held)
};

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
    ReturnRange returns; // of the shipped model
};

// Fits the method on the draws before validationFirst and checks it on the rest, for the
// report; then fits it again on every known draw for the weights shipped.
Build buildModel(const History& history, const Method& method, const std::string& made);

std::string formatReport(const Build& build);

} // namespace popfit

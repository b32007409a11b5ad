/*
 * Turns a fitted popularity model into figures for single tickets and lists. A ticket's features
 * are scored with a rank's fit weights and normalised into a popularity. That popularity sets the
 * rank's payout ratio, and the ratio times the model's average prize gives an expected return. 1等
 * and 2等 borrow 3等's fit. The list helpers average these figures over a list, and can order or
 * trim a list starting from its least popular tickets.
 */
#include "popularity/popularity_model.h"

#include "popularity/popularity_texts.h"
#include "popularity/ticket_features.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace tsumugi {

namespace {

// Tickets of the 6,096,454 that win each rank against one draw.
constexpr double AllTickets = 6096454.0;
// Winning tickets per rank, 1等 to 5等. rankChance divides each by AllTickets: for 5等, 155400 /
// 6096454 ≈ 0.0255.
constexpr std::array<double, 5> WinningTickets{1.0, 6.0, 216.0, 9990.0, 155400.0};
// Tint thresholds, compared in popularityTint against the popularity as rounded to two decimals.
constexpr double PopularAt = 1.25;
constexpr double UnpopularAt = 0.80;

// The fit whose popularity a rank's winners follow: 1等 and 2等 have too few winners to fit
// and use 3等's (five of six numbers, the nearest there is).
const RankFit& rankFit(const PopularityModel& model, int rank) {
    // Ranks below 3 take 3's fit, and ranks past 2 + FittedRanks take the last fitted one.
    return model.fit(std::clamp(rank, 3, 2 + FittedRanks));
}

} // namespace

// Must run again whenever the weights change, because rankPopularity and payoutRatio read both
// fields. If the two summaries are log means of exp(score) and exp(-score), then
// meanInversePopularity is the mean of 1/popularity, since 1/popularity = exp(logNormaliser -
// score).
void setNormalisers(RankFit& fit) {
    const ScoreSummary scores = summarizeScores(fit.weights);
    fit.logNormaliser = scores.logMeanExp;
    fit.meanInversePopularity = std::exp(scores.logMeanExpNegative + scores.logMeanExp);
}

double logMeanExpScore(const std::vector<double>& weights) {
    return summarizeScores(weights).logMeanExp;
}

double rankPopularity(const PopularityModel& model, const Pattern& ticket, int rank) {
    const RankFit& fit = rankFit(model, rank);
    // Popularity is exp(score - logNormaliser), so a ticket whose score equals the normaliser gets
    // exactly 1.0.
    return std::exp(featureScore(fit.weights, ticketFeatures(ticket.numbers())) - fit.logNormaliser);
}

double ticketPopularity(const PopularityModel& model, const Pattern& ticket) {
    return rankPopularity(model, ticket, 4);
}

PayoutRatio payoutRatio(const PopularityModel& model, const Pattern& ticket, int rank) {
    // 5等 gets a default-constructed PayoutRatio, and expectedReturn multiplies the 5等 prize by its
    // ratio.
    if (rank >= 5)
        return {};
    const RankFit& fit = rankFit(model, rank);
    // Without the division, the tickets together would be paid more than the pool holds.
    const double ratio = 1.0 / rankPopularity(model, ticket, rank) / fit.meanInversePopularity;
    // The band is exp(sigma) either way: sigma 0.2 gives a spread of about 1.22, so the band runs
    // from ratio / 1.22 to ratio × 1.22.
    const double spread = std::exp(fit.sigma);
    return {ratio, ratio / spread, ratio * spread};
}

double rankChance(int rank) {
    return WinningTickets[static_cast<std::size_t>(std::clamp(rank, 1, 5) - 1)] / AllTickets;
}

double plainExpectedReturn(const PopularityModel& model) {
    double sum = 0.0;
    for (int rank = 1; rank <= 5; ++rank) {
        const double prize = model.averagePrize[static_cast<std::size_t>(rank - 1)];
        // The plain return uses each rank's average prize with no ratio; only 1等 is held to the
        // cap.
        sum += rankChance(rank) * (rank == 1 ? std::min(prize, FirstPrizeCap) : prize);
    }
    return sum;
}

double expectedReturn(const PopularityModel& model, const Pattern& ticket) {
    double sum = 0.0;
    for (int rank = 1; rank <= 5; ++rank) {
        const double prize =
            model.averagePrize[static_cast<std::size_t>(rank - 1)] * payoutRatio(model, ticket, rank).ratio;
        // A 1等 winner alone is paid no more than the cap, however few share the pool.
        sum += rankChance(rank) * (rank == 1 ? std::min(prize, FirstPrizeCap) : prize);
    }
    return sum;
}

ListPopularity summarizeListPopularity(const PopularityModel& model, const PatternList& patterns) {
    // Fills the other overload with this model's own figures; callers can pass a plain return and
    // a per-ticket return from elsewhere instead.
    return summarizeListPopularity(model, patterns, plainExpectedReturn(model),
                                   [&model](const Pattern& p) { return expectedReturn(model, p); });
}

ListPopularity summarizeListPopularity(const PopularityModel& model, const PatternList& patterns,
                                       double plainReturn,
                                       const std::function<double(const Pattern&)>& ticketReturn) {
    ListPopularity summary;
    summary.tickets = patterns.size();
    summary.plainReturn = plainReturn;
    // An empty list keeps meanPopularity and expectedReturn at their defaults, so nothing is
    // divided by zero.
    if (patterns.empty())
        return summary;
    double popularity = 0.0;
    double back = 0.0;
    for (const Pattern& p : patterns) {
        popularity += ticketPopularity(model, p);
        back += ticketReturn(p);
    }
    summary.meanPopularity = popularity / static_cast<double>(patterns.size());
    summary.expectedReturn = back / static_cast<double>(patterns.size());
    return summary;
}

std::string popularityModelSummary(const PopularityModel& model) {
    char made[256];
    std::snprintf(made, sizeof made, popularity_text::ModelSummaryMade, model.trainFirst, model.trainLast,
                  model.made.c_str());
    // The tickets' own part: the carry-over weeks' extra sales are no ticket's doing.
    const RankFit& fit = model.fit(4);
    char check[512];
    if (fit.ticketR2)
        std::snprintf(check, sizeof check, popularity_text::ModelSummaryCheck, model.testFirst,
                      model.testLast, *fit.ticketR2, fit.baselineR2);
    else
        std::snprintf(check, sizeof check, popularity_text::ModelSummaryCheckUnknown, model.testFirst,
                      model.testLast, fit.baselineR2);
    return std::string(made) + check + popularity_text::ModelSummaryDrift;
}

PopularityTint popularityTint(double popularity) {
    char shown[32];
    // Tinting the rounded value keeps the tint in line with the number shown: 1.249 is shown as
    // 1.25 and so counts as Popular.
    std::snprintf(shown, sizeof shown, "%.2f", popularity);
    const double value = std::strtod(shown, nullptr);
    if (value >= PopularAt)
        return PopularityTint::Popular;
    if (value <= UnpopularAt)
        return PopularityTint::Unpopular;
    return PopularityTint::None;
}

std::vector<std::size_t> leastPopularOrder(const PatternList& patterns, const PopularityModel& model) {
    std::vector<double> popularity(patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i)
        popularity[i] = ticketPopularity(model, patterns[i]);
    std::vector<std::size_t> order(patterns.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps tickets of equal popularity in their input order, so the same list is
    // always trimmed the same way.
    std::stable_sort(order.begin(), order.end(),
                     [&popularity](std::size_t a, std::size_t b) { return popularity[a] < popularity[b]; });
    return order;
}

PatternList extractLeastPopular(const PatternList& patterns, int target, const PopularityModel& model) {
    const std::vector<std::size_t> order = leastPopularOrder(patterns, model);
    // A negative target keeps nothing, and a target above the list size keeps the whole list,
    // reordered from least popular.
    const std::size_t keep =
        static_cast<std::size_t>(std::clamp<long>(target, 0, static_cast<long>(patterns.size())));
    PatternList kept;
    kept.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i)
        kept.push_back(patterns[order[i]]);
    return kept;
}

} // namespace tsumugi

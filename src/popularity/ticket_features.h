#pragma once

#include <array>
#include <vector>

namespace tsumugi {

// What the popularity model sees of a ticket. Shared by the fitting tool and the program,
// so a model file always means the same thing to both.
//
//   0..42  number n = index + 1 is on the ticket
//   43     pairs of its numbers in the same decade (n / 10: 1-9, 10-19, ..., 40-43)
//   44     pairs of its numbers both 31 or below (dates)
//   45     pairs of its numbers both 12 or below (months)
//
// The pair terms let the model say that players who pick dates pick all six from dates,
// which the per-number terms alone cannot.
inline constexpr int TicketFeatureCount = 46;
inline constexpr int BaseFeatureCount = 43;

using TicketFeatures = std::array<double, TicketFeatureCount>;

// Entries outside 1..43 (a template leftover) add nothing; a repeated entry counts once.
TicketFeatures ticketFeatures(const std::array<int, 6>& numbers);

// The weighted sum of the features.
double featureScore(const std::vector<double>& weights, const TicketFeatures& features);

// Every ticket's score at once, exactly and without listing the 6,096,454 tickets: the pair
// terms depend only on how many numbers a ticket takes from each class of numbers that
// share decade, date and month, so the tickets are summed class count by class count.
struct ScoreSummary {
    double logMeanExp = 0.0;         // ln of the mean of exp(score) over all tickets
    double logMeanExpNegative = 0.0; // ln of the mean of exp(-score)
    double lowest = 0.0;             // the lowest and highest score of any ticket
    double highest = 0.0;
};
// The weights must be finite and no larger than MostWeight, so that no sum overflows.
inline constexpr double MostWeight = 1000.0;
ScoreSummary summarizeScores(const std::vector<double>& weights);

} // namespace tsumugi

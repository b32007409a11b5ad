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

} // namespace tsumugi

#pragma once

#include "common/data_files.h"
#include "common/outcome.h"
#include "patterns/pattern.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi {

// The model file, shipped beside the templates.
inline constexpr const char* PopularityModelFileName = "popularity-model.txt";

// The model file to read: the start folder's when it has one, else the one the player's
// refit saved in the user data folder, else the shipped one, else the start folder's (whose
// absence is then reported).
std::filesystem::path popularityModelFile(const DataFolders& folders);

// One prize rank's fit: how a drawn ticket's features move that rank's winners away from
// those of the draws around it (natural log).
struct RankFit {
    std::vector<double> weights; // one per ticket feature
    double logNormaliser = 0.0;  // ln of the mean of exp(score) over all C(43,6) tickets
    double sigma = 0.0;          // spread of the validation draws around the fit (ln units)
    // Validation R^2: of the tickets' own part (the sales term held at its training mean;
    // not known for a model file of the first format), of the plain per-number model, and
    // of the whole fit, whose sales term also explains the carry-over weeks' extra sales,
    // which are no ticket's doing.
    std::optional<double> ticketR2;
    double baselineR2 = 0.0;
    double wholeR2 = 0.0;
    // The mean of 1 / popularity over all tickets: what an average ticket's payout ratio
    // is divided by. Derived from the weights (setNormalisers), not stored.
    double meanInversePopularity = 1.0;
};

// Sets the fit's normaliser and mean inverse popularity from its weights.
void setNormalisers(RankFit& fit);

// Ranks with a fit of their own: 3等, 4等 and 5等 (index rank - 3).
inline constexpr int FittedRanks = 3;

struct PopularityModel {
    std::string made; // YYYY-MM-DD
    int trainFirst = 0;
    int trainLast = 0;
    int testFirst = 0;
    int testLast = 0;
    double halfLife = 0.0; // draws; weight of a training draw halves every halfLife draws back
    double lambda = 0.0;   // ridge penalty
    // Yen per winning ticket, 1等..5等, over the training draws: what they paid at the rank
    // over how many tickets won it. (The first format held means over the draws instead.)
    std::array<double, 5> averagePrize{};
    std::array<RankFit, FittedRanks> fits;

    const RankFit& fit(int rank) const { return fits[static_cast<std::size_t>(rank - 3)]; }
};

// The text of a model file, and back. Parsing trusts nothing: any line out of place, any
// value beyond what it can mean, or a normaliser that does not follow from the weights gives
// the refusal naming the line.
std::string formatPopularityModel(const PopularityModel& model);
Outcome<PopularityModel> parsePopularityModel(const std::string& text);
// Reads and parses the file; the refusal is the message to show before going on without.
Outcome<PopularityModel> readPopularityModel(const std::filesystem::path& file);

// ln of the mean of exp(score) over every ticket of six numbers from 1..43.
double logMeanExpScore(const std::vector<double>& weights);

// How many times an average ticket's share of players chose this ticket, as seen by the
// rank's winners (1.00 = average). 1等 and 2等 have too few winners to fit, so they use
// the 3等 fit (five of six numbers, the nearest there is); 5等 uses its own fit.
double rankPopularity(const PopularityModel& model, const Pattern& ticket, int rank);
// The popularity the program shows: the 4等 fit's, the one with the most evidence.
double ticketPopularity(const PopularityModel& model, const Pattern& ticket);

// What a win of this rank pays against the same rank's average: 1 / popularity over the
// mean of 1 / popularity of all tickets, so that the tickets average 1, with the range one
// validation spread either side. 5等 is a fixed amount: 1 with no range.
struct PayoutRatio {
    double ratio = 1.0;
    double low = 1.0;
    double high = 1.0;
};
PayoutRatio payoutRatio(const PopularityModel& model, const Pattern& ticket, int rank);

// The most a 1等 ticket is paid in a draw without a carry-over, and with one (600,000,000円
// since 第1154回; 400,000,000円 before).
inline constexpr double FirstPrizeCap = 200000000.0;
inline constexpr double FirstPrizeCapCarried = 600000000.0;
// The chance of each rank for one ticket against one draw: of the 6,096,454 tickets,
// 1, 6, 216, 9,990 and 155,400 win 1等..5等.
double rankChance(int rank);

// Expected yen back on one 200円 ticket with the history's prizes per winning ticket, for
// a draw without a carry-over: the plain figure of an average ticket, and this ticket's
// with its payout ratios (the 1等 cap applied after them).
double plainExpectedReturn(const PopularityModel& model);
double expectedReturn(const PopularityModel& model, const Pattern& ticket);

struct ListPopularity {
    std::size_t tickets = 0;
    double meanPopularity = 0.0; // 0 for an empty list
    double expectedReturn = 0.0; // per ticket, mean over the list
    double plainReturn = 0.0;    // per ticket, any list
};
ListPopularity summarizeListPopularity(const PopularityModel& model, const PatternList& patterns);
// The same with the returns given: plainReturn for an average ticket, ticketReturn for each
// ticket of the list.
ListPopularity summarizeListPopularity(const PopularityModel& model, const PatternList& patterns,
                                       double plainReturn,
                                       const std::function<double(const Pattern&)>& ticketReturn);

// What the windows say of the model: how and when it was made, its validation, and that
// it ages.
std::string popularityModelSummary(const PopularityModel& model);

// The pattern pane tints popular and unpopular tickets, judged by the popularity as shown
// (two decimals), so a line never shows 0.80 untinted.
enum class PopularityTint { None, Popular, Unpopular };
PopularityTint popularityTint(double popularity);

// Positions of the patterns by ascending popularity, ties in list order.
std::vector<std::size_t> leastPopularOrder(const PatternList& patterns, const PopularityModel& model);

// 抽出 with 人気の低い買い目を優先: the `target` least popular patterns, least popular
// first, ties in list order.
PatternList extractLeastPopular(const PatternList& patterns, int target, const PopularityModel& model);

} // namespace tsumugi

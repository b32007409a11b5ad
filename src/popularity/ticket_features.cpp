/*
 * Turns a ticket into the popularity model's 46 features, scores them against a weight vector, and
 * summarises exp(score) over all 6,096,454 tickets of six numbers from 1..43 without listing them.
 * The summary works because a ticket's pair terms depend only on how many of its numbers fall in
 * each run of numbers that share decade, date and month. So each class gets its elementary
 * symmetric sums of exp(±weight), and a walk over the ways to split six numbers among the classes
 * multiplies them and adds the pair terms.
 */
#include "popularity/ticket_features.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace tsumugi {

TicketFeatures ticketFeatures(const std::array<int, 6>& numbers) {
    TicketFeatures f{};
    std::array<int, 6> distinct{};
    int count = 0;
    for (int n : numbers) {
        // Out-of-range entries are dropped and a repeat is kept once, so `distinct` never holds
        // more than six numbers.
        if (n < 1 || n > 43)
            continue;
        bool seen = false;
        for (int i = 0; i < count; ++i)
            seen = seen || distinct[static_cast<std::size_t>(i)] == n;
        if (!seen)
            distinct[static_cast<std::size_t>(count++)] = n;
    }
    // Example: numbers 3, 7, 12, 25, 33, 40 give four dates (3, 7, 12, 25) and so 6 date pairs,
    // three months and so 3 month pairs, and one same-decade pair (3 and 7).
    int dates = 0;
    int months = 0;
    for (int i = 0; i < count; ++i) {
        const int a = distinct[static_cast<std::size_t>(i)];
        f[static_cast<std::size_t>(a - 1)] = 1.0;
        dates += a <= 31 ? 1 : 0;
        months += a <= 12 ? 1 : 0;
        // Starting at i + 1 counts each unordered pair once.
        for (int j = i + 1; j < count; ++j)
            f[43] += a / 10 == distinct[static_cast<std::size_t>(j)] / 10 ? 1.0 : 0.0;
    }
    f[44] = dates * (dates - 1) / 2.0;
    f[45] = months * (months - 1) / 2.0;
    return f;
}

double featureScore(const std::vector<double>& weights, const TicketFeatures& features) {
    double sum = 0.0;
    // Only the shorter length is summed, so a weight vector shorter than the features leaves the
    // extra features out of the score.
    const std::size_t n = weights.size() < features.size() ? weights.size() : features.size();
    for (std::size_t i = 0; i < n; ++i)
        sum += weights[i] * features[i];
    return sum;
}

namespace {

// Numbers that look alike to the pair terms: the same decade, both dates or not, both
// months or not.
struct NumberClass {
    int decade = 0;
    bool date = false;
    bool month = false;
    std::vector<double> weights; // of its numbers
};

// Walks 1..43 in order and opens a new class whenever decade, date or month changes. This gives
// seven classes: 1-9, 10-12, 13-19, 20-29, 30-31, 32-39 and 40-43. Every class holds at least one
// number, and a missing weight counts as 0.
std::vector<NumberClass> numberClasses(const std::vector<double>& weights) {
    std::vector<NumberClass> classes;
    for (int n = 1; n <= 43; ++n) {
        const int decade = n / 10;
        const bool date = n <= 31;
        const bool month = n <= 12;
        if (classes.empty() || classes.back().decade != decade || classes.back().date != date ||
            classes.back().month != month)
            classes.push_back({decade, date, month, {}});
        const auto i = static_cast<std::size_t>(n - 1);
        classes.back().weights.push_back(i < weights.size() ? weights[i] : 0.0);
    }
    return classes;
}

double pairs(int count) {
    return count * (count - 1) / 2.0;
}

// ln of the elementary symmetric sums e_0..e_6 of exp(sign * w) over the class's numbers,
// kept in range by taking out the largest exponent.
std::array<double, 7> logElementarySums(const std::vector<double>& weights, double sign) {
    // Factoring exp(top) out of every term keeps each x at most 1, so the running sums cannot
    // overflow.
    double top = -std::numeric_limits<double>::infinity();
    for (double w : weights)
        top = std::max(top, sign * w);
    std::array<double, 7> e{1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (double w : weights) {
        const double x = std::exp(sign * w - top);
        // Going from c = 6 down uses each number at most once in every product, as in a 0/1
        // knapsack.
        for (std::size_t c = 6; c >= 1; --c)
            e[c] += e[c - 1] * x;
    }
    std::array<double, 7> out{};
    for (std::size_t c = 0; c < 7; ++c)
        out[c] = e[c] > 0.0 ? std::log(e[c]) + static_cast<double>(c) * top
                            : -std::numeric_limits<double>::infinity();
    return out;
}

} // namespace

ScoreSummary summarizeScores(const std::vector<double>& weights) {
    const auto weight = [&weights](std::size_t i) { return i < weights.size() ? weights[i] : 0.0; };
    const std::vector<NumberClass> classes = numberClasses(weights);
    const std::size_t k = classes.size();
    std::vector<std::array<double, 7>> up(k);
    std::vector<std::array<double, 7>> down(k);
    // With the class counts fixed, the pair terms are fixed too. The lowest score is then the c
    // smallest weights of each class plus the pair terms, and the highest is the c largest plus
    // the pair terms.
    std::vector<std::vector<double>> sorted(k);
    for (std::size_t j = 0; j < k; ++j) {
        up[j] = logElementarySums(classes[j].weights, 1.0);
        down[j] = logElementarySums(classes[j].weights, -1.0);
        sorted[j] = classes[j].weights;
        std::sort(sorted[j].begin(), sorted[j].end());
    }
    // Log-sum-exp over the class counts, in both directions, with the extreme scores.
    double upShift = -std::numeric_limits<double>::infinity();
    double downShift = upShift;
    std::vector<std::pair<double, double>> terms; // (ln sum exp(score), ln sum exp(-score)) per count
    ScoreSummary summary;
    summary.lowest = std::numeric_limits<double>::infinity();
    summary.highest = -summary.lowest;
    std::vector<int> count(k, 0);
    // Chooses a count for each class in turn. The last class takes what is left and drops the
    // split when it has too few numbers. Each complete split adds one (ln sum exp(score), ln sum
    // exp(-score)) term.
    auto walk = [&](auto&& self, std::size_t j, int left) -> void {
        if (j + 1 == k) {
            if (left > static_cast<int>(classes[j].weights.size()))
                return;
            count[j] = left;
            std::array<int, 5> decades{};
            int dates = 0;
            int months = 0;
            double logUp = 0.0;
            double logDown = 0.0;
            double low = 0.0;
            double high = 0.0;
            for (std::size_t i = 0; i < k; ++i) {
                const auto c = static_cast<std::size_t>(count[i]);
                decades[static_cast<std::size_t>(classes[i].decade)] += count[i];
                dates += classes[i].date ? count[i] : 0;
                months += classes[i].month ? count[i] : 0;
                logUp += up[i][c];
                logDown += down[i][c];
                for (std::size_t n = 0; n < c; ++n) {
                    low += sorted[i][n];
                    high += sorted[i][sorted[i].size() - 1 - n];
                }
            }
            double pairTerms = 0.0;
            for (int d : decades)
                pairTerms += weight(43) * pairs(d);
            pairTerms += weight(44) * pairs(dates) + weight(45) * pairs(months);
            logUp += pairTerms;
            logDown -= pairTerms;
            summary.lowest = std::min(summary.lowest, low + pairTerms);
            summary.highest = std::max(summary.highest, high + pairTerms);
            // Keeps the largest term in each direction so the final sums can be taken relative to
            // it.
            upShift = std::max(upShift, logUp);
            downShift = std::max(downShift, logDown);
            terms.emplace_back(logUp, logDown);
            return;
        }
        const int most = std::min(left, static_cast<int>(classes[j].weights.size()));
        for (int c = 0; c <= most; ++c) {
            count[j] = c;
            self(self, j + 1, left - c);
        }
    };
    walk(walk, 0, 6);
    double upSum = 0.0;
    double downSum = 0.0;
    for (const auto& [logUp, logDown] : terms) {
        upSum += std::exp(logUp - upShift);
        downSum += std::exp(logDown - downShift);
    }
    // Dividing the sum over all tickets by their count, C(43,6), turns it into the mean.
    const double logTickets = std::log(6096454.0);
    summary.logMeanExp = std::log(upSum) + upShift - logTickets;
    summary.logMeanExpNegative = std::log(downSum) + downShift - logTickets;
    return summary;
}

} // namespace tsumugi

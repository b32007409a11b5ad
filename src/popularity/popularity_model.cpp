#include "popularity/popularity_model.h"

#include "popularity/popularity_texts.h"
#include "popularity/ticket_features.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>

namespace tsumugi {

namespace {

constexpr const char* Signature = "tsumugi-popularity";
constexpr int FormatVersion = 1;
// Tickets of the 6,096,454 that win each rank against one draw.
constexpr double AllTickets = 6096454.0;
constexpr std::array<double, 5> WinningTickets{1.0, 6.0, 216.0, 9990.0, 155400.0};
constexpr double TicketPrice = 200.0;

std::string number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

bool toDouble(const std::string& word, double& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(value);
}

bool toInt(const std::string& word, int& value) {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

Refusal damaged(const std::string& reason) {
    return Refusal{std::string(popularity_text::ModelDamagedPrefix) + reason +
                   popularity_text::ModelDamagedSuffix};
}

// One line's values after its key, all numbers.
bool values(const std::vector<std::string>& w, std::size_t from, std::vector<double>& out) {
    out.clear();
    for (std::size_t i = from; i < w.size(); ++i) {
        double v = 0.0;
        if (!toDouble(w[i], v))
            return false;
        out.push_back(v);
    }
    return true;
}

bool plausibleDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

std::filesystem::path popularityModelFile(const DataFolders& folders) {
    std::error_code error;
    const std::filesystem::path start = folders.start / PopularityModelFileName;
    if (std::filesystem::exists(start, error) || folders.shipped.empty())
        return start;
    const std::filesystem::path shipped = folders.shipped / PopularityModelFileName;
    return std::filesystem::exists(shipped, error) ? shipped : start;
}

std::string formatPopularityModel(const PopularityModel& model) {
    std::string out;
    out += std::string(Signature) + " " + std::to_string(FormatVersion) + "\n";
    out += "made " + model.made + "\n";
    out += "train " + std::to_string(model.trainFirst) + " " + std::to_string(model.trainLast) + "\n";
    out += "test " + std::to_string(model.testFirst) + " " + std::to_string(model.testLast) + "\n";
    out += "halflife " + number(model.halfLife) + "\n";
    out += "lambda " + number(model.lambda) + "\n";
    out += "prizes";
    for (double p : model.averagePrize)
        out += " " + number(p);
    out += "\n";
    for (int rank = 3; rank < 3 + FittedRanks; ++rank) {
        const RankFit& fit = model.fit(rank);
        out += "rank " + std::to_string(rank) + " " + number(fit.logNormaliser) + " " + number(fit.sigma) +
               " " + number(fit.r2) + " " + number(fit.baselineR2) + "\n";
        out += "weights " + std::to_string(rank);
        for (double w : fit.weights)
            out += " " + number(w);
        out += "\n";
    }
    return out;
}

Outcome<PopularityModel> parsePopularityModel(const std::string& text) {
    PopularityModel model;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool signature = false;
    // One bit per line kind seen: made, train, test, halflife, lambda, prizes, then a rank
    // line and a weights line per fitted rank.
    unsigned seen = 0;
    const auto mark = [&seen](unsigned bit) {
        const bool twice = (seen & bit) != 0;
        seen |= bit;
        return !twice;
    };
    std::vector<double> v;
    std::array<int, FittedRanks> rankLines{};
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#')
            continue;
        const std::string bad = std::to_string(lineNumber) + popularity_text::DamagedLine;
        if (!signature) {
            int version = 0;
            if (w.size() != 2 || w[0] != Signature || !toInt(w[1], version) || version != FormatVersion)
                return damaged(popularity_text::DamagedFormat);
            signature = true;
            continue;
        }
        const std::string& key = w[0];
        bool ok = true;
        if (key == "made") {
            ok = w.size() == 2 && plausibleDate(w[1]) && mark(1u);
            if (ok)
                model.made = w[1];
        } else if (key == "train" || key == "test") {
            int first = 0;
            int last = 0;
            ok = w.size() == 3 && toInt(w[1], first) && toInt(w[2], last) && first >= 1 && last >= first &&
                 mark(key == "train" ? 2u : 4u);
            (key == "train" ? model.trainFirst : model.testFirst) = first;
            (key == "train" ? model.trainLast : model.testLast) = last;
        } else if (key == "halflife" || key == "lambda") {
            ok = values(w, 1, v) && v.size() == 1 && v[0] >= 0.0 && mark(key == "halflife" ? 8u : 16u);
            if (ok)
                (key == "halflife" ? model.halfLife : model.lambda) = v[0];
        } else if (key == "prizes") {
            ok = values(w, 1, v) && v.size() == 5 &&
                 std::all_of(v.begin(), v.end(), [](double p) { return p >= 0; }) && mark(32u);
            if (ok)
                std::copy(v.begin(), v.end(), model.averagePrize.begin());
        } else if (key == "rank" || key == "weights") {
            int rank = 0;
            ok = w.size() >= 2 && toInt(w[1], rank) && rank >= 3 && rank < 3 + FittedRanks && values(w, 2, v);
            if (ok) {
                RankFit& fit = model.fits[static_cast<std::size_t>(rank - 3)];
                const unsigned bit = 64u << (2 * (rank - 3) + (key == "weights" ? 1 : 0));
                if (key == "rank") {
                    ok = v.size() == 4 && v[1] >= 0.0 && mark(bit);
                    if (ok) {
                        rankLines[static_cast<std::size_t>(rank - 3)] = lineNumber;
                        fit.logNormaliser = v[0];
                        fit.sigma = v[1];
                        fit.r2 = v[2];
                        fit.baselineR2 = v[3];
                    }
                } else {
                    // A weight so large that exp() of a ticket's score overflows is no model.
                    ok = v.size() == static_cast<std::size_t>(TicketFeatureCount) &&
                         std::all_of(v.begin(), v.end(), [](double x) { return std::fabs(x) < 20.0; }) &&
                         mark(bit);
                    if (ok)
                        fit.weights = v;
                }
            }
        } else {
            ok = false;
        }
        if (!ok)
            return damaged(bad);
    }
    if (!signature)
        return damaged(popularity_text::DamagedFormat);
    const unsigned all = (64u << (2 * FittedRanks)) - 1u;
    if (seen != all)
        return damaged(popularity_text::DamagedMissing);
    // The normaliser makes an average ticket 1.00; one that is not the weights' own scales
    // every ticket alike, up to 0.00 or infinity.
    for (std::size_t r = 0; r < model.fits.size(); ++r) {
        const RankFit& fit = model.fits[r];
        if (!(std::fabs(fit.logNormaliser - logMeanExpScore(fit.weights)) <= 1e-6))
            return damaged(std::to_string(rankLines[r]) + popularity_text::DamagedLine);
    }
    return model;
}

Outcome<PopularityModel> readPopularityModel(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Refusal{popularity_text::ModelMissing};
    // The real file is a few kilobytes; anything far larger is not ours.
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > (1u << 20))
            return damaged(popularity_text::DamagedFormat);
    }
    return parsePopularityModel(text);
}

double logMeanExpScore(const std::vector<double>& weights) {
    // Every ticket a < b < ... < f, depth first, the score built up number by number: a
    // number adds its own weight and one pair term for each earlier number it pairs with.
    // (The same score as featureScore(ticketFeatures()), a hundred times faster.)
    const auto w = [&weights](std::size_t i) { return i < weights.size() ? weights[i] : 0.0; };
    double total = 0.0;
    double count = 0.0;
    // A running log-sum-exp keeps exp() in range whatever the weights.
    double shift = 0.0;
    std::array<int, 5> decades{};
    auto walk = [&](auto&& self, int depth, int from, double score, int dates, int months) -> void {
        if (depth == 6) {
            if (count == 0.0 || score > shift) {
                total = total * std::exp(shift - score) + 1.0;
                shift = score;
            } else {
                total += std::exp(score - shift);
            }
            count += 1.0;
            return;
        }
        for (int n = from; n <= 43 - (5 - depth); ++n) {
            const std::size_t decade = static_cast<std::size_t>(n / 10);
            const bool date = n <= 31;
            const bool month = n <= 12;
            const double add = w(static_cast<std::size_t>(n - 1)) + w(43) * decades[decade] +
                               (date ? w(44) * dates : 0.0) + (month ? w(45) * months : 0.0);
            ++decades[decade];
            self(self, depth + 1, n + 1, score + add, dates + (date ? 1 : 0), months + (month ? 1 : 0));
            --decades[decade];
        }
    };
    walk(walk, 0, 1, 0.0, 0, 0);
    return std::log(total / count) + shift;
}

double rankPopularity(const PopularityModel& model, const Pattern& ticket, int rank) {
    const RankFit& fit = model.fit(rank <= 3 ? 3 : std::min(rank, 2 + FittedRanks));
    return std::exp(featureScore(fit.weights, ticketFeatures(ticket.numbers())) - fit.logNormaliser);
}

double ticketPopularity(const PopularityModel& model, const Pattern& ticket) {
    return rankPopularity(model, ticket, 4);
}

PayoutRatio payoutRatio(const PopularityModel& model, const Pattern& ticket, int rank) {
    if (rank >= 5)
        return {};
    const double ratio = 1.0 / rankPopularity(model, ticket, rank);
    const double spread = std::exp(model.fit(std::max(rank, 3)).sigma);
    return {ratio, ratio / spread, ratio * spread};
}

double plainExpectedReturn(const PopularityModel& model) {
    double sum = 0.0;
    for (std::size_t r = 0; r < 5; ++r)
        sum += WinningTickets[r] / AllTickets * model.averagePrize[r];
    return sum;
}

double expectedReturn(const PopularityModel& model, const Pattern& ticket) {
    double sum = 0.0;
    for (int rank = 1; rank <= 5; ++rank) {
        const std::size_t r = static_cast<std::size_t>(rank - 1);
        sum +=
            WinningTickets[r] / AllTickets * model.averagePrize[r] * payoutRatio(model, ticket, rank).ratio;
    }
    return sum;
}

ListPopularity summarizeListPopularity(const PopularityModel& model, const PatternList& patterns) {
    ListPopularity summary;
    summary.tickets = patterns.size();
    summary.plainReturn = plainExpectedReturn(model);
    if (patterns.empty())
        return summary;
    double popularity = 0.0;
    double back = 0.0;
    for (const Pattern& p : patterns) {
        popularity += ticketPopularity(model, p);
        back += expectedReturn(model, p);
    }
    summary.meanPopularity = popularity / static_cast<double>(patterns.size());
    summary.expectedReturn = back / static_cast<double>(patterns.size());
    return summary;
}

std::string popularityModelSummary(const PopularityModel& model) {
    char made[256];
    std::snprintf(made, sizeof made, popularity_text::ModelSummaryMade, model.trainFirst, model.trainLast,
                  model.made.c_str());
    char check[256];
    std::snprintf(check, sizeof check, popularity_text::ModelSummaryCheck, model.testFirst, model.testLast,
                  model.fit(4).r2, model.fit(4).baselineR2);
    return std::string(made) + check + popularity_text::ModelSummaryDrift;
}

std::vector<std::size_t> leastPopularOrder(const PatternList& patterns, const PopularityModel& model) {
    std::vector<double> popularity(patterns.size());
    for (std::size_t i = 0; i < patterns.size(); ++i)
        popularity[i] = ticketPopularity(model, patterns[i]);
    std::vector<std::size_t> order(patterns.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&popularity](std::size_t a, std::size_t b) { return popularity[a] < popularity[b]; });
    return order;
}

PatternList extractLeastPopular(const PatternList& patterns, int target, const PopularityModel& model) {
    const std::vector<std::size_t> order = leastPopularOrder(patterns, model);
    const std::size_t keep =
        static_cast<std::size_t>(std::clamp<long>(target, 0, static_cast<long>(patterns.size())));
    PatternList kept;
    kept.reserve(keep);
    for (std::size_t i = 0; i < keep; ++i)
        kept.push_back(patterns[order[i]]);
    return kept;
}

} // namespace tsumugi

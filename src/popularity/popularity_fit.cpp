/*
 * Fits the popularity model from draw history and turns that history into yen returned per ticket.
 * For ranks 3..5, winnerDeviations turns each draw's winner count into a log deviation from its
 * neighbours' median, drawRow builds that draw's regressors, fitDeviations solves a weighted ridge
 * regression and validate scores a fit on the draws after a cut. buildModel runs these steps rank
 * by rank and fills a PopularityModel, which saveModel writes only after it parses back.
 * historyReturns prepares the sums that firstPrizePaid, averageReturn and ticketReturn read.
 */
#include "popularity/popularity_fit.h"

#include "common/files.h"
#include "popularity/popularity_texts.h"
#include "popularity/ticket_features.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace tsumugi::popfit {

namespace {

// Draws on each side of a draw whose known log winner counts give the median it is compared with.
constexpr int Neighbours = 10;
// The fewest draws on either side of the validation cut.
constexpr int MinimumFitDraws = 30;

// Sorts its own copy; an even count averages the two middle values, e.g. {1,2,3,4} gives 2.5.
// Called only with a non-empty list.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Draws are numbered from 1 and stored from index 0, so draw must lie in 1..draws.size().
const DrawFacts& facts(const History& history, int draw) {
    return history.draws[static_cast<std::size_t>(draw - 1)];
}

// Solves A x = b for a symmetric positive definite A (Cholesky), A given row by row.
std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> b) {
    const std::size_t n = b.size();
    // Factors in place: the lower triangle of a becomes L with A = L L^T. Only entries on or below
    // the diagonal are read.
    for (std::size_t j = 0; j < n; ++j) {
        double d = a[j][j];
        for (std::size_t k = 0; k < j; ++k)
            d -= a[j][k] * a[j][k];
        // A zero, negative or NaN pivot means A is not positive definite; the fit throws
        // RefitFailed instead of dividing by it.
        if (!(d > 0.0))
            throw std::runtime_error(popularity_text::RefitFailed);
        a[j][j] = std::sqrt(d);
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = a[i][j];
            for (std::size_t k = 0; k < j; ++k)
                s -= a[i][k] * a[j][k];
            a[i][j] = s / a[j][j];
        }
    }
    // Forward substitution L y = b, with y kept in b.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < i; ++k)
            b[i] -= a[i][k] * b[k];
        b[i] /= a[i][i];
    }
    // Back substitution with L^T, reading column i of L as a[k][i]; i-- > 0 counts down without
    // wrapping size_t.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t k = i + 1; k < n; ++k)
            b[i] -= a[k][i] * b[k];
        b[i] /= a[i][i];
    }
    return b;
}

double predict(const LinearFit& fit, const std::vector<double>& row) {
    double s = fit.intercept;
    for (std::size_t i = 0; i < row.size(); ++i)
        s += fit.weights[i] * row[i];
    return s;
}

} // namespace

// NaN marks a draw that is unknown, had no winners of the rank, or has no known neighbour; targets
// and neighbours both skip it. Example: own log 4 with neighbour logs 2, 3 and 5 gives a median of
// 3 and a deviation of 1.
std::vector<double> winnerDeviations(const History& history, int rank) {
    const int last = static_cast<int>(history.draws.size());
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> logs(history.draws.size(), none);
    for (int d = 1; d <= last; ++d) {
        const DrawFacts& f = facts(history, d);
        const long long w = f.winners[static_cast<std::size_t>(rank - 1)];
        if (f.known && w > 0)
            logs[static_cast<std::size_t>(d - 1)] = std::log(static_cast<double>(w));
    }
    std::vector<double> deviations(history.draws.size(), none);
    for (int d = 1; d <= last; ++d) {
        const double own = logs[static_cast<std::size_t>(d - 1)];
        if (std::isnan(own))
            continue;
        std::vector<double> around;
        // The window is clipped at draw 1 and at the last draw, so draws near either end have
        // fewer neighbours.
        for (int e = std::max(1, d - Neighbours); e <= std::min(last, d + Neighbours); ++e)
            if (e != d && !std::isnan(logs[static_cast<std::size_t>(e - 1)]))
                around.push_back(logs[static_cast<std::size_t>(e - 1)]);
        if (!around.empty())
            deviations[static_cast<std::size_t>(d - 1)] = own - median(around);
    }
    return deviations;
}

// The ticket features of the draw's winning numbers, cut to BaseFeatureCount without pair terms.
// With salesTerm the carry-over into the draw is appended last as log1p(yen)/20, which is 0 for
// draw 1 and after a draw that carried nothing.
std::vector<double> drawRow(const History& history, int draw, FeatureSet set) {
    const tsumugi::TicketFeatures f = tsumugi::ticketFeatures(facts(history, draw).numbers);
    std::vector<double> row(
        f.begin(), f.begin() + (set.pairTerms ? tsumugi::TicketFeatureCount : tsumugi::BaseFeatureCount));
    if (set.salesTerm) {
        const long long carryIn = draw > 1 ? facts(history, draw - 1).carryOut : 0;
        row.push_back(std::log1p(static_cast<double>(carryIn)) / 20.0);
    }
    return row;
}

LinearFit fitDeviations(const History& history, const std::vector<double>& deviations,
                        const FitSettings& settings) {
    std::vector<std::vector<double>> rows;
    std::vector<double> targets;
    std::vector<double> weights;
    for (int d = settings.trainFirst; d <= settings.trainLast; ++d) {
        const double y = deviations[static_cast<std::size_t>(d - 1)];
        if (std::isnan(y))
            continue;
        rows.push_back(drawRow(history, d, settings.features));
        targets.push_back(y);
        // A draw halfLife draws before trainLast weighs 0.5, one twice as far back 0.25; halfLife
        // 0 weighs every draw 1.
        weights.push_back(
            settings.halfLife > 0.0 ? std::pow(0.5, (settings.trainLast - d) / settings.halfLife) : 1.0);
    }
    // With no usable target there is no row width and nothing to average.
    if (rows.empty())
        throw std::runtime_error(popularity_text::RefitTooFewDraws);
    const std::size_t p = rows.front().size();
    // Centre on the weighted means, so the intercept stays out of the penalty.
    double total = 0.0;
    std::vector<double> meanX(p, 0.0);
    double meanY = 0.0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        total += weights[r];
        meanY += weights[r] * targets[r];
        for (std::size_t j = 0; j < p; ++j)
            meanX[j] += weights[r] * rows[r][j];
    }
    meanY /= total;
    for (double& m : meanX)
        m /= total;
    std::vector<std::vector<double>> a(p, std::vector<double>(p, 0.0));
    std::vector<double> b(p, 0.0);
    std::vector<double> x(p);
    // Accumulates the lower triangle of the weighted normal equations on centred data. A zero
    // centred entry would add nothing to its row, so it is skipped.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t j = 0; j < p; ++j)
            x[j] = rows[r][j] - meanX[j];
        const double y = targets[r] - meanY;
        for (std::size_t i = 0; i < p; ++i) {
            if (x[i] == 0.0)
                continue;
            b[i] += weights[r] * x[i] * y;
            for (std::size_t j = 0; j <= i; ++j)
                a[i][j] += weights[r] * x[i] * x[j];
        }
    }
    // Mirrors the lower triangle and adds lambda to the diagonal only. With lambda 0, a feature
    // that is constant over the training draws centres to zero, leaves a zero pivot, and solve
    // throws.
    for (std::size_t i = 0; i < p; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            a[j][i] = a[i][j];
        a[i][i] += settings.lambda;
    }
    LinearFit fit;
    fit.weights = solve(std::move(a), std::move(b));
    fit.means = meanX;
    // Undoes the centring, so predict works on raw rows; means is kept so that validate can hold
    // the sales term at its training mean.
    fit.intercept = meanY;
    for (std::size_t j = 0; j < p; ++j)
        fit.intercept -= fit.weights[j] * meanX[j];
    return fit;
}

// R^2 is 1 − residual/spread around the scored draws' own mean, 0 when every target is equal;
// sigma is the root mean squared error.
Validation validate(const History& history, const std::vector<double>& deviations, const LinearFit& fit,
                    FeatureSet features, int first, int last, bool holdSales) {
    std::vector<double> ys;
    std::vector<double> predicted;
    for (int d = first; d <= last; ++d) {
        const double y = deviations[static_cast<std::size_t>(d - 1)];
        if (std::isnan(y))
            continue;
        ys.push_back(y);
        std::vector<double> row = drawRow(history, d, features);
        // drawRow appends the sales term last, so the last entry of both the row and means is that
        // term.
        if (holdSales && features.salesTerm)
            row.back() = fit.means.back();
        predicted.push_back(predict(fit, row));
    }
    Validation v;
    v.draws = static_cast<int>(ys.size());
    // With no scored draws, r2 and sigma keep their defaults.
    if (ys.empty())
        return v;
    double mean = 0.0;
    for (double y : ys)
        mean += y;
    mean /= static_cast<double>(ys.size());
    double residual = 0.0;
    double spread = 0.0;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        residual += (ys[i] - predicted[i]) * (ys[i] - predicted[i]);
        spread += (ys[i] - mean) * (ys[i] - mean);
    }
    v.r2 = spread > 0.0 ? 1.0 - residual / spread : 0.0;
    v.sigma = std::sqrt(residual / static_cast<double>(ys.size()));
    return v;
}

// Three quarters of the last known draw, rounded down to whole hundreds when that leaves at least
// 100, plus one. Examples: 1850 → 1387 → 1300 → 1301, and 120 → 90 → 91.
int validationStart(int lastKnown) {
    const int threeQuarters = lastKnown * 3 / 4;
    const int hundreds = threeQuarters / 100 * 100;
    return (hundreds >= 100 ? hundreds : threeQuarters) + 1;
}

History historyFromRecord(const ResultsRecord& record) {
    History history;
    const std::int32_t last = record.lastDraw();
    history.draws.resize(static_cast<std::size_t>(std::max(last, 0)));
    for (std::int32_t d = 1; d <= last; ++d) {
        DrawFacts& f = history.draws[static_cast<std::size_t>(d - 1)];
        f.draw = d;
        const DrawResult* r = record.find(d);
        // Every draw 1..lastDraw gets its number. known is set only when the numbers, all winners
        // and all prizes are present; carry-over defaults to 0.
        if (r == nullptr || !r->numbers)
            continue;
        std::copy(r->numbers->begin(), r->numbers->end(), f.numbers.begin());
        f.carryOut = r->carryover.value_or(0);
        if (!r->winnersKnown() || !r->prizesKnown())
            continue;
        for (std::size_t i = 0; i < 5; ++i) {
            f.winners[i] = *r->winners[i];
            f.prizes[i] = *r->prizes[i];
        }
        f.known = true;
    }
    return history;
}

namespace {

// Yen per winning ticket: what the rank paid over how many tickets won it. (A mean over
// the draws would count a draw of few winners, whose tickets were unpopular, as much as
// one of many, and so already hold the payout ratios.) The draws weigh as in the fit:
// the ranks' shares of the pool have changed over the years, and the recent ones hold.
std::array<double, 5> averagePrizes(const History& history, int lastKnown, double halfLife) {
    std::array<double, 5> average{};
    for (std::size_t r = 0; r < 5; ++r) {
        double paid = 0.0;
        double winners = 0.0;
        for (const DrawFacts& f : history.draws)
            if (f.known && f.winners[r] > 0 && f.prizes[r] > 0) {
                // A draw halfLife draws before lastKnown counts half.
                const double weight = std::pow(0.5, (lastKnown - f.draw) / halfLife);
                paid += weight * static_cast<double>(f.prizes[r]) * static_cast<double>(f.winners[r]);
                winners += weight * static_cast<double>(f.winners[r]);
            }
        // Rounded to whole yen; a rank with no paying draw gets 0.
        average[r] = winners > 0.0 ? std::round(paid / winners) : 0.0;
    }
    return average;
}

} // namespace

// Returns nullopt once keepRunning turns false between fits.
std::optional<Build> buildModel(const History& history, const Method& given, const std::string& made,
                                std::atomic<int>& progress, const std::atomic<bool>& keepRunning) {
    Build build;
    // lastKnown ends as the highest draw with full winners and prizes.
    for (const DrawFacts& f : history.draws)
        if (f.known)
            build.lastKnown = f.draw;
    Method method = given;
    // A validationFirst of 0 means the cut is chosen from the history.
    if (method.validationFirst == 0)
        method.validationFirst = validationStart(build.lastKnown);
    // Too few draws before or after the cut leave nothing to fit or to check.
    if (method.validationFirst <= MinimumFitDraws ||
        build.lastKnown < method.validationFirst + MinimumFitDraws)
        throw std::runtime_error(popularity_text::RefitTooFewDraws);
    tsumugi::PopularityModel& model = build.model;
    model.made = made;
    // Training covers 1..lastKnown and testing starts above 30, so the test range lies inside
    // training as the model reader demands.
    model.trainFirst = 1;
    model.trainLast = build.lastKnown;
    model.testFirst = method.validationFirst;
    model.testLast = build.lastKnown;
    model.halfLife = method.halfLife;
    model.lambda = method.lambda;

    model.averagePrize = averagePrizes(history, build.lastKnown, method.halfLife);

    const FeatureSet plainSet{false, false};
    const FeatureSet plainSalesSet{false, true};
    const FeatureSet fullSet{true, true};
    // Five fits a rank: the four checked on the validation draws and the one kept.
    constexpr int Steps = 5 * FittedRanks;
    int step = 0;
    // Each finished fit sets progress to step*100/Steps and reports whether to go on.
    const auto stepDone = [&]() {
        ++step;
        progress = step * 100 / Steps;
        return keepRunning.load();
    };
    progress = 0;
    for (int rank = 3; rank <= 5; ++rank) {
        if (!keepRunning)
            return std::nullopt;
        const std::vector<double> dev = winnerDeviations(history, rank);
        RankReport report;
        report.rank = rank;
        // The checked fits stop before the cut, so no validation draw is trained on.
        const int trainLast = method.validationFirst - 1;
        const auto check = [&](FeatureSet set, double halfLife, bool holdSales) {
            const LinearFit fit = fitDeviations(history, dev, {1, trainLast, halfLife, method.lambda, set});
            return validate(history, dev, fit, set, method.validationFirst, build.lastKnown, holdSales);
        };
        // The plain fits use no half-life, so every training draw weighs the same.
        report.plain = check(plainSet, 0.0, false);
        if (!stepDone())
            return std::nullopt;
        report.plainSales = check(plainSalesSet, 0.0, false);
        if (!stepDone())
            return std::nullopt;
        report.model = check(fullSet, method.halfLife, false);
        if (!stepDone())
            return std::nullopt;
        // Repeats the full fit but scores it with the sales term held at its mean, leaving only
        // the tickets' own part to vary.
        report.tickets = check(fullSet, method.halfLife, true);
        if (!stepDone())
            return std::nullopt;

        // The kept fit trains on every known draw; its validation figures come from the checked
        // fits above.
        const LinearFit shipped =
            fitDeviations(history, dev, {1, build.lastKnown, method.halfLife, method.lambda, fullSet});
        if (!stepDone())
            return std::nullopt;
        tsumugi::RankFit& fit = model.fits[static_cast<std::size_t>(rank - 3)];
        // Only the first TicketFeatureCount weights are kept, dropping the sales term that drawRow
        // puts last.
        fit.weights.assign(shipped.weights.begin(), shipped.weights.begin() + tsumugi::TicketFeatureCount);
        tsumugi::setNormalisers(fit);
        fit.sigma = report.model.sigma;
        fit.ticketR2 = report.tickets.r2;
        fit.baselineR2 = report.plain.r2;
        fit.wholeR2 = report.model.r2;
        build.ranks.push_back(report);
    }
    build.paid = paidBack(history, model.trainFirst, model.trainLast);
    progress = 100;
    return build;
}

// Runs the build without cancelling, so when it returns instead of throwing the optional holds a
// value.
Build buildModel(const History& history, const Method& method, const std::string& made) {
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    return *buildModel(history, method, made, progress, keepRunning);
}

std::string todayDate() {
    // The current UTC day, written as YYYY-MM-DD for the model file's made line.
    const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

Outcome<PopularityModel> saveModel(const PopularityModel& model, const std::filesystem::path& file) {
    const std::string text = formatPopularityModel(model);
    // The formatted text must pass the reader's checks before anything is written; the parsed
    // model is what is returned.
    Outcome<PopularityModel> check = parsePopularityModel(text);
    if (!check.ok())
        return check;
    std::error_code ec;
    // A failure here is left to the write, which then reports it as a Refusal.
    std::filesystem::create_directories(file.parent_path(), ec);
    try {
        writeFileAtomically(file, text);
    } catch (const FileError& e) {
        return Refusal{e.what()};
    }
    return check;
}

// Over the known draws in first..last, clipped to the history: the total yen paid per ticket sold.
// Tickets sold are estimated as the 5等 winners divided by the 5等 chance.
PaidBack paidBack(const History& history, int first, int last) {
    PaidBack back;
    double paid = 0.0;
    double fifthWinners = 0.0;
    for (int d = std::max(first, 1); d <= std::min(last, static_cast<int>(history.draws.size())); ++d) {
        const DrawFacts& f = facts(history, d);
        if (!f.known)
            continue;
        ++back.draws;
        for (std::size_t r = 0; r < 5; ++r)
            paid += static_cast<double>(f.prizes[r]) * static_cast<double>(f.winners[r]);
        fifthWinners += static_cast<double>(f.winners[4]);
    }
    back.ticketsSold = fifthWinners / tsumugi::rankChance(5);
    back.perTicket = back.ticketsSold > 0.0 ? paid / back.ticketsSold : 0.0;
    return back;
}

ReturnRange expectedReturnRange(const tsumugi::PopularityModel& model) {
    // Every ticket a < b < ... < f, depth first, both fits' scores built up number by
    // number: a number adds its own weight and a pair term for each earlier number it pairs
    // with. The same figures as expectedReturn(), without making six million patterns.
    const tsumugi::RankFit& third = model.fit(3);
    const tsumugi::RankFit& fourth = model.fit(4);
    const auto w = [](const tsumugi::RankFit& fit, std::size_t i) {
        return i < fit.weights.size() ? fit.weights[i] : 0.0;
    };
    const auto prize = [&model](int rank) { return model.averagePrize[static_cast<std::size_t>(rank - 1)]; };
    // The 2等 and 3等 terms scale with the rank-3 fit's inverse popularity, 4等 with the rank-4
    // fit's, and 5等 is the same for every ticket.
    const double firstScale = prize(1) / third.meanInversePopularity;
    const double thirdScale =
        (tsumugi::rankChance(2) * prize(2) + tsumugi::rankChance(3) * prize(3)) / third.meanInversePopularity;
    const double fourthScale = tsumugi::rankChance(4) * prize(4) / fourth.meanInversePopularity;
    const double fifth = tsumugi::rankChance(5) * prize(5);
    ReturnRange range;
    double total = 0.0;
    double count = 0.0;
    std::array<int, 5> decades{};
    auto walk = [&](auto&& self, int depth, int from, double s3, double s4, int dates, int months) -> void {
        if (depth == 6) {
            // exp(logNormaliser − score) is the ticket's inverse popularity under each fit; only
            // the 1等 share is capped.
            const double inverse3 = std::exp(third.logNormaliser - s3);
            const double inverse4 = std::exp(fourth.logNormaliser - s4);
            const double back =
                tsumugi::rankChance(1) * std::min(firstScale * inverse3, tsumugi::FirstPrizeCap) +
                thirdScale * inverse3 + fourthScale * inverse4 + fifth;
            total += back;
            count += 1.0;
            range.highest = std::max(range.highest, back);
            return;
        }
        // The upper bound leaves room for the numbers still to come: at depth 0 the first number
        // is at most 38.
        for (int n = from; n <= 43 - (5 - depth); ++n) {
            const std::size_t decade = static_cast<std::size_t>(n / 10);
            const bool date = n <= 31;
            const bool month = n <= 12;
            // Adds the number's own weight (index n−1), weight 43 times the earlier numbers in its
            // decade, and weights 44 and 45 times the earlier numbers up to 31 or 12 when n is
            // itself up to 31 or 12. Missing weights count 0.
            const auto add = [&](const tsumugi::RankFit& fit) {
                return w(fit, static_cast<std::size_t>(n - 1)) + w(fit, 43) * decades[decade] +
                       (date ? w(fit, 44) * dates : 0.0) + (month ? w(fit, 45) * months : 0.0);
            };
            const double a3 = add(third);
            const double a4 = add(fourth);
            // decades counts the chosen numbers per decade (n/10: 0..4) on the current path and is
            // restored after the call.
            ++decades[decade];
            self(self, depth + 1, n + 1, s3 + a3, s4 + a4, dates + (date ? 1 : 0), months + (month ? 1 : 0));
            --decades[decade];
        }
    };
    walk(walk, 0, 1, 0.0, 0.0, 0, 0);
    // count is C(43,6) here, since each ticket is reached once.
    range.mean = total / count;
    return range;
}

namespace {

// Sales have changed over the years: the tickets of a coming draw are those of the latest.
constexpr int RecentDraws = 100;
// The 1等 cap with a carry-over was 400,000,000円 before this draw.
constexpr int CarriedCapRaisedAt = 1154;
constexpr double OldFirstPrizeCapCarried = 400000000.0;

// What a carry-over adds to the 1等 prize a winning ticket expects (see historyReturns).
double carriedFirstPrize(const HistoryReturns& history, double carryover, double popularity) {
    if (!(carryover > 0.0) || history.ticketsPerDraw <= 0.0)
        return 0.0;
    // pool is one draw's 1等 pool in yen; others is the Poisson mean of other winning tickets of
    // this popularity.
    const double pool = history.firstPoolPerTicket * history.ticketsPerDraw;
    const double others = history.ticketsPerDraw * rankChance(1) * popularity;
    double added = 0.0;
    double chance = std::exp(-others); // of k other winners, Poisson
    double seen = 0.0;
    // Sums, over k other winners, the gain of sharing pool plus carry-over under the carried cap
    // rather than the pool alone under the plain cap. Each term is weighted by its Poisson chance;
    // the loop stops at 10000 terms or once the chances seen reach 1 − 1e-15.
    for (int k = 0; k < 10000 && seen < 1.0 - 1e-15; ++k) {
        const double share = static_cast<double>(k + 1);
        added += chance * (std::min(FirstPrizeCapCarried, (pool + carryover) / share) -
                           std::min(FirstPrizeCap, pool / share));
        seen += chance;
        // P(k+1) = P(k) · others / (k+1).
        chance *= others / share;
    }
    return added;
}

} // namespace

// Tickets per draw are estimated as 5等 winners over their chance. When no tickets were sold, the
// result comes back with draws 0 and no suffix sums.
HistoryReturns historyReturns(const History& history) {
    HistoryReturns back;
    std::array<double, 5> paid{};
    double sold = 0.0;
    std::vector<double> perDraw;
    long long lastCarry = 0;
    for (const DrawFacts& f : history.draws) {
        const long long carryIn =
            f.draw > 1 ? history.draws[static_cast<std::size_t>(f.draw - 2)].carryOut : 0;
        if (!f.known)
            continue;
        if (f.winners[0] > 0 && f.prizes[0] > 0) {
            // threshold = cap/prize is the factor at which this draw's prize would reach the cap
            // then in force.
            const double cap = carryIn == 0                  ? FirstPrizeCap
                               : f.draw < CarriedCapRaisedAt ? OldFirstPrizeCapCarried
                                                             : FirstPrizeCapCarried;
            const double prize = static_cast<double>(f.prizes[0]);
            back.firstWins.push_back({static_cast<double>(f.winners[0]), prize, cap / prize});
        }
        ++back.draws;
        back.lastDraw = f.draw;
        for (std::size_t r = 0; r < 5; ++r)
            paid[r] += static_cast<double>(f.prizes[r]) * static_cast<double>(f.winners[r]);
        const double tickets = static_cast<double>(f.winners[4]) / rankChance(5);
        sold += tickets;
        perDraw.push_back(tickets);
        lastCarry = f.carryOut;
    }
    if (sold <= 0.0) {
        back.draws = 0;
        return back;
    }
    back.ticketsSold = sold;
    // Sorted by threshold so that firstPrizePaid can split capped from uncapped draws by binary
    // search.
    std::sort(back.firstWins.begin(), back.firstWins.end(),
              [](const FirstPrizeDraw& a, const FirstPrizeDraw& b) { return a.threshold < b.threshold; });
    back.paidAbove.assign(back.firstWins.size() + 1, 0.0);
    back.capsAbove.assign(back.firstWins.size() + 1, 0.0);
    // Suffix sums: entry i covers draws i onward, and the extra last entry stays 0. capsAbove adds
    // winners × cap, since prize × threshold equals the cap.
    for (std::size_t i = back.firstWins.size(); i-- > 0;) {
        const FirstPrizeDraw& d = back.firstWins[i];
        back.paidAbove[i] = back.paidAbove[i + 1] + d.winners * d.prize;
        back.capsAbove[i] = back.capsAbove[i + 1] + d.winners * d.prize * d.threshold;
    }
    for (std::size_t r = 0; r < 5; ++r)
        back.paidPerTicket[r] = paid[r] / sold;
    // The pools put in were paid out, but for what the last draw carries on.
    back.firstPoolPerTicket = (paid[0] + static_cast<double>(lastCarry)) / sold;
    const std::size_t recent = std::min<std::size_t>(perDraw.size(), RecentDraws);
    double recentSold = 0.0;
    for (std::size_t i = perDraw.size() - recent; i < perDraw.size(); ++i)
        recentSold += perDraw[i];
    // recent is at least 1 here, because sold > 0 means a draw was counted.
    back.ticketsPerDraw = recentSold / static_cast<double>(recent);
    return back;
}

// The 1等 yen per ticket had every past prize been scaled by ratio. Example: thresholds 1.5 and 3
// with ratio 2 cap the first draw and pay the second at twice its prize.
double firstPrizePaid(const HistoryReturns& history, double ratio) {
    // Without sales the suffix sums were never filled and there is nothing to divide by.
    if (history.ticketsSold <= 0.0)
        return 0.0;
    const auto& wins = history.firstWins;
    const auto from = std::upper_bound(wins.begin(), wins.end(), ratio,
                                       [](double r, const FirstPrizeDraw& d) { return r < d.threshold; });
    const auto i = static_cast<std::size_t>(from - wins.begin());
    // Below i the cap holds; from i on the prize times the ratio is paid.
    const double capped = history.capsAbove.front() - history.capsAbove[i];
    return (capped + ratio * history.paidAbove[i]) / history.ticketsSold;
}

double averageReturn(const HistoryReturns& history, double carryover) {
    double sum = 0.0;
    for (double paid : history.paidPerTicket)
        sum += paid;
    // A ticket of average popularity, 1.0, gets every rank's paid-per-ticket plus the carry-over's
    // 1等 addition.
    return sum + rankChance(1) * carriedFirstPrize(history, carryover, 1.0);
}

double ticketReturn(const PopularityModel& model, const HistoryReturns& history, const Pattern& ticket,
                    double carryover) {
    // 1等 goes through firstPrizePaid at the ticket's payout ratio, and ranks 2..5 scale their
    // paid-per-ticket by theirs.
    double sum = firstPrizePaid(history, payoutRatio(model, ticket, 1).ratio);
    for (int rank = 2; rank <= 5; ++rank)
        sum += history.paidPerTicket[static_cast<std::size_t>(rank - 1)] *
               payoutRatio(model, ticket, rank).ratio;
    return sum + rankChance(1) * carriedFirstPrize(history, carryover, rankPopularity(model, ticket, 1));
}

ListPopularity summarizeListPopularity(const PopularityModel& model, const HistoryReturns& history,
                                       const PatternList& patterns, double carryover) {
    return tsumugi::summarizeListPopularity(
        model, patterns, averageReturn(history, carryover),
        [&](const Pattern& p) { return ticketReturn(model, history, p, carryover); });
}

} // namespace tsumugi::popfit

/*
 * Fits the popularity model from the published draw history. For each of ranks 3 to 5, a draw's
 * log winner count is compared with the median over its neighbouring draws. That deviation is
 * fitted by weighted ridge regression on the drawn numbers' ticket features, plus an optional
 * carry-over term. buildModel trains on the early draws and validates on the later ones for four
 * feature sets, then refits on every known draw. It stores the weights, the weighted prize per
 * winner and the fit statistics in the model, sums the expected return over every ticket, and
 * formatReport turns the result into a markdown account.
 */
#include "fit.h"

#include "popularity/ticket_features.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace popfit {

namespace {

// Half-width of the window that winnerDeviations takes a median over: up to ten draws on each
// side, fewer at the ends of the history.
constexpr int Neighbours = 10;

// Takes its vector by value because sorting reorders it. Callers pass at least one value, since an
// empty vector has no middle. Example: {1, 3, 2, 4} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 =
// 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Draws are numbered from 1 and stored in order, so draw d lives at index d - 1. The caller keeps
// d between 1 and the size of the history.
const DrawFacts& facts(const History& history, int draw) {
    return history.draws[static_cast<std::size_t>(draw - 1)];
}

// Solves A x = b for a symmetric positive definite A (Cholesky), A given row by row.
std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> b) {
    // Only the lower triangle is read. It is overwritten with the factor L, so that A = L L^T.
    // Then L y = b is solved forward and L^T x = y backward, reading L's transpose as a[k][i].
    const std::size_t n = b.size();
    for (std::size_t j = 0; j < n; ++j) {
        double d = a[j][j];
        for (std::size_t k = 0; k < j; ++k)
            d -= a[j][k] * a[j][k];
        // Written as !(d > 0) so that a NaN pivot throws, as well as a zero or negative one.
        if (!(d > 0.0))
            throw std::runtime_error("the normal equations are singular");
        a[j][j] = std::sqrt(d);
        for (std::size_t i = j + 1; i < n; ++i) {
            double s = a[i][j];
            for (std::size_t k = 0; k < j; ++k)
                s -= a[i][k] * a[j][k];
            a[i][j] = s / a[j][j];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < i; ++k)
            b[i] -= a[i][k] * b[k];
        b[i] /= a[i][i];
    }
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t k = i + 1; k < n; ++k)
            b[i] -= a[k][i] * b[k];
        b[i] /= a[i][i];
    }
    return b;
}

// row must be no longer than fit.weights; validate builds its rows with the same feature set as
// the fit.
double predict(const LinearFit& fit, const std::vector<double>& row) {
    double s = fit.intercept;
    for (std::size_t i = 0; i < row.size(); ++i)
        s += fit.weights[i] * row[i];
    return s;
}

} // namespace

std::vector<double> winnerDeviations(const History& history, int rank) {
    const int last = static_cast<int>(history.draws.size());
    const double none = std::numeric_limits<double>::quiet_NaN();
    // NaN marks a draw with no log: an unknown draw, or a draw with no winner at this rank, whose
    // logarithm is undefined.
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
        // The window is clipped to draws 1 to last and skips the draw itself and any NaN
        // neighbour. For example, draw 3 looks at draws 1, 2 and 4 to 13.
        for (int e = std::max(1, d - Neighbours); e <= std::min(last, d + Neighbours); ++e)
            if (e != d && !std::isnan(logs[static_cast<std::size_t>(e - 1)]))
                around.push_back(logs[static_cast<std::size_t>(e - 1)]);
        // A draw with no usable neighbour keeps NaN, so it is left out of every fit and
        // validation.
        if (!around.empty())
            deviations[static_cast<std::size_t>(d - 1)] = own - median(around);
    }
    return deviations;
}

std::vector<double> drawRow(const History& history, int draw, FeatureSet set) {
    const tsumugi::TicketFeatures f = tsumugi::ticketFeatures(facts(history, draw).numbers);
    // The ticket features hold the base terms first, so cutting at BaseFeatureCount drops the pair
    // terms.
    std::vector<double> row(
        f.begin(), f.begin() + (set.pairTerms ? tsumugi::TicketFeatureCount : tsumugi::BaseFeatureCount));
    if (set.salesTerm) {
        // The carry-in is the previous draw's carry-out, and draw 1 has none. log1p keeps a zero
        // carry at 0, and a carry of e^20 - 1 gives 1. The term is appended last, which validate
        // and buildModel rely on when they replace or drop it.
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
        // With half-life h, a draw h draws before trainLast weighs 0.5 and one 2h before weighs
        // 0.25. A half-life of 0 gives every draw weight 1.
        weights.push_back(
            settings.halfLife > 0.0 ? std::pow(0.5, (settings.trainLast - d) / settings.halfLife) : 1.0);
    }
    if (rows.empty())
        throw std::runtime_error("no training draws");
    // Every row has the same length because all rows come from one feature set.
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
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t j = 0; j < p; ++j)
            x[j] = rows[r][j] - meanX[j];
        const double y = targets[r] - meanY;
        for (std::size_t i = 0; i < p; ++i) {
            // A zero centred value adds nothing to b[i] or to row i of A. The entries it would add
            // in later rows are products with it too, so skipping it changes nothing.
            if (x[i] == 0.0)
                continue;
            b[i] += weights[r] * x[i] * y;
            for (std::size_t j = 0; j <= i; ++j)
                a[i][j] += weights[r] * x[i] * x[j];
        }
    }
    // Only the lower triangle was summed, so mirroring it gives the full matrix. lambda goes on
    // the diagonal of the centred weights only, so the intercept is never shrunk.
    for (std::size_t i = 0; i < p; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            a[j][i] = a[i][j];
        a[i][i] += settings.lambda;
    }
    LinearFit fit;
    fit.weights = solve(std::move(a), std::move(b));
    fit.means = meanX;
    // Centring makes the intercept meanY minus the weights times meanX, so predict works on
    // uncentred rows. The means are kept so that validate can hold the sales term at its training
    // mean.
    fit.intercept = meanY;
    for (std::size_t j = 0; j < p; ++j)
        fit.intercept -= fit.weights[j] * meanX[j];
    return fit;
}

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
        // Holding the last entry, the sales term, at its training mean removes the carry-over's
        // share and leaves the tickets' own part.
        if (holdSales && features.salesTerm)
            row.back() = fit.means.back();
        predicted.push_back(predict(fit, row));
    }
    Validation v;
    v.draws = static_cast<int>(ys.size());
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
    // R^2 is measured against the validation draws' own mean, so a fit worse than that mean gives
    // a negative value, and a constant target gives 0. sigma is the root mean square residual in
    // log units.
    v.r2 = spread > 0.0 ? 1.0 - residual / spread : 0.0;
    v.sigma = std::sqrt(residual / static_cast<double>(ys.size()));
    return v;
}

Build buildModel(const History& history, const Method& method, const std::string& made) {
    Build build;
    // lastKnown ends as the draw number of the last known entry, in the history's order.
    for (const DrawFacts& f : history.draws)
        if (f.known)
            build.lastKnown = f.draw;
    // Requires the known draws to run past validationFirst, so the validation range holds at least
    // two draws.
    if (build.lastKnown <= method.validationFirst)
        throw std::runtime_error("the history ends before the validation draws");

    tsumugi::PopularityModel& model = build.model;
    model.made = made;
    model.trainFirst = 1;
    model.trainLast = build.lastKnown;
    model.testFirst = method.validationFirst;
    model.testLast = build.lastKnown;
    model.halfLife = method.halfLife;
    model.lambda = method.lambda;

    // Yen per winning ticket: what the rank paid over how many tickets won it. (A mean over
    // the draws would count a draw of few winners, whose tickets were unpopular, as much as
    // one of many, and so already hold the payout ratios.) The draws weigh as in the fit:
    // the ranks' shares of the pool have changed over the years, and the recent ones hold.
    for (std::size_t r = 0; r < 5; ++r) {
        double paid = 0.0;
        double winners = 0.0;
        for (const DrawFacts& f : history.draws)
            if (f.known && f.winners[r] > 0 && f.prizes[r] > 0) {
                const double weight = std::pow(0.5, (build.lastKnown - f.draw) / method.halfLife);
                paid += weight * static_cast<double>(f.prizes[r]) * static_cast<double>(f.winners[r]);
                winners += weight * static_cast<double>(f.winners[r]);
            }
        // Example: weights 1 and 0.5, prizes 1000 and 2000, with 10 and 20 winners. Paid is 10000
        // + 0.5 x 40000 = 30000 over 10 + 10 = 20 weighted winners, so 1500 yen. A rank with no
        // qualifying draw gets 0.
        model.averagePrize[r] = winners > 0.0 ? std::round(paid / winners) : 0.0;
    }

    const FeatureSet plainSet{false, false};
    const FeatureSet plainSalesSet{false, true};
    const FeatureSet fullSet{true, true};
    for (int rank = 3; rank <= 5; ++rank) {
        const std::vector<double> dev = winnerDeviations(history, rank);
        RankReport report;
        report.rank = rank;
        // The four checks train on the draws before validationFirst and validate up to lastKnown.
        // The two plain checks weigh every draw alike by passing a half-life of 0.
        const int trainLast = method.validationFirst - 1;
        const auto check = [&](FeatureSet set, double halfLife, bool holdSales) {
            const LinearFit fit = fitDeviations(history, dev, {1, trainLast, halfLife, method.lambda, set});
            return validate(history, dev, fit, set, method.validationFirst, build.lastKnown, holdSales);
        };
        report.plain = check(plainSet, 0.0, false);
        report.plainSales = check(plainSalesSet, 0.0, false);
        report.model = check(fullSet, method.halfLife, false);
        report.tickets = check(fullSet, method.halfLife, true);

        // The shipped fit is refitted on every known draw after validation, so its validation
        // figures come from the earlier, shorter fit.
        const LinearFit shipped =
            fitDeviations(history, dev, {1, build.lastKnown, method.halfLife, method.lambda, fullSet});
        // fits holds ranks 3, 4 and 5 at indexes 0, 1 and 2.
        tsumugi::RankFit& fit = model.fits[static_cast<std::size_t>(rank - 3)];
        // The full set's sales weight is last, past TicketFeatureCount, so this copy drops it.
        // setNormalisers must follow once the weights are in place.
        fit.weights.assign(shipped.weights.begin(), shipped.weights.begin() + tsumugi::TicketFeatureCount);
        tsumugi::setNormalisers(fit);
        fit.sigma = report.model.sigma;
        fit.ticketR2 = report.tickets.r2;
        fit.baselineR2 = report.plain.r2;
        fit.wholeR2 = report.model.r2;
        build.ranks.push_back(report);
    }
    build.paid = paidBack(history, model.trainFirst, model.trainLast);
    build.returns = expectedReturnRange(model);
    return build;
}

PaidBack paidBack(const History& history, int first, int last) {
    PaidBack back;
    double paid = 0.0;
    double fifthWinners = 0.0;
    // The range is clipped to the draws held, and unknown draws are skipped without being counted.
    for (int d = std::max(first, 1); d <= std::min(last, static_cast<int>(history.draws.size())); ++d) {
        const DrawFacts& f = facts(history, d);
        if (!f.known)
            continue;
        ++back.draws;
        for (std::size_t r = 0; r < 5; ++r)
            paid += static_cast<double>(f.prizes[r]) * static_cast<double>(f.winners[r]);
        fifthWinners += static_cast<double>(f.winners[4]);
    }
    // Tickets sold are estimated as the 5等 winners divided by that rank's chance. perTicket is
    // every prize paid over that estimate, or 0 when no 5等 winner is known.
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
    // The scales turn a ticket's inverse popularity into its payout ratio by dividing by the mean
    // over all tickets. 1等, 2等 and 3等 use the 3等 fit, 4等 uses its own, and 5等 is a fixed chance
    // times prize.
    const double firstScale = prize(1) / third.meanInversePopularity;
    const double thirdScale =
        (tsumugi::rankChance(2) * prize(2) + tsumugi::rankChance(3) * prize(3)) / third.meanInversePopularity;
    const double fourthScale = tsumugi::rankChance(4) * prize(4) / fourth.meanInversePopularity;
    const double fifth = tsumugi::rankChance(5) * prize(5);
    ReturnRange range;
    double total = 0.0;
    double count = 0.0;
    std::array<int, 5> decades{};
    // The lambda takes itself as self because a lambda cannot name itself for recursion. s3 and s4
    // are the scores so far, and dates and months count the earlier numbers at or below 31 and at
    // or below 12.
    auto walk = [&](auto&& self, int depth, int from, double s3, double s4, int dates, int months) -> void {
        if (depth == 6) {
            // A higher score means a more popular ticket, so its inverse popularity, and with it
            // the return, is smaller.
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
        // The bound leaves room for the numbers still to come. At depth 0 the first number goes no
        // higher than 38, so that 39 to 43 remain for the other five.
        for (int n = from; n <= 43 - (5 - depth); ++n) {
            // Numbers 1 to 9 fall in decade 0 and 40 to 43 in decade 4, and the five counters
            // cover these decades.
            const std::size_t decade = static_cast<std::size_t>(n / 10);
            const bool date = n <= 31;
            const bool month = n <= 12;
            const auto add = [&](const tsumugi::RankFit& fit) {
                // Weights 43, 44 and 45 are the pair terms. Weight 43 counts once per earlier
                // number in the same decade. Weight 44 counts once per earlier number at or below
                // 31 when this number is too, and weight 45 likewise for 12. w gives 0 past the
                // end of a fit's weights.
                return w(fit, static_cast<std::size_t>(n - 1)) + w(fit, 43) * decades[decade] +
                       (date ? w(fit, 44) * dates : 0.0) + (month ? w(fit, 45) * months : 0.0);
            };
            const double a3 = add(third);
            const double a4 = add(fourth);
            // The decade count goes up for the deeper calls and back down after them, so each
            // branch sees only its own earlier numbers.
            ++decades[decade];
            self(self, depth + 1, n + 1, s3 + a3, s4 + a4, dates + (date ? 1 : 0), months + (month ? 1 : 0));
            --decades[decade];
        }
    };
    walk(walk, 0, 1, 0.0, 0.0, 0, 0);
    // count is the number of six-number tickets out of 43, 6096454, so the mean is taken over all
    // of them.
    range.mean = total / count;
    return range;
}

std::string formatReport(const Build& build) {
    const tsumugi::PopularityModel& m = build.model;
    std::string out;
    // snprintf truncates any line over 511 characters rather than writing past the buffer.
    char line[512];
    const auto add = [&out](const char* text) { out += text; };
    add("# Popularity model: how it was made and how well it predicts\n\n");
    std::snprintf(
        line, sizeof line,
        "Made %s by `tools/popularity_fit` from the published history in `data/popularity/` "
        "(draws 1 to %d with winners and prizes). The shipped weights are fitted on draws %d to %d.\n\n",
        m.made.c_str(), build.lastKnown, m.trainFirst, m.trainLast);
    add(line);
    add("## What is fitted\n\n");
    add("A draw's deviation at a rank is ln(winners of that rank) minus the median of that log over the ten "
        "draws before and the ten after; the median takes out the slow changes of sales. The deviation is "
        "regressed (ridge, unpenalised intercept) on the drawn numbers' ticket features: the 43 per-number "
        "terms, the pairs in one decade, the pairs both 31 or below and the pairs both 12 or below. A sales "
        "term, ln(1 + carry-over into the draw) / 20, takes the extra tickets of a carried-over jackpot; it "
        "is part of the fit, not of a ticket's popularity. ");
    std::snprintf(line, sizeof line,
                  "Penalty lambda %g; a training draw's weight halves every %g draws back from the last "
                  "training draw, because players' choices drift.\n\n",
                  m.lambda, m.halfLife);
    add(line);
    add("A ticket's popularity at a rank is exp(its score) over the mean of exp(score) over all C(43,6) "
        "tickets: 1.00 is an average ticket. The program shows the 4等 fit's. 1等 and 2等 have too few "
        "winners to fit and use the 3等 fit; 5等 pays a fixed amount.\n\n");
    add("## Validation\n\n");
    std::snprintf(line, sizeof line,
                  "Each model is fitted on draws 1 to %d and predicts the deviations of draws %d to %d, "
                  "which it has not seen. R^2 out of sample, and the spread (root mean square, ln units) "
                  "of the draws around the fit:\n\n",
                  m.testFirst - 1, m.testFirst, m.testLast);
    add(line);
    add("| rank | draws | plain: 43 numbers | plain + sales term | this model: the tickets' own part | this "
        "model: whole fit with the sales term | spread |\n");
    add("|---|---|---|---|---|---|---|\n");
    for (const RankReport& r : build.ranks) {
        std::snprintf(line, sizeof line, "| %d等 | %d | %.3f | %.3f | %.3f | %.3f | %.3f |\n", r.rank,
                      r.model.draws, r.plain.r2, r.plainSales.r2, r.tickets.r2, r.model.r2, r.model.sigma);
        add(line);
    }
    add("\nThe tickets' own part is the figure to compare with the plain model, and the one the program "
        "shows: it predicts with the sales term held at its training mean, so a carry-over week's extra "
        "sales, which no ticket causes, are not credited to the tickets. The whole fit's R^2 includes "
        "them.\n\n");
    add("The plain model is the ridge regression (lambda 5) on the 43 per-number terms with every training "
        "draw weighing the same. The features, the sales term and the half-life were chosen by fitting on "
        "draws 1 to 1200 and checking on 1201 to 1500; early trials of single features were also looked at "
        "on the validation draws, so the validation is not wholly blind.\n\n");
    add("## Prizes and the expected return\n\n");
    std::snprintf(
        line, sizeof line,
        "Yen per winning ticket over draws %d to %d (what a rank paid over how many tickets won it), the "
        "draws weighed as in the fit (halving every %g draws back), because the ranks' shares of the pool "
        "have changed over the years; used for the expected return:\n\n",
        m.trainFirst, m.trainLast, m.halfLife);
    add(line);
    add("| 1等 | 2等 | 3等 | 4等 | 5等 |\n|---|---|---|---|---|\n");
    std::snprintf(line, sizeof line, "| %.0f | %.0f | %.0f | %.0f | %.0f |\n\n", m.averagePrize[0],
                  m.averagePrize[1], m.averagePrize[2], m.averagePrize[3], m.averagePrize[4]);
    add(line);
    add("A ticket's expected return per 200円 is, over the ranks, the chance of the rank times its prize per "
        "winning ticket times the ticket's payout ratio: 1 / popularity divided by the mean of 1 / "
        "popularity "
        "over all tickets, so that the tickets together are paid what the pools hold. 1等 and 2等 take the "
        "3等 fit's popularity; the 1等 prize is then held to the 200,000,000円 a draw without a carry-over "
        "pays at most; 5等 is fixed.\n\n");
    std::snprintf(
        line, sizeof line,
        "Checked against the history: over draws %d to %d the draws paid back %.2f円 per 200円 ticket "
        "(every prize paid, over %.0f tickets sold, estimated from the 5等 winners; the draws weighed "
        "alike). The model gives "
        "an average ticket %.2f円, the mean over all tickets is %.2f円, and the highest of any "
        "ticket %.2f円.\n\n",
        m.trainFirst, m.trainLast, build.paid.perTicket, build.paid.ticketsSold,
        tsumugi::plainExpectedReturn(m), build.returns.mean, build.returns.highest);
    add(line);
    add("## Remaking it\n\n");
    add("```sh\ntsumugi-popularity-fit --history data/popularity --made YYYY-MM-DD \\\n"
        "    --model data/popularity-model.txt --report data/popularity-report.md\n```\n\n");
    add("Players' preferences change over time: the model is dated, and a model far from its date fits less "
        "well. Remake it when the history has grown.\n");
    return out;
}

} // namespace popfit

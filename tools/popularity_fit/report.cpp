/*
 * Renders the Markdown report of a Build. It covers how the shipped popularity model was made, the
 * out-of-sample validation per rank, the averaged prizes, and the expected returns checked against
 * what the draws paid back. Fixed prose is appended as it stands. Every passage with figures is
 * first formatted into one buffer and then appended, so the text follows the order of the calls.
 * The figures come from the model itself (date, training and test ranges, lambda, half-life,
 * prizes) and from the build's per-rank reports, payback and return range.
 */
#include "report.h"

#include <cstdio>

namespace tsumugi::popfit {

std::string formatReport(const Build& build) {
    const tsumugi::PopularityModel& m = build.model;
    std::string out;
    // One buffer is reused for every formatted passage. std::snprintf cuts anything longer than
    // 511 characters to fit, so a longer passage would end short.
    char line[512];
    // Appends without a separator; every passage carries its own line breaks and blank lines.
    const auto add = [&out](const char* text) { out += text; };
    add("# Popularity model: how it was made and how well it predicts\n\n");
    std::snprintf(
        line, sizeof line,
        "Made %s by `tools/popularity_fit` from the results table `data/Loto6Results.csv` "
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
    // %g prints the settings without trailing zeros. For example, lambda 5.0 and half-life 300.0
    // appear as "5" and "300".
    std::snprintf(line, sizeof line,
                  "Penalty lambda %g; a training draw's weight halves every %g draws back from the last "
                  "training draw, because players' choices drift.\n\n",
                  m.lambda, m.halfLife);
    add(line);
    add("A ticket's popularity at a rank is exp(its score) over the mean of exp(score) over all C(43,6) "
        "tickets: 1.00 is an average ticket. The program shows the 4等 fit's. 1等 and 2等 have too few "
        "winners to fit and use the 3等 fit; 5等 pays a fixed amount.\n\n");
    add("## Validation\n\n");
    // The training range is printed as testFirst - 1. With testFirst 1501 the sentence reads
    // "fitted on draws 1 to 1500 and predicts the deviations of draws 1501 to" testLast.
    std::snprintf(
        line, sizeof line,
        "Each model is fitted on draws 1 to %d and predicts the deviations of draws %d to %d, "
        "which it has not seen (the fit keeps the first three quarters of the known draws, cut down to "
        "whole hundreds, so the test holds at least the last quarter). R^2 out of sample, and the "
        "spread (root mean square, ln units) of the draws around the fit:\n\n",
        m.testFirst - 1, m.testFirst, m.testLast);
    add(line);
    add("| rank | draws | plain: 43 numbers | plain + sales term | this model: the tickets' own part | this "
        "model: whole fit with the sales term | spread |\n");
    add("|---|---|---|---|---|---|---|\n");
    // Writes one table row per entry of build.ranks, in that order. The draws and spread columns
    // come from the whole fit's validation. The four R^2 columns come from the plain model, the
    // plain model with the sales term, the tickets' own part, and the whole fit, printed to three
    // decimals.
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
    // %.0f rounds each average prize to whole yen. The five cells follow averagePrize[0] to
    // averagePrize[4] as 1等 to 5等, matching the header above.
    std::snprintf(line, sizeof line, "| %.0f | %.0f | %.0f | %.0f | %.0f |\n\n", m.averagePrize[0],
                  m.averagePrize[1], m.averagePrize[2], m.averagePrize[3], m.averagePrize[4]);
    add(line);
    add("A ticket's expected return per 200円 is, over the ranks, the chance of the rank times its prize per "
        "winning ticket times the ticket's payout ratio: 1 / popularity divided by the mean of 1 / "
        "popularity "
        "over all tickets, so that the tickets together are paid what the pools hold. 1等 and 2等 take the "
        "3等 fit's popularity; the 1等 prize is then held to the 200,000,000円 a draw without a carry-over "
        "pays at most; 5等 is fixed.\n\n");
    // The average ticket's return is computed here from the model. The mean and highest come from
    // build.returns, so that field must be set before this call. The tickets sold print as a whole
    // number.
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
    add("For a coming draw the program starts from what the record's draws really paid per ticket "
        "instead, an average ticket getting exactly that, and adds what a carry-over into 1等 brings; see "
        "`src/popularity/popularity_fit.h`.\n\n");
    add("## Remaking it\n\n");
    add("```sh\ntsumugi-popularity-fit --results data/Loto6Results.csv --made YYYY-MM-DD \\\n"
        "    --model data/popularity-model.txt --report data/popularity-report.md\n```\n\n");
    add("Players' preferences change over time: the model is dated, and a model far from its date fits less "
        "well. Remake it when the history has grown. A player refits it on their own results record with "
        "`tsumugi-cli popularity refit` or データベース → 人気度モデルの再計算.\n");
    return out;
}

} // namespace tsumugi::popfit

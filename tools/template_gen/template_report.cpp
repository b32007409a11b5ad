/*
 * Builds the Markdown report on the shipped template files from search results already gathered.
 * It writes fixed prose, then a table with one row per (level, N) cell of the 45 reduction lists,
 * then running sums and their ratio, then a section and one-row table for the prediction list, and
 * finally the text of an optional search log copied in as it stands. Each cell is looked up
 * through listIndex and matched against the best-known map by the same (level, N) key. The output
 * file is truncated first and checked again at the end, so a failed write surfaces as an exception
 * rather than a short report.
 */
#include "template_report.h"

#include "lotto_bounds.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

// Formats v with a fixed number of decimals, e.g. fixed(12.345, 1) gives "12.3" and fixed(27.0 /
// 25, 3) gives "1.080".
std::string fixed(double v, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

} // namespace

// Missing cells, a missing prediction or a (level, n) absent from bestKnown are reported in the
// text rather than treated as errors; only an unwritable output file or an unreadable, non-empty
// searchLog path throws.
void writeTemplateReport(const std::filesystem::path& file,
                         const std::array<std::optional<CellResult>, kTemplateLists>& cells,
                         const std::optional<CellResult>& prediction,
                         const std::map<std::pair<int, int>, int>& bestKnown,
                         const std::filesystem::path& searchLog) {
    // Truncating means a rerun replaces the whole report instead of appending to the previous one.
    std::ofstream out(file, std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    // The nine columns of the table header at the end of this text must stay in step with the row
    // text built below, both for found cells and for the placeholder row.
    out << "# Reduction and prediction templates\n\n"
           "`data/Zazo6PA.dat` and `data/Zazo6PYA.dat` are written by `tools/template_gen` "
           "(`tsumugi-template-gen`); this page is written by the same tool, from the same results.\n\n"
           "## What a template guarantees\n\n"
           "The list for reduction level L over N chosen numbers (codes 100 .. 100+N-1) is a set of "
           "6-number tickets such that every 6-subset of the N codes meets some ticket in at least 6-L "
           "codes: level 1 \"5 if 6\", level 2 \"4 if 6\", level 3 \"3 if 6\". So whenever all six winning "
           "numbers are among the N, at least one ticket matches 6-L of them. Every list below was "
           "checked exhaustively (all C(N,6) subsets) by the generator before it was written, and the "
           "unit test `test_shipped_templates` checks the shipped files again through the program's own "
           "template loader.\n\n"
           "## How the lists were found\n\n"
           "Three local searches, each with incremental coverage counts. `--method anneal` (the default): "
           "simulated annealing over a fixed ticket count, minimising the number of uncovered 6-subsets "
           "(Nurmela and Östergård's move: pick an uncovered subset, move one item of a nearest ticket into "
           "it). `--method weighted`: row-weighting local search as used for unicost set cover: one ticket "
           "fewer than the last cover, swap out the cheapest ticket and swap in the best ticket for a random "
           "uncovered subset, and raise the weight of every subset left uncovered. `--method orbit`: the "
           "tickets must form a set invariant under a prescribed permutation group of the N codes "
           "(`--orbits 6,6,4,4`: one permutation with cycles of those lengths on codes 100.., the rest "
           "fixed; `--affine P,A`: x -> x+1 and x -> A*x modulo P on the first P codes, with more "
           "multipliers as `--affine P,A,B`; with `--inversion 1` also x -> -1/x for a prime P, code 100+P "
           "standing for infinity: with x -> x+1 alone that generates PSL(2,P) on P+1 codes, and a "
           "multiplier that is not a square modulo P makes it PGL(2,P); `--perms 1,2,0,..:..`: further "
           "generators written out as the images of codes 0..N-1, separated by colons), so the "
           "search picks whole orbits of tickets: the weighted search above with each orbit costing its "
           "ticket count, checking one 6-subset per orbit (coverage is invariant under the group). With "
           "`--orbit-moves M` the orbit search stops after M moves and a tabu search on single tickets "
           "polishes its best cover, starting one ticket short: each move swaps a ticket of the list for a "
           "ticket that covers a random uncovered subset, the pair chosen by scoring every such swap exactly "
           "(what the subsets covered only by the outgoing ticket and by the incoming one add up to), with "
           "subset weights raised while they stay uncovered and swapped tickets held for `--tenure` moves; "
           "with `--polish anneal` the annealing above polishes it instead, and with `--restart M --kick K` "
           "it goes back to its last cover (less one ticket) after M moves without a new one and moves "
           "one number in K random tickets; with `--then-orbits`, `--then-affine` or `--then-scale P,A` "
           "(x -> A*x alone) the orbit search goes on under that smaller group instead, from the best "
           "cover split into its orbits. "
           "Whenever every subset is covered the cover is verified exhaustively and stored, a ticket "
           "(or orbit) is dropped and the search goes on. A run is fixed by its seed and options: the "
           "command in the table repeats the run that produced the list and stops at the listed count "
           "(`--target`); the time column is what that took on a 2-core machine shared with other work, "
           "under `nice`.\n\n"
           "The lower bound column is computed by the generator: the larger of C(N,6) divided by the number "
           "of 6-subsets one ticket meets in 6-L or more codes, rounded up, and the Turán-system bound (the "
           "tickets' "
           "(6-L)-subsets meet every 6-subset, so there are at least T(N,6,6-L) of them, with T(m,6,s) >= "
           "m T(m-1,6,s) / (m-s) counted up from T(6,6,s) = 1), divided by the C(6,6-L) such subsets of a "
           "ticket, rounded up. No list can be shorter.\n\n"
           "To rebuild the files: build the tool (`cmake -S tools -B build-tools -G Ninja "
           "-DCMAKE_BUILD_TYPE=Release && ninja -C build-tools`), run each command with `--store DIR` (or "
           "`tsumugi-template-gen import --store DIR --data data` to start from the shipped lists and run "
           "only the commands of the lists to change), then `tsumugi-template-gen write --store DIR --data "
           "data --best-known lotto_k6_m6_best_known.tsv --log tools/template_gen/search_log.md`.\n\n"
           "Best known counts: the Covering Repository's tables of (v,6,t,6) lotto designs, as captured "
           "in the project's reference table. Only the counts were taken from there; every list here is "
           "our own.\n\n"
           "## Zazo6PA.dat\n\n"
           "| level | N | guarantee | tickets | best known | lower bound | ratio | seconds | command |\n"
           "|---:|---:|---|---:|---:|---:|---:|---:|---|\n";
    // ours and best grow only for cells that have a result, so the closing ratio compares totals
    // over the same cells; a found cell with no known count adds its tickets to ours and zero to
    // best.
    long ours = 0;
    long best = 0;
    // Levels 1..3 and N 6..20 give the 45 cells in listIndex order, e.g. level 2, N 10 maps to
    // (2-1)*15 + (10-6) = 19.
    for (int level = 1; level <= 3; ++level) {
        for (int n = 6; n <= 20; ++n) {
            const auto& cell = cells[static_cast<std::size_t>(listIndex(level, n))];
            const auto known = bestKnown.find({level, n});
            // A (level, N) absent from the best-known table shows as 0, and the ratio below then
            // prints "-" instead of dividing by zero.
            const int knownCount = known == bestKnown.end() ? 0 : known->second;
            // The bound is called with the guarantee 6 - level, not the level itself, e.g. level 3
            // passes 3 and level 1 passes 5.
            const auto floor = lotto_bounds::lowerBound(n, 6 - level);
            out << "| " << level << " | " << n << " | " << 6 - level << " if 6 | ";
            if (cell) {
                const auto count = static_cast<long>(cell->tickets.size());
                ours += count;
                best += knownCount;
                // A ratio above 1 means more tickets than the best known count, e.g. 27 tickets
                // against 25 prints 1.080.
                out << count << " | " << knownCount << " | " << floor << " | "
                    << (knownCount > 0 ? fixed(static_cast<double>(count) / knownCount, 3) : "-") << " | "
                    << fixed(cell->seconds, 1) << " | `" << cell->command << "` |\n";
            } else {
                // An unsearched cell still fills all nine columns: "-" for tickets, ratio and
                // seconds, and "(none yet)" for the command, while the best-known count and lower
                // bound are still shown.
                out << "- | " << knownCount << " | " << floor << " | - | - | (none yet) |\n";
            }
        }
    }
    out << "\nThe three lists for N = 6 are shipped empty (the designs above are a single ticket): six "
           "ticked numbers are one ticket, and the generation gives it in ascending order.\n";
    // The count of lists in this sentence is fixed text; the sums cover only cells that have
    // results, and the ratio prints "-" when none of them has a best-known count.
    out << "\nSum over the 45 lists: " << ours << " tickets against " << best << " best known, ratio "
        << (best > 0 ? fixed(static_cast<double>(ours) / best, 3) : "-") << ".\n\n";

    // Fixed prose about the prediction file; the counts quoted in it are written here as text and
    // not computed from prediction.
    out << "## Zazo6PYA.dat\n\n"
           "Only list 0 is used: candidate tickets over the 24 best-ranked numbers (codes 100..123, "
           "code 100 + Y standing for rank Y). The other 44 lists are empty.\n\n"
           "List 0 is a \"4 if 6\" design over the 24 codes (reduction level 2): if all six winning "
           "numbers are among the 24 ranked numbers, some candidate holds at least four of them. Why this "
           "guarantee: the candidates are only the raw material that the shape and history filters and "
           "the pattern score then cut down to at most 100 tickets. A ticket meets 109 of the 134,596 "
           "6-subsets of 24 items in five or more numbers, 2,404 in four or more and 18,724 in three or "
           "more. So a \"5 if 6\" design needs at least 1,235 tickets, more than six times the list below, "
           "and it "
           "slows the secondary (group) stage, whose duplicate test compares every "
           "candidate with every expanded pattern. For \"3 if 6\" the same counting bound is only 8 "
           "tickets (56 for \"4 if 6\"): such a list would leave the filters and the score little to "
           "choose from. "
           "\"4 if 6\" sits between: a little under two hundred tickets, and "
           "each 6-subset of the top 24 still met in four numbers.\n\n";
    // The row takes n and level from the stored result itself rather than from the 24 codes and
    // level 2 named in the prose above.
    if (prediction) {
        out << "| list | N | guarantee | tickets | lower bound | seconds | command |\n"
               "|---:|---:|---|---:|---:|---:|---|\n"
            << "| 0 | " << prediction->n << " | " << 6 - prediction->level << " if 6 | "
            << prediction->tickets.size() << " | "
            << lotto_bounds::lowerBound(prediction->n, 6 - prediction->level) << " | "
            << fixed(prediction->seconds, 1) << " | `" << prediction->command << "` |\n";
    } else {
        out << "(list 0 not found yet)\n";
    }
    // An empty path, the header's default, skips the log; a given path that cannot be opened
    // throws instead of silently leaving the section out.
    if (!searchLog.empty()) {
        std::ifstream log(searchLog);
        if (!log)
            throw std::runtime_error("cannot read " + searchLog.string());
        // Inserting rdbuf copies the log file's whole text as it stands, so its Markdown lands
        // directly under the prediction section.
        out << "\n" << log.rdbuf();
    }
    // One check here catches a failure in any earlier insertion, since the stream stays failed
    // once any write fails.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

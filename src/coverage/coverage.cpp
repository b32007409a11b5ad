/*
 * Counts, for a list of tickets, how many k-subsets of a number universe have each best, the most
 * of their numbers lying inside one ticket, and turns those counts into chances per outcome.
 * Tickets move onto positions 0..n-1 of the universe; buildTable records, for every subset inside
 * a ticket, the positions that extend it; Walker visits every subset up to five and counts sixes
 * by bit sets. countSubsetsByBest splits the walk by smallest position over one or two threads,
 * each filling its own SubsetCounts, and sums them at the end.
 */
#include "coverage/coverage.h"

#include "coverage/coverage_texts.h"

#include <algorithm>
#include <bit>
#include <thread>

namespace tsumugi {

namespace {

constexpr int MaxNumbers = 64;

// Pascal's rule fills C(n, k) for n up to 64 and k up to 7; a negative n or a k outside 0..7 reads
// as 0, and so does C(3, 5).
struct Binomials {
    std::array<std::array<std::int64_t, 8>, MaxNumbers + 1> c{};
    Binomials() {
        for (int n = 0; n <= MaxNumbers; ++n) {
            c[n][0] = 1;
            for (int k = 1; k < 8; ++k)
                c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
    std::int64_t operator()(int n, int k) const {
        return n < 0 || k < 0 || k > 7 ? 0 : c[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
    }
};

const Binomials& binomial() {
    static const Binomials table;
    return table;
}

// For every subset R of up to five positions that lies inside a ticket, the positions that
// extend R inside some ticket. Subsets of one size are stored in colex order, so adding a
// position above all of R moves R's place by C(x, |R| + 1).
struct ExtensionTable {
    int n = 0;
    // offset[s] is where subsets of size s begin in masks. Example: n = 10 gives 0, 1, 11, 56,
    // 176, 386 and a total of 638.
    std::array<std::int64_t, 7> offset{};
    std::vector<std::uint64_t> masks;

    std::size_t at(int size, std::int64_t rank) const {
        return static_cast<std::size_t>(offset[static_cast<std::size_t>(size)] + rank);
    }
};

ExtensionTable buildTable(const std::vector<std::uint64_t>& tickets, int n) {
    const Binomials& C = binomial();
    ExtensionTable table;
    table.n = n;
    std::int64_t total = 0;
    for (int size = 0; size <= 5; ++size) {
        table.offset[static_cast<std::size_t>(size)] = total;
        total += C(n, size);
    }
    table.offset[6] = total;
    table.masks.assign(static_cast<std::size_t>(total), 0);
    for (std::uint64_t ticket : tickets) {
        int positions[6] = {};
        int count = 0;
        for (std::uint64_t bits = ticket; bits && count < 6; bits &= bits - 1)
            positions[count++] = std::countr_zero(bits);
        for (unsigned pick = 0; pick < (1u << count); ++pick) {
            const int size = std::popcount(pick);
            // A whole ticket has no position left to extend it.
            if (size > 5 || size == count)
                continue;
            std::int64_t rank = 0;
            std::uint64_t chosen = 0;
            for (int i = 0, r = 0; i < count; ++i)
                if (pick & (1u << i)) {
                    // Colex rank: the i-th smallest chosen position p adds C(p, i). Example:
                    // positions {1, 3} rank C(1,1) + C(3,2) = 4 among pairs.
                    rank += C(positions[i], ++r);
                    chosen |= std::uint64_t{1} << positions[i];
                }
            // Tickets sharing R merge their extensions by OR.
            table.masks[table.at(size, rank)] |= ticket & ~chosen;
        }
    }
    return table;
}

struct Live {
    std::int64_t rank;
    int size;
    std::uint64_t mask;
};

// Depth-first over the subsets in ascending order of their positions. F[k] holds the
// positions whose addition gives the subset k numbers inside one ticket; F[k + 1] lies
// inside F[k]. The subsets of R ⊂ S that still extend inside a ticket ("live") are kept per
// depth, so a step only looks at them.
class Walker {
public:
    Walker(const ExtensionTable& table, SubsetCounts& out) : m_t(table), m_out(out) {
        for (auto& level : m_levels)
            level.reserve(64);
    }

    // The subsets whose smallest position is first.
    void walkFrom(int first) {
        std::array<std::uint64_t, 8> F{};
        // The empty subset extends by any position some ticket holds, so F[1] is the union of the
        // tickets.
        F[1] = m_t.masks[0];
        m_levels[0].clear();
        if (m_t.masks[0])
            m_levels[0].push_back({0, 0, m_t.masks[0]});
        step(0, first, F, 0);
    }

private:
    // S (size depth, live entries in m_levels[0..depth]) grows by x.
    void step(int depth, int x, const std::array<std::uint64_t, 8>& F, int best) {
        const Binomials& C = binomial();
        // A copy per call, so what this x adds never reaches a sibling trying another x.
        std::array<std::uint64_t, 8> childF = F;
        int childBest = best;
        // Every sibling reuses this level; the walk is depth-first, so its old entries belong to a
        // subtree already finished.
        std::vector<Live>& added = m_levels[static_cast<std::size_t>(depth) + 1];
        added.clear();
        const std::uint64_t bit = std::uint64_t{1} << x;
        for (int level = 0; level <= depth; ++level)
            for (const Live& r : m_levels[static_cast<std::size_t>(level)]) {
                if (!(r.mask & bit))
                    continue;
                childBest = std::max(childBest, r.size + 1);
                if (r.size + 1 > 5)
                    continue;
                // x lies above every position of R, so R ∪ {x} ranks by adding C(x, |R| + 1).
                const std::int64_t rank = r.rank + C(x, r.size + 1);
                const std::uint64_t m = m_t.masks[m_t.at(r.size + 1, rank)];
                if (m) {
                    added.push_back({rank, r.size + 1, m});
                    childF[static_cast<std::size_t>(r.size) + 2] |= m;
                }
            }
        const int size = depth + 1;
        ++m_out.counts[static_cast<std::size_t>(size)][static_cast<std::size_t>(childBest)];
        // A five inside a ticket: F[6] holds each position that completes it to a whole ticket.
        if (size == 5 && childBest == 5)
            m_out.bonusCompletions[5] += std::popcount(childF[6]);
        if (size < 5) {
            for (int y = x + 1; y < m_t.n; ++y)
                step(size, y, childF, childBest);
        } else {
            finishSixes(size, x, childF, childBest);
        }
    }

    // The six-subsets above a five S are counted by the level sets of F, without a step each;
    // only those whose best is five are walked, for their bonus completions.
    void finishSixes(int depth, int x, const std::array<std::uint64_t, 8>& F, int best) {
        // Shifting by 64 is undefined, so n = 64 is special; for x = 63, 2 << 63 wraps to 0 and
        // above is empty.
        const std::uint64_t all = m_t.n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m_t.n) - 1;
        const std::uint64_t above = all & ~((std::uint64_t{2} << x) - 1);
        auto& six = m_out.counts[6];
        std::uint64_t fives = 0;
        for (int k = 1; k <= 6; ++k) {
            const std::uint64_t exactly =
                F[static_cast<std::size_t>(k)] & ~F[static_cast<std::size_t>(k) + 1] & above;
            six[static_cast<std::size_t>(std::max(best, k))] += std::popcount(exactly);
            if (std::max(best, k) == 5)
                fives |= exactly;
        }
        // Positions outside F[1] share no ticket with S, so those sixes keep S's best.
        six[static_cast<std::size_t>(best)] += std::popcount(above & ~F[1]);
        if (best == 5)
            fives |= above & ~F[1];
        const Binomials& C = binomial();
        for (; fives; fives &= fives - 1) {
            const int y = std::countr_zero(fives);
            // Completions of the six S ∪ {y}: positions making a whole ticket with S, or with a
            // live four of S plus y, ranked by adding C(y, 5) because y lies above S.
            std::uint64_t completions = F[6];
            for (int level = 0; level <= depth; ++level)
                for (const Live& r : m_levels[static_cast<std::size_t>(level)])
                    if (r.size == 4 && (r.mask >> y & 1))
                        completions |= m_t.masks[m_t.at(5, r.rank + C(y, 5))];
            m_out.bonusCompletions[6] += std::popcount(completions);
        }
    }

    const ExtensionTable& m_t;
    SubsetCounts& m_out;
    std::array<std::vector<Live>, 7> m_levels;
};

// Positions 0..n-1 for the numbers of the universe, and the tickets moved onto them.
std::vector<std::uint64_t> ticketsOnPositions(const std::vector<std::uint64_t>& tickets,
                                              std::uint64_t universe) {
    std::vector<std::uint64_t> moved;
    moved.reserve(tickets.size());
    for (std::uint64_t ticket : tickets) {
        std::uint64_t inside = ticket & universe;
        std::uint64_t positions = 0;
        for (; inside; inside &= inside - 1) {
            const std::uint64_t low = inside & (~inside + 1);
            // Example: universe {3, 7, 10} and ticket {7, 10, 12} give positions {1, 2}; 12 lies
            // outside and is dropped.
            positions |= std::uint64_t{1} << std::popcount(universe & (low - 1));
        }
        moved.push_back(positions);
    }
    // A duplicate ticket cannot change any best.
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    return moved;
}

} // namespace

bool countSubsetsByBest(const std::vector<std::uint64_t>& tickets, std::uint64_t universe,
                        SubsetCounts& result, std::atomic<int>& progress,
                        const std::atomic<bool>& keepRunning) {
    result = SubsetCounts{};
    progress.store(0, std::memory_order_relaxed);
    const int n = std::popcount(universe);
    const ExtensionTable table = buildTable(ticketsOnPositions(tickets, universe), n);
    result.counts[0][0] = 1;

    // The subtrees shrink fast with their first position; workers take them in order.
    const Binomials& C = binomial();
    std::int64_t totalWork = 0;
    for (int first = 0; first < n; ++first)
        totalWork += C(n - 1 - first, 5) + 1;
    std::atomic<int> next{0};
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> stopped{false};
    auto work = [&](SubsetCounts& own) {
        Walker walker(table, own);
        // keepRunning is checked only between subtrees, so a stop waits for the subtree under way.
        for (int first = next++; first < n; first = next++) {
            if (!keepRunning.load(std::memory_order_relaxed)) {
                stopped = true;
                return;
            }
            walker.walkFrom(first);
            const std::int64_t sum = done += C(n - 1 - first, 5) + 1;
            progress.store(static_cast<int>(sum * 100 / totalWork), std::memory_order_relaxed);
        }
    };
    // A second core pays only when there are many subsets.
    const unsigned cores = std::max(1u, std::min(2u, std::thread::hardware_concurrency()));
    std::vector<SubsetCounts> parts(n > 24 ? cores : 1);
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < parts.size(); ++i)
        helpers.emplace_back(work, std::ref(parts[i]));
    work(parts[0]);
    for (std::thread& helper : helpers)
        helper.join();
    // On a stop, result keeps only its reset values and the empty subset's count.
    if (stopped)
        return false;
    for (const SubsetCounts& part : parts) {
        for (std::size_t s = 1; s < 7; ++s)
            for (std::size_t b = 0; b < 7; ++b)
                result.counts[s][b] += part.counts[s][b];
        for (std::size_t s = 0; s < 7; ++s)
            result.bonusCompletions[s] += part.bonusCompletions[s];
    }
    progress.store(100, std::memory_order_relaxed);
    return true;
}

RankChances rankChancesFrom(const SubsetCounts& counts, int universeSize) {
    const Binomials& C = binomial();
    const int outside = HighestNumber - universeSize;
    RankChances chances;
    for (int s = 0; s <= 6; ++s) {
        // The draws that hold exactly this subset of the list's numbers.
        const std::int64_t draws = C(outside, 6 - s);
        const auto& bySize = counts.counts[static_cast<std::size_t>(s)];
        const std::int64_t completions = counts.bonusCompletions[static_cast<std::size_t>(s)];
        // Each subset weighs by the draws holding exactly it, times 37 in every outcome; of the
        // five-best share, the completions go to outcomes[1] and the rest to outcomes[2]. Subsets
        // with best below three add nothing.
        chances.outcomes[0] += 37 * draws * bySize[6];
        chances.outcomes[1] += draws * completions;
        chances.outcomes[2] += draws * (37 * bySize[5] - completions);
        chances.outcomes[3] += 37 * draws * bySize[4];
        chances.outcomes[4] += 37 * draws * bySize[3];
    }
    for (std::int64_t v : chances.outcomes)
        chances.any += v;
    return chances;
}

std::uint64_t ticketSet(const Pattern& pattern) {
    std::uint64_t set = 0;
    for (std::int32_t n : pattern.numbers())
        if (n >= 1 && n <= HighestNumber)
            set |= std::uint64_t{1} << n;
    return set;
}

Outcome<CoverageReport> analyseCoverage(const PatternList& patterns, const NumberList& numbers,
                                        std::atomic<int>& progress, const std::atomic<bool>& keepRunning) {
    if (patterns.empty())
        return Refusal{coverage_text::NoPatterns};
    std::uint64_t chosen = 0;
    for (std::int32_t n : numbers) {
        if (n < 1 || n > HighestNumber)
            return Refusal{coverage_text::BadNumbers};
        const std::uint64_t bit = std::uint64_t{1} << n;
        if (chosen & bit)
            return Refusal{coverage_text::RepeatedNumbers};
        chosen |= bit;
    }
    std::vector<std::uint64_t> tickets;
    tickets.reserve(patterns.size());
    std::uint64_t used = 0;
    for (const Pattern& p : patterns) {
        tickets.push_back(ticketSet(p));
        used |= tickets.back();
    }
    const std::uint64_t universe = numbers.empty() ? used : chosen;

    CoverageReport report;
    for (std::uint64_t bits = universe; bits; bits &= bits - 1)
        report.numbers.push_back(std::countr_zero(bits));
    SubsetCounts counts;
    if (!countSubsetsByBest(tickets, universe, counts, progress, keepRunning))
        return Refusal{coverage_text::Stopped};
    for (std::size_t i = 0; i < 4; ++i) {
        CoverageLine& line = report.lines[i];
        line.m = 6 - static_cast<int>(i);
        line.best = counts.counts[static_cast<std::size_t>(line.m)];
        for (std::int64_t c : line.best)
            line.subsets += c;
    }
    // The chances need every ticket number inside the counted universe, since numbers outside it
    // count as in no ticket; when the chosen numbers differ from the used ones the counts are
    // redone on those, and progress restarts from 0.
    if (universe != used && !countSubsetsByBest(tickets, used, counts, progress, keepRunning))
        return Refusal{coverage_text::Stopped};
    report.chances = rankChancesFrom(counts, std::popcount(used));
    return report;
}

} // namespace tsumugi

/*
 * Finds a small set of tickets meeting every 6-subset in at least t items by weighted local
 * search. WeightedCover gives each ticket a score: for a ticket outside the solution, the weight
 * of uncovered sets it would cover; for a chosen ticket, minus the weight only it covers. Every
 * add and remove updates these scores incrementally through one shared neighbourhood table.
 * searchCoverWeighted builds a cover greedily, then reports each complete cover and drops its
 * cheapest ticket, and otherwise swaps one ticket out and one in while raising the weights of sets
 * still uncovered. Stamps passed to add and remove must rise, since ties prefer the smaller stamp.
 */
#include "cover_weighted.h"

#include "cover_space.h"
#include "index_set.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>

namespace {

class WeightedCover {
public:
    // Every score starts at m_width because all sets are uncovered with weight 1 and each ticket
    // reaches m_width of them.
    explicit WeightedCover(const CoverSpace& space)
        : m_space(space), m_size(space.size()), m_width(space.neighbourhoodSize()), m_inSolution(m_size, 0),
          m_allowed(m_size, 1), m_banned(m_size, 0), m_count(m_size, 0), m_weight(m_size, 1),
          m_score(m_size, static_cast<std::int64_t>(m_width)), m_stamp(m_size, 0), m_xor(m_size, 0),
          m_uncovered(m_size) {
        // Ticket c covers set s exactly when s covers c: one table serves both ways.
        m_table.resize(static_cast<std::size_t>(m_size) * m_width);
        std::vector<std::uint32_t> row;
        for (std::uint32_t s = 0; s < m_size; ++s) {
            space.neighbourhood(space.mask(s), row);
            // Each row fills exactly m_width slots, so row s starts at s * m_width.
            std::copy(row.begin(), row.end(), m_table.begin() + static_cast<std::ptrdiff_t>(s * m_width));
        }
    }

    // Tickets the search may never use.
    void ban(std::uint32_t c) { m_banned[c] = 1; }

    const std::uint32_t* near(std::uint32_t s) const {
        return m_table.data() + static_cast<std::size_t>(s) * m_width;
    }
    std::size_t uncoveredCount() const { return m_uncovered.size(); }
    std::uint32_t uncovered(std::size_t i) const { return m_uncovered[i]; }
    const std::vector<std::uint32_t>& solution() const { return m_solution; }

    void add(std::uint32_t c, std::uint64_t step) {
        m_inSolution[c] = 1;
        // Resizing to the same size leaves the vector as it is, so only the first call allocates.
        m_solutionPos.resize(m_size, 0);
        m_solutionPos[c] = static_cast<std::uint32_t>(m_solution.size());
        m_solution.push_back(c);
        m_stamp[c] = step;
        const std::uint32_t* rows = near(c);
        for (std::size_t i = 0; i < m_width; ++i) {
            const std::uint32_t r = rows[i];
            const std::int64_t w = m_weight[r];
            // r was uncovered, so every ticket reaching it, c among them, had w in its gain; the
            // loop takes that out and re-allows them all, and the further -w on c records that c
            // alone now covers r.
            if (m_count[r] == 0) {
                const std::uint32_t* cols = near(r);
                for (std::size_t k = 0; k < m_width; ++k) {
                    m_score[cols[k]] -= w;
                    m_allowed[cols[k]] = 1;
                }
                m_score[c] -= w; // c now covers r alone
                m_uncovered.erase(r);
            } else if (m_count[r] == 1) {
                m_score[m_xor[r]] += w; // the former sole cover is no longer alone
            }
            ++m_count[r];
            m_xor[r] ^= c;
        }
    }

    void remove(std::uint32_t c, std::uint64_t step) {
        m_inSolution[c] = 0;
        m_allowed[c] = 0;
        m_stamp[c] = step;
        const std::uint32_t pos = m_solutionPos[c];
        // Swap-with-last keeps m_solution dense in O(1) at the cost of reordering the tickets that
        // remain.
        m_solution[pos] = m_solution.back();
        m_solutionPos[m_solution[pos]] = pos;
        m_solution.pop_back();
        const std::uint32_t* rows = near(c);
        for (std::size_t i = 0; i < m_width; ++i) {
            const std::uint32_t r = rows[i];
            const std::int64_t w = m_weight[r];
            --m_count[r];
            m_xor[r] ^= c;
            // r is uncovered again: every ticket reaching it gains w and, apart from c, is
            // re-allowed; c held -w for covering r alone, so the loop and the extra +w leave it
            // with +w as an outside ticket.
            if (m_count[r] == 0) {
                const std::uint32_t* cols = near(r);
                for (std::size_t k = 0; k < m_width; ++k) {
                    m_score[cols[k]] += w;
                    if (cols[k] != c)
                        m_allowed[cols[k]] = 1;
                }
                m_score[c] += w;
                m_uncovered.insert(r);
            } else if (m_count[r] == 1) {
                // The one ticket still covering r now covers it alone, so dropping it would cost w
                // more.
                m_score[m_xor[r]] -= w;
            }
        }
    }

    // No chosen ticket reaches an uncovered set, so every score raised here is a gain; called
    // after each swap, it makes sets that stay uncovered weigh more and more.
    void raiseUncoveredWeights() {
        for (std::uint32_t r : m_uncovered) {
            ++m_weight[r];
            const std::uint32_t* cols = near(r);
            for (std::size_t k = 0; k < m_width; ++k)
                ++m_score[cols[k]];
        }
    }

    // The ticket in the solution whose removal costs least; the oldest of equals.
    std::uint32_t cheapestInSolution(std::uint32_t except) const {
        // Chosen tickets score minus the weight their removal would uncover, so the highest score
        // costs least; UINT32_MAX comes back when the solution holds nothing but except.
        std::uint32_t best = UINT32_MAX;
        for (std::uint32_t c : m_solution) {
            if (c == except)
                continue;
            if (best == UINT32_MAX || m_score[c] > m_score[best] ||
                (m_score[c] == m_score[best] && m_stamp[c] < m_stamp[best]))
                best = c;
        }
        return best;
    }

    // The best ticket covering set r that may be added; the oldest of equals.
    std::uint32_t bestCovering(std::uint32_t r) const {
        std::uint32_t best = UINT32_MAX;
        const std::uint32_t* cols = near(r);
        for (std::size_t k = 0; k < m_width; ++k) {
            const std::uint32_t c = cols[k];
            if (!m_allowed[c] || m_inSolution[c] || m_banned[c])
                continue;
            if (best == UINT32_MAX || m_score[c] > m_score[best] ||
                (m_score[c] == m_score[best] && m_stamp[c] < m_stamp[best]))
                best = c;
        }
        // The fallback ignores m_allowed and keeps the first of equal scores, not the oldest.
        if (best == UINT32_MAX) {
            for (std::size_t k = 0; k < m_width; ++k) {
                const std::uint32_t c = cols[k];
                if (!m_inSolution[c] && !m_banned[c] && (best == UINT32_MAX || m_score[c] > m_score[best]))
                    best = c;
            }
        }
        // r is always uncovered here, so no chosen ticket reaches it; this means every ticket
        // reaching r is banned.
        if (best == UINT32_MAX)
            throw std::invalid_argument("no permitted ticket covers some subset");
        return best;
    }

private:
    const CoverSpace& m_space;
    std::uint32_t m_size;
    std::size_t m_width;
    std::vector<std::uint32_t> m_table;
    std::vector<std::uint8_t> m_inSolution;
    // A removed ticket is skipped by bestCovering's first pass until some set it reaches turns
    // covered or uncovered, which keeps the search from re-adding what it just dropped.
    std::vector<std::uint8_t> m_allowed;
    std::vector<std::uint8_t> m_banned;
    std::vector<std::uint32_t> m_count;
    std::vector<std::int64_t> m_weight;
    std::vector<std::int64_t> m_score;
    std::vector<std::uint64_t> m_stamp;
    // XOR of the indices of the chosen tickets covering the set; with one cover left it is that
    // ticket: covers 5 and 9 give 12, and removing 9 leaves 12 ^ 9 = 5.
    std::vector<std::uint32_t> m_xor;
    IndexSet m_uncovered;
    std::vector<std::uint32_t> m_solution;
    std::vector<std::uint32_t> m_solutionPos;
};

} // namespace

SearchSummary searchCoverWeighted(const SearchOptions& options, const CoverFound& found) {
    const auto began = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    const CoverSpace space(options.n, options.t);
    // The table holds size times neighbourhoodSize entries; with n 20 and t 4 that is 38760 sets
    // times 1450 near sets, about 5.6e7, under the cap.
    if (static_cast<double>(space.size()) * static_cast<double>(space.neighbourhoodSize()) > 8.0e7)
        throw std::invalid_argument("cell too large for the weighted search; use the annealing");
    std::mt19937_64 random(options.seed);
    WeightedCover cover(space);
    if (options.halfSplits != 0) {
        // The low n/2 item bits, 0x3FF for n 20; a ticket survives only if halfSplits has the bit
        // for its count of items there, so 0x49 keeps counts 0, 3 and 6.
        const std::uint32_t firstHalf = (1u << (options.n / 2)) - 1;
        for (std::uint32_t c = 0; c < space.size(); ++c) {
            if (!(options.halfSplits & (1u << __builtin_popcount(space.mask(c) & firstHalf))))
                cover.ban(c);
        }
    }

    std::uint64_t step = 1;
    // Greedy start: cover random uncovered sets with their best ticket.
    while (cover.uncoveredCount() > 0) {
        const std::uint32_t r = cover.uncovered(random() % cover.uncoveredCount());
        cover.add(cover.bestCovering(r), step++);
    }

    int best = 0;
    std::uint64_t moves = 0;
    std::vector<std::uint32_t> masks;
    std::uint32_t lastAdded = UINT32_MAX;
    for (;;) {
        // Each complete cover is reported and then loses its cheapest ticket, so the search keeps
        // working one ticket below the best cover found.
        if (cover.uncoveredCount() == 0) {
            best = static_cast<int>(cover.solution().size());
            masks.clear();
            for (std::uint32_t c : cover.solution())
                masks.push_back(space.mask(c));
            found(masks, elapsed(), moves);
            if (best <= options.target || best <= 1)
                return {best, moves, elapsed()};
            cover.remove(cover.cheapestInSolution(UINT32_MAX), step++);
            continue;
        }
        // Sparing lastAdded stops the ticket just swapped in from going straight back out.
        const std::uint32_t out = cover.cheapestInSolution(lastAdded);
        if (out != UINT32_MAX)
            cover.remove(out, step);
        const std::uint32_t r = cover.uncovered(random() % cover.uncoveredCount());
        lastAdded = cover.bestCovering(r);
        cover.add(lastAdded, step);
        cover.raiseUncoveredWeights();
        ++step;
        ++moves;
        // The clock is read only every 4096 moves; seconds 0 means no cap, and best is the size of
        // the last reported cover.
        if (options.seconds > 0 && (moves % 4096) == 0 && elapsed() > options.seconds)
            return {best, moves, elapsed()};
    }
}

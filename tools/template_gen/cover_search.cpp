/*
 * Runs the simulated annealing over a fixed number of tickets. Annealer keeps, for each ticket,
 * the 6-subsets it covers, a count of covering tickets per subset and the set of subsets whose
 * count is zero. searchCover drives it: each turn either reports a zero-cost cover and drops the
 * weakest ticket to try one fewer, or makes one move at the current temperature. That temperature
 * falls geometrically over a cycle and then reheats. Every random draw comes from one seeded
 * Random shared with the restarts, so a seed fixes the path.
 */
#include "cover_search.h"

#include "cover_space.h"
#include "index_set.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace {

// Bounded draws written out here so that a seed gives the same run with every
// standard library (the library's distributions are not specified bit for bit).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(m_engine() % bound); }
    // Takes the top 53 bits and scales them by 2^-53, giving evenly spaced doubles in [0, 1).
    double unit() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 m_engine;
};

class Annealer {
public:
    Annealer(const CoverSpace& space, Random& random)
        : m_space(space), m_random(random), m_count(space.size(), 0), m_uncovered(space.size()) {}

    std::size_t cost() const { return m_uncovered.size(); }
    const std::vector<std::uint32_t>& tickets() const { return m_tickets; }

    void add(std::uint32_t ticket) {
        m_tickets.push_back(ticket);
        m_cover.emplace_back();
        m_space.neighbourhood(ticket, m_cover.back());
        for (std::uint32_t s : m_cover.back())
            increment(s);
    }

    // Moves one random item of the ticket at position j to a random item outside it.
    void kick(std::size_t j) {
        const std::uint32_t old = m_tickets[j];
        // all is the mask of the n items, so enter comes from the items the ticket lacks and the
        // ticket keeps exactly six items.
        const std::uint32_t all = (1u << m_space.n()) - 1u;
        const std::uint32_t leave = pickBit(old);
        const std::uint32_t enter = pickBit(all & ~old);
        const std::uint32_t next = (old & ~leave) | enter;
        // The old neighbourhood is uncounted before the vector is refilled, because neighbourhood
        // clears its output.
        for (std::uint32_t s : m_cover[j])
            decrement(s);
        m_space.neighbourhood(next, m_cover[j]);
        for (std::uint32_t s : m_cover[j])
            increment(s);
        m_tickets[j] = next;
    }

    std::uint32_t randomTicket() {
        std::uint32_t m = 0;
        // A repeated draw only sets a bit already there, so the loop ends once six distinct items
        // are chosen.
        while (__builtin_popcount(m) < 6)
            m |= 1u << m_random.below(static_cast<std::uint32_t>(m_space.n()));
        return m;
    }

    // Drops the ticket whose loss uncovers the fewest sets (the first of equals).
    void dropWeakest() {
        std::size_t best = 0;
        std::size_t bestLoss = SIZE_MAX;
        for (std::size_t j = 0; j < m_tickets.size(); ++j) {
            std::size_t loss = 0;
            for (std::uint32_t s : m_cover[j])
                loss += m_count[s] == 1;
            if (loss < bestLoss) {
                bestLoss = loss;
                best = j;
            }
        }
        for (std::uint32_t s : m_cover[best])
            decrement(s);
        // Removal moves the last ticket into the gap, so positions drawn before a drop do not hold
        // after it.
        m_tickets[best] = m_tickets.back();
        m_cover[best].swap(m_cover.back());
        m_tickets.pop_back();
        m_cover.pop_back();
    }

    void move(double temperature) {
        const std::uint32_t target =
            m_uncovered[m_random.below(static_cast<std::uint32_t>(m_uncovered.size()))];
        const std::uint32_t targetMask = m_space.mask(target);
        // Tickets nearest to the uncovered set: one item moved into it covers it
        // when they share t - 1.
        int nearest = -1;
        m_nearest.clear();
        for (std::size_t j = 0; j < m_tickets.size(); ++j) {
            const int common = __builtin_popcount(m_tickets[j] & targetMask);
            if (common > nearest) {
                nearest = common;
                m_nearest.clear();
            }
            if (common == nearest)
                m_nearest.push_back(static_cast<std::uint32_t>(j));
        }
        // A nearest ticket shares fewer than t items with the target, or the target would be
        // covered, so both masks given to pickBit below have at least one bit.
        const std::uint32_t j = m_nearest[m_random.below(static_cast<std::uint32_t>(m_nearest.size()))];
        const std::uint32_t old = m_tickets[j];
        const std::uint32_t leave = pickBit(old & ~targetMask);
        const std::uint32_t enter = pickBit(targetMask & ~old);
        const std::uint32_t next = (old & ~leave) | enter;

        m_space.neighbourhood(next, m_nextCover);
        // delta is the number of sets only this ticket covered that next loses, minus the sets
        // next covers that no ticket covers now. A set in both neighbourhoods with count 1 is not
        // counted as lost, because covers(next, ...) holds for it.
        long delta = 0;
        for (std::uint32_t s : m_cover[j]) {
            if (m_count[s] == 1 && !m_space.covers(next, m_space.mask(s)))
                ++delta;
        }
        for (std::uint32_t s : m_nextCover)
            delta -= m_count[s] == 0;
        // Metropolis rule: improvements and ties are always taken, and a worse move passes with
        // probability exp(-delta / T). For example, delta = 1 at T = 0.6 passes about 19% of the
        // time.
        if (delta > 0 && m_random.unit() >= std::exp(-static_cast<double>(delta) / temperature))
            return;
        for (std::uint32_t s : m_cover[j])
            decrement(s);
        for (std::uint32_t s : m_nextCover)
            increment(s);
        // Swapping keeps both buffers allocated for the next move.
        m_cover[j].swap(m_nextCover);
        m_tickets[j] = next;
    }

private:
    std::uint32_t pickBit(std::uint32_t bits) {
        // Picks a uniformly random set bit: it clears the lowest bit k times, then isolates the
        // lowest bit left. For example, bits 0b10110 with k = 1 becomes 0b10100 and then 0b00100.
        std::uint32_t k = m_random.below(static_cast<std::uint32_t>(__builtin_popcount(bits)));
        while (k-- > 0)
            bits &= bits - 1;
        return bits & (~bits + 1);
    }

    void increment(std::uint32_t s) {
        // These two keep m_uncovered equal to the sets with count zero: a set leaves on 0 -> 1 and
        // rejoins on 1 -> 0.
        if (m_count[s]++ == 0)
            m_uncovered.erase(s);
    }

    void decrement(std::uint32_t s) {
        if (--m_count[s] == 0)
            m_uncovered.insert(s);
    }

    const CoverSpace& m_space;
    Random& m_random;
    std::vector<std::uint32_t> m_tickets;
    // Parallel to m_tickets: m_cover[j] lists the set indices ticket j covers.
    std::vector<std::vector<std::uint32_t>> m_cover;
    // Number of current tickets covering each set, indexed like the space.
    std::vector<std::uint32_t> m_count;
    IndexSet m_uncovered;
    std::vector<std::uint32_t> m_nearest;
    std::vector<std::uint32_t> m_nextCover;
};

} // namespace

SearchSummary searchCover(const SearchOptions& options, const CoverFound& found) {
    const auto began = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    const CoverSpace space(options.n, options.t);
    Random random(options.seed);
    auto annealer = std::make_unique<Annealer>(space, random);

    int count = options.start;
    if (!options.startCover.empty()) {
        for (std::uint32_t ticket : options.startCover)
            annealer->add(ticket);
        annealer->dropWeakest();
        // A start cover is entered whole and then loses its weakest ticket, so the search starts
        // one ticket below it.
        count = static_cast<int>(options.startCover.size()) - 1;
    } else {
        if (count <= 0) {
            const double perTicket = static_cast<double>(space.neighbourhoodSize());
            // Three times the sets over the sets one ticket covers, plus one. For n = 10 and t = 5
            // that is 630 / 25 = 25.2, so ceil gives 26 and count is 27.
            count = static_cast<int>(std::ceil(3.0 * space.size() / perTicket)) + 1;
        }
        for (int i = 0; i < count; ++i)
            annealer->add(annealer->randomTicket());
    }
    // lastCover starts as the start cover, so restarts can go back to it before any new cover is
    // found.
    std::vector<std::uint32_t> lastCover = options.startCover;

    std::uint64_t cycle = options.cycle;
    if (cycle == 0)
        cycle = 2000 * static_cast<std::uint64_t>(count) + 100000;
    const std::uint64_t stepsPerCooling = 1000;
    // Applied once per 1000 moves, this factor reaches cold/hot after cycle / 1000 steps, so one
    // cycle takes the temperature from hot down to cold.
    const double cooling = std::pow(options.cold / options.hot,
                                    static_cast<double>(stepsPerCooling) / static_cast<double>(cycle));

    int best = 0;
    std::uint64_t moves = 0;
    std::uint64_t sinceCover = 0;
    auto summary = [&] { return SearchSummary{best, moves, elapsed()}; };
    double temperature = options.hot;
    for (;;) {
        if (annealer->cost() == 0) {
            best = static_cast<int>(annealer->tickets().size());
            found(annealer->tickets(), elapsed(), moves);
            // A one-ticket cover also ends the run, since the search never goes below one ticket.
            if (best <= options.target || best <= 1)
                return summary();
            lastCover = annealer->tickets();
            sinceCover = 0;
            annealer->dropWeakest();
            // The drop is not counted as a move; the loop goes straight back to the cost check.
            continue;
        }
        annealer->move(temperature);
        ++moves;
        ++sinceCover;
        if (options.restartMoves > 0 && sinceCover >= options.restartMoves && !lastCover.empty()) {
            // On a restart the annealer is rebuilt from lastCover less its weakest ticket. Kick
            // positions are drawn over the lastCover.size() - 1 tickets left, and one ticket may
            // be kicked more than once.
            annealer = std::make_unique<Annealer>(space, random);
            for (std::uint32_t ticket : lastCover)
                annealer->add(ticket);
            annealer->dropWeakest();
            for (int k = 0; k < options.kick; ++k)
                annealer->kick(random.below(static_cast<std::uint32_t>(lastCover.size() - 1)));
            sinceCover = 0;
            temperature = options.hot;
        }
        if (moves % stepsPerCooling == 0) {
            temperature *= cooling;
            if (temperature < options.cold)
                temperature = options.hot;
            // The clock is read only every 16000 moves and only to return. So seconds cuts a run
            // short without changing the sequence of moves.
            if (options.seconds > 0 && (moves % (stepsPerCooling * 16)) == 0 && elapsed() > options.seconds)
                return summary();
        }
    }
}

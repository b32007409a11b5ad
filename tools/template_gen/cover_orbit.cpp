/*
 * Searches for small covers: sets of 6-item tickets over n items such that every subset of the
 * CoverSpace meets some ticket in t items. Each complete cover is reported through the found
 * callback. A permutation group built from a GroupDescription merges subsets into orbits, and a
 * weighted local search over whole orbits, each orbit costing its ticket count, lowers the cost
 * bound one cover at a time. When that search is limited and stops short of the target, the best
 * cover is polished by one of three routes: the orbit search under a subgroup, searchCover started
 * from it, or a tabu search on single tickets started one ticket short.
 */
#include "cover_orbit.h"

#include "cover_space.h"
#include "index_set.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <stdexcept>

namespace {

// Marks that no orbit or ticket is chosen. It also serves as the start value in seen and idOfRoot,
// which no real index reaches.
constexpr std::uint32_t kNone = UINT32_MAX;

// Maps each set bit i of mask to bit image[i]. ctz finds the lowest set bit, and mask &= mask - 1
// clears it. With image {1, 2, 0}, mask 0b101 (items 0 and 2) becomes 0b011. Items are bits of a
// 32-bit mask.
std::uint32_t permuted(const std::vector<int>& image, std::uint32_t mask) {
    std::uint32_t result = 0;
    while (mask != 0) {
        result |= 1u << image[static_cast<std::size_t>(__builtin_ctz(mask))];
        mask &= mask - 1;
    }
    return result;
}

// Union-find lookup with path halving: each visited node is repointed to its grandparent, which
// keeps later lookups short.
std::uint32_t root(std::vector<std::uint32_t>& parent, std::uint32_t x) {
    while (parent[x] != x) {
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

// The orbits of the 6-subsets under the group, and which orbits cover which. The
// relation is symmetric (a ticket orbit covers a subset orbit exactly when some
// ticket of one meets some subset of the other in t items), so one table serves
// both ways, and since the group maps covers to covers, one member per orbit is
// enough to compute it.
struct OrbitSpace {
    std::vector<std::vector<std::uint32_t>> members; // subset indices of each orbit
    std::vector<std::uint32_t> start;                // row o is near[start[o] .. start[o+1])
    std::vector<std::uint32_t> near;

    OrbitSpace(const CoverSpace& space, const std::vector<std::vector<int>>& generators) {
        const std::uint32_t size = space.size();
        std::vector<std::uint32_t> parent(size);
        std::iota(parent.begin(), parent.end(), 0u);
        // Joining every subset with its image under every generator makes the components exactly
        // the orbits of the generated group. Every group element of a finite group is a product of
        // generators. The larger root always hangs under the smaller one, so each orbit's root is
        // its smallest subset index.
        for (const auto& g : generators) {
            for (std::uint32_t s = 0; s < size; ++s) {
                const std::uint32_t a = root(parent, s);
                const std::uint32_t b = root(parent, space.indexOf(permuted(g, space.mask(s))));
                if (a != b)
                    parent[std::max(a, b)] = std::min(a, b);
            }
        }
        std::vector<std::uint32_t> orbitOf(size);
        std::vector<std::uint32_t> idOfRoot(size, kNone);
        // Orbit ids are assigned in order of each orbit's smallest member, and members lists fill
        // in ascending order, so members[o][0] is that root.
        for (std::uint32_t s = 0; s < size; ++s) {
            const std::uint32_t r = root(parent, s);
            if (idOfRoot[r] == kNone) {
                idOfRoot[r] = static_cast<std::uint32_t>(members.size());
                members.emplace_back();
            }
            orbitOf[s] = idOfRoot[r];
            members[orbitOf[s]].push_back(s);
        }
        // seen[x] == o means orbit x is already listed in row o. This lets each row hold an orbit
        // once without clearing seen between rows; kNone never equals a real o.
        std::vector<std::uint32_t> seen(members.size(), kNone);
        std::vector<std::uint32_t> row;
        // The relation is stored compressed. start ends up with one more entry than there are
        // orbits, and start[0] is 0.
        start.push_back(0);
        for (std::uint32_t o = 0; o < members.size(); ++o) {
            space.neighbourhood(space.mask(members[o][0]), row);
            for (std::uint32_t s : row) {
                const std::uint32_t x = orbitOf[s];
                if (seen[x] != o) {
                    seen[x] = o;
                    near.push_back(x);
                }
            }
            start.push_back(static_cast<std::uint32_t>(near.size()));
        }
    }
};

// Weighted set cover over orbits, each orbit costing its ticket count: the
// row-weighting local search of cover_weighted.cpp with costs. Adding prefers the
// most weight gained per ticket, removing the least weight lost per ticket.
class OrbitCover {
public:
    // Scores start as if every orbit were uncovered at weight 1, so an orbit's starting gain is
    // the length of its row.
    explicit OrbitCover(const OrbitSpace& orbits)
        : m_orbits(orbits), m_count(orbits.members.size()), m_inSolution(m_count, 0), m_allowed(m_count, 1),
          m_covers(m_count, 0), m_weight(m_count, 1), m_score(m_count, 0), m_stamp(m_count, 0),
          m_xor(m_count, 0), m_uncovered(m_count), m_solutionPos(m_count, 0) {
        for (std::uint32_t o = 0; o < m_count; ++o) {
            m_score[o] = static_cast<std::int64_t>(m_orbits.start[o + 1] - m_orbits.start[o]);
        }
    }

    std::size_t uncoveredCount() const { return m_uncovered.size(); }
    std::uint32_t uncovered(std::size_t i) const { return m_uncovered[i]; }
    const std::vector<std::uint32_t>& solution() const { return m_solution; }
    std::int64_t cost() const { return m_cost; }
    std::int64_t size(std::uint32_t o) const { return static_cast<std::int64_t>(m_orbits.members[o].size()); }

    void add(std::uint32_t c, std::uint64_t step) {
        m_inSolution[c] = 1;
        m_solutionPos[c] = static_cast<std::uint32_t>(m_solution.size());
        m_solution.push_back(c);
        m_cost += size(c);
        m_stamp[c] = step;
        for (std::uint32_t i = m_orbits.start[c]; i < m_orbits.start[c + 1]; ++i) {
            const std::uint32_t r = m_orbits.near[i];
            const std::int64_t w = m_weight[r];
            if (m_covers[r] == 0) {
                // r becomes covered, so every orbit whose row holds r stops gaining its weight and
                // becomes allowed again. That row includes c itself, so c's score for r drops to 0
                // here, and the line after the loop makes it -w, the loss of a sole cover.
                for (std::uint32_t k = m_orbits.start[r]; k < m_orbits.start[r + 1]; ++k) {
                    m_score[m_orbits.near[k]] -= w;
                    m_allowed[m_orbits.near[k]] = 1;
                }
                m_score[c] -= w; // c now covers r alone
                m_uncovered.erase(r);
            } else if (m_covers[r] == 1) {
                m_score[m_xor[r]] += w; // the former sole cover is no longer alone
            }
            ++m_covers[r];
            // Toggling c's id keeps m_xor[r] equal to the XOR of all covering orbits. When exactly
            // one remains, it is that orbit's id.
            m_xor[r] ^= c;
        }
    }

    void remove(std::uint32_t c, std::uint64_t step) {
        m_inSolution[c] = 0;
        m_allowed[c] = 0;
        m_stamp[c] = step;
        m_cost -= size(c);
        const std::uint32_t pos = m_solutionPos[c];
        m_solution[pos] = m_solution.back();
        m_solutionPos[m_solution[pos]] = pos;
        m_solution.pop_back();
        for (std::uint32_t i = m_orbits.start[c]; i < m_orbits.start[c + 1]; ++i) {
            const std::uint32_t r = m_orbits.near[i];
            const std::int64_t w = m_weight[r];
            --m_covers[r];
            m_xor[r] ^= c;
            if (m_covers[r] == 0) {
                // r is uncovered again, so every orbit near r gains its weight and is allowed
                // again, except c, which stays barred. c's own score goes from -w through 0 to +w,
                // which is its gain if it were added back.
                for (std::uint32_t k = m_orbits.start[r]; k < m_orbits.start[r + 1]; ++k) {
                    m_score[m_orbits.near[k]] += w;
                    if (m_orbits.near[k] != c)
                        m_allowed[m_orbits.near[k]] = 1;
                }
                m_score[c] += w;
                m_uncovered.insert(r);
            } else if (m_covers[r] == 1) {
                // The one remaining cover, m_xor[r], now covers r alone and would lose its weight
                // if removed.
                m_score[m_xor[r]] -= w;
            }
        }
    }

    // Makes orbits that stay uncovered weigh more. The scores of every orbit near one rise with it
    // to stay consistent. An orbit in the cover is never near an uncovered orbit, so only gains
    // change.
    void raiseUncoveredWeights() {
        for (std::uint32_t r : m_uncovered) {
            ++m_weight[r];
            for (std::uint32_t k = m_orbits.start[r]; k < m_orbits.start[r + 1]; ++k)
                ++m_score[m_orbits.near[k]];
        }
    }

    // The orbit in the cover losing least weight per ticket; the oldest of equals.
    std::uint32_t cheapestInSolution(std::uint32_t except) const {
        std::uint32_t best = kNone;
        for (std::uint32_t c : m_solution) {
            if (c != except && (best == kNone || better(c, best)))
                best = c;
        }
        return best;
    }

    // The orbit covering r that gains most weight per ticket and costs at most
    // maxSize tickets; the oldest of equals. kNone when none fits.
    std::uint32_t bestCovering(std::uint32_t r, std::int64_t maxSize) const {
        std::uint32_t best = kNone;
        // Pass 0 keeps to allowed orbits. Pass 1 runs only when pass 0 found none, and it lifts
        // that bar, so an orbit within maxSize is still returned.
        for (int pass = 0; pass < 2 && best == kNone; ++pass) {
            for (std::uint32_t k = m_orbits.start[r]; k < m_orbits.start[r + 1]; ++k) {
                const std::uint32_t c = m_orbits.near[k];
                if (m_inSolution[c] || size(c) > maxSize || (pass == 0 && !m_allowed[c]))
                    continue;
                if (best == kNone || better(c, best))
                    best = c;
            }
        }
        return best;
    }

private:
    // Compares score per ticket without division by cross-multiplying with the other orbit's size;
    // sizes are positive. With score 6 over 3 tickets against 5 over 2, 6*2 = 12 < 5*3 = 15, so
    // the second is better. Ties go to the smaller stamp, that is, the older change.
    bool better(std::uint32_t a, std::uint32_t b) const {
        const std::int64_t lhs = m_score[a] * size(b);
        const std::int64_t rhs = m_score[b] * size(a);
        return lhs > rhs || (lhs == rhs && m_stamp[a] < m_stamp[b]);
    }

    const OrbitSpace& m_orbits;
    std::uint32_t m_count;
    std::vector<std::uint8_t> m_inSolution;
    // Cleared for an orbit when it leaves the cover, and set again once an orbit in its row turns
    // covered or uncovered. This keeps pass 0 of bestCovering from taking straight back what was
    // just dropped.
    std::vector<std::uint8_t> m_allowed;
    std::vector<std::uint32_t> m_covers;
    std::vector<std::int64_t> m_weight;
    // For an orbit outside the cover, the weight of the uncovered orbits it would cover. For one
    // inside, minus the weight that only it covers.
    std::vector<std::int64_t> m_score;
    // Step of the orbit's last add or remove; it breaks ties in better.
    std::vector<std::uint64_t> m_stamp;
    std::vector<std::uint32_t> m_xor;
    IndexSet m_uncovered;
    std::vector<std::uint32_t> m_solution;
    std::vector<std::uint32_t> m_solutionPos;
    std::int64_t m_cost = 0;
};

// Fixed-size tabu search on single tickets with weighted subsets. A move swaps a
// ticket a of the cover for a ticket b covering a random uncovered subset; every
// such pair is scored exactly: gain(b) - loss(a) + the weight of the subsets only a
// covers that b covers too. Only tickets a sharing such a subset with b differ from
// plain loss(a), so the best pair for b is found among those and the cheapest
// ticket overall.
class TicketTabu {
public:
    TicketTabu(const CoverSpace& space, int tenure, std::uint64_t seed)
        : m_size(space.size()), m_width(space.neighbourhoodSize()),
          m_tenure(static_cast<std::uint64_t>(tenure)), m_random(seed), m_inSolution(m_size, 0),
          m_covers(m_size, 0), m_xor(m_size, 0), m_weight(m_size, 1),
          m_score(m_size, static_cast<std::int64_t>(m_width)), m_tabuUntil(m_size, 0), m_common(m_size, 0),
          m_uncovered(m_size), m_solutionPos(m_size, 0) {
        if (static_cast<double>(m_size) * static_cast<double>(m_width) > 2.0e8)
            throw std::invalid_argument("cell too large for the tabu polish");
        // The neighbourhood table is stored flat with m_width entries per subset, so near(s)
        // starts at s * m_width. Each neighbourhood must fill exactly m_width entries, and every
        // score starts at m_width, as if all subsets were uncovered at weight 1.
        m_table.resize(static_cast<std::size_t>(m_size) * m_width);
        std::vector<std::uint32_t> row;
        for (std::uint32_t s = 0; s < m_size; ++s) {
            space.neighbourhood(space.mask(s), row);
            std::copy(row.begin(), row.end(), m_table.begin() + static_cast<std::ptrdiff_t>(s * m_width));
        }
    }

    std::size_t uncoveredCount() const { return m_uncovered.size(); }
    const std::vector<std::uint32_t>& solution() const { return m_solution; }

    void add(std::uint32_t c) {
        m_inSolution[c] = 1;
        m_solutionPos[c] = static_cast<std::uint32_t>(m_solution.size());
        m_solution.push_back(c);
        const std::uint32_t* rows = near(c);
        for (std::size_t i = 0; i < m_width; ++i) {
            const std::uint32_t r = rows[i];
            const std::int64_t w = m_weight[r];
            if (m_covers[r] == 0) {
                const std::uint32_t* cols = near(r);
                for (std::size_t k = 0; k < m_width; ++k)
                    m_score[cols[k]] -= w;
                m_score[c] -= w;
                m_uncovered.erase(r);
            } else if (m_covers[r] == 1) {
                m_score[m_xor[r]] += w;
            }
            ++m_covers[r];
            m_xor[r] ^= c;
        }
    }

    void remove(std::uint32_t c) {
        m_inSolution[c] = 0;
        const std::uint32_t pos = m_solutionPos[c];
        m_solution[pos] = m_solution.back();
        m_solutionPos[m_solution[pos]] = pos;
        m_solution.pop_back();
        const std::uint32_t* rows = near(c);
        for (std::size_t i = 0; i < m_width; ++i) {
            const std::uint32_t r = rows[i];
            const std::int64_t w = m_weight[r];
            --m_covers[r];
            m_xor[r] ^= c;
            if (m_covers[r] == 0) {
                const std::uint32_t* cols = near(r);
                for (std::size_t k = 0; k < m_width; ++k)
                    m_score[cols[k]] += w;
                m_score[c] += w;
                m_uncovered.insert(r);
            } else if (m_covers[r] == 1) {
                m_score[m_xor[r]] -= w;
            }
        }
    }

    // The ticket whose removal leaves the least weight uncovered (ties: the first).
    std::uint32_t cheapest() const {
        std::uint32_t best = kNone;
        for (std::uint32_t c : m_solution) {
            // Scores in the cover are minus the weight lost, so the highest is the cheapest.
            // Strictly greater keeps the first of equals.
            if (best == kNone || m_score[c] > m_score[best])
                best = c;
        }
        return best;
    }

    void move(std::uint64_t step) {
        // Every candidate b is taken from the row of one random uncovered subset, so each possible
        // swap covers at least that subset.
        const std::uint32_t r = m_uncovered[m_random() % m_uncovered.size()];
        // The cheapest ticket to give up, not counting any shared subsets.
        std::uint32_t cheapestA = kNone;
        std::uint64_t ties = 0;
        for (std::uint32_t a : m_solution) {
            if (m_tabuUntil[a] > step)
                continue;
            if (cheapestA == kNone || m_score[a] > m_score[cheapestA]) {
                cheapestA = a;
                ties = 1;
            } else if (m_score[a] == m_score[cheapestA] && m_random() % ++ties == 0) {
                cheapestA = a;
            }
        }
        std::uint32_t bestA = kNone;
        std::uint32_t bestB = kNone;
        std::int64_t bestValue = 0;
        ties = 0;
        auto consider = [&](std::uint32_t a, std::uint32_t b, std::int64_t value) {
            if (bestB == kNone || value > bestValue) {
                bestA = a;
                bestB = b;
                bestValue = value;
                ties = 1;
            } else if (value == bestValue && m_random() % ++ties == 0) {
                bestA = a;
                bestB = b;
            }
        };
        const std::uint32_t* candidates = near(r);
        // Pass 0 skips tabu tickets b. Pass 1 lets them in only when pass 0 produced no pair.
        for (int pass = 0; pass < 2 && bestB == kNone; ++pass) {
            for (std::size_t i = 0; i < m_width; ++i) {
                const std::uint32_t b = candidates[i];
                if (pass == 0 && m_tabuUntil[b] > step)
                    continue;
                const std::uint32_t* rows = near(b);
                m_touched.clear();
                // Each subset b covers whose sole cover is a stays covered if a is swapped for b.
                // So its weight is added to a's common weight. For example, if b shares two such
                // subsets of weight 3 and 1 with a, the pair's value is gain(b) - loss(a) + 4.
                for (std::size_t k = 0; k < m_width; ++k) {
                    const std::uint32_t s = rows[k];
                    if (m_covers[s] != 1)
                        continue;
                    const std::uint32_t a = m_xor[s];
                    if (m_common[a] == 0)
                        m_touched.push_back(a);
                    m_common[a] += m_weight[s];
                }
                // cheapestA is considered even when it shares nothing with b; its value is then
                // the plain gain minus the loss.
                if (cheapestA != kNone)
                    consider(cheapestA, b, m_score[b] + m_score[cheapestA] + m_common[cheapestA]);
                for (std::uint32_t a : m_touched) {
                    if (a != cheapestA && m_tabuUntil[a] <= step)
                        consider(a, b, m_score[b] + m_score[a] + m_common[a]);
                    m_common[a] = 0;
                }
                // Resetting leaves every m_common entry at zero for the next candidate b.
                if (cheapestA != kNone)
                    m_common[cheapestA] = 0;
            }
        }
        if (bestA == kNone) // every ticket of the cover is tabu: give up the cheapest
            bestA = cheapest();
        remove(bestA);
        add(bestB);
        // Both tickets of the swap stay out of further moves for tenure steps.
        m_tabuUntil[bestA] = step + m_tenure;
        m_tabuUntil[bestB] = step + m_tenure;
        // Raises uncovered weights as OrbitCover::raiseUncoveredWeights does, adding 1 to the
        // score of each ticket near them.
        for (std::uint32_t u : m_uncovered) {
            ++m_weight[u];
            const std::uint32_t* cols = near(u);
            for (std::size_t k = 0; k < m_width; ++k)
                ++m_score[cols[k]];
        }
    }

private:
    const std::uint32_t* near(std::uint32_t s) const {
        return m_table.data() + static_cast<std::size_t>(s) * m_width;
    }

    std::uint32_t m_size;
    std::size_t m_width;
    std::uint64_t m_tenure;
    std::mt19937_64 m_random;
    std::vector<std::uint32_t> m_table;
    std::vector<std::uint8_t> m_inSolution;
    std::vector<std::uint32_t> m_covers;
    std::vector<std::uint32_t> m_xor;
    std::vector<std::int64_t> m_weight;
    std::vector<std::int64_t> m_score;
    // A ticket is tabu while this value exceeds the step. All entries start at 0, and steps start
    // at 1, so at first nothing is tabu.
    std::vector<std::uint64_t> m_tabuUntil;
    std::vector<std::int64_t> m_common;
    std::vector<std::uint32_t> m_touched;
    IndexSet m_uncovered;
    std::vector<std::uint32_t> m_solution;
    std::vector<std::uint32_t> m_solutionPos;
};

} // namespace

// Builds permutation images of items 0..n-1 for each requested part; items a generator does not
// move map to themselves. With no part requested the list is empty and every subset is its own
// orbit.
std::vector<std::vector<int>> groupGenerators(int n, const GroupDescription& group) {
    std::vector<std::vector<int>> generators;
    auto identity = [n] {
        std::vector<int> image(static_cast<std::size_t>(n));
        std::iota(image.begin(), image.end(), 0);
        return image;
    };
    // Consecutive blocks from item 0 each rotate by one. For example, cycles {3, 2} with n = 6
    // give {1, 2, 0, 4, 3, 5}.
    if (!group.cycles.empty()) {
        std::vector<int> image = identity();
        int first = 0;
        for (int length : group.cycles) {
            if (length < 1 || first + length > n)
                throw std::invalid_argument("the cycles need more items than there are");
            for (int i = 0; i < length; ++i)
                image[static_cast<std::size_t>(first + i)] = first + (i + 1) % length;
            first += length;
        }
        generators.push_back(image);
    }
    if (group.affinePrime != 0) {
        const int p = group.affinePrime;
        // With inversion the affine items are 0..p-1 plus item p as the point at infinity, so p +
        // 1 items are needed.
        const int points = group.inversion ? p + 1 : p;
        if (p < 2 || points > n)
            throw std::invalid_argument("the affine group needs a modulus no larger than n");
        bool prime = true;
        // Trial division; only the inversion requires the modulus to be prime.
        for (int d = 2; d * d <= p; ++d)
            prime = prime && p % d != 0;
        if (group.inversion && !prime)
            throw std::invalid_argument("x -> -1/x needs a prime modulus");
        std::vector<int> shift = identity();
        for (int x = 0; x < p; ++x)
            shift[static_cast<std::size_t>(x)] = (x + 1) % p;
        if (!group.noShift)
            generators.push_back(shift);
        for (int multiplier : group.affineMultipliers) {
            // Negative multipliers are reduced mod p, so -1 with p = 7 becomes 6. Each multiplier
            // maps x to a*x mod p and must reach all p residues. The point at infinity and any
            // items beyond stay fixed.
            const int a = (multiplier % p + p) % p;
            std::vector<int> scale = identity();
            std::vector<int> seen(static_cast<std::size_t>(p), 0);
            for (int x = 0; x < p; ++x) {
                scale[static_cast<std::size_t>(x)] = a * x % p;
                seen[static_cast<std::size_t>(a * x % p)] = 1;
            }
            if (std::count(seen.begin(), seen.end(), 1) != p)
                throw std::invalid_argument("an affine multiplier must be a unit");
            generators.push_back(scale);
        }
        if (group.inversion) {
            // -1/x: 0 <-> infinity, otherwise the x' with x * x' = -1 (mod p).
            std::vector<int> invert = identity();
            invert[0] = p;
            invert[static_cast<std::size_t>(p)] = 0;
            // Brute-force search for the y with x*y congruent to -1 mod p. With p = 7, item 2 maps
            // to 3 because 6 is congruent to -1.
            for (int x = 1; x < p; ++x) {
                for (int y = 1; y < p; ++y) {
                    if (x * y % p == p - 1)
                        invert[static_cast<std::size_t>(x)] = y;
                }
            }
            generators.push_back(invert);
        }
    }
    for (const std::vector<int>& image : group.permutations) {
        std::vector<int> seen(static_cast<std::size_t>(n), 0);
        for (int x : image) {
            if (x < 0 || x >= n || seen[static_cast<std::size_t>(x)]++ != 0)
                throw std::invalid_argument("a permutation must list each item 0..n-1 once");
        }
        // A short image passes the loop above, so the length is checked here. A longer one has
        // already failed on a repeat or an out-of-range item.
        if (static_cast<int>(image.size()) != n)
            throw std::invalid_argument("a permutation must list each item 0..n-1 once");
        generators.push_back(image);
    }
    return generators;
}

OrbitSummary searchCoverOrbits(const SearchOptions& options, const OrbitOptions& orbit,
                               const CoverFound& found) {
    const auto began = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    const CoverSpace space(options.n, options.t);
    const OrbitSpace orbits(space, groupGenerators(options.n, orbit.group));
    std::printf("%zu orbits, %zu relation entries\n", orbits.members.size(), orbits.near.size());
    std::fflush(stdout);
    std::mt19937_64 random(options.seed);
    OrbitSummary summary;
    // The first orbit search obeys the orbit limits only when a polish will follow. Otherwise it
    // runs until it reaches the target or the overall time ends.
    const bool polish = orbit.orbitMoves > 0 || orbit.orbitSeconds > 0;
    auto timeUp = [&] { return options.seconds > 0 && elapsed() > options.seconds; };

    std::vector<std::uint32_t> best;
    std::uint64_t moves = 0;
    std::uint64_t step = 1;
    // The weighted orbit search from the cover's present state (completed greedily first);
    // true when it reached the target, false when a limit stopped it.
    auto searchOrbits = [&](const OrbitSpace& space_, OrbitCover& cover, bool limited) {
        // Completes the cover greedily first. Each randomly chosen uncovered orbit gets its best
        // covering orbit, with no bound on cost.
        while (cover.uncoveredCount() > 0) {
            const std::uint32_t r = cover.uncovered(random() % cover.uncoveredCount());
            cover.add(cover.bestCovering(r, INT64_MAX), step++);
        }
        std::int64_t budget = INT64_MAX;
        std::uint32_t lastAdded = kNone;
        for (;;) {
            if (cover.uncoveredCount() == 0) {
                // The best cover is kept as ticket masks, expanded from each chosen orbit's
                // members, so a polish can start from it.
                best.clear();
                for (std::uint32_t o : cover.solution()) {
                    for (std::uint32_t s : space_.members[o])
                        best.push_back(space.mask(s));
                }
                summary.search.best = static_cast<int>(best.size());
                found(best, elapsed(), moves);
                // The search stops at the target or at one ticket. Otherwise the budget drops to
                // one ticket below the cover just found, and the cheapest orbits are removed until
                // the cost fits. An orbit can hold several tickets, so the cost may fall well
                // below the budget.
                if (summary.search.best <= options.target || summary.search.best <= 1)
                    return true;
                budget = cover.cost() - 1;
                while (cover.cost() > budget)
                    cover.remove(cover.cheapestInSolution(kNone), step++);
                continue;
            }
            // orbitSeconds is read only every 256 moves to keep clock calls rare; the overall time
            // is checked on every move.
            if (timeUp() || (limited && orbit.orbitMoves > 0 && moves >= orbit.orbitMoves) ||
                (limited && orbit.orbitSeconds > 0 && (moves % 256) == 0 && elapsed() > orbit.orbitSeconds))
                return false;
            const std::uint32_t r = cover.uncovered(random() % cover.uncoveredCount());
            // c's own size is bounded by the budget. Orbits are then dropped until c fits. The one
            // added last is spared unless nothing else is left.
            const std::uint32_t c = cover.bestCovering(r, budget);
            if (c != kNone) {
                while (cover.cost() + cover.size(c) > budget) {
                    std::uint32_t out = cover.cheapestInSolution(lastAdded);
                    if (out == kNone)
                        out = cover.cheapestInSolution(kNone);
                    cover.remove(out, step);
                }
                cover.add(c, step);
                lastAdded = c;
            }
            // Weights rise on every move, even when no orbit within the budget could cover r.
            cover.raiseUncoveredWeights();
            ++step;
            ++moves;
        }
    };
    auto finish = [&] {
        summary.search.moves = moves;
        summary.search.seconds = elapsed();
        return summary;
    };
    {
        OrbitCover cover(orbits);
        // Reaching the target in this first search ends the call without any polish.
        if (searchOrbits(orbits, cover, polish)) {
            summary.orbitMoves = moves;
            return finish();
        }
    }
    summary.orbitMoves = moves;
    summary.search.moves = moves;
    // Without a polish, or with the time used up, the orbit search's last cover stands as the
    // result.
    if (!polish || timeUp()) {
        summary.search.seconds = elapsed();
        return summary;
    }

    // Polish on the single tickets, from the best orbit cover less one ticket.
    summary.polished = true;
    if (orbit.polishStarts)
        orbit.polishStarts(moves);
    if (orbit.subgroup) {
        // Go on under the smaller group, from the best cover split into its orbits.
        const OrbitSpace smaller(space, groupGenerators(options.n, *orbit.subgroup));
        std::printf("%zu orbits under the subgroup\n", smaller.members.size());
        std::fflush(stdout);
        // Marks the best cover's tickets. Only the subgroup's orbits lying wholly inside it are
        // taken as the start, and this search runs without the orbit limits.
        std::vector<std::uint8_t> inBest(space.size(), 0);
        for (std::uint32_t mask : best)
            inBest[space.indexOf(mask)] = 1;
        OrbitCover cover(smaller);
        for (std::uint32_t o = 0; o < smaller.members.size(); ++o) {
            const auto& members = smaller.members[o];
            if (std::all_of(members.begin(), members.end(), [&](std::uint32_t s) { return inBest[s] != 0; }))
                cover.add(o, step++);
        }
        searchOrbits(smaller, cover, false);
        return finish();
    }
    if (orbit.annealPolish) {
        SearchOptions anneal = options;
        anneal.startCover = best;
        const double before = elapsed();
        // searchCover gets only the time that is left, kept above zero because a zero seconds
        // setting means no limit in this file's timeUp.
        if (options.seconds > 0)
            anneal.seconds = std::max(options.seconds - before, 1e-3);
        const std::uint64_t orbitMoves = moves;
        const SearchSummary polished = searchCover(anneal, [&](const std::vector<std::uint32_t>& tickets,
                                                               double seconds, std::uint64_t annealMoves) {
            // Reports are shifted by the time and moves the orbit phase used, so they continue its
            // figures.
            found(tickets, before + seconds, orbitMoves + annealMoves);
        });
        if (polished.best > 0)
            summary.search.best = polished.best;
        summary.search.moves += polished.moves;
        summary.search.seconds = elapsed();
        return summary;
    }
    TicketTabu tabu(space, orbit.tenure, options.seed);
    // Starts from the best orbit cover as single tickets and drops the cheapest one, so the tabu
    // search begins one ticket short, with some subsets uncovered.
    for (std::uint32_t mask : best)
        tabu.add(space.indexOf(mask));
    tabu.remove(tabu.cheapest());
    std::uint64_t tabuStep = 1;
    std::vector<std::uint32_t> masks;
    for (;;) {
        if (tabu.uncoveredCount() == 0) {
            masks.clear();
            for (std::uint32_t c : tabu.solution())
                masks.push_back(space.mask(c));
            summary.search.best = static_cast<int>(masks.size());
            found(masks, elapsed(), summary.search.moves);
            if (summary.search.best <= options.target || summary.search.best <= 1)
                break;
            // Each complete cover is reported and then shrunk by its cheapest ticket, so every
            // success sets a goal one ticket smaller.
            tabu.remove(tabu.cheapest());
            continue;
        }
        // The time is checked only every 256 steps; the tabu search has no move limit of its own.
        if ((tabuStep % 256) == 0 && timeUp())
            break;
        tabu.move(tabuStep++);
        ++summary.search.moves;
    }
    summary.search.seconds = elapsed();
    return summary;
}

/*
 * Narrows and picks candidate tickets held as 64-bit number masks. MaskSet is an open-addressing
 * set of masks. HistoryPruner takes stored draws newest first and removes candidates sharing
 * exactly 6, then 5, then 4 numbers with each draw, until at most HistoryFloor remain. It finds
 * them through MaskIndex lookups per part, or by comparing entry by entry when that is cheaper.
 * selectByPatternScores takes the best-scored candidates out of the list with a counting sort.
 */
#include "predict/list_ops.h"

#include "common/textnum.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <utility>

namespace tsumugi {

namespace {

// Scrambles a mask so that masks differing in a few bits land in unrelated slots; the low bits
// pick the slot and bits 34..54 pick the filter bit.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// Regular candidates grouped by their mask: for a mask, the positions that hold it, in
// ascending order (a chain through m_next). A slot holds the mask and its chain, so a
// lookup that misses reads one slot, and most misses are answered by a small bit table
// before that.
class MaskIndex {
public:
    // members: positions of regular candidates, ascending.
    MaskIndex(const PatternList& list, const std::vector<std::int32_t>& members) : m_next(list.size(), -1) {
        // The slot count is a power of two, at least twice the members and at least 16, so `&
        // (size - 1)` wraps probes and the table is never full.
        std::size_t size = 16;
        while (size < members.size() * 2)
            size <<= 1;
        m_slots.assign(size, Slot{});
        m_present.assign(PresentWords, 0);
        for (std::int32_t member : members) {
            const auto i = static_cast<std::size_t>(member);
            const std::uint64_t mask = list[i].mask();
            const std::uint64_t h = mix(mask);
            std::size_t s = h & (size - 1);
            // Linear probing; mask 0 marks an empty slot, which works because a regular
            // candidate's mask always has six bits set.
            while (m_slots[s].mask != 0 && m_slots[s].mask != mask)
                s = (s + 1) & (size - 1);
            Slot& slot = m_slots[s];
            const auto position = static_cast<std::int32_t>(i);
            // The first position with this mask opens the slot; later ones are appended to its
            // chain, which stays ascending because members arrive ascending.
            if (slot.mask == 0) {
                slot = Slot{mask, position, position};
                // One filter bit per distinct mask; a clear bit proves the mask absent without
                // reading the slot table.
                m_present[(h >> 40) & (PresentWords - 1)] |= std::uint64_t{1} << ((h >> 34) & 63);
            } else {
                m_next[static_cast<std::size_t>(slot.last)] = position;
                slot.last = position;
            }
        }
    }

    // Calls f with each position holding exactly this mask, in ascending order, or not at all.
    template <typename F> void forEachPosition(std::uint64_t mask, F&& f) const {
        const std::uint64_t h = mix(mask);
        if (((m_present[(h >> 40) & (PresentWords - 1)] >> ((h >> 34) & 63)) & 1) == 0)
            return;
        const std::size_t size = m_slots.size();
        // The probe stops at the first empty slot, which exists because the table is at most half
        // full.
        for (std::size_t s = h & (size - 1); m_slots[s].mask != 0; s = (s + 1) & (size - 1)) {
            const Slot& slot = m_slots[s];
            if (slot.mask == mask) {
                for (std::int32_t i = slot.first; i >= 0; i = m_next[static_cast<std::size_t>(i)])
                    f(i);
                return;
            }
        }
    }

private:
    struct Slot {
        std::uint64_t mask = 0;
        std::int32_t first = -1;
        std::int32_t last = -1;
    };
    static constexpr std::size_t PresentWords = std::size_t{1} << 15; // 2^21 bits, 256 KiB
    std::vector<std::int32_t> m_next;
    std::vector<Slot> m_slots;
    std::vector<std::uint64_t> m_present;
};

// Calls f with every subset of `size` bits of mask.
template <typename F> void forEachSubset(std::uint64_t mask, int size, F&& f) {
    // The set bits of mask, each isolated, lowest first (`m & (~m + 1)` keeps only the lowest set
    // bit).
    std::array<std::uint64_t, 64> bits;
    int count = 0;
    for (std::uint64_t m = mask; m != 0; m &= m - 1)
        bits[static_cast<std::size_t>(count++)] = m & (~m + 1);
    if (size > count)
        return;
    if (size == 0) {
        f(std::uint64_t{0});
        return;
    }
    // Indices into bits of the current combination, so size may be at most 6; the callers pass k
    // in 4..6 and 6 - k.
    std::array<int, 6> at{};
    for (int i = 0; i < size; ++i)
        at[static_cast<std::size_t>(i)] = i;
    while (true) {
        std::uint64_t subset = 0;
        for (int i = 0; i < size; ++i)
            subset |= bits[static_cast<std::size_t>(at[static_cast<std::size_t>(i)])];
        f(subset);
        // Steps to the next combination in lexicographic order. With three bits and size 2, `at`
        // goes {0,1}, {0,2}, {1,2} and then the loop returns.
        int i = size - 1;
        while (i >= 0 && at[static_cast<std::size_t>(i)] == count - size + i)
            --i;
        if (i < 0)
            return;
        ++at[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < size; ++j)
            at[static_cast<std::size_t>(j)] = at[static_cast<std::size_t>(j - 1)] + 1;
    }
}

// Pruning ends once the live candidates are this many or fewer.
constexpr std::size_t HistoryFloor = 1000;

class HistoryPruner {
public:
    // Links every position into a doubly linked live list in list order and reads each stored
    // draw's six columns into a Pattern.
    HistoryPruner(PatternList& list, const CDrawDatabase& db)
        : m_list(list), m_next(list.size()), m_prev(list.size()), m_alive(list.size(), 1),
          m_aliveCount(list.size()) {
        const auto n = static_cast<std::int32_t>(list.size());
        for (std::int32_t i = 0; i < n; ++i) {
            m_next[static_cast<std::size_t>(i)] = i + 1 < n ? i + 1 : -1;
            m_prev[static_cast<std::size_t>(i)] = i - 1;
        }
        m_head = n > 0 ? 0 : -1;
        splitIntoParts();
        m_draws.reserve(db.size());
        const std::array<const std::vector<std::string>*, 6> columns = {
            &db.m_mainNumbers1, &db.m_mainNumbers2, &db.m_mainNumbers3,
            &db.m_mainNumbers4, &db.m_mainNumbers5, &db.m_mainNumbers6};
        for (std::size_t d = 0; d < db.size(); ++d) {
            std::array<std::int32_t, 6> values{};
            for (std::size_t c = 0; c < 6; ++c)
                values[c] = d < columns[c]->size() ? atoiRule((*columns[c])[d]) : 0;
            m_draws.emplace_back(values);
        }
    }

    // Removals happen in place on the caller's list, but only compact() closes the gaps, at the
    // end or when stopped.
    void run(const std::atomic<bool>& keepRunning) {
        if (m_list.empty())
            return;
        // Exact six-number matches go first, then five, then four, so the closest repeats of
        // history are removed before any floor is reached.
        for (int k : {6, 5, 4}) {
            bool passEnded = false;
            for (std::size_t d = m_draws.size(); d-- > 0 && !passEnded;) {
                if (!keepRunning.load(std::memory_order_relaxed)) {
                    // A stop keeps the removals made so far.
                    compact();
                    return;
                }
                const Pattern& draw = m_draws[d];
                // Once at the floor, each remaining k pass compares only the head with the newest
                // draw and then ends.
                if (m_aliveCount <= HistoryFloor) {
                    // The sweep examines its first candidate and the pass ends there.
                    if (m_head >= 0 && CommonCount(m_list[static_cast<std::size_t>(m_head)], draw) == k)
                        remove(m_head);
                    break;
                }
                std::vector<std::int32_t> matches = findMatches(draw, k);
                while (!matches.empty()) {
                    // A removed candidate's live successor is skipped this round and handled in a
                    // later one. For matches 3, 4, 7 with 4 next after 3, round one removes 3 and
                    // 7 and round two removes 4. This order decides which survive when the floor
                    // interrupts.
                    std::int32_t passedOver = -1;
                    for (std::int32_t m : matches) {
                        if (m == passedOver)
                            continue;
                        passedOver = m_next[static_cast<std::size_t>(m)];
                        remove(m);
                        if (m_aliveCount <= HistoryFloor) {
                            passEnded = true;
                            break;
                        }
                    }
                    if (passEnded)
                        break;
                    // Keeps only the passed-over matches for the next round; each round removes at
                    // least one, so the loop ends.
                    std::erase_if(matches,
                                  [this](std::int32_t i) { return !m_alive[static_cast<std::size_t>(i)]; });
                }
            }
        }
        compact();
    }

private:
    // Candidates with their own number universe and mask index. The bulk of a list is
    // usually the combinations of a few ranked numbers: those form one part with a small
    // universe, so that the lookups per draw stay few; the rest form a second part, and
    // irregular candidates a third that is always compared entry by entry.
    struct Part {
        std::vector<std::int32_t> members; // ascending
        std::uint64_t universe = 0;
        std::size_t alive = 0;
        bool irregular = false;
        std::optional<MaskIndex> index; // built on first use
    };

    // Numbers used in at least a twentieth of the regular candidates form the core. With 10,000
    // regular candidates, a number in 500 or more of them is core.
    void splitIntoParts() {
        std::array<std::size_t, 64> uses{};
        std::size_t regular = 0;
        for (const Pattern& p : m_list) {
            if (!p.isRegular())
                continue;
            ++regular;
            for (std::uint64_t m = p.mask(); m != 0; m &= m - 1)
                ++uses[static_cast<std::size_t>(std::countr_zero(m))];
        }
        std::uint64_t core = 0;
        for (std::size_t b = 0; b < 64; ++b)
            if (uses[b] * 20 >= regular && uses[b] > 0)
                core |= std::uint64_t{1} << b; // in at least 5 % of the candidates
        m_parts.resize(3);
        m_parts[2].irregular = true;
        m_partOf.resize(m_list.size());
        for (std::size_t i = 0; i < m_list.size(); ++i) {
            const Pattern& p = m_list[i];
            // Part 0 holds regular candidates made only of core numbers, part 1 the other regular
            // ones, and part 2 the irregular ones.
            const std::size_t part = !p.isRegular() ? 2 : (p.mask() & ~core) == 0 ? 0 : 1;
            m_parts[part].members.push_back(static_cast<std::int32_t>(i));
            if (part != 2)
                m_parts[part].universe |= p.mask();
            m_partOf[i] = static_cast<std::uint8_t>(part);
        }
        for (Part& part : m_parts)
            part.alive = part.members.size();
    }

    // i must be live; the links of its neighbours and the live counts are updated, while i's own
    // links stay as they were.
    void remove(std::int32_t i) {
        const auto u = static_cast<std::size_t>(i);
        m_alive[u] = 0;
        const std::int32_t before = m_prev[u];
        const std::int32_t after = m_next[u];
        if (before >= 0)
            m_next[static_cast<std::size_t>(before)] = after;
        else
            m_head = after;
        if (after >= 0)
            m_prev[static_cast<std::size_t>(after)] = before;
        --m_aliveCount;
        --m_parts[m_partOf[u]].alive;
    }

    // The live candidates that share exactly k numbers with the draw, in list order.
    std::vector<std::int32_t> findMatches(const Pattern& draw, int k) {
        std::vector<std::int32_t> matches;
        for (Part& part : m_parts) {
            if (part.alive == 0)
                continue;
            // A candidate of this part that shares k numbers takes them from inside and its other
            // 6 - k numbers from outside.
            const std::uint64_t inside = draw.mask() & part.universe;
            const std::uint64_t outside = part.universe & ~draw.mask();
            // An odd stored draw (a repeated or out-of-range value) is compared entry by
            // entry; so is a part whose lookups would outnumber its live candidates.
            if (part.irregular || !draw.isRegular() ||
                lookups(std::popcount(inside), std::popcount(outside), k) >= part.alive) {
                std::erase_if(part.members,
                              [this](std::int32_t i) { return !m_alive[static_cast<std::size_t>(i)]; });
                for (std::int32_t i : part.members)
                    if (CommonCount(m_list[static_cast<std::size_t>(i)], draw) == k)
                        matches.push_back(i);
                continue;
            }
            // The index holds the members at build time; positions removed later are filtered by
            // m_alive.
            if (!part.index)
                part.index.emplace(m_list, part.members);
            // A candidate of the part sharing exactly k numbers is (k of the draw's numbers)
            // plus (6 - k numbers outside the draw), all within the part's universe.
            m_rests.clear();
            // The outside choices are listed once and reused for every choice of shared numbers.
            forEachSubset(outside, 6 - k, [this](std::uint64_t rest) { m_rests.push_back(rest); });
            forEachSubset(inside, k, [&](std::uint64_t shared) {
                for (std::uint64_t rest : m_rests)
                    part.index->forEachPosition(shared | rest, [&](std::int32_t i) {
                        if (m_alive[static_cast<std::size_t>(i)])
                            matches.push_back(i);
                    });
            });
        }
        // Matches come from several parts and lookups, so sorting restores list order.
        std::sort(matches.begin(), matches.end());
        return matches;
    }

    // Builds C(n, r) step by step, each division exact. choose(6, 2): 1·5/1 = 5, then 5·6/2 = 15.
    // It gives 0 outside 0..n.
    static std::size_t choose(int n, int r) {
        if (r < 0 || r > n)
            return 0;
        std::size_t c = 1;
        for (int i = 1; i <= r; ++i)
            c = c * static_cast<std::size_t>(n - r + i) / static_cast<std::size_t>(i);
        return c;
    }
    // Lookups per draw. With k = 5, six numbers inside and 14 outside, that is 6 × 14 = 84, so a
    // part with 84 or fewer live candidates is scanned instead.
    static std::size_t lookups(int inside, int outside, int k) {
        return choose(inside, k) * choose(outside, 6 - k);
    }

    // Keeps the live candidates in list order.
    void compact() {
        std::size_t out = 0;
        for (std::size_t i = 0; i < m_list.size(); ++i)
            if (m_alive[i])
                m_list[out++] = m_list[i];
        m_list.resize(out);
    }

    // The caller's list; only compact() changes it.
    PatternList& m_list;
    std::vector<std::int32_t> m_next;
    std::vector<std::int32_t> m_prev;
    std::vector<char> m_alive;
    std::vector<std::uint8_t> m_partOf;
    std::vector<Part> m_parts;
    std::vector<Pattern> m_draws;
    // First live position, -1 when none are left.
    std::int32_t m_head = -1;
    std::size_t m_aliveCount;
    // Scratch list reused across lookups to avoid reallocating.
    std::vector<std::uint64_t> m_rests;
};

} // namespace

// Starts with a power-of-two table of at least twice the expected count and at least 16 slots.
MaskSet::MaskSet(std::size_t expected) {
    std::size_t size = 16;
    while (size < expected * 2)
        size <<= 1;
    m_slots.assign(size, 0);
}

// Returns the slot holding mask, or the empty slot where it would go; 0 marks an empty slot.
std::size_t MaskSet::slot(std::uint64_t mask) const {
    const std::size_t size = m_slots.size();
    std::size_t s = mix(mask) & (size - 1);
    while (m_slots[s] != 0 && m_slots[s] != mask)
        s = (s + 1) & (size - 1);
    return s;
}

// Keeps the table at most half full. With 16 slots and 8 used, the next insert first grows to 32.
void MaskSet::insert(std::uint64_t mask) {
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    const std::size_t s = slot(mask);
    if (m_slots[s] == 0) {
        m_slots[s] = mask;
        ++m_used;
    }
}

bool MaskSet::contains(std::uint64_t mask) const {
    return m_slots[slot(mask)] == mask;
}

// Rehashes into a table twice as large; the masks are distinct, so each goes straight to its probe
// slot.
void MaskSet::grow() {
    std::vector<std::uint64_t> old = std::move(m_slots);
    m_slots.assign(old.size() * 2, 0);
    for (std::uint64_t mask : old)
        if (mask != 0)
            m_slots[slot(mask)] = mask;
}

// Candidates keep their list order; a stop leaves those removed so far removed.
void pruneCandidatesByHistory(PatternList& candidates, const CDrawDatabase& db,
                              const std::atomic<bool>& keepRunning) {
    HistoryPruner(candidates, db).run(keepRunning);
}

// scores[i] belongs to candidates[i]. A negative score is never chosen and stays in the list. The
// chosen candidates are moved into the result and taken out of the list.
PatternList selectByPatternScores(PatternList& candidates, const std::vector<std::int32_t>& scores, int count,
                                  const std::atomic<bool>& keepRunning) {
    PatternList result;
    if (count <= 0 || candidates.empty())
        return result;
    // Pattern scores lie within 0..354 on real statistics; the walk starts at 420 or the
    // highest score, whichever is larger, so a candidate is never out of its reach.
    std::int32_t top = 420;
    for (std::int32_t s : scores)
        top = std::max(top, s);
    // Bucket top - s holds score s. After the prefix sum, start[b] is where bucket b begins in
    // order, and start.back() counts the non-negative scores.
    std::vector<std::int32_t> start(static_cast<std::size_t>(top) + 2, 0);
    for (std::int32_t s : scores)
        if (s >= 0)
            ++start[static_cast<std::size_t>(top - s) + 1];
    for (std::size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    // Positions by descending score, ties in list order.
    std::vector<std::int32_t> order(static_cast<std::size_t>(start.back()));
    {
        // Write cursors per bucket; filling in index order keeps ties in list order. For scores
        // {5, 9, 5, -1}, order becomes positions 1, 0, 2.
        std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < scores.size(); ++i)
            if (scores[i] >= 0)
                order[static_cast<std::size_t>(fill[static_cast<std::size_t>(top - scores[i])]++)] =
                    static_cast<std::int32_t>(i);
    }
    const std::size_t want = static_cast<std::size_t>(count);
    std::vector<char> taken(candidates.size(), 0);
    result.reserve(std::min(want, order.size()));
    // Walks from the best score down until count are taken; a stop returns the ones taken so far.
    // With the scores above and count 2, positions 1 and 0 are taken.
    for (std::int32_t s = top; s >= 0 && result.size() < want; --s) {
        if (!keepRunning.load(std::memory_order_relaxed))
            break;
        const auto b = static_cast<std::size_t>(top - s);
        for (std::int32_t at = start[b]; at < start[b + 1] && result.size() < want; ++at) {
            const auto i = static_cast<std::size_t>(order[static_cast<std::size_t>(at)]);
            result.push_back(candidates[i]);
            taken[i] = 1;
        }
    }
    // Closes the gaps left by the chosen ones, keeping order; above, positions 2 and 3 remain.
    std::size_t out = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (!taken[i])
            candidates[out++] = candidates[i];
    candidates.resize(out);
    return result;
}

} // namespace tsumugi

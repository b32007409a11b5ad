#include "patterns/elimination.h"

#include "patterns/position_tree.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsumugi {

namespace {

constexpr int FailureLimit = 10;
// Beyond this the job never expands, and the counts would outgrow an int.
constexpr int MaxIndexedNumbers = 20;

// Removes, in one pass from position `from` on, every pattern that conflicts with a.
std::size_t removeConflicts(PatternList& list, std::size_t from, const Pattern& a, int level) {
    auto kept = std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(),
                               [&](const Pattern& p) { return isConflict(CommonCount(p, a), level); });
    const auto removed = static_cast<std::size_t>(list.end() - kept);
    list.erase(kept, list.end());
    return removed;
}

void randomEliminationByScan(PatternList& list, int level, RandomSource& random, int& failures) {
    while (failures < FailureLimit && !list.empty()) {
        const Pattern a = list[static_cast<std::size_t>(random.below(static_cast<int>(list.size())))];
        if (removeConflicts(list, 0, a, level) == 0)
            ++failures;
    }
}

// Within a sweep every pattern before l has already removed what conflicts with it, and
// conflict is mutual, so list[l] can only remove patterns after it. For the same reason
// no two patterns conflict after one complete sweep: the sweep that would follow removes
// nothing and is not run.
void sweepByScan(PatternList& list, int level) {
    for (std::size_t l = 0; l < list.size(); ++l) {
        const Pattern a = list[l];
        removeConflicts(list, l + 1, a, level);
    }
}

// Elimination over the full expansion of at most 20 numbers: instead of comparing a
// pattern with the whole list, it visits the few patterns that can conflict with it
// (those sharing 6 - level..5 of its numbers), whose places in the list follow from
// their numbers. Removed patterns are only flagged; the list keeps its order.
class IndexedElimination {
public:
    IndexedElimination(const PatternList& list, int level) : m_list(list), m_level(level) {
        m_usable = prepare();
    }

    bool usable() const { return m_usable; }
    int aliveCount() const { return m_aliveCount; }
    // Below this many patterns a plain pass over the list is cheaper than the look-ups.
    bool worthIt() const { return static_cast<std::size_t>(m_aliveCount) > 2 * m_neighbourCount; }

    // Random elimination for as long as the look-ups pay; failures carries over.
    void randomElimination(RandomSource& random, int& failures) {
        while (failures < FailureLimit && m_aliveCount > 0 && worthIt()) {
            const std::size_t index = m_tree.nth(static_cast<std::size_t>(random.below(m_aliveCount)));
            if (removeConflictsOf(index) == 0)
                ++failures;
        }
    }

    // One sweep suffices, as for the scan.
    void sweep() {
        for (std::size_t i = 0; i < m_list.size(); ++i)
            if (m_alive[i])
                removeConflictsOf(i);
    }

    PatternList remaining() const {
        PatternList out;
        out.reserve(static_cast<std::size_t>(m_aliveCount));
        for (std::size_t i = 0; i < m_list.size(); ++i)
            if (m_alive[i])
                out.push_back(m_list[i]);
        return out;
    }

private:
    bool prepare() {
        if (m_level < 1 || m_level > 3 || m_list.empty())
            return false;
        std::uint64_t all = 0;
        for (const Pattern& p : m_list) {
            if (!p.isRegular())
                return false;
            all |= p.mask();
        }
        m_width = std::popcount(all);
        if (m_width > MaxIndexedNumbers)
            return false;

        // Number bit -> position among the numbers in use.
        std::array<int, 64> positionOf{};
        int next = 0;
        for (int bit = 0; bit < 64; ++bit)
            if (all & (std::uint64_t{1} << bit))
                positionOf[static_cast<std::size_t>(bit)] = next++;

        // The list must be the whole expansion of those numbers in lexicographic order,
        // so that a pattern's index follows from its positions alone.
        for (int w = 0; w <= m_width; ++w) {
            m_choose[static_cast<std::size_t>(w)][0] = 1;
            for (int k = 1; k <= 6; ++k)
                m_choose[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)] =
                    w == 0 ? 0
                           : m_choose[static_cast<std::size_t>(w - 1)][static_cast<std::size_t>(k - 1)] +
                                 m_choose[static_cast<std::size_t>(w - 1)][static_cast<std::size_t>(k)];
        }
        if (m_list.size() != static_cast<std::size_t>(m_choose[static_cast<std::size_t>(m_width)][6]))
            return false;
        m_positions.resize(m_list.size());
        for (std::size_t i = 0; i < m_list.size(); ++i) {
            std::uint32_t positions = 0;
            for (std::uint64_t m = m_list[i].mask(); m; m &= m - 1)
                positions |= std::uint32_t{1} << positionOf[static_cast<std::size_t>(std::countr_zero(m))];
            if (rankOf(positions) != i)
                return false;
            m_positions[i] = positions;
        }

        // Which of a pattern's own six positions to give up and which others to take, as
        // masks over "the k-th of its own" and "the k-th of the others".
        const int others = m_width - 6;
        for (int d = 1; d <= m_level && d <= others; ++d) {
            for (std::uint32_t m = 0; m < (1u << 6); ++m)
                if (std::popcount(m) == d)
                    m_drop[static_cast<std::size_t>(d)].push_back(m);
            for (std::uint32_t m = 0; m < (1u << others); ++m)
                if (std::popcount(m) == d)
                    m_take[static_cast<std::size_t>(d)].push_back(m);
            m_neighbourCount +=
                m_drop[static_cast<std::size_t>(d)].size() * m_take[static_cast<std::size_t>(d)].size();
        }

        m_alive.assign(m_list.size(), 1);
        m_aliveCount = static_cast<int>(m_list.size());
        m_tree = PositionTree(m_list.size());
        return true;
    }

    // Spreads the low bits of local over the set bits of into (software pdep).
    static std::uint32_t spread(std::uint32_t local, std::uint32_t into) {
        std::uint32_t out = 0;
        for (; into; into &= into - 1, local >>= 1)
            if (local & 1u)
                out |= into & (~into + 1);
        return out;
    }

    // The lexicographic index of the combination with these positions c0 < ... < c5:
    // C(w, 6) - 1 - sum C(w - 1 - ci, 6 - i).
    std::size_t rankOf(std::uint32_t positions) const {
        std::int64_t rank = m_choose[static_cast<std::size_t>(m_width)][6] - 1;
        int i = 0;
        for (; positions; positions &= positions - 1, ++i)
            rank -= m_choose[static_cast<std::size_t>(m_width - 1 - std::countr_zero(positions))]
                            [static_cast<std::size_t>(6 - i)];
        return static_cast<std::size_t>(rank);
    }

    std::size_t removeConflictsOf(std::size_t index) {
        const std::uint32_t own = m_positions[index];
        const std::uint32_t rest = ~own & ((std::uint32_t{1} << m_width) - 1);
        std::size_t removed = 0;
        for (std::size_t d = 1; d < m_drop.size(); ++d) {
            if (m_drop[d].empty())
                continue;
            m_takeGlobal.clear();
            for (std::uint32_t t : m_take[d])
                m_takeGlobal.push_back(spread(t, rest));
            for (std::uint32_t dropLocal : m_drop[d]) {
                const std::uint32_t kept = own & ~spread(dropLocal, own);
                for (std::uint32_t take : m_takeGlobal) {
                    const std::size_t other = rankOf(kept | take);
                    if (m_alive[other]) {
                        m_alive[other] = 0;
                        m_tree.remove(other);
                        --m_aliveCount;
                        ++removed;
                    }
                }
            }
        }
        return removed;
    }

    const PatternList& m_list;
    int m_level;
    bool m_usable = false;
    int m_width = 0;
    std::array<std::array<std::int64_t, 7>, MaxIndexedNumbers + 1> m_choose{};
    std::vector<std::uint32_t> m_positions;
    std::array<std::vector<std::uint32_t>, 4> m_drop;
    std::array<std::vector<std::uint32_t>, 4> m_take;
    std::vector<std::uint32_t> m_takeGlobal;
    std::size_t m_neighbourCount = 0;
    std::vector<std::uint8_t> m_alive;
    int m_aliveCount = 0;
    PositionTree m_tree{0};
};

} // namespace

PatternList eliminateConflicts(const PatternList& combinations, int level, RandomSource& random) {
    int failures = 0;
    IndexedElimination indexed(combinations, level);
    if (!indexed.usable()) {
        PatternList list = combinations;
        randomEliminationByScan(list, level, random, failures);
        sweepByScan(list, level);
        return list;
    }

    indexed.randomElimination(random, failures);
    if (failures >= FailureLimit && indexed.worthIt()) {
        indexed.sweep();
        return indexed.remaining();
    }
    // The list has become small: finish with plain passes.
    PatternList list = indexed.remaining();
    randomEliminationByScan(list, level, random, failures);
    sweepByScan(list, level);
    return list;
}

} // namespace tsumugi

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsumugi {

// The positions still present in a list that a job removes from at random, so that "the
// r-th remaining element" is found in O(log n) and the list is compacted once at the end
// instead of erasing element by element: a Fenwick tree over 0/1 presence flags.
class PositionTree {
public:
    explicit PositionTree(std::size_t count) : m_tree(count + 1), m_present(count, true), m_count(count) {
        for (std::size_t i = 1; i <= count; ++i)
            m_tree[i] = static_cast<std::int32_t>(i & (~i + 1)); // every position present: the low bit
        m_top = count == 0 ? 0 : std::bit_floor(count);
    }

    std::size_t remaining() const { return m_remaining; }
    bool present(std::size_t position) const { return m_present[position]; }

    // The position of the r-th (0-based) remaining element.
    std::size_t nth(std::size_t r) const {
        std::size_t pos = 0;
        auto rest = static_cast<std::int32_t>(r + 1);
        for (std::size_t step = m_top; step != 0; step >>= 1) {
            if (pos + step <= m_count && m_tree[pos + step] < rest) {
                pos += step;
                rest -= m_tree[pos];
            }
        }
        return pos; // 1-based pos + 1 is the element, so pos is its 0-based position
    }

    void remove(std::size_t position) {
        m_present[position] = false;
        --m_remaining;
        for (std::size_t i = position + 1; i <= m_count; i += i & (~i + 1))
            --m_tree[i];
    }

private:
    std::vector<std::int32_t> m_tree;
    std::vector<bool> m_present;
    std::size_t m_count;
    std::size_t m_remaining = m_count;
    std::size_t m_top = 0;
};

} // namespace tsumugi

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The searches' set of uncovered subsets (or orbits): indices 0..n-1 with O(1) insert,
// erase and pick by position. The elements sit in a vector with each one's place kept
// beside it; erasing moves the last element into the gap, so a seeded search draws the
// same elements run after run.
class IndexSet {
public:
    // Holds every index 0..n-1, in order.
    explicit IndexSet(std::uint32_t n) : m_pos(n) {
        m_items.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            m_pos[i] = i;
            m_items.push_back(i);
        }
    }

    void insert(std::uint32_t i) {
        m_pos[i] = static_cast<std::uint32_t>(m_items.size());
        m_items.push_back(i);
    }
    void erase(std::uint32_t i) {
        const std::uint32_t pos = m_pos[i];
        const std::uint32_t last = m_items.back();
        m_items[pos] = last;
        m_pos[last] = pos;
        m_items.pop_back();
    }

    std::size_t size() const { return m_items.size(); }
    std::uint32_t operator[](std::size_t position) const { return m_items[position]; }
    std::vector<std::uint32_t>::const_iterator begin() const { return m_items.begin(); }
    std::vector<std::uint32_t>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<std::uint32_t> m_items;
    std::vector<std::uint32_t> m_pos;
};

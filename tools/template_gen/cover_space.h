#pragma once

#include <cstdint>
#include <vector>

// The 6-subsets of n items (n <= 24) as bit masks, with a direct mask -> index
// table, and the "meets a ticket in at least t items" neighbourhood of a ticket.
class CoverSpace {
public:
    CoverSpace(int n, int t);

    int n() const { return m_n; }
    int t() const { return m_t; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_setMask.size()); }
    std::uint32_t mask(std::uint32_t index) const { return m_setMask[index]; }
    std::uint32_t indexOf(std::uint32_t mask) const { return m_indexOf[mask]; }

    // Indices of every 6-subset S with |S & ticket| >= t (the ticket itself included).
    void neighbourhood(std::uint32_t ticket, std::vector<std::uint32_t>& out) const;
    std::size_t neighbourhoodSize() const;

    bool covers(std::uint32_t ticket, std::uint32_t set) const {
        return __builtin_popcount(ticket & set) >= m_t;
    }

private:
    int m_n;
    int m_t;
    std::vector<std::uint32_t> m_setMask;
    std::vector<std::uint32_t> m_indexOf;
    // For r = 1..6-t: index masks choosing r of the ticket's six items and r of
    // the n-6 items outside it.
    std::vector<std::vector<std::uint32_t>> m_insidePicks;
    std::vector<std::vector<std::uint32_t>> m_outsidePicks;
};

// Exact check: every 6-subset of the n items meets some ticket in at least t items.
// Returns the number of 6-subsets that no ticket covers (0 = the guarantee holds).
std::uint64_t countUncovered(int n, int t, const std::vector<std::uint32_t>& tickets);

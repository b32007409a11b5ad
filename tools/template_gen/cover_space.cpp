/*
 * Indexes every 6-subset of n items as a bit mask, in lexicographic order, and lists for a 6-item
 * ticket the indices of all 6-subsets it meets in at least t items. The constructor fills a table
 * of 2^n entries mapping each mask to its index, with UINT32_MAX for masks that are not 6-subsets.
 * For each swap size r from 1 to 6 - t, it also stores the ways to pick r of the ticket's six
 * items and r of the other n - 6. neighbourhood combines these tables; countUncovered checks a
 * ticket list by plain enumeration.
 */
#include "cover_space.h"

#include <stdexcept>

namespace {

std::vector<std::uint32_t> masksWithBits(int width, int bits) {
    std::vector<std::uint32_t> result;
    // Masks come out in increasing order; width n - 6 is at most 18, so this loop runs at most
    // 262144 times.
    for (std::uint32_t m = 0; m < (1u << width); ++m) {
        if (__builtin_popcount(m) == bits)
            result.push_back(m);
    }
    return result;
}

// Places bit i of pick onto the i-th element of the positions list.
inline std::uint32_t spread(std::uint32_t pick, const int* positions) {
    // For example, pick 0b101 with positions {2, 5, 7} sets bits 2 and 7, giving 0b10000100.
    std::uint32_t result = 0;
    while (pick != 0) {
        const int i = __builtin_ctz(pick);
        result |= 1u << positions[i];
        pick &= pick - 1;
    }
    return result;
}

} // namespace

CoverSpace::CoverSpace(int n, int t) : m_n(n), m_t(t) {
    // n at most 24 bounds the 2^n table and the outside[24] array in neighbourhood.
    if (n < 6 || n > 24 || t < 1 || t > 6)
        throw std::invalid_argument("n must be 6..24 and t 1..6");
    m_indexOf.assign(std::size_t{1} << n, UINT32_MAX);
    // Lexicographic order of the item positions, the same order a template
    // reader would enumerate them in.
    int c[6] = {0, 1, 2, 3, 4, 5};
    for (;;) {
        std::uint32_t m = 0;
        for (int v : c)
            m |= 1u << v;
        m_indexOf[m] = static_cast<std::uint32_t>(m_setMask.size());
        m_setMask.push_back(m);
        // Next combination: find the rightmost position below its largest value n - 6 + i, raise
        // it, and make the later ones follow on. For n = 7 this gives (0,1,2,3,4,5), then
        // (0,1,2,3,4,6), then (0,1,2,3,5,6).
        int i = 5;
        while (i >= 0 && c[i] == n - 6 + i)
            --i;
        if (i < 0)
            break;
        ++c[i];
        for (int j = i + 1; j < 6; ++j)
            c[j] = c[j - 1] + 1;
    }
    // Index r - 1 holds swaps of r items; r = 0, the ticket itself, is added separately in
    // neighbourhood.
    for (int r = 1; r <= 6 - t; ++r) {
        m_insidePicks.push_back(masksWithBits(6, r));
        m_outsidePicks.push_back(masksWithBits(n - 6, r));
    }
}

std::size_t CoverSpace::neighbourhoodSize() const {
    // One for the ticket plus C(6, r) * C(n - 6, r) for each r; n = 10 and t = 5 give 1 + 6 * 4 =
    // 25.
    std::size_t total = 1;
    for (std::size_t r = 0; r < m_insidePicks.size(); ++r)
        total += m_insidePicks[r].size() * m_outsidePicks[r].size();
    return total;
}

void CoverSpace::neighbourhood(std::uint32_t ticket, std::vector<std::uint32_t>& out) const {
    out.clear();
    int inside[6];
    int outside[24];
    int ni = 0;
    int no = 0;
    for (int v = 0; v < m_n; ++v) {
        if (ticket & (1u << v))
            inside[ni++] = v;
        else
            outside[no++] = v;
    }
    // ticket must have exactly six items, since any other mask maps to UINT32_MAX. Each later set
    // removes r inside items and adds r outside items, so no set is listed twice.
    out.push_back(m_indexOf[ticket]);
    // Per-thread scratch reused across calls: the outside picks for the current r, spread onto
    // item positions.
    thread_local std::vector<std::uint32_t> addMasks;
    for (std::size_t r = 0; r < m_insidePicks.size(); ++r) {
        const auto& outs = m_outsidePicks[r];
        addMasks.resize(outs.size());
        std::size_t k = 0;
        for (std::uint32_t pick : outs)
            addMasks[k++] = spread(pick, outside);
        for (std::uint32_t pick : m_insidePicks[r]) {
            const std::uint32_t kept = ticket & ~spread(pick, inside);
            for (std::size_t a = 0; a < k; ++a)
                out.push_back(m_indexOf[kept | addMasks[a]]);
        }
    }
}

std::uint64_t countUncovered(int n, int t, const std::vector<std::uint32_t>& tickets) {
    // Plain enumeration, independent of the search's tables, so it can judge them.
    std::uint64_t uncovered = 0;
    int c[6] = {0, 1, 2, 3, 4, 5};
    for (;;) {
        std::uint32_t m = 0;
        for (int v : c)
            m |= 1u << v;
        bool hit = false;
        for (std::uint32_t ticket : tickets) {
            if (__builtin_popcount(ticket & m) >= t) {
                hit = true;
                break;
            }
        }
        if (!hit)
            ++uncovered;
        int i = 5;
        while (i >= 0 && c[i] == n - 6 + i)
            --i;
        if (i < 0)
            break;
        ++c[i];
        for (int j = i + 1; j < 6; ++j)
            c[j] = c[j - 1] + 1;
    }
    return uncovered;
}

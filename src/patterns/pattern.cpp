/*
 * Rebuilds a pattern's bit mask and regularity flag from its six entries, after each constructor
 * and set() changes them.
 */
#include "patterns/pattern.h"

namespace tsumugi {

void Pattern::update() {
    m_mask = 0;
    m_regular = true;
    for (std::int32_t n : m_numbers) {
        if (n < 1 || n > 63) {
            m_regular = false;
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << n;
        if (m_mask & bit)
            m_regular = false;
        m_mask |= bit;
    }
}

} // namespace tsumugi

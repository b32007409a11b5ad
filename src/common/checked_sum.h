#pragma once

// Money and counts are summed in 64 bits, and a sum that would not fit is refused rather
// than printed wrapped. These are the only helpers for it: every total a player sees goes
// through them.

#include <cstdint>
#include <optional>

namespace tsumugi {

inline std::optional<std::int64_t> checkedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

inline std::optional<std::int64_t> checkedSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return std::nullopt;
    return difference;
}

inline std::optional<std::int64_t> checkedMul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

// A running total that remembers whether any step overflowed; once it has, its value is
// meaningless and ok() stays false.
class CheckedTotal {
public:
    CheckedTotal() = default;
    explicit CheckedTotal(std::int64_t start) : m_value(start) {}

    CheckedTotal& add(std::int64_t amount) {
        if (m_ok) {
            const auto sum = checkedAdd(m_value, amount);
            m_ok = sum.has_value();
            m_value = sum.value_or(0);
        }
        return *this;
    }
    // Adds count × each.
    CheckedTotal& addProduct(std::int64_t count, std::int64_t each) {
        const auto product = checkedMul(count, each);
        if (!product)
            m_ok = false;
        return product ? add(*product) : *this;
    }

    bool ok() const { return m_ok; }
    std::optional<std::int64_t> value() const {
        return m_ok ? std::optional<std::int64_t>(m_value) : std::nullopt;
    }

private:
    std::int64_t m_value = 0;
    bool m_ok = true;
};

} // namespace tsumugi

#pragma once

#include <cstdint>
#include <random>

namespace tsumugi {

// The pseudo-random source of every random job. Production seeds it from the clock;
// tests and --seed pass a fixed seed, so a run can be repeated exactly.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed) : m_engine(seed) {}
    static RandomSource fromClock();

    // A non-negative value, as rand() gives.
    std::uint32_t next() { return static_cast<std::uint32_t>(m_engine()) & 0x7FFFFFFFu; }
    // A choice among n items: (next value) mod n. n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::mt19937 m_engine;
};

} // namespace tsumugi

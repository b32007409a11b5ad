/*
 * Seeds a RandomSource from the current time, truncated to 32 bits.
 */
#include "common/random.h"

#include <ctime>

namespace tsumugi {

RandomSource RandomSource::fromClock() {
    return RandomSource(static_cast<std::uint32_t>(std::time(nullptr)));
}

} // namespace tsumugi

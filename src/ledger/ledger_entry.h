#pragma once

#include "judge/judgement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tsumugi {

// One document's purchase for one draw. A mark sheet bought for several draws (継続回数)
// gives one entry per draw. Texts are UTF-8.
struct LedgerEntry {
    std::int64_t id = 0; // given by the store
    std::int64_t drawNumber = 0;
    std::string drawDate; // "YYYY-MM-DD", empty when not known
    std::string documentPath;
    std::string documentName;
    std::int64_t tickets = 0;
    std::int64_t continuation = 1; // the 継続回数 the purchase was made with
    std::int64_t cost = 0;
    bool judged = false; // false: bought, the draw's result not yet recorded
    std::array<std::int64_t, 5> winners{};
    // Per rank and in all; nullopt while a rank with winners has no known prize, and for an
    // entry not judged yet. Never 0 for "not known".
    std::array<std::optional<std::int64_t>, 5> amounts{};
    std::optional<std::int64_t> won;
    std::string recordedAt; // "YYYY-MM-DD HH:MM:SS", local time

    // Judged, but a prize it won is not known yet.
    bool waitsForPrizes() const { return judged && !won; }

    friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

} // namespace tsumugi

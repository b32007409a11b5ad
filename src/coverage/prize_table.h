#pragma once

#include "results/results_record.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace tsumugi {

// Yen per winning ticket for 1等..5等; empty where no ticket won the rank (該当なし).
using DrawPrizes = std::array<std::optional<std::int64_t>, ResultRanks>;

// The prize paid per winning ticket, draw by draw: what the history is judged with.
struct PrizeTable {
    std::map<std::int32_t, DrawPrizes> draws;

    const DrawPrizes* find(std::int32_t draw) const {
        const auto it = draws.find(draw);
        return it == draws.end() ? nullptr : &it->second;
    }
};

// The draws of the results record whose every prize is known.
PrizeTable prizeTableOf(const ResultsRecord& record);

} // namespace tsumugi

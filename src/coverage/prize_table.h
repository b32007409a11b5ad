#pragma once

#include "common/data_files.h"
#include "common/outcome.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace tsumugi {

// The shipped table of the prize paid per winning ticket, draw by draw.
inline constexpr const char* PrizeTableFileName = "Loto6Prizes.csv";

// Yen per winning ticket for 1等..5等; empty where no ticket won the rank (該当なし).
using DrawPrizes = std::array<std::optional<std::int64_t>, 5>;

struct PrizeTable {
    std::map<std::int32_t, DrawPrizes> draws;

    const DrawPrizes* find(std::int32_t draw) const {
        const auto it = draws.find(draw);
        return it == draws.end() ? nullptr : &it->second;
    }
};

// "draw,rank1,rank2,rank3,rank4,rank5" and one line a draw, LF or CR LF; an amount is
// digits or empty. Anything else refuses the whole table.
Outcome<PrizeTable> parsePrizeTable(std::string_view text);

// The table of the start folder, else the shipped one, else the copy built into the program.
Outcome<PrizeTable> loadPrizeTable(const DataFolders& folders);

// The shipped table as it was when the program was built.
std::string_view builtinPrizeTableText();

} // namespace tsumugi

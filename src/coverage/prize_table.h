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

// The most the table may hold: the shipped one is about 80 KB and grows by 4 KB a year.
inline constexpr std::uintmax_t PrizeTableReadLimit = 4u << 20;

// Yen per winning ticket for 1等..5等; empty where no ticket won the rank (該当なし).
using DrawPrizes = std::array<std::optional<std::int64_t>, 5>;

struct PrizeTable {
    std::map<std::int32_t, DrawPrizes> draws;

    const DrawPrizes* find(std::int32_t draw) const {
        const auto it = draws.find(draw);
        return it == draws.end() ? nullptr : &it->second;
    }
};

// "draw,rank1,rank2,rank3,rank4,rank5" and one line a draw, LF or CR LF, the last line
// ended too; an amount is digits (not 0) or empty. A draw whose amounts no real draw could
// have (5等 other than 1,000円, amounts out of rank order) and anything else refuses the
// whole table.
Outcome<PrizeTable> parsePrizeTable(std::string_view text);

// The table of the start folder, else the shipped one, else the copy built into the program.
// A file that cannot be read is refused with a message naming it.
Outcome<PrizeTable> loadPrizeTable(const DataFolders& folders);

// The shipped table as it was when the program was built.
std::string_view builtinPrizeTableText();

} // namespace tsumugi

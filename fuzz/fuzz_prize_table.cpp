// Feeds arbitrary bytes to the prize table reader. A table it takes must mean what its
// canonical text means: written out again, it reads back as the same table.

#include "coverage/prize_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tsumugi::Outcome<tsumugi::PrizeTable> table = tsumugi::parsePrizeTable(text);
    if (!table)
        return 0;
    std::string canonical = "draw,rank1,rank2,rank3,rank4,rank5\n";
    for (const auto& [draw, prizes] : table->draws) {
        if (draw < 1)
            std::abort();
        canonical += std::to_string(draw);
        for (const auto& prize : prizes) {
            if (prize && *prize < 0)
                std::abort();
            canonical += ",";
            if (prize)
                canonical += std::to_string(*prize);
        }
        canonical += "\n";
    }
    const tsumugi::Outcome<tsumugi::PrizeTable> again = tsumugi::parsePrizeTable(canonical);
    if (!again || again->draws != table->draws)
        std::abort();
    return 0;
}

// Feeds arbitrary page bodies to the results-page scanner. The first byte picks the draw
// number searched for and how the prize amounts are read; the rest is the body.

#include "drawdb/page_scanner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    using tsumugi::PrizeScan;
    const PrizeScan prizes = (data[0] & 0x80) != 0   ? PrizeScan::Require
                             : (data[0] & 0x40) != 0 ? PrizeScan::TakeIfThere
                                                     : PrizeScan::Skip;
    const std::string drawNumber = std::to_string(data[0] & 0x3F);
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto draw = tsumugi::scanPage(body, drawNumber, prizes);
    if (prizes == PrizeScan::TakeIfThere) {
        // Taking the amounts when they are there never changes whether or how the draw is found.
        const auto numbersOnly = tsumugi::scanPage(body, drawNumber, PrizeScan::Skip);
        if (draw.has_value() != numbersOnly.has_value() ||
            (draw && (draw->mainNumbers != numbersOnly->mainNumbers || draw->bonus != numbersOnly->bonus)))
            std::abort();
    }
    if (draw) {
        // What the scan takes is a cleaned line of exactly two bytes.
        for (const std::string& n : draw->mainNumbers)
            if (n.size() != 2)
                std::abort();
        if (draw->bonus.size() != 2)
            std::abort();
    }
    const std::string cleaned = tsumugi::cleanLine(body);
    if (cleaned.size() > body.size() || cleaned.find(' ') != std::string::npos)
        std::abort();
    return 0;
}

// Feeds arbitrary bytes to the results table reader. A table it takes must mean what its
// canonical text means: written out again, it reads back as the same results, and that text
// is the canonical one.

#include "results/results_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tsumugi::Outcome<std::vector<tsumugi::DrawResult>> table = tsumugi::parseResultsTable(text);
    if (!table)
        return 0;
    for (const tsumugi::DrawResult& result : *table)
        if (result.draw < 1 || tsumugi::resultProblem(result))
            std::abort();
    const std::string canonical = tsumugi::formatResultsTable(*table);
    const tsumugi::Outcome<std::vector<tsumugi::DrawResult>> again = tsumugi::parseResultsTable(canonical);
    if (!again || *again != *table || tsumugi::formatResultsTable(*again) != canonical)
        std::abort();
    return 0;
}

// Feeds arbitrary text to the popularity model reader. A model it takes must survive a
// write and a read unchanged, and give every ticket a popularity and an expected return
// that are numbers a player can be shown: finite, the popularity above 0.

#include "popularity/popularity_model.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool sameModel(const tsumugi::PopularityModel& a, const tsumugi::PopularityModel& b) {
    if (a.made != b.made || a.trainFirst != b.trainFirst || a.trainLast != b.trainLast ||
        a.testFirst != b.testFirst || a.testLast != b.testLast || a.halfLife != b.halfLife ||
        a.lambda != b.lambda || a.averagePrize != b.averagePrize)
        return false;
    for (std::size_t r = 0; r < a.fits.size(); ++r) {
        const tsumugi::RankFit& x = a.fits[r];
        const tsumugi::RankFit& y = b.fits[r];
        if (x.weights != y.weights || x.logNormaliser != y.logNormaliser || x.sigma != y.sigma ||
            x.ticketR2 != y.ticketR2 || x.baselineR2 != y.baselineR2 || x.wholeR2 != y.wholeR2)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tsumugi::Outcome<tsumugi::PopularityModel> model = tsumugi::parsePopularityModel(text);
    if (!model)
        return 0;
    const tsumugi::Outcome<tsumugi::PopularityModel> again =
        tsumugi::parsePopularityModel(tsumugi::formatPopularityModel(*model));
    if (!again || !sameModel(*model, *again))
        std::abort();
    // The most and least popular kinds of ticket there are: a run of dates, and high
    // numbers spread over the decades.
    for (const tsumugi::Pattern& ticket :
         {tsumugi::Pattern(1, 2, 3, 4, 5, 6), tsumugi::Pattern(32, 33, 34, 35, 36, 37),
          tsumugi::Pattern(9, 19, 29, 38, 41, 43)}) {
        for (int rank = 1; rank <= 5; ++rank) {
            const double popularity = tsumugi::rankPopularity(*model, ticket, rank);
            if (!std::isfinite(popularity) || popularity <= 0.0)
                std::abort();
        }
        if (!std::isfinite(tsumugi::expectedReturn(*model, ticket)))
            std::abort();
    }
    (void)tsumugi::popularityModelSummary(*model);
    return 0;
}

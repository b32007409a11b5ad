/*
 * Back-tests the number ranking one stored draw at a time. For each of the last lastDraws draws it
 * copies the draws before it, recomputes reference statistics from the index of startDraw, and
 * ranks numbers with a seed derived from the draw number. Each drawn main and bonus number is then
 * looked up in that ranking. When patterns are requested, the reference pattern prediction runs
 * from the same seed and each ticket is judged against the draw. Results are appended in draw
 * order.
 */
#include "reference/reference_backtest.h"

#include "analysis/statistics.h"
#include "common/textnum.h"
#include "reference/reference_analysis.h"
#include "reference/reference_judgement.h"
#include "reference/reference_prediction.h"

#include <algorithm>

namespace tsumugi::reference {

std::vector<BacktestDraw> runBacktest(const CDrawDatabase& db, const BacktestRequest& request) {
    std::vector<BacktestDraw> out;
    std::size_t startIndex = 0;
    // If no stored draw carries startDraw, startIndex ends at db.size() and every statistics pass
    // covers no draws.
    while (startIndex < db.size() && atoiRule(db.m_drawNumbers[startIndex]) != request.startDraw)
        ++startIndex;
    // lastDraws must lie between 0 and db.size(). Example: 100 draws with lastDraws 10 test
    // indices 90..99.
    const std::size_t first = db.size() - static_cast<std::size_t>(request.lastDraws);
    for (std::size_t index = first; index < db.size(); ++index) {
        CDrawDatabase before;
        for (std::size_t i = 0; i < index; ++i)
            before.append(db.row(i));
        // Only the NumberStats part of the copy is overwritten, and the draw rows appended above
        // stay as they are.
        static_cast<NumberStats&>(before) = reference::computeNumberStats(before, startIndex);

        const DrawRecord drawn = db.row(index);
        BacktestDraw d;
        d.drawText = drawn.drawNumber;
        d.drawNumber = atoiRule(drawn.drawNumber);
        for (std::size_t k = 0; k < 6; ++k)
            d.mainNumbers[k] = atoiRule(drawn.mainNumbers[k]);
        d.bonusNumber = atoiRule(drawn.bonusNumber);

        const ReferenceDraw previous = FindReferenceDraw(before, d.drawNumber);
        // The seed depends on request.seed and this draw's number, so a draw's run does not depend
        // on which other draws are tested.
        const std::uint32_t seed = backtestDrawSeed(request.seed, d.drawNumber);
        NumberPredictionRequest numbers;
        numbers.target = d.drawNumber;
        numbers.reference = previous;
        numbers.options = request.options;
        numbers.count = request.top;
        RandomSource random(seed);
        // The progress counter is local and is discarded after each draw.
        std::atomic<int> progress{0};
        const NumberPredictionResult ranked = runNumberPrediction(before, numbers, random, progress);
        const RankedNumbers& r = ranked.ranking;

        // topCount is capped at the ranking's length, so a short ranking cannot count hits beyond
        // its end.
        d.topCount = std::min(request.top, static_cast<int>(r.size()));
        // Gives the 1-based position in the ranking, or 0 when absent. Example: ranking {7,3,12}
        // gives rankOf(12) = 3.
        auto rankOf = [&r](std::int32_t n) {
            const auto at = std::find(r.begin(), r.end(), n);
            return at == r.end() ? 0 : static_cast<int>(at - r.begin()) + 1;
        };
        for (std::size_t k = 0; k < 6; ++k) {
            d.ranks[k] = rankOf(d.mainNumbers[k]);
            if (d.ranks[k] != 0 && d.ranks[k] <= d.topCount) {
                ++d.hits;
                d.hitNumbers.push_back(d.mainNumbers[k]);
            }
        }
        std::sort(d.hitNumbers.begin(), d.hitNumbers.end());
        d.bonusRank = rankOf(d.bonusNumber);
        d.bonusHit = d.bonusRank != 0 && d.bonusRank <= d.topCount;

        if (request.patterns) {
            PatternPredictionRequest p;
            p.target = d.drawNumber;
            p.reference = previous;
            p.options = request.options;
            p.count = request.patternCount;
            p.reductionRead = request.reductionRead;
            p.predictionRead = request.predictionRead;
            p.reductionTemplates = request.reductionTemplates;
            p.predictionTemplates = request.predictionTemplates;
            // A fresh source with the same seed, so pattern prediction starts from the same random
            // state as the number ranking, not from where it left off.
            RandomSource patternRandom(seed);
            // Always true, so the pattern run is never cancelled here.
            const std::atomic<bool> keepRunning{true};
            const PatternPredictionResult result =
                reference::runPatternPrediction(before, p, patternRandom, progress, keepRunning);
            d.tickets = static_cast<int>(result.patterns.size());
            for (const Pattern& ticket : result.patterns) {
                // Only tickets with a prize (ranks 1..5) count toward tickets3 and winners.
                // bestRank keeps the smallest such rank and stays 0 when no ticket wins.
                const std::int32_t rank = reference::rankOfPattern(ticket, d.mainNumbers, d.bonusNumber);
                if (rank == 0)
                    continue;
                ++d.tickets3;
                ++d.winners[static_cast<std::size_t>(rank - 1)];
                d.bestRank = d.bestRank == 0 ? rank : std::min(d.bestRank, rank);
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace tsumugi::reference

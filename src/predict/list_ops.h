#pragma once

#include "drawdb/database.h"
#include "patterns/pattern.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The list work of the prediction jobs done in one pass each: removals marked and the
// list compacted once, duplicate tests by mask lookups instead of pairwise comparison.
// Every function gives exactly what the step-by-step rules give.

namespace tsumugi {

// A set of 64-bit masks (never 0) with open addressing.
class MaskSet {
public:
    explicit MaskSet(std::size_t expected = 0);
    void insert(std::uint64_t mask);
    bool contains(std::uint64_t mask) const;

private:
    std::size_t slot(std::uint64_t mask) const;
    void grow();

    std::vector<std::uint64_t> m_slots;
    std::size_t m_used = 0;
};

// The history pruning: for k = 6, 5, 4 and each stored draw from the latest, sweeps that
// remove the candidates sharing exactly k numbers with the draw (the one after a removed
// candidate is passed over in that sweep) until 1000 or fewer remain. The candidates that
// share k numbers with a draw are looked up by mask; the sweeps then only visit those.
void pruneCandidatesByHistory(PatternList& candidates, const CDrawDatabase& db,
                              const std::atomic<bool>& keepRunning);

// The selection by descending score, ties in list order, with the scores given (one per
// candidate): a counting sort instead of one walk of the list per score value.
PatternList selectByPatternScores(PatternList& candidates, const std::vector<std::int32_t>& scores, int count,
                                  const std::atomic<bool>& keepRunning);

} // namespace tsumugi

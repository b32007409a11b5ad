#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct SearchOptions {
    int n = 6;
    int t = 5; // guarantee: every 6-subset meets a ticket in >= t items
    std::uint64_t seed = 1;
    int start = 0;           // ticket count to begin with; 0 = a generous estimate
    int target = 1;          // stop once a cover with this many tickets is found
    double seconds = 0;      // wall-clock cap; 0 = none. Only cuts a run short,
                             // never changes the path a seed takes.
    double hot = 0.6;        // annealing temperature at the start of a cycle
    double cold = 0.05;      // a cycle ends (and reheats) below this temperature
    std::uint64_t cycle = 0; // moves per cooling cycle; 0 = derived from the cell size
    // Weighted search only: when not 0, a ticket may be used only if bit k is set,
    // k being the number of its items in the first n/2 items. Restricting the shapes
    // of the tickets lets the search find structured covers it misses otherwise.
    std::uint32_t halfSplits = 0;
    // Annealing only. When not empty: a cover to start from, one ticket short (its
    // weakest dropped) instead of random tickets; the search then works below it.
    std::vector<std::uint32_t> startCover;
    // Annealing only. When not 0: after this many moves without a new cover, go back
    // to the last cover less its weakest ticket and move one item in `kick` random
    // tickets, so the search leaves a basin it has worn out without losing its best.
    std::uint64_t restartMoves = 0;
    int kick = 0;
};

// Called with every cover found, the smallest so far last; tickets are bit masks over n items.
using CoverFound =
    std::function<void(const std::vector<std::uint32_t>& tickets, double seconds, std::uint64_t moves)>;

// Simulated annealing over a fixed ticket count, minimising the number of
// uncovered 6-subsets (the neighbourhood of Nurmela and Östergård: take an
// uncovered set and move one item of a nearest ticket into it). Each time the
// cost reaches zero the cover is reported and the ticket that covers the fewest
// sets on its own is dropped.
struct SearchSummary {
    int best = 0; // smallest ticket count reached, 0 = none
    std::uint64_t moves = 0;
    double seconds = 0;
};
SearchSummary searchCover(const SearchOptions& options, const CoverFound& found);

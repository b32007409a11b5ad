#pragma once

#include "cover_search.h"

// Weighted local search over all C(n,6) tickets, in the manner of row-weighting
// local search for unicost set cover (Gao et al.): keep one ticket fewer than the
// best cover, swap out the ticket that costs least and swap in the best ticket
// for a random uncovered set, and raise the weight of every set left uncovered so
// that long-uncovered sets pull the search towards them. Same reporting as
// searchCover; `hot`, `cold` and `cycle` are not used.
SearchSummary searchCoverWeighted(const SearchOptions& options, const CoverFound& found);

#pragma once

#include "drawdb/database.h"

#include <cstddef>

namespace tsumugi::reference {

// The statistics written as their rules read: per number a walk over the range comparing
// texts, appearance lists, a gap histogram, the orders built by list insertion, and the
// last-draw walk from the end. The oracle for the fast job and the baseline of its
// benchmark.
NumberStats computeNumberStats(const CDrawDatabase& db, std::size_t startIndex);

} // namespace tsumugi::reference

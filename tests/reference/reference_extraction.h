#pragma once

#include "common/random.h"
#include "patterns/document.h"

namespace tsumugi::reference {

// The extraction job written step by step as the rules state it: erase at the drawn
// position, a linear scan for the hit counts still present. The oracle for the fast job.
void runExtraction(CDocument& doc, int target, bool useAxis, const NumberList& axisNumbers,
                   RandomSource& random);

} // namespace tsumugi::reference

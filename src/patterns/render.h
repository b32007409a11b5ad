#pragma once

#include "patterns/pattern.h"

#include <string>

namespace tsumugi {

// The pattern-pane text: "%05d:  " with the 1-based number, "[%02d] " for each of the
// six numbers, then CR LF; one line per pattern.
std::string renderPatterns(const PatternList& patterns);

} // namespace tsumugi

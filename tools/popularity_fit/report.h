#pragma once

#include "popularity/popularity_fit.h"

#include <string>

namespace tsumugi::popfit {

// data/popularity-report.md: how the model was made and how well it predicts. The build's
// returns must have been filled in (expectedReturnRange).
std::string formatReport(const Build& build);

} // namespace tsumugi::popfit

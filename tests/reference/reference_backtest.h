#pragma once

#include "predict/backtest.h"

namespace tsumugi::reference {

// The back-test as it reads: one draw after the other on one thread, each from a fresh copy
// of the draws stored before it, the step-by-step statistics and pattern prediction, hits
// counted by looking each drawn number up in the ranking. The oracle for the fast run and
// the baseline of its benchmark. Skipped draws are not produced (the fixtures have none).
std::vector<BacktestDraw> runBacktest(const CDrawDatabase& db, const BacktestRequest& request);

} // namespace tsumugi::reference

// The statistics of the 2099-draw sample database from draw 1, beside the literal
// per-number walk. Target: under 20 ms per run.

#include "analysis/statistics.h"
#include "reference/reference_analysis.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace tsumugi;

// Built once on first call. The run aborts if the load reports a refusal or the store holds fewer
// than 2000 draws, so neither benchmark ever times a missing or short database.
const CDrawDatabase& sampleStore() {
    static const CDrawDatabase db = [] {
        CDrawDatabase d;
        if (loadDrawDatabaseFile(d, std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" / "Zazo6DB.dat")
                .refusal ||
            d.size() < 2000)
            std::abort();
        return d;
    }();
    return db;
}

void BM_AnalyzeFromDraw1(benchmark::State& state) {
    const CDrawDatabase& db = sampleStore();
    // The counter lives across all iterations and is only handed to analyzeDraws; nothing here
    // reads it.
    std::atomic<int> progress{0};
    for (auto _ : state) {
        AnalysisOutcome outcome = analyzeDraws(db, 1, progress);
        benchmark::DoNotOptimize(outcome.stats.m_count.data());
    }
    // Items are iterations times stored draws, so the reported rate is draws analysed per second,
    // e.g. 10 runs over 2099 draws give 20990 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * db.size()));
}
BENCHMARK(BM_AnalyzeFromDraw1)->Unit(benchmark::kMillisecond);

void BM_ReferenceAnalyzeFromDraw1(benchmark::State& state) {
    const CDrawDatabase& db = sampleStore();
    for (auto _ : state) {
        NumberStats stats = reference::computeNumberStats(db, 0);
        benchmark::DoNotOptimize(stats.m_count.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * db.size()));
}
BENCHMARK(BM_ReferenceAnalyzeFromDraw1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

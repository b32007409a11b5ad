// Coverage of a ticket list and the list against the stored history, beside the literal
// versions. Targets: the shipped level-1 list over 20 numbers and the draw chances of a
// 100-ticket list each under 100 ms; the full wheel of 20 numbers against every stored draw
// under 200 ms.

#include "coverage/coverage.h"
#include "coverage/history.h"
#include "coverage/prize_table.h"
#include "drawdb/database.h"
#include "patterns/generation.h"
#include "patterns/templates.h"
#include "reference/reference_coverage.h"
#include "reference/reference_judgement.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace tsumugi;

// Resolved against the source-tree macro rather than the working directory, so the shipped files
// are found wherever the benchmark is started.
const std::filesystem::path DataDir = std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data";

// Returns 1..n in ascending order; n below 1 gives an empty list.
NumberList firstNumbers(int n) {
    NumberList numbers;
    for (int k = 1; k <= n; ++k)
        numbers.push_back(k);
    return numbers;
}

// The shipped level-1 template over 20 numbers, on the numbers 1..20.
const PatternList& levelOneOfTwenty() {
    // Built once on first use. Each template entry is lowered by 99 to put the tickets on 1..20,
    // e.g. an entry of 100 becomes number 1.
    static const PatternList list = [] {
        PatternTemplateTable table;
        loadPatternTemplates(DataDir / "Zazo6PA.dat", table);
        PatternList out;
        for (const Pattern& p : table.forLevel(1, 20)) {
            std::array<std::int32_t, 6> numbers{};
            for (int i = 0; i < 6; ++i)
                numbers[static_cast<std::size_t>(i)] = p[i] - 99;
            out.emplace_back(numbers);
        }
        return out;
    }();
    return list;
}

// A hundred tickets spread over all 43 numbers.
const PatternList& hundredTickets() {
    static const PatternList list = [] {
        // The fixed seed makes the same hundred tickets on every run, so timings compare the same
        // input.
        RandomSource random(2024);
        PatternList out;
        while (out.size() < 100) {
            std::array<std::int32_t, 6> numbers{};
            // Bit n marks number n as taken in this ticket; a draw is repeated while its bit is
            // already set, so the six numbers of a ticket are distinct. Whole tickets are not
            // compared, so two tickets may repeat.
            std::uint64_t used = 0;
            for (auto& n : numbers) {
                do
                    n = random.below(HighestNumber) + 1;
                while (used >> n & 1);
                used |= std::uint64_t{1} << n;
            }
            out.emplace_back(numbers);
        }
        return out;
    }();
    return list;
}

const PatternList& fullWheelOfTwenty() {
    // Every 6-number combination of 1..20: C(20, 6) = 38760 tickets, built once and shared by the
    // coverage and history benchmarks.
    static const PatternList list = [] {
        PatternList out;
        expandCombinations(firstNumbers(20), 20, out);
        return out;
    }();
    return list;
}

// keepRunning is never cleared, so each job runs to the end; the empty braces pass default
// options. Progress keeps counting across iterations and is not read.
void runCoverage(benchmark::State& state, const PatternList& list) {
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    for (auto _ : state) {
        Outcome<CoverageReport> report = analyseCoverage(list, {}, progress, keepRunning);
        benchmark::DoNotOptimize(report);
    }
}

void BM_CoverageLevelOneOfTwenty(benchmark::State& state) {
    runCoverage(state, levelOneOfTwenty());
}
// Real time is reported, with the CPU time of every thread of the process also counted, which
// suits a job that may spread over threads.
BENCHMARK(BM_CoverageLevelOneOfTwenty)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_CoverageLevelOneOfTwentyReference(benchmark::State& state) {
    const NumberList numbers = firstNumbers(20);
    // One subsetsByBest call per match count, from 6 down to 3, so all four are timed in one
    // iteration.
    for (auto _ : state)
        for (int m = 6; m >= 3; --m)
            benchmark::DoNotOptimize(reference::subsetsByBest(levelOneOfTwenty(), numbers, m));
}
BENCHMARK(BM_CoverageLevelOneOfTwentyReference)->Unit(benchmark::kMillisecond)->Iterations(1);

// A list over all 43 numbers: every subset of up to six of them is walked.
void BM_ChancesHundredTickets(benchmark::State& state) {
    runCoverage(state, hundredTickets());
}
BENCHMARK(BM_ChancesHundredTickets)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ChancesHundredTicketsReference(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(reference::outcomesByBestRank(hundredTickets()));
}
BENCHMARK(BM_ChancesHundredTicketsReference)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CoverageFullWheelOfTwenty(benchmark::State& state) {
    runCoverage(state, fullWheelOfTwenty());
}
// The 38760-ticket wheel against an empty option set, the heaviest coverage input here.
BENCHMARK(BM_CoverageFullWheelOfTwenty)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Loaded once on first use; the outcome of the load is not checked here.
const CDrawDatabase& sampleDatabase() {
    static const CDrawDatabase db = [] {
        CDrawDatabase d;
        loadDrawDatabaseFile(d, DataDir / "Zazo6DB.dat");
        return d;
    }();
    return db;
}

void BM_HistoryFullWheelOfTwenty(benchmark::State& state) {
    ResultsRecord record;
    // The prize table is built from the built-in results text before the timed loop, so only
    // judgeHistory is measured.
    const Outcome<std::vector<DrawResult>> table = parseResultsTable(builtinResultsTableText());
    for (const DrawResult& r : *table)
        record.draws.emplace(r.draw, r);
    const PrizeTable prizes = prizeTableOf(record);
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    for (auto _ : state) {
        Outcome<HistoryReport> report =
            judgeHistory(fullWheelOfTwenty(), sampleDatabase(), prizes, {}, progress, keepRunning);
        benchmark::DoNotOptimize(report);
    }
    // Reports how many stored draws each run judged the wheel against.
    state.counters["draws"] = static_cast<double>(sampleDatabase().size());
}
BENCHMARK(BM_HistoryFullWheelOfTwenty)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The literal judgement of every draw, one rank per ticket.
void BM_HistoryFullWheelOfTwentyReference(benchmark::State& state) {
    const CDrawDatabase& db = sampleDatabase();
    NumberList ranks;
    for (auto _ : state)
        for (std::size_t i = 0; i < db.size(); ++i) {
            // Each row keeps its numbers as text, so the stoi conversions run inside the timed
            // loop and count toward the reference time.
            const DrawRecord row = db.row(i);
            std::array<std::int32_t, 6> main{};
            for (std::size_t k = 0; k < 6; ++k)
                main[k] = std::stoi(row.mainNumbers[k]);
            benchmark::DoNotOptimize(
                reference::judgePatterns(fullWheelOfTwenty(), main, std::stoi(row.bonusNumber), ranks));
        }
}
BENCHMARK(BM_HistoryFullWheelOfTwentyReference)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

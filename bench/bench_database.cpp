// The shipped 2099-draw database: loading and saving the file, importing the history from
// CSV (also 100,000 lines in any order), and (with the desktop program built) opening
// データベースの管理 with its list filled. Target: the dialog shows its list in well under
// 100 ms.

#include "drawdb/csv_import.h"
#include "drawdb/database.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

#ifdef TSUMUGI_BENCH_GUI
#include "ui/database/database_dialog.h"

#include <QApplication>
#include <QTableView>
#endif

namespace {

using namespace tsumugi;
namespace fs = std::filesystem;

const fs::path& samplePath() {
    static const fs::path path = fs::path(TSUMUGI_SOURCE_DIR) / "data" / DrawDatabaseFileName;
    return path;
}

fs::path scratchPath() {
    return fs::temp_directory_path() / ("tsumugi_bench_db_" + std::to_string(::getpid()) + ".dat");
}

void BM_LoadSampleDatabase(benchmark::State& state) {
    for (auto _ : state) {
        CDrawDatabase db;
        loadDrawDatabaseFile(db, samplePath());
        if (db.size() != 2099)
            state.SkipWithError("sample database not found");
        benchmark::DoNotOptimize(db.m_drawNumbers.data());
    }
}
BENCHMARK(BM_LoadSampleDatabase)->Unit(benchmark::kMicrosecond);

void BM_SaveSampleDatabase(benchmark::State& state) {
    CDrawDatabase db;
    loadDrawDatabaseFile(db, samplePath());
    const fs::path target = scratchPath();
    for (auto _ : state) {
        if (!saveDrawDatabaseFile(db, target).ok())
            state.SkipWithError("save failed");
    }
    fs::remove(target);
}
BENCHMARK(BM_SaveSampleDatabase)->Unit(benchmark::kMicrosecond);

void BM_ImportHistoryCsv(benchmark::State& state) {
    CDrawDatabase sample;
    loadDrawDatabaseFile(sample, samplePath());
    std::ostringstream csv;
    csv << "draw,date,n1,n2,n3,n4,n5,n6,bonus\n";
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const DrawRecord d = sample.row(i);
        csv << d.drawNumber << ",2000-01-01";
        for (const std::string& n : d.mainNumbers)
            csv << "," << std::stoi(n);
        csv << "," << std::stoi(d.bonusNumber) << "\n";
    }
    const std::string text = csv.str();
    for (auto _ : state) {
        CDrawDatabase db;
        const CsvImportResult result = importDrawsCsv(db, text);
        benchmark::DoNotOptimize(result.added);
    }
}
BENCHMARK(BM_ImportHistoryCsv)->Unit(benchmark::kMicrosecond);

// 100,000 draws from CSV lines in descending order (each goes before every stored one),
// in random order, and again into a store that already holds them all. Target: under 2 s
// each.
std::string largeCsv(bool shuffled) {
    constexpr int Lines = 100000;
    std::vector<int> order(Lines);
    for (int i = 0; i < Lines; ++i)
        order[static_cast<std::size_t>(i)] = Lines - i;
    if (shuffled)
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::string csv = "draw,date,n1,n2,n3,n4,n5,n6,bonus\n";
    for (int d : order) {
        const int b = d % 37;
        csv += std::to_string(d) + ",2000-01-01," + std::to_string(b + 1) + "," + std::to_string(b + 2) +
               "," + std::to_string(b + 3) + "," + std::to_string(b + 4) + "," + std::to_string(b + 5) + "," +
               std::to_string(b + 6) + "," + std::to_string(b + 7) + "\n";
    }
    return csv;
}

void BM_ImportLargeCsv(benchmark::State& state) {
    const std::string csv = largeCsv(state.range(0) == 1);
    for (auto _ : state) {
        CDrawDatabase db;
        const CsvImportResult result = importDrawsCsv(db, csv);
        if (result.added != 100000)
            state.SkipWithError("not every line was added");
    }
}
// 0: descending, 1: random order.
BENCHMARK(BM_ImportLargeCsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReimportLargeCsv(benchmark::State& state) {
    const std::string csv = largeCsv(false);
    CDrawDatabase stored;
    importDrawsCsv(stored, csv);
    for (auto _ : state) {
        state.PauseTiming();
        CDrawDatabase db = stored;
        state.ResumeTiming();
        const CsvImportResult result = importDrawsCsv(db, csv);
        if (result.alreadyStored != 100000)
            state.SkipWithError("stored draws were not recognised");
    }
}
BENCHMARK(BM_ReimportLargeCsv)->Unit(benchmark::kMillisecond);

#ifdef TSUMUGI_BENCH_GUI
// From construction (the file loaded, the list filled) until the list has been laid out
// and painted once.
void BM_OpenDatabaseDialog(benchmark::State& state) {
    const fs::path copy = scratchPath();
    fs::copy_file(samplePath(), copy, fs::copy_options::overwrite_existing);
    for (auto _ : state) {
        ui::CDatabaseDialog dialog(copy, {});
        dialog.show();
        auto* list = dialog.findChild<QTableView*>(QStringLiteral("ctl1120"));
        list->grab(); // lays out and paints the visible rows
        if (list->model()->rowCount() != 2099)
            state.SkipWithError("list not filled");
        QApplication::processEvents();
    }
    fs::remove(copy);
}
BENCHMARK(BM_OpenDatabaseDialog)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef TSUMUGI_BENCH_GUI
    // The dialog needs a GUI; offscreen unless a platform was chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

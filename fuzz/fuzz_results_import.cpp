// Feeds arbitrary bytes to the full-layout CSV取込 over a small database and a record that
// holds one draw. The record's store path is empty, so a file that would change the record is
// refused as a whole. Besides not crashing: a refused import leaves the database as it was,
// one that went through added no result, and every result a line would add is one a real
// draw could have.

#include "drawdb/csv_import.h"
#include "drawdb/database.h"
#include "results/results_import.h"
#include "results/results_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tsumugi::CDrawDatabase before;
    before.append({"10", {"01", "02", "03", "04", "05", "06"}, "07"});
    tsumugi::ResultsRecord record;
    tsumugi::DrawResult known;
    known.draw = 10;
    known.numbers = {{1, 2, 3, 4, 5, 6}};
    known.bonus = 7;
    known.prizes = {0, 20000000, 500000, 9000, 1000};
    record.draws.emplace(10, known);
    const tsumugi::ResultsRecord recordBefore = record;

    tsumugi::CDrawDatabase db = before;
    const tsumugi::Outcome<tsumugi::ResultsCsvImport> imported =
        tsumugi::importResultsCsv(db, record, {}, bytes);
    if (!imported.ok()) {
        if (db.m_drawNumbers != before.m_drawNumbers || record.draws != recordBefore.draws)
            std::abort();
        return 0;
    }
    if (imported->results.added != 0 || imported->results.completed != 0 ||
        record.draws != recordBefore.draws)
        std::abort();
    if (db.size() != before.size() + imported->draws.added)
        std::abort();
    for (const auto& [draw, result] : record.draws)
        if (tsumugi::resultProblem(result))
            std::abort();
    (void)tsumugi::resultsImportReport(*imported);
    return 0;
}

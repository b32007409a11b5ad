// Feeds arbitrary bytes to the draw database reader and, through the same store, to the
// CSV import: neither may crash, and the reader may allocate no more texts than the bytes
// could hold.

#include "drawdb/csv_import.h"
#include "drawdb/database.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tsumugi::CDrawDatabase db;
    // As the file load does.
    tsumugi::readDrawDatabase(db, bytes);
    tsumugi::equalizeDrawArrays(db);
    for (const auto* array : db.textArrays())
        if (array->size() > size || array->size() != db.size())
            std::abort();

    // What was read writes back and reads again whole, draw for draw.
    std::ostringstream out;
    tsumugi::writeDrawDatabase(db, out);
    tsumugi::CDrawDatabase again;
    if (!tsumugi::readDrawDatabase(again, out.str()) || again.size() != db.size())
        std::abort();

    const tsumugi::CsvImportResult imported = tsumugi::importDrawsCsv(again, bytes);
    if (again.size() != db.size() + imported.added)
        std::abort();
    return 0;
}

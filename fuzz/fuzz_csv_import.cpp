// Feeds arbitrary bytes to CSV取込 over a small store that is out of order, as after a 変更.
// Besides not crashing: the one-pass merge puts each new draw where inserting the new draws
// one by one would, and importing the same bytes again adds nothing.

#include "common/textnum.h"
#include "drawdb/csv_import.h"
#include "drawdb/database.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

namespace {

tsumugi::CDrawDatabase storeOutOfOrder() {
    tsumugi::CDrawDatabase db;
    db.append({"10", {"01", "02", "03", "04", "05", "06"}, "07"});
    db.append({"3", {"11", "12", "13", "14", "15", "16"}, "17"});
    db.append({"20", {"21", "22", "23", "24", "25", "26"}, "27"});
    return db;
}

bool sameStore(const tsumugi::CDrawDatabase& a, const tsumugi::CDrawDatabase& b) {
    const auto x = a.textArrays();
    const auto y = b.textArrays();
    for (std::size_t c = 0; c < x.size(); ++c)
        if (*x[c] != *y[c])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tsumugi::CDrawDatabase before = storeOutOfOrder();
    tsumugi::CDrawDatabase db = before;
    const tsumugi::CsvImportResult first = tsumugi::importDrawsCsv(db, bytes);
    if (db.size() != before.size() + first.added)
        std::abort();
    (void)tsumugi::csvImportReport(first);

    // The new rows are those whose draw number no stored draw has.
    std::set<std::int32_t> storedNumbers;
    for (const std::string& n : before.m_drawNumbers)
        storedNumbers.insert(tsumugi::atoiRule(n));
    std::vector<tsumugi::DrawRecord> added;
    for (std::size_t i = 0; i < db.size(); ++i) {
        const tsumugi::DrawRecord row = db.row(i);
        if (storedNumbers.count(tsumugi::atoiRule(row.drawNumber)) == 0)
            added.push_back(row);
    }
    if (added.size() != first.added)
        std::abort();
    for (const tsumugi::DrawRecord& d : added) {
        std::set<std::string> numbers(d.mainNumbers.begin(), d.mainNumbers.end());
        numbers.insert(d.bonusNumber);
        if (numbers.size() != 7)
            std::abort();
        for (const std::string& n : numbers)
            if (n.size() != 2 || n < "01" || n > "43")
                std::abort();
    }
    std::sort(added.begin(), added.end(), [](const auto& a, const auto& b) {
        return tsumugi::atoiRule(a.drawNumber) < tsumugi::atoiRule(b.drawNumber);
    });
    tsumugi::CDrawDatabase oneByOne = before;
    for (const tsumugi::DrawRecord& d : added)
        oneByOne.insertInOrder(d);
    if (!sameStore(oneByOne, db))
        std::abort();

    const tsumugi::CsvImportResult second = tsumugi::importDrawsCsv(db, bytes);
    if (second.added != 0 || second.alreadyStored != first.alreadyStored + first.added ||
        second.refused.size() != first.refused.size())
        std::abort();
    return 0;
}

#pragma once

// Draws and stores written out for the tests.

#include "drawdb/database.h"
#include "loto6_pages.h" // twoDigits: a number as the store keeps it, "05"

#include <array>
#include <initializer_list>
#include <string>

namespace tsumugi::test {

// A draw from its numbers, stored as the downloads store them.
inline DrawRecord drawOf(int number, const std::array<int, 6>& mains, int bonus) {
    DrawRecord d;
    d.drawNumber = std::to_string(number);
    for (std::size_t i = 0; i < 6; ++i)
        d.mainNumbers[i] = twoDigits(mains[i]);
    d.bonusNumber = twoDigits(bonus);
    return d;
}

// A draw from its texts just as given (a store holds whatever text it was handed); the
// numbers 01..06 and the bonus 07 unless told.
inline DrawRecord drawTexts(const std::string& number,
                            std::array<const char*, 7> values = {"01", "02", "03", "04", "05", "06", "07"}) {
    return {number, {values[0], values[1], values[2], values[3], values[4], values[5]}, values[6]};
}

// A store of the draw-number texts given, in order, each with drawTexts' numbers.
inline CDrawDatabase storeOf(std::initializer_list<const char*> drawNumbers) {
    CDrawDatabase db;
    for (const char* n : drawNumbers)
        db.append(drawTexts(n));
    return db;
}

// Draws first..last in order, each with drawTexts' numbers.
inline CDrawDatabase storeOfDraws(int first, int last) {
    CDrawDatabase db;
    for (int d = first; d <= last; ++d)
        db.append(drawTexts(std::to_string(d)));
    return db;
}

} // namespace tsumugi::test

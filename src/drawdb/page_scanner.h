#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The scan of one monthly results page. It works on the raw Shift_JIS bytes, because
// its rules count line lengths in bytes.

namespace tsumugi {

// Values found for one draw, in page order, still Shift_JIS bytes.
struct ScannedDraw {
    std::array<std::string, 6> mainNumbers;
    std::string bonus;
    std::array<std::string, 5> prizeAmounts; // only when asked for
    // The draw's date when the page gives one before its numbers ("H15.10.2",
    // "R7.5.1" or "2025/5/1"); 0 when it does not.
    int year = 0, month = 0, day = 0;
};

// ">第" + draw number + "回<", in Shift_JIS.
std::string searchKey(std::string_view drawNumberSjis);

// A raw line with its tags and ASCII spaces removed. A "<" with no ">" after it ends the
// tag removal and the rest stays.
std::string cleanLine(std::string_view rawLine);

// Whether the scan reads the prize amounts after the numbers.
enum class PrizeScan {
    Skip,
    Require,    // a draw whose five amounts are not all there is not found
    TakeIfThere // the amounts when the draw's own block gives all five, else none
};

// Finds the draw in a page body. nullopt when the key is not there or the body ends
// before every value was taken.
std::optional<ScannedDraw> scanPage(std::string_view body, std::string_view drawNumberSjis, PrizeScan prizes);
inline std::optional<ScannedDraw> scanPage(std::string_view body, std::string_view drawNumberSjis,
                                           bool readPrizes) {
    return scanPage(body, drawNumberSjis, readPrizes ? PrizeScan::Require : PrizeScan::Skip);
}

} // namespace tsumugi

#pragma once

#include <cstdint>

namespace tsumugi {

// The ten mark-sheet print settings a document carries, in stored order.
struct PrintSettings {
    std::int32_t offsetX = 0; // "PPX"
    std::int32_t offsetY = 0; // "PPY"
    std::int32_t columnPitchAdjust = 0;
    std::int32_t rowPitchAdjust = 0;
    std::int32_t sheetOrientation = 0;      // "PTY"
    std::int32_t printUnitMark = 0;         // "BKU"
    std::int32_t printContinuationMark = 0; // "BKE"
    std::int32_t unitCount = 2;             // "NKU"
    std::int32_t continuationCount = 2;     // "NKE"
    std::int32_t printIndex = 1;            // "BIN"

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

} // namespace tsumugi

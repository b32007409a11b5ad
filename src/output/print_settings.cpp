#include "output/print_settings.h"

namespace tsumugi {

PrintSettings loadPrintSettingsDefaults(const ProfileStore& profile) {
    PrintSettings s;
    s.offsetX = profile.readInt("PS", "PPX", 0);
    s.offsetY = profile.readInt("PS", "PPY", 0);
    s.sheetOrientation = profile.readInt("PS", "PTY", 0);
    s.printUnitMark = profile.readInt("PS", "BKU", 0);
    s.printContinuationMark = profile.readInt("PS", "BKE", 0);
    s.unitCount = profile.readInt("PS", "NKU", 2);
    s.continuationCount = profile.readInt("PS", "NKE", 2);
    s.printIndex = profile.readInt("PS", "BIN", 1);
    return s;
}

} // namespace tsumugi

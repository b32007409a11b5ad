#include "output/print_settings.h"

namespace tsumugi {

namespace {
constexpr const char* Section = "PS";
}

PrintSettings loadPrintSettingsDefaults(const ProfileStore& profile) {
    PrintSettings s;
    s.offsetX = profile.readInt(Section, "PPX", 0);
    s.offsetY = profile.readInt(Section, "PPY", 0);
    s.sheetOrientation = profile.readInt(Section, "PTY", 0);
    s.printUnitMark = profile.readInt(Section, "BKU", 0);
    s.printContinuationMark = profile.readInt(Section, "BKE", 0);
    s.unitCount = profile.readInt(Section, "NKU", 2);
    s.continuationCount = profile.readInt(Section, "NKE", 2);
    s.printIndex = profile.readInt(Section, "BIN", 1);
    return s;
}

void savePrintSettingsDefaults(ProfileStore& profile, const PrintSettings& s) {
    profile.writeInt(Section, "PPX", s.offsetX);
    profile.writeInt(Section, "PPY", s.offsetY);
    profile.writeInt(Section, "PTY", s.sheetOrientation);
    profile.writeInt(Section, "BKU", s.printUnitMark);
    profile.writeInt(Section, "BKE", s.printContinuationMark);
    profile.writeInt(Section, "NKU", s.unitCount);
    profile.writeInt(Section, "NKE", s.continuationCount);
    profile.writeInt(Section, "BIN", s.printIndex);
}

} // namespace tsumugi

#include "output/print_settings.h"

namespace tsumugi {

namespace {

constexpr const char* Section = "PS";

// The profile entries of the print settings: key, the setting it holds, its default. The
// two pitch adjustments are never stored.
struct Entry {
    const char* key;
    std::int32_t PrintSettings::*member;
    int defaultValue;
};
constexpr Entry Entries[] = {
    {"PPX", &PrintSettings::offsetX, 0},
    {"PPY", &PrintSettings::offsetY, 0},
    {"PTY", &PrintSettings::sheetOrientation, 0},
    {"BKU", &PrintSettings::printUnitMark, 0},
    {"BKE", &PrintSettings::printContinuationMark, 0},
    {"NKU", &PrintSettings::unitCount, 2},
    {"NKE", &PrintSettings::continuationCount, 2},
    {"BIN", &PrintSettings::printIndex, 1},
};

} // namespace

PrintSettings loadPrintSettingsDefaults(const ProfileStore& profile) {
    PrintSettings s;
    for (const Entry& e : Entries)
        s.*e.member = profile.readInt(Section, e.key, e.defaultValue);
    return s;
}

void savePrintSettingsDefaults(ProfileStore& profile, const PrintSettings& s) {
    for (const Entry& e : Entries)
        profile.writeInt(Section, e.key, s.*e.member);
}

} // namespace tsumugi

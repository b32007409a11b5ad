#include "output/print_settings.h"

namespace tsumugi {

namespace {

constexpr const char* Section = "PS";

constexpr SettingRange Switch{0, 1};

// The profile entries of the print settings: key, the setting it holds, its default and
// the range the dialog accepts. The two pitch adjustments are never stored.
struct Entry {
    const char* key;
    std::int32_t PrintSettings::*member;
    int defaultValue;
    SettingRange range;
};
constexpr Entry Entries[] = {
    {"PPX", &PrintSettings::offsetX, 0, OffsetXRange},
    {"PPY", &PrintSettings::offsetY, 0, OffsetYRange},
    {"PTY", &PrintSettings::sheetOrientation, 0, Switch},
    {"BKU", &PrintSettings::printUnitMark, 0, Switch},
    {"BKE", &PrintSettings::printContinuationMark, 0, Switch},
    {"NKU", &PrintSettings::unitCount, 2, UnitCountRange},
    {"NKE", &PrintSettings::continuationCount, 2, ContinuationCountRange},
    {"BIN", &PrintSettings::printIndex, 1, Switch},
};

} // namespace

PrintSettings loadPrintSettingsDefaults(const ProfileStore& profile) {
    PrintSettings s;
    for (const Entry& e : Entries) {
        // A value the dialog would have refused (an edited file) counts as no entry: it
        // would put marks outside the grid or off the page.
        const int value = profile.readInt(Section, e.key, e.defaultValue);
        s.*e.member = value < e.range.low || value > e.range.high ? e.defaultValue : value;
    }
    return s;
}

void savePrintSettingsDefaults(ProfileStore& profile, const PrintSettings& s) {
    for (const Entry& e : Entries)
        profile.writeInt(Section, e.key, s.*e.member);
}

} // namespace tsumugi

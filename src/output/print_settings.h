#pragma once

#include "common/profile.h"
#include "common/records.h"

namespace tsumugi {

// The eight print settings a new document takes from the profile section "PS"; the two
// pitch adjustments start at 0. An entry outside the range the dialog accepts takes its
// default.
PrintSettings loadPrintSettingsDefaults(const ProfileStore& profile);

// Writes those eight settings back to section "PS" (all of them, changed or not).
void savePrintSettingsDefaults(ProfileStore& profile, const PrintSettings& settings);

// The inclusive range the settings dialog accepts for a typed value.
struct SettingRange {
    int low;
    int high;
};
inline constexpr SettingRange OffsetXRange{-2000, 2000};
inline constexpr SettingRange OffsetYRange{-3000, 3000};
inline constexpr SettingRange UnitCountRange{2, 10};
inline constexpr SettingRange ContinuationCountRange{2, 5};

} // namespace tsumugi

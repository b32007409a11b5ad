#pragma once

#include "common/profile.h"
#include "common/records.h"

namespace tsumugi {

// The eight print settings a new document takes from the profile section "PS"; the two
// pitch adjustments start at 0.
PrintSettings loadPrintSettingsDefaults(const ProfileStore& profile);

} // namespace tsumugi

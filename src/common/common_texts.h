#pragma once

// Messages more than one subsystem shows, kept once here; the subsystems' tables name
// them under their own names.
namespace tsumugi::common_text {

// A file could not be created or written.
inline constexpr const char* ErrorOccurred = "エラーが発生しました。";

} // namespace tsumugi::common_text

#pragma once

#include "common/common_texts.h"

// The analysis dialog's and the exports' own texts, shared by the dialog and tsumugi-cli.

namespace tsumugi::analysis_text {

inline constexpr const char* StartDrawNotFound = "指定した開催回のデータが見つかりませんでした。";
inline constexpr const char* ExportFailed = common_text::ErrorOccurred;
inline constexpr const char* NoCompanions = "--　　--　　--";

} // namespace tsumugi::analysis_text

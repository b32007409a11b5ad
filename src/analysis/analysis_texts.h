#pragma once

// The analysis dialog's and the exports' own texts, shared by the dialog and tsumugi-cli.

namespace tsumugi::analysis_text {

inline constexpr const char* StartDrawNotFound = "指定した開催回のデータが見つかりませんでした。";
inline constexpr const char* ExportFailed = "エラーが発生しました。";
inline constexpr const char* NoCompanions = "--　　--　　--";

} // namespace tsumugi::analysis_text

#pragma once

#include <string>

// Messages more than one part of the program shows in the same words, kept once here; a
// subsystem's own table names them again where its callers look for them.
namespace tsumugi::common_text {

inline constexpr const char* FileOpenFailed = "ファイルオープン失敗";
inline constexpr const char* OutOfMemory = "メモリ不足エラーです。";
inline constexpr const char* NotAnInteger = "整数を入力してください。";
inline constexpr const char* OutOfRange = "%1 から %2 までの整数を入力してください。";
inline constexpr const char* InvalidValues = "入力された値は正しくありません。";
inline constexpr const char* InvalidNumber = "入力された数値は正しくありません。";
// A file could not be created or written.
inline constexpr const char* ErrorOccurred = "エラーが発生しました。";

// OutOfRange with its bounds filled in.
inline std::string outOfRangeText(long long low, long long high) {
    std::string text = OutOfRange;
    text.replace(text.find("%1"), 2, std::to_string(low));
    text.replace(text.find("%2"), 2, std::to_string(high));
    return text;
}

} // namespace tsumugi::common_text

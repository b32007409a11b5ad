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

// The file layer's messages; %1 is the path.
inline constexpr const char* FileNotFound = "%1 が見つかりませんでした。";
inline constexpr const char* FileNoAccess = "%1 にアクセスできません。";
inline constexpr const char* FileReadFailed = "%1 を読み込めませんでした。";
inline constexpr const char* FileWriteFailed = "%1 に書き込めませんでした。";
inline constexpr const char* FileBadPath = "%1 のパスが正しくありません。";
// A FIFO, a device or the like where a file was expected.
inline constexpr const char* FileNotRegular = "%1 は通常のファイルではないため読み込めません。";
inline constexpr const char* FileTooLarge = "%1 は大きすぎるため読み込めません。";
// The file may be written, its folder not (a save writes a new file there).
inline constexpr const char* FolderNotWritable = "フォルダー %1 に書き込めません。";

// OutOfRange with its bounds filled in.
inline std::string outOfRangeText(long long low, long long high) {
    std::string text = OutOfRange;
    text.replace(text.find("%1"), 2, std::to_string(low));
    text.replace(text.find("%2"), 2, std::to_string(high));
    return text;
}

} // namespace tsumugi::common_text

#pragma once

// The texts of the ticket-list analysis (coverage and the list against the history).
namespace tsumugi::coverage_text {

inline constexpr const char* NoPatterns = "パターンを作成してください。";
inline constexpr const char* BadNumbers = "数字が正しく入力されていません。";
inline constexpr const char* RepeatedNumbers = "入力された数字に重複があります。";
inline constexpr const char* Stopped = "分析を中止しました。";
inline constexpr const char* NoDraws = "指定された範囲に抽選結果がありません。";
inline constexpr const char* BadRange = "抽選回の範囲が正しくありません。";
inline constexpr const char* PrizeFileDamaged = "当選金額ファイルの形式が正しくありません。";

} // namespace tsumugi::coverage_text

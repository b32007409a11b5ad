#pragma once

#include "common/common_texts.h"

// The texts of the ticket-list analysis (coverage and the list against the history).
namespace tsumugi::coverage_text {

inline constexpr const char* NoPatterns = "パターンを作成してください。";
inline constexpr const char* BadNumbers = "数字が正しく入力されていません。";
inline constexpr const char* RepeatedNumbers = "入力された数字に重複があります。";
inline constexpr const char* Stopped = "分析を中止しました。";
inline constexpr const char* NoDraws = "指定された範囲に抽選結果がありません。";
inline constexpr const char* BadRange = "抽選回の範囲が正しくありません。";
inline constexpr const char* OutOfMemory = common_text::OutOfMemory;
// A total of the list against the history that 64 bits cannot hold.
inline constexpr const char* TotalTooLarge = "金額の合計が大きすぎるため計算できません。";

} // namespace tsumugi::coverage_text

namespace tsumugi::coverage_text {

// The CSV export of the analysis: its section titles and column heads.
inline constexpr const char* CsvCoverageTitle = "買い目の保証";
inline constexpr const char* CsvCoverageHead =
    "当選数字の個数,組数,最良一致0,最良一致1,最良一致2,最良一致3,最良一致4,最良一致5,最良一致6";
inline constexpr const char* CsvChancesTitle = "最高等級の組合せ数（全225568798通り中）";
inline constexpr const char* CsvChancesHead = "1等,2等,3等,4等,5等,いずれか";
inline constexpr const char* CsvHistoryTitle = "過去の抽選との照合";
inline constexpr const char* CsvHistoryHead = "回,最高等級,1等口数,2等口数,3等口数,4等口数,5等口数,当選金額";
inline constexpr const char* CsvTotalsHead = "回数,口数,購入金額,当選金額,収支,無作為の期待値";
inline constexpr const char* UnknownAmount = "不明";

} // namespace tsumugi::coverage_text

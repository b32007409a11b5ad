#pragma once

#include "common/common_texts.h"

// The user texts of 結果判定, shared by the main form and tsumugi-cli.
namespace tsumugi::judge_text {

inline constexpr const char* NoPatterns = "パターンを作成してください。";
inline constexpr const char* BadNumber = "数字が正しく入力されていません。";
inline constexpr const char* Duplicate = "入力された数字に重複があります。";
inline constexpr const char* Finished = "結果判定終了";
inline constexpr const char* BadPrize = common_text::InvalidNumber;
// A rank nobody won, in a prize field: as the results page shows it.
inline constexpr const char* NoWinnerPrize = "該当なし";
// A won amount whose prize is not known (its field left empty): never shown as 0.
inline constexpr const char* UnknownAmount = "不明";
// The judgement that was to follow a download, skipped because another job was running.
inline constexpr const char* JudgeSkipped =
    "ダウンロード完了（ほかの処理中のため結果判定は行いませんでした）";

// The result text: a heading "<n等>" for each rank, then its tickets or "なし".
inline constexpr const char* RankHeadingSuffix = "等>";
inline constexpr const char* NoTickets = "なし";

} // namespace tsumugi::judge_text

#pragma once

#include "common/common_texts.h"

// The texts of the reports and the mark sheets, shared by the desktop program and tsumugi-cli.
namespace tsumugi::output_text {

// The export route: the chosen file could not be created or written.
inline constexpr const char* ExportFailed = common_text::ErrorOccurred;
// The print route's temporary files, in the start folder.
inline constexpr const char* PatternListFileName = "購入パターンリスト.txt";
inline constexpr const char* ResultFileName = "結果.txt";

// tsumugi-cli, where the desktop program disables the command instead.
inline constexpr const char* NoPatterns = "パターンがありません。";
inline constexpr const char* NoPatternText = "購入パターンリストがありません。";
inline constexpr const char* NoResultText = "結果がありません。";
inline constexpr const char* PdfNeedsQt = "PDF output needs the Qt build of tsumugi-cli.";

// The text reports. 購入パターンリスト: "第　<draw>　回　　ロト6　　購入パターンリスト", then
// "購入パターン数：<n>口　　購入金額：<yen>円" and the list.
inline constexpr const char* TitlePrefix = "第　";
inline constexpr const char* PatternListTitleSuffix = "　回　　ロト6　　購入パターンリスト\n\n";
inline constexpr const char* PatternCountPrefix = "購入パターン数：";
inline constexpr const char* PurchaseAmountPrefix = "口　　購入金額：";
inline constexpr const char* YenSuffix = "円";
// 結果: the title, the winning numbers, the amounts by rank "　<k>等：<prize>円　×　<n>口　＝　<won>円",
// the total, then the tickets under each rank heading "<<k>等>", or "なし".
inline constexpr const char* ResultTitleSuffix = "　回　　ロト6　　結果\n\n";
inline constexpr const char* WinningMainPrefix = "当選数字：\n　本数字：";
inline constexpr const char* WinningBonusPrefix = "　ボーナス数字：[";
inline constexpr const char* AmountsHeading = "当選金額：\n";
inline constexpr const char* AmountIndent = "　";
inline constexpr const char* RankSuffix = "等：";
inline constexpr const char* AmountTimes = "円　×　";
inline constexpr const char* AmountEquals = "口　＝　";
inline constexpr const char* TotalPrefix = "　合計：";
inline constexpr const char* RankHeadingSuffix = "等>";
inline constexpr const char* NoTickets = "なし";

} // namespace tsumugi::output_text

#pragma once

#include "common/common_texts.h"

// The texts of printing and the reports, shared by the desktop program and tsumugi-cli.
namespace tsumugi::output_texts {

// The export route: the chosen file could not be created or written.
inline constexpr const char* ExportFailed = common_text::ErrorOccurred;
inline constexpr const char* TextFileFilter = "テキストファイル(*.txt)";
// The print route's temporary files, in the start folder.
inline constexpr const char* PatternListFileName = "購入パターンリスト.txt";
inline constexpr const char* ResultFileName = "結果.txt";

// tsumugi-cli, where the desktop program disables the command instead.
inline constexpr const char* NoPatterns = "パターンがありません。";
inline constexpr const char* NoPatternText = "購入パターンリストがありません。";
inline constexpr const char* NoResultText = "結果がありません。";
inline constexpr const char* PdfNeedsQt = "PDF output needs the Qt build of tsumugi-cli.";

// The print settings dialog.
inline constexpr const char* PrintSettingsTitle = "印刷設定";
inline constexpr const char* SheetOrientationGroup = "マークシートの向き";
inline constexpr const char* Portrait = "縦";
inline constexpr const char* Landscape = "横";
inline constexpr const char* PositionGroup = "印刷位置の設定";
inline constexpr const char* OffsetXLabel = "全体の印刷位置を左右にずらす（0.1mm単位）";
inline constexpr const char* OffsetXNote = "（正の値は右へ、負の値は左へ）";
inline constexpr const char* OffsetYLabel = "全体の印刷位置を上下にずらす（0.1mm単位）";
inline constexpr const char* OffsetYNote = "（正の値は下へ、負の値は上へ）";
inline constexpr const char* OptionsGroup = "印刷オプション";
inline constexpr const char* PrintUnitMark = "各口数を印刷する";
inline constexpr const char* PrintContinuationMark = "継続回数を印刷する";
inline constexpr const char* PrintIndex = "インデックス（ページ番号とパターン番号）を印刷する";
inline constexpr const char* RestoreDefaults = "デフォルトに戻す";
inline constexpr const char* Preview = "プレビュー";
inline constexpr const char* Ok = "OK";
inline constexpr const char* Cancel = "キャンセル";
inline constexpr const char* NotAnInteger = common_text::NotAnInteger;
// %1 and %2 are the ends of the range.
inline constexpr const char* OutOfRange = common_text::OutOfRange;

// The preview command of the 印刷 submenu.
inline constexpr const char* MarkSheetPreview = "マークシート印刷プレビュー";

} // namespace tsumugi::output_texts

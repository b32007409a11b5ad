#pragma once

#include "common/common_texts.h"

// The analysis dialog's and the exports' own texts, shared by the dialog and tsumugi-cli.

namespace tsumugi::analysis_text {

inline constexpr const char* StartDrawNotFound = "指定した開催回のデータが見つかりませんでした。";
inline constexpr const char* ExportFailed = common_text::ErrorOccurred;
inline constexpr const char* NoCompanions = "--　　--　　--";
// The three companions of a number, "%02d　　%02d　　%02d".
inline constexpr const char* CompanionsFormat = "%02d　　%02d　　%02d";
// A main number's cell in the draw table.
inline constexpr const char* DrawTableMark = "●";

// The list's column titles.
inline constexpr const char* ColumnNumber = "数字";
inline constexpr const char* ColumnMain = "本数字";
inline constexpr const char* ColumnCount = "出現回数";
inline constexpr const char* ColumnRate = "出現率(%)";
inline constexpr const char* ColumnCycle = "周期";
inline constexpr const char* ColumnConsecutive = "連続回数";
inline constexpr const char* ColumnConsecutiveRate = "連続率(%)";
inline constexpr const char* ColumnCompanions = "相性が良い数字";
inline constexpr const char* ColumnLastDraw = "最後に出現した開催回";
inline constexpr const char* ColumnBonus = "B数字";

// The CSV export's header line.
inline constexpr const char* CsvHeader =
    "数字,本数字,出現回数,出現率（%）,周期,連続回数,連続率（%）,相性が良い数字,"
    "最後に出現した開催回,B数字,出現回数,出現率（%）,周期";
// The text export: its title ("第%d回から現在までのデータの分析結果"), the main numbers'
// part, then the bonus numbers' part, each a heading, a column line and one line a number.
inline constexpr const char* TextTitleFormat = "第%d回から現在までのデータの分析結果";
inline constexpr const char* TextMainHeading = "＜本数字＞";
inline constexpr const char* TextMainColumns =
    "数字　出現回数　出現率（%）　周期　連続回数　連続率（%）　相性が良い数字　最後に出現した開催回";
inline constexpr const char* TextMainValuesFormat = "　%9d　%8.2f　%8.2f　%7d　　%9.2f　 　";
inline constexpr const char* TextMainGap = "　　　　　　　　";
inline constexpr const char* TextBonusHeading = "＜ボーナス数字＞";
inline constexpr const char* TextBonusColumns = "数字　出現回数　出現率（%）　周期";
inline constexpr const char* TextBonusValuesFormat = "　%9d　%8.2f　%8.2f";

} // namespace tsumugi::analysis_text

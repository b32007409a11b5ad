#pragma once

// The numbers that name commands, dialogs and controls. A widget's objectName is "ctl" +
// its number and a dialog's "dlg" + its number, so tests find them by the same names.

namespace tsumugi::ui::ids {

// Commands of the frame's menus and toolbar.
namespace cmd {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int MarkSheetPrint = 57607;
inline constexpr int RecentFirst = 57616;
inline constexpr int AppExit = 57665;
inline constexpr int AppAbout = 57664;
inline constexpr int PrintSettings = 132;
inline constexpr int DownloadResults = 146;
inline constexpr int Database = 148;
inline constexpr int Analysis = 150;
inline constexpr int PatternPrediction = 154;
inline constexpr int PredictionExtraction = 157;
inline constexpr int PrintPatternList = 160;
inline constexpr int NumberPrediction = 161;
inline constexpr int PrintResult = 164;
inline constexpr int ExportPatternList = 166;
inline constexpr int ExportResult = 167;
inline constexpr int MarkSheetPreview = 57609;
} // namespace cmd

// Dialogs.
namespace dlg {
inline constexpr int About = 100;
inline constexpr int MainForm = 101;
inline constexpr int PrintSettings = 131;
inline constexpr int AxisNumbers = 145;
inline constexpr int Database = 147;
inline constexpr int Analysis = 149;
inline constexpr int NumberPrediction = 151;
inline constexpr int PredictionExtraction = 156;
inline constexpr int DrawTable = 158;
inline constexpr int ReductionOptions = 162;
inline constexpr int PatternPrediction = 163;
} // namespace dlg

// Controls of the main form.
namespace form {
inline constexpr int Pane = 1000;
inline constexpr int Create = 1001;
inline constexpr int Reset = 1003;
inline constexpr int FirstNumber = 1004; // number n is FirstNumber + n - 1
inline constexpr int CountBefore = 1047;
inline constexpr int CountAfter = 1048;
inline constexpr int SelectCount = 1049;
inline constexpr int SelectCountSpin = 1050;
inline constexpr int ReductionLevel = 1051;
inline constexpr int ReductionLevelSpin = 1052;
inline constexpr int GroupSelectCount = 1053;
inline constexpr int PaneResult = 1054;
inline constexpr int SetCountSpin = 1057;
inline constexpr int FirstWinning = 1058; // six fields, 1058..1063
inline constexpr int Progress = 1065;
inline constexpr int State = 1066;
inline constexpr int Judge = 1074;
inline constexpr int ResultReset = 1075;
inline constexpr int DrawNumber = 1076;
inline constexpr int FirstPrize = 1077;   // ranks 1..5: 1077..1081
inline constexpr int FirstWinners = 1082; // 1082..1086
inline constexpr int FirstAmount = 1087;  // 1087..1091, the total 1092
inline constexpr int TotalAmount = 1092;
inline constexpr int PaneBuy = 1093;
inline constexpr int Picture = 1107;
inline constexpr int Random = 1108;
inline constexpr int Extract = 1109;
inline constexpr int Bonus = 1111;
inline constexpr int ExtractCountSpin = 1112;
inline constexpr int ExtractCount = 1113;
inline constexpr int DeleteNumber = 1114;
inline constexpr int AxisExtract = 1115;
inline constexpr int ModeXto6 = 1118;
inline constexpr int GroupSelectCountSpin = 1121;
inline constexpr int SetCount = 1122;
inline constexpr int DeleteNumberSpin = 1123;
inline constexpr int Delete = 1124;
inline constexpr int ModeX6 = 1125;
inline constexpr int AddMode = 1141;
// The titles of the three panels.
inline constexpr int JudgementTitle = 1104;
inline constexpr int CreateTitle = 1105;
inline constexpr int PatternTitle = 1106;
} // namespace form

// The six fields of the axis-number dialog, in their order.
namespace axis {
inline constexpr int Fields[6] = {1049, 1051, 1100, 1101, 1116, 1117};
} // namespace axis

} // namespace tsumugi::ui::ids

#pragma once

#include <array>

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
inline constexpr int MarkSheetPreview = 57609;
inline constexpr int RecentFirst = 57616; // the four recent files: 57616..57619
inline constexpr int RecentCount = 4;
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
inline constexpr int ResultsHost = 171;
// Ours: the pages of マークシート印刷, 購入パターンリスト印刷 and 結果印刷 saved as a PDF.
inline constexpr int MarkSheetPdf = 173;
inline constexpr int PatternListPdf = 174;
inline constexpr int ResultPdf = 175;
// Ours: the ledger window 収支.
inline constexpr int Ledger = 176;
// Ours: 買い目の分析 of the pattern list.
inline constexpr int ListAnalysis = 177;
// Ours: 人気度モデルの再計算.
inline constexpr int PopularityRefit = 178;
// The form's context menu.
inline constexpr int Copy = 143;
inline constexpr int SelectAll = 144;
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
inline constexpr int ResultsHost = 172;
inline constexpr int Backtest = 180;
inline constexpr int Ledger = 181;
inline constexpr int ListAnalysis = 182;
inline constexpr int PopularityRefit = 183;
} // namespace dlg

// The buttons every dialog shares: the first accepts, the second rejects.
namespace button {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
} // namespace button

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
// Ours: 収支に記録 in the judgement area.
inline constexpr int RecordLedger = 1210;
// 人気の低い買い目を優先, beside 軸数字抽出.
inline constexpr int PreferUnpopular = 1195;
// The titles of the three panels.
inline constexpr int JudgementTitle = 1104;
inline constexpr int CreateTitle = 1105;
inline constexpr int PatternTitle = 1106;
} // namespace form

// About: the version text.
namespace about {
inline constexpr int Version = 65535;
} // namespace about

// 軸数字設定: the six boxes, in the order their values are handed back.
namespace axis {
inline constexpr std::array<int, 6> Boxes = {1049, 1051, 1100, 1101, 1116, 1117};
} // namespace axis

// 削減オプション: a check box, an edit and its up-down control for each rule.
namespace reduction {
inline constexpr int TensCheck = 1161;
inline constexpr int TensEdit = 1146;
inline constexpr int TensSpin = 1147;
inline constexpr int ConsecutiveCheck = 1164;
inline constexpr int ConsecutiveEdit = 1151;
inline constexpr int ConsecutiveSpin = 1171;
inline constexpr int MinimumCheck = 1162;
inline constexpr int MinimumEdit = 1148;
inline constexpr int MinimumSpin = 1149;
inline constexpr int MaximumCheck = 1163;
inline constexpr int MaximumEdit = 1165;
inline constexpr int MaximumSpin = 1170;
} // namespace reduction

// 印刷設定.
namespace printSettings {
inline constexpr int Portrait = 1056;
inline constexpr int Landscape = 1054;
inline constexpr int OffsetXEdit = 1067;
inline constexpr int OffsetXSpin = 1050;
inline constexpr int OffsetYEdit = 1068;
inline constexpr int OffsetYSpin = 1052;
inline constexpr int UnitMarkCheck = 1096;
inline constexpr int UnitCountEdit = 1094;
inline constexpr int UnitCountSpin = 1095;
inline constexpr int ContinuationMarkCheck = 1097;
inline constexpr int ContinuationCountEdit = 1098;
inline constexpr int ContinuationCountSpin = 1099;
inline constexpr int IndexCheck = 1006;
inline constexpr int RestoreDefaults = 1102;
inline constexpr int Preview = 1103; // ours: previews the values being edited
} // namespace printSettings

// データベースの管理.
namespace db {
inline constexpr int DrawList = 1120;
inline constexpr int DrawNumber = 1076;
inline constexpr int FirstMainNumber = 1058; // to 1063
inline constexpr int Bonus = 1111;
inline constexpr int Add = 1150;
inline constexpr int Change = 1142;
inline constexpr int Download = 1145;
inline constexpr int AutoUpdate = 1160;
inline constexpr int CsvImport = 1200;
inline constexpr int State = 1202;       // ours: why the commands that save are refused
inline constexpr int RecordState = 1245; // ours: how far the results record goes
inline constexpr int Close = 1;
} // namespace db

// 結果ページの取得先.
namespace resultsHost {
inline constexpr int Host = 1201;
} // namespace resultsHost

// データ分析.
namespace analysis {
inline constexpr int AnalysisList = 1144;
inline constexpr int DrawList = 1120;
inline constexpr int StartDrawEdit = 1152;
inline constexpr int StartDrawSpin = 1153;
inline constexpr int Progress = 1065;
inline constexpr int Analyze = 1128;
inline constexpr int DrawTable = 1155;
inline constexpr int TextExport = 1181;
inline constexpr int CsvExport = 1180;
inline constexpr int Close = 2;
inline constexpr int Charts = 1201; // ours: the charts take a free number
inline constexpr int State = 1203;  // ours: the warning of a damaged database
} // namespace analysis

// 出目表.
namespace drawTable {
inline constexpr int List = 1140;
} // namespace drawTable

// The three prediction dialogs (数字予想, パターン予想, 予想データによる抽出).
namespace predict {
inline constexpr int Pane = 1000;
inline constexpr int Stop = 1002;
inline constexpr int Progress = 1065;
inline constexpr int TargetDraw = 1076;
inline constexpr int Picture = 1107;
inline constexpr int ExcludePrevious = 1126;
inline constexpr int ResultList = 1127;
inline constexpr int ExcludeFrequent = 1129;
inline constexpr int ExcludeRare = 1130;
inline constexpr int FrequentCount = 1131;
inline constexpr int RareCount = 1132;
inline constexpr int FrequentSpin = 1133;
inline constexpr int RareSpin = 1134;
inline constexpr int PredictCount = 1135;
inline constexpr int PredictSpin = 1136;
inline constexpr int Run = 1137;
inline constexpr int EliminationMethod = 1156;
inline constexpr int CycleMethod = 1190;
// 人気の低い買い目を優先 of パターン予想.
inline constexpr int PreferUnpopular = 1191;
} // namespace predict

// The back-test window (ours) and the button that opens it from the prediction dialogs.
namespace listAnalysis {
inline constexpr int Numbers = 1320;
inline constexpr int FromDraw = 1321;
inline constexpr int ToDraw = 1322;
inline constexpr int Run = 1323;
inline constexpr int Stop = 1324;
inline constexpr int Progress = 1325;
inline constexpr int Pages = 1326;
inline constexpr int CoverageTable = 1327;
inline constexpr int ChancesTable = 1328;
inline constexpr int ChancesChart = 1329;
inline constexpr int HistoryTable = 1330;
inline constexpr int Summary = 1331;
inline constexpr int BalanceChart = 1332;
inline constexpr int CsvExport = 1333;
inline constexpr int Carryover = 1334;
inline constexpr int Return = 1335;
} // namespace listAnalysis

namespace popularityRefit {
inline constexpr int Intro = 1340;
inline constexpr int Run = 1341;
inline constexpr int Stop = 1342;
inline constexpr int Progress = 1343;
inline constexpr int Table = 1344;
inline constexpr int Summary = 1345;
} // namespace popularityRefit

namespace backtest {
inline constexpr int OpenButton = 1300; // "検証..."
inline constexpr int StartDraw = 1301;
inline constexpr int LastDraws = 1302;
inline constexpr int Top = 1303;
inline constexpr int Run = 1304;
inline constexpr int Stop = 1305;
inline constexpr int CsvExport = 1306;
inline constexpr int Options = 1307;
inline constexpr int Table = 1308;
inline constexpr int Summary = 1309;
inline constexpr int Chart = 1310;
inline constexpr int Progress = 1311;
} // namespace backtest

// 収支: the ledger window (ours).
namespace ledger {
inline constexpr int List = 1220;
inline constexpr int Year = 1221;
inline constexpr int Totals = 1222;
inline constexpr int Charts = 1223;
inline constexpr int BalanceChart = 1224;
inline constexpr int MonthChart = 1225;
inline constexpr int Delete = 1226;
inline constexpr int CsvExport = 1227;
inline constexpr int Close = 1228;
inline constexpr int Status = 1229;
inline constexpr int ResultsSource = 1230;
} // namespace ledger

} // namespace tsumugi::ui::ids

#pragma once

#include <array>

// The texts of the windows only: menus, captions, labels and buttons. Messages that
// tsumugi-cli shows as well live in the core tables (drawdb_texts.h, analysis_texts.h,
// output_texts.h, predict_texts.h), and the windows take them from there.
namespace tsumugi::ui_text {

// Shared by several windows.
namespace common {
inline constexpr const char* Close = "終了";
inline constexpr const char* DrawPrefix = "第";
inline constexpr const char* DrawSuffix = "回";
inline constexpr const char* Pieces = "個";
inline constexpr const char* Progress = "進行状況";
inline constexpr const char* WinningNumbers = "当選数字：";
inline constexpr const char* DrawTable = "出目表";
inline constexpr const char* CsvFilter = "CSVファイル(*.csv)";
// The columns of a list of draws: 開催回, the six numbers under one heading, B数字.
inline constexpr const char* DrawColumn = "開催回";
inline constexpr const char* MainColumn = "本数字";
// The up-down arrows beside a number field, for screen readers.
inline constexpr const char* UpDown = "増減";
// The busy animation, for screen readers.
inline constexpr const char* BusyPicture = "処理中の表示";
// What a cell of 出目表 means, for screen readers: draw, number, mark.
inline constexpr const char* DrawTableDraw = "第%1回";
inline constexpr const char* DrawTableMain = "第%1回 %2 本数字";
inline constexpr const char* DrawTableBonus = "第%1回 %2 ボーナス数字";
inline constexpr const char* DrawTableNone = "第%1回 %2 なし";
inline constexpr const char* BonusColumn = "B数字";
inline constexpr std::array<const char*, 8> DrawColumns = {DrawColumn, MainColumn, "", "",
                                                           "",         "",         "", BonusColumn};
} // namespace common

// The main window: menus, the commands' texts and prompts ("status text\ntooltip").
namespace frame {
inline constexpr const char* FileMenu = "ファイル(&F)";
inline constexpr const char* PrintMenu = "印刷(&P)";
inline constexpr const char* TextOutputMenu = "テキストファイルに出力(&T)";
inline constexpr const char* Recent = "最近使ったファイル";
inline constexpr const char* RecentPrompt = "指定のファイルを開く";
inline constexpr const char* DatabaseMenu = "データベース(&B)";
inline constexpr const char* DownloadMenu = "ダウンロード(&D)";
inline constexpr const char* SettingsMenu = "設定(&O)";
inline constexpr const char* HelpMenu = "ヘルプ(&H)";
inline constexpr const char* Ready = "レディ";

inline constexpr const char* FileNew = "新規作成\tCtrl+N(&N)";
inline constexpr const char* FileNewPrompt = "新規にファイルを作成\n新規ファイル";
inline constexpr const char* FileOpen = "開く...\tCtrl+O(&O)";
inline constexpr const char* FileOpenPrompt = "既存のファイルを開く\n開く";
inline constexpr const char* FileSave = "上書き保存\tCtrl+S(&S)";
inline constexpr const char* FileSavePrompt = "開いているドキュメントを上書きして保存\n上書き保存";
inline constexpr const char* FileSaveAs = "名前を付けて保存(&A)...";
inline constexpr const char* FileSaveAsPrompt = "開いているドキュメントを別名で保存\n名前を付けて保存";
inline constexpr const char* MarkSheetPrint = "マークシート印刷(&P)";
inline constexpr const char* MarkSheetPrintPrompt = "マークシート印刷\nマークシート印刷";
// The preview's menu item: the report's title with its mnemonic.
inline constexpr const char* MarkSheetPreview = "マークシート印刷プレビュー(&V)";
inline constexpr const char* MarkSheetPreviewPrompt =
    "マークシート印刷プレビュー\nマークシート印刷プレビュー";
inline constexpr const char* PrintPatternList = "購入パターンリスト印刷(&B)";
inline constexpr const char* PrintPatternListPrompt = "購入パターンリスト印刷\n購入パターンリスト印刷";
inline constexpr const char* PrintResult = "結果印刷(&R)";
inline constexpr const char* PrintResultPrompt = "結果印刷\n結果印刷";
inline constexpr const char* MarkSheetPdf = "マークシートをPDFに保存...";
inline constexpr const char* MarkSheetPdfPrompt = "マークシートをPDFファイルに保存\nマークシートをPDFに保存";
inline constexpr const char* PatternListPdf = "購入パターンリストをPDFに保存...";
inline constexpr const char* PatternListPdfPrompt =
    "購入パターンリストをPDFファイルに保存\n購入パターンリストをPDFに保存";
inline constexpr const char* ResultPdf = "結果をPDFに保存...";
inline constexpr const char* ResultPdfPrompt = "結果をPDFファイルに保存\n結果をPDFに保存";
// %1: the command that saves the same pages as a PDF.
inline constexpr const char* NoPrinter =
    "使用できるプリンターがありません。\n「%1」でPDFファイルに保存できます。";
inline constexpr const char* ExportPatternList = "購入パターンリスト(&B)";
inline constexpr const char* ExportResult = "結果(&R)";
inline constexpr const char* ExportPrompt = "テキストファイルに出力\nテキストファイルに出力";
inline constexpr const char* AppExit = "アプリケーションの終了(&X)";
inline constexpr const char* AppExitPrompt = "アプリケーションを終了し、ファイルの保存を指示\n終了";
inline constexpr const char* Database = "管理(&E)";
inline constexpr const char* DatabasePrompt = "データベースの管理\nデータベースの管理";
inline constexpr const char* Analysis = "データ分析(&A)";
inline constexpr const char* AnalysisPrompt = "データ分析\nデータの分析";
inline constexpr const char* NumberPrediction = "数字予想(&N)";
inline constexpr const char* NumberPredictionPrompt = "数字予想\n数字予想";
inline constexpr const char* PatternPrediction = "パターン予想(&P)";
inline constexpr const char* PatternPredictionPrompt = "パターン予想\nパターン予想";
inline constexpr const char* PredictionExtraction = "予想データによる抽出(&S)";
inline constexpr const char* PredictionExtractionPrompt = "予想データによる抽出\n予想データによる抽出";
inline constexpr const char* DownloadResults = "抽選結果のダウンロード(&R)";
inline constexpr const char* DownloadResultsPrompt = "抽選結果のダウンロード\n抽選結果のダウンロード";
inline constexpr const char* PrintSettings = "印刷設定(&P)";
inline constexpr const char* PrintSettingsPrompt = "印刷設定\n印刷設定";
inline constexpr const char* ResultsHost = "結果ページの取得先(&H)...";
inline constexpr const char* ResultsHostPrompt =
    "抽選結果をダウンロードするサーバーの設定\n結果ページの取得先";
inline constexpr const char* AppAbout = "バージョン情報 Tsumugi(&A)...";
inline constexpr const char* AppAboutPrompt =
    "プログラム情報、バージョン、著作権を表示します。\nバージョン情報";
} // namespace frame

// バージョン情報.
namespace about {
inline constexpr const char* Title = "バージョン情報 Tsumugi";
inline constexpr const char* Icon = "Tsumugi のアイコン";
inline constexpr const char* Version = "Tsumugi バージョン %1";
inline constexpr const char* Copyright = "ロト6 買い目作成・結果判定プログラム\nCopyright (C) 2026 Tsumugi";
} // namespace about

// The document: the untitled name and the save prompt; the file dialogs.
namespace document {
inline constexpr const char* Untitled = "無題";
inline constexpr const char* SaveChanges = "%1 への変更を保存しますか?";
inline constexpr const char* OpenCaption = "開く";
inline constexpr const char* SaveAsCaption = "名前を付けて保存";
inline constexpr const char* FileFilter = "Tsumugi Files (*.tsg);;すべてのファイル (*.*)";
} // namespace document

// The captions and filters of the save dialogs.
namespace saving {
inline constexpr const char* PdfCaption = "PDFに保存";
inline constexpr const char* PdfFilter = "PDFファイル(*.pdf)";
inline constexpr const char* TextCaption = "テキストファイルに出力";
inline constexpr const char* CsvCaption = "CSVファイルに出力";
} // namespace saving

// The buttons of the yes/no/cancel question.
namespace question {
inline constexpr const char* Yes = "はい(&Y)";
inline constexpr const char* No = "いいえ(&N)";
} // namespace question

// データベースの管理.
namespace database {
inline constexpr const char* Title = "データベースの管理";
inline constexpr const char* Bonus = "ボーナス数字：";
inline constexpr const char* Add = "追加";
inline constexpr const char* Change = "変更";
inline constexpr const char* Download = "DL";
inline constexpr const char* AutoUpdate = "自動更新";
inline constexpr const char* CsvImport = "CSV取込...";
inline constexpr const char* CsvCaption = "CSV取込";
} // namespace database

// データ分析.
namespace analysis {
inline constexpr const char* Title = "データ分析";
inline constexpr const char* AnalysisLabel = "分析結果：";
inline constexpr const char* Target = "分析の対象：";
inline constexpr const char* UntilNow = "から現在までの結果";
inline constexpr const char* Analyze = "分析";
inline constexpr const char* Text = "テキストファイル";
inline constexpr const char* Csv = "CSVファイル";
inline constexpr const char* Charts = "グラフ";
inline constexpr const char* UseLine1 = "ソフトは予想時にこの分析結果を使用して";
inline constexpr const char* UseLine2 = "予想します。";
} // namespace analysis

// 分析グラフ.
namespace charts {
inline constexpr const char* Title = "分析グラフ";
inline constexpr const char* Count = "出現回数"; // the first tab and its bars
inline constexpr const char* GapTab = "出現間隔";
inline constexpr const char* CurrentGap = "現在の間隔"; // the third tab and its bars
inline constexpr const char* Expected = "期待値 %1";
inline constexpr const char* GapTitle = "%1 の出現間隔（平均周期 %2）";
inline constexpr const char* GapNone = "一覧で数字を選ぶと、その出現間隔を表示します。";
inline constexpr const char* GapCount = "回数";
inline constexpr const char* MeanCycle = "平均周期";
inline constexpr const char* Save = "PNGで保存";
inline constexpr const char* PngFilter = "PNGファイル(*.png)";
} // namespace charts

// 削減オプション.
namespace reduction {
inline constexpr const char* Title = "削減オプション";
inline constexpr const char* Tens = "十の位が同じ数字を指定した数以上含むパターンを除外する";
inline constexpr const char* Consecutive = "連番が指定した数以上含むパターンを除外する";
inline constexpr const char* Minimum = "最小の数字が次の数字以上のパターンを除外する";
inline constexpr const char* Maximum = "最大の数字が次の数字以下のパターンを除外する";
inline constexpr const char* Pairs = "組";
} // namespace reduction

// 軸数字設定.
namespace axis {
inline constexpr const char* Title = "軸数字設定";
inline constexpr const char* Prompt = "軸数字を入力してください。6個まで指定できます。";
inline constexpr const char* Start = "抽出開始";
inline constexpr const char* BoxName = "軸数字 %1"; // each box, for screen readers
} // namespace axis

// The three prediction dialogs (数字予想, パターン予想, 予想データによる抽出).
namespace predict {
inline constexpr const char* NumberTitle = "数字予想";
inline constexpr const char* PatternTitle = "パターン予想";
inline constexpr const char* ExtractionTitle = "予想データによる抽出";
inline constexpr const char* Options = "予想オプション";
// What 人気の低い買い目を優先 does in パターン予想.
inline constexpr const char* UnpopularTies = "予想の点数が同じ買い目のうち、人気の低いものを先に選びます。";
inline constexpr const char* ExcludePrevious = "前回の数字は除外する";
inline constexpr const char* ExcludeFrequent = "出現回数が多い数字を除外する";
inline constexpr const char* ExcludeRare = "出現回数が少ない数字を除外する";
inline constexpr const char* CycleMethod = "周期予想法";
inline constexpr const char* EliminationMethod = "消去予想法";
inline constexpr const char* NumberCount = "予想数字数：";
inline constexpr const char* PatternCount = "予想パターン数：";
inline constexpr const char* ExtractCount = "抽出パターン数：";
inline constexpr const char* Result = "予想結果：";
inline constexpr const char* Patterns = "パターン：";
inline constexpr const char* Option = "オプション：";
inline constexpr const char* Predict = "予想";
inline constexpr const char* Stop = "予想停止";
inline constexpr const char* Extract = "抽出";
inline constexpr const char* ApplyAndClose = "予想を適用して終了";
inline constexpr const char* Apply = "適用して終了";
inline constexpr const char* NumberColumn = "数字";
inline constexpr const char* MarkColumn = "予想結果";
// Asked before 予想を適用して終了 resets a form that holds patterns or a result.
inline constexpr const char* ApplyOverWork = "現在のパターンと判定結果は消去されます。よろしいですか？";
} // namespace predict

// 検証 (the window's caption and its 検証 button are in backtest_texts.h).
namespace backtest {
inline constexpr const char* StartDraw = "分析開始回：第";
inline constexpr const char* LastDraws = "検証回数：直近";
inline constexpr const char* Top = "上位：";
inline constexpr const char* Stop = "停止";
inline constexpr const char* CsvExport = "CSV出力...";
inline constexpr const char* Close = "閉じる";
inline constexpr const char* Options = "使用したオプション";
inline constexpr const char* HitsColumn = "的中数";
inline constexpr const char* NumbersColumn = "的中数字";
inline constexpr const char* BonusColumn = "ボーナス";
inline constexpr const char* BestColumn = "最高等級";
inline constexpr const char* Tickets3Column = "3個以上一致";
inline constexpr const char* ChartTitle = "的中数の累積平均";
inline constexpr const char* MeanSeries = "平均的中数";
inline constexpr const char* ChanceSeries = "偶然の期待値";
inline constexpr const char* RankCell = "%1等"; // the best prize rank of a draw
// The summary: each figure beside what chance gives.
inline constexpr const char* MeanLine = "平均的中数（1回あたり）：%1　偶然の期待値：%2";
inline constexpr const char* Tickets3Line = "3個以上一致の口数（1回あたり）：%1　偶然の期待値：%2";
inline constexpr const char* PrizeDrawsLine = "当選のあった回：%1回　偶然の期待値：%2回";
inline constexpr const char* WinnersLine = "等級別の当選口数（偶然の期待値）：";
inline constexpr const char* WinnersRank = "%1等 %2口（%3）";
inline constexpr const char* BonusLine = "検証した回数：%1回　ボーナス数字の的中：%2回　偶然の期待値：%3回";

// Names for screen readers: the list of draws and the summary beside it.
inline constexpr const char* TableName = "回ごとの結果";
inline constexpr const char* SummaryName = "検証のまとめ";
} // namespace backtest

// The pattern pane's popularity marks.
namespace popularity {
// The ticket at the cursor: its number in the list, its popularity, the list's mean, and
// what a 4等 win of it pays against the average (with the model's range).
inline constexpr const char* AtCursor =
    "%1番の人気度 %2（リスト平均 %3）、4等に当せんしたときの配当は平均の %4 倍（%5～%6 倍）";
inline constexpr const char* Marks =
    "薄い赤の行は人気の高い買い目（1.25以上）、薄い青の行は人気の低い買い目（0.80以下）です。";
} // namespace popularity

} // namespace tsumugi::ui_text

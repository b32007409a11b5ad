#pragma once

#include "common/common_texts.h"
#include "form/form_texts.h"

#include <array>

// The texts of the windows only: menus, captions, labels and buttons. Messages that
// tsumugi-cli shows as well live in the table of the core module that produces them
// (<module>/<module>_texts.h: common, form, drawdb, analysis, coverage, ledger, output,
// popularity, predict, ...), and the windows take them from there. The main form reads
// its own texts from ui_text::form at the end.
namespace tsumugi::ui_text {

// Shared by several windows.
namespace common {
inline constexpr const char* Close = "終了";
// The wide space that separates items on one line, and the mark of a hit.
inline constexpr const char* WideSpace = "　";
inline constexpr const char* HitMark = "○";
// The program's mark: the first character of its name.
inline constexpr const char* AppMark = "紡";
inline constexpr const char* Ok = "OK";
inline constexpr const char* Cancel = "キャンセル";
inline constexpr const char* TextFileFilter = "テキストファイル(*.txt)";
// A field's refusals; %1 and %2 are the ends of the range.
inline constexpr const char* NotAnInteger = tsumugi::common_text::NotAnInteger;
inline constexpr const char* OutOfRange = tsumugi::common_text::OutOfRange;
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
// The same columns as a screen reader hears them: the blank headers under 本数字 too.
inline constexpr std::array<const char*, 8> DrawColumnNames = {DrawColumn, "本数字1", "本数字2", "本数字3",
                                                               "本数字4",  "本数字5", "本数字6", BonusColumn};
// Where the money figures come from: the results record's last draw, and the draws up to it
// whose prizes are not known.
inline constexpr const char* ResultsRecordLine = "抽選結果の記録：第%1回まで（当選金額が不明な回：%2回）";
inline constexpr const char* NoResultsRecord = "抽選結果の記録：なし（当選金額は分かりません）";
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

inline constexpr const char* Ledger = "収支(&L)...";
inline constexpr const char* LedgerPrompt = "購入と当選の記録、その合計とグラフを表示\n収支";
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
inline constexpr const char* ListAnalysis = "買い目の分析(&W)";
inline constexpr const char* ListAnalysisPrompt = "買い目の保証と過去の抽選での当選を調べます\n買い目の分析";
inline constexpr const char* PopularityRefit = "人気度モデルの再計算(&M)...";
inline constexpr const char* PopularityRefitPrompt =
    "結果の記録から人気度モデルを作り直します\n人気度モデルの再計算";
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
inline constexpr const char* FileFilter = "Tsumugi ファイル (*.tsg);;すべてのファイル (*.*)";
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
// The results record's columns beside each draw.
inline constexpr std::array<const char*, 7> RecordColumns = {
    "日付", "1等", "2等", "3等", "4等", "5等", "キャリーオーバー"};
inline constexpr const char* NoWinner = "該当なし";
inline constexpr const char* Unknown = "不明";
inline constexpr const char* Yen = "%1円";
inline constexpr const char* RecordState = "抽選結果の記録: 第%1回まで（当選金額が不明な回: %2）";
inline constexpr const char* RecordEmpty = "抽選結果の記録: なし";
// The status line after 追加 and 変更: the list has selected the row.
inline constexpr const char* Added = "第%1回を追加しました。";
inline constexpr const char* Changed = "第%1回を変更しました。";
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
inline constexpr const char* StateName = "データベースファイルの状態";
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
// The counts of the two rules above, for screen readers.
inline constexpr const char* FrequentCountName = "除外する出現回数が多い数字の個数";
inline constexpr const char* RareCountName = "除外する出現回数が少ない数字の個数";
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

// 検証 (the window's caption and its 検証 button are in predict_texts.h).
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

// 収支: the button of the judgement area and the ledger window. Its messages, shared with
// tsumugi-cli, are in ledger_texts.h.
namespace ledger {
inline constexpr const char* RecordButton = "収支に記録";
inline constexpr const char* Caption = "収支";
inline constexpr const char* SaveFirst = "収支に記録するには、先に文書を保存してください。";
inline constexpr const char* NoFolder = "収支ファイルを置くフォルダーがありません。";
inline constexpr const char* Year = "表示する年：";
inline constexpr const char* AllYears = "すべての年";
inline constexpr const char* YearItem = "%1年";
inline constexpr const char* Delete = "削除";
inline constexpr const char* CsvExport = "CSV出力...";
inline constexpr const char* Close = "閉じる";
inline constexpr const char* DeleteQuestion = "第%1回 %2 の記録を削除しますか？";
inline constexpr const char* IdColumn = "番号";
inline constexpr const char* DateColumn = "日付";
inline constexpr const char* DocumentColumn = "文書";
inline constexpr const char* TicketsColumn = "口数";
inline constexpr const char* ContinuationColumn = "継続回数";
inline constexpr const char* CostColumn = "購入額";
inline constexpr const char* WonColumn = "当選金額";
inline constexpr const char* BestRankColumn = "最高等級";
inline constexpr const char* NotJudged = "未判定";
// A win whose prize is not known yet.
inline constexpr const char* UnknownAmount = "未確定";
inline constexpr const char* NoPrize = "なし";
inline constexpr const char* RankCell = "%1等";
inline constexpr const char* YenCell = "%1円";
// The totals of the entries shown; the amounts won count the entries whose prizes are known.
inline constexpr const char* TotalsLine = "%1件　購入額 %2円　当選金額 %3円　収支 %4円　回収率 %5%";
inline constexpr const char* WaitingPart = "（未判定 %1件）";
inline constexpr const char* WaitingPrizesPart = "（当選金額未確定 %1件）";
// The best win: the draw, the document, then its rank and amount.
inline constexpr const char* BestLine = "最高当選：第%1回 %2 %3";
inline constexpr const char* NoBest = "最高当選：なし";
inline constexpr const char* BalanceChart = "収支の推移";
inline constexpr const char* BalanceSeries = "累計収支（円）";
inline constexpr const char* MonthChart = "月別の購入額";
inline constexpr const char* MonthSeries = "購入額（円）";
inline constexpr const char* WonSeries = "当選金額（円）";
// Names for screen readers.
inline constexpr const char* ListName = "収支の記録";
inline constexpr const char* TotalsName = "収支の合計";
inline constexpr const char* ChartsName = "収支のグラフ";
inline constexpr const char* StatusName = "収支ファイルの状態";
inline constexpr const char* ResultsSourceName = "当選金額の出どころ";
} // namespace ledger
// 買い目の分析: what the pattern list guarantees and what it would have won.
// 人気度モデルの再計算.
namespace popularityRefit {
inline constexpr const char* Caption = "人気度モデルの再計算";
inline constexpr const char* Intro =
    "結果の記録の当せん者数と賞金がわかる回（第%1回まで、%2回分）から、出荷時と同じ方法で人気度モデルを"
    "作り直します。前の約4分の3の回で作ったモデルで残りの回を予測して検証し、全部の回で作ったモデルを"
    "ユーザーデータフォルダに保存します。以後はそのモデルを使います（起動フォルダのモデルがあればそちらが"
    "優先）。";
inline constexpr const char* Run = "再計算";
inline constexpr const char* Stop = "中止";
inline constexpr const char* Close = "閉じる";
inline constexpr const char* RankColumn = "等級";
inline constexpr const char* DrawsColumn = "検証した回数";
inline constexpr const char* TicketsColumn = "買い目の人気による部分の決定係数";
inline constexpr const char* PlainColumn = "番号だけのモデル";
inline constexpr const char* InUseColumn = "これまでのモデル";
inline constexpr const char* RankRow = "%1等";
inline constexpr const char* Unknown = "－";
inline constexpr const char* TableName = "検証の決定係数";
inline constexpr const char* SummaryName = "再計算の結果";
inline constexpr const char* Saved = "第%1回～第%2回で作成し、第%3回～第%4回で検証しました。保存先：%5";
inline constexpr const char* NotSaved = "保存できませんでした：%1";
inline constexpr const char* StartFolderWins =
    "起動フォルダに人気度モデルがあるため、プログラムは引き続きそちらを使います：%1";
} // namespace popularityRefit

namespace listAnalysis {
inline constexpr const char* Caption = "買い目の分析";
inline constexpr const char* Numbers = "対象の数字（空欄で買い目の数字）：";
// What may stand between the numbers typed in (a regular expression).
inline constexpr const char* NumberSeparators = "[,、\\s]+";
inline constexpr const char* FromDraw = "照合する回：第";
inline constexpr const char* ToDraw = "回～第";
// The two draw fields, for screen readers.
inline constexpr const char* FromDrawName = "照合する最初の回";
inline constexpr const char* ToDrawName = "照合する最後の回";
inline constexpr const char* DrawSuffix = "回";
inline constexpr const char* Run = "分析";
inline constexpr const char* Stop = "停止";
inline constexpr const char* CsvExport = "CSV出力...";
inline constexpr const char* Close = "閉じる";
inline constexpr const char* CoveragePage = "買い目の保証";
inline constexpr const char* HistoryPage = "過去の抽選との照合";
inline constexpr const char* WinningAmong = "%1個が当選"; // row head: m winning numbers among them
inline constexpr const char* SubsetsColumn = "組数";
inline constexpr const char* BestColumn = "最良%1個一致"; // the best ticket matches k of them
inline constexpr const char* OutcomesColumn = "組合せ数";
inline constexpr const char* ChanceColumn = "確率";
inline constexpr const char* ChanceOneIn = "1 / %1";
inline constexpr const char* RankRow = "%1等";
inline constexpr const char* AnyRow = "いずれか";
inline constexpr const char* ChancesChartTitle = "最高等級の確率（%）";
inline constexpr const char* ChancesSeries = "確率";
inline constexpr const char* NumbersLine = "対象の数字：%1（%2個）";
inline constexpr const char* DrawColumn = "回";
inline constexpr const char* BestRankColumn = "最高等級";
inline constexpr const char* WinnersColumn = "%1等口数";
inline constexpr const char* WonColumn = "当選金額";
inline constexpr const char* UnknownAmount = "不明";
inline constexpr const char* UnpaidMark = "※";
inline constexpr const char* BalanceChartTitle = "累積収支（円）";
inline constexpr const char* BalanceSeries = "この買い目";
inline constexpr const char* ExpectedSeries = "無作為の買い目（期待値）";
inline constexpr const char* TotalsLine =
    "回数：%1回　口数：%2口　購入金額：%3円　当選金額：%4円　収支：%5円　回収率：%6%";
inline constexpr const char* ExpectedLine = "同じ口数の無作為の買い目の期待当選金額：%1円";
inline constexpr const char* PopularityLine = "人気度：リスト平均 %1（1.00 が平均的な買い目）";
inline constexpr const char* UnknownDrawsLine = "当選金額の分からない回：%1回（口数のみ数えています）";
inline constexpr const char* UnpaidLine =
    "※ 該当なしだった等級に当たった回：%1回（その等級は0円で数えています）";
// The expected return of the list for a draw with a carry-over into 1等.
inline constexpr const char* CarryoverLabel = "1等へのキャリーオーバー：";
inline constexpr const char* CarryoverName = "1等へのキャリーオーバー（円）";
inline constexpr const char* YenSuffix = "円";
inline constexpr const char* ReturnLine =
    "キャリーオーバー %1円の回の期待払戻（1口200円あたり）：この買い目 %2円、平均的な買い目 %3円。"
    "第%4回までの結果の記録（%5回分）の賞金・当せん者数・売上からの推定です"
    "（既定のキャリーオーバーは記録の最後の回のもの）。";
inline constexpr const char* ReturnBelowPrice = "期待払戻は購入額 200円を下回ります。";
inline constexpr const char* ReturnNotBelowPrice =
    "推定では購入額 200円を下回りませんが、当選しない見込みのほうがはるかに大きいことは変わりません。";
inline constexpr const char* ReturnModelOnly =
    "結果の記録に賞金のわかる回がないため、期待払戻は人気度モデルの賞金からの推定です"
    "（キャリーオーバーは考えていません）：この買い目 %1円、平均的な買い目 %2円。";
inline constexpr const char* ReturnName = "期待払戻";
// Names for screen readers.
inline constexpr const char* CoverageTableName = "当選数字ごとの最良一致";
inline constexpr const char* ChancesTableName = "等級ごとの確率";
// The first column of that table, blank on screen.
inline constexpr const char* RankColumnName = "等級";
inline constexpr const char* HistoryTableName = "回ごとの当選";
inline constexpr const char* SummaryName = "照合のまとめ";
} // namespace listAnalysis
// 印刷設定, and the mark-sheet preview of the 印刷 submenu.
namespace printing {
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
inline constexpr const char* Ok = common::Ok;
inline constexpr const char* Cancel = common::Cancel;
inline constexpr const char* MarkSheetPreview = "マークシート印刷プレビュー";
} // namespace printing
// The pattern pane's popularity marks.
namespace popularity {
// 人気の低い買い目を優先 as the main form shows it, where the row leaves room for a short text;
// the check box's accessible name and tooltip give the whole option.
inline constexpr const char* PreferUnpopularShort = "人気の低い順";
// The ticket at the cursor: its number in the list, its popularity, the list's mean, and
// what a 4等 win of it pays against the average (with the model's range).
inline constexpr const char* AtCursor =
    "%1番の人気度 %2（リスト平均 %3）、4等に当せんしたときの配当は平均の %4 倍（%5～%6 倍）";
inline constexpr const char* Marks =
    "薄い赤の行は人気の高い買い目（1.25以上）、薄い青の行は人気の低い買い目（0.80以下）です。";
} // namespace popularity
// What a finished job tells a screen reader.
namespace announce {
// The announcement's own name in the accessible tree, before anything was said.
inline constexpr const char* Name = "お知らせ";
inline constexpr const char* Generated = "パターン作成終了。%1通り";
inline constexpr const char* GeneratedReduced = "パターン作成終了。%1通り（削減前 %2通り）";
inline constexpr const char* Judged = "結果判定終了。%1、当選金額の合計 %2";
inline constexpr const char* Winners = "%1 %2口";
inline constexpr const char* Separator = "、";
inline constexpr const char* Yen = "%1円";
inline constexpr const char* AnalysisDone = "分析終了。%1回分の抽選を分析しました";
// The ticket at the pane's caret, then what its popularity says.
inline constexpr const char* TicketAndPopularity = "%1。%2";
} // namespace announce

} // namespace tsumugi::ui_text

namespace tsumugi::ui_text::form {

// The main form's own texts (its messages come from the form module's table).
inline constexpr const char* Numbers = "数字";
inline constexpr const char* Random = "ランダム";
inline constexpr const char* Xto6 = "Xto6";
inline constexpr const char* X6 = "X/6";
inline constexpr const char* SelectCount = "選択数字数：";
inline constexpr const char* Level = "削減レベル：";
inline constexpr const char* SetCount = "セット数：";
inline constexpr const char* AddMode = "追加モード";
inline constexpr const char* Create = "パターン作成";
inline constexpr const char* Reset = "リセット";
inline constexpr const char* State = "状態";
inline constexpr const char* Patterns = "パターン";
inline constexpr const char* Buy = "買い目";
inline constexpr const char* Result = "結果";
inline constexpr const char* BeforeArrow = "通り（削減前）　⇒";
inline constexpr const char* Ways = "通り";
inline constexpr const char* NumberSuffix = "番";
inline constexpr const char* Remove = "削除";
inline constexpr const char* Units = "口";
inline constexpr const char* Extract = "抽出";
inline constexpr const char* Axis = "軸数字抽出";
inline constexpr const char* Judgement = "結果判定";
inline constexpr const char* Ranks[] = {"1等", "2等", "3等", "4等", "5等"};
inline constexpr const char* YenTimes = "円　×";
inline constexpr const char* UnitsEquals = "口　＝";
inline constexpr const char* Yen = "円";
inline constexpr const char* DrawPrefix = "第";
inline constexpr const char* DrawSuffix = "回";
inline constexpr const char* Bonus = "ボーナス数字：";
inline constexpr const char* MainNumbers = "本数字";
inline constexpr const char* Total = "合計";
inline constexpr const char* Copy = "コピー";
inline constexpr const char* SelectAll = "すべて選択";
inline constexpr const char* Ticked = "%1 選択";
inline constexpr const char* Unticked = "%1 未選択";
inline constexpr const char* DrawNumberName = "開催回";
inline constexpr const char* WinningName = "本数字 %1";
inline constexpr const char* WinnersName = "%1 口数";
inline constexpr const char* AmountName = "%1 金額";
inline constexpr const char* CountBeforeName = "通り（削減前）";
inline constexpr const char* CountAfterName = "通り（削減後）";
inline constexpr const char* DeleteNumberName = "削除する番号";
inline constexpr const char* ExtractCountName = "抽出する口数";

} // namespace tsumugi::ui_text::form

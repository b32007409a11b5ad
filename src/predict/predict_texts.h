/*
 * Holds, as constexpr C strings in tsumugi::predict_text, the prompts, error and completion
 * messages, marks, file names, z-test descriptions and verdicts, and the labels and CSV headers
 * that the prediction and back-testing code puts on screen or in exports. File-open and
 * out-of-memory messages and the two template file names are aliases of definitions held
 * elsewhere, so each shared text is written once.
 */
#pragma once

#include "common/common_texts.h"
#include "common/data_files.h"

// The texts the three prediction dialogs, the 検証 window and tsumugi-cli show, in one place.

namespace tsumugi::predict_text {

inline constexpr const char* NoTargetDraw = "今回の開催回を入力してください。";
// The \r\n pairs split the message into three lines.
inline constexpr const char* TargetAlreadyDrawn =
    "すでに結果が出ています。\r\n現時点でのデータを元に予想しますので\r\n過去の予想は意味がありません。";
inline constexpr const char* ExtractionTargetNotAhead = "今回の開催回を入力してください。\r\n";
inline constexpr const char* NoPredictCount = "予想数字数を決めてください。";
inline constexpr const char* NoPatternCount = "予想パターン数を決めてください。";
inline constexpr const char* NoExtractCount = "抽出パターン数を決めてください。";
inline constexpr const char* InvalidInput = "入力されたデータは正しくありません。";
inline constexpr const char* NoPreviousDraw = "前回のデータがありません。";
inline constexpr const char* PredictionDone = "予想完了。";
inline constexpr const char* ExtractionDone = "抽出完了。";
// Aliases of the common texts, so these messages stay word for word the same as everywhere else
// they appear.
inline constexpr const char* FileOpenFailed = common_text::FileOpenFailed;
inline constexpr const char* OutOfMemory = common_text::OutOfMemory;

// PredictionMark returns these three by rank position.
inline constexpr const char* MarkFavourite = "本命◎";
inline constexpr const char* MarkRival = "対抗○";
inline constexpr const char* MarkOutsider = "穴▲";

// The template file names come from the data-file definitions rather than being spelled out again
// here.
inline constexpr const char* ReductionTemplateFile = ReductionTemplatesFileName;
inline constexpr const char* PredictionTemplateFile = PredictionTemplatesFileName;

// Back-testing, shared by the 検証 window and tsumugi-cli.

inline constexpr const char* NoLastDraws = "検証する回数を決めてください。";
// %d: the most draws that can be tested from this start draw.
inline constexpr const char* TooManyDraws = "検証できるのは開始回より後の%d回までです。";
inline constexpr const char* OutOfOrder = "開催回の順序が正しくありません。";
inline constexpr const char* Stopped = "検証を停止しました。";

// Each test text names its statistic, a two-sided z test at the 5% level, and where its variance
// comes from.
inline constexpr const char* HitsTest =
    "検定：1回あたりの的中数の平均のz検定（両側、有意水準5%、分散は超幾何分布による）";
inline constexpr const char* TicketsTest = "検定：1回あたりの3個以上一致の口数の平均のz検定"
                                           "（両側、有意水準5%、分散は各回の買い目どうしの重なりによる）";
inline constexpr const char* PrizeDrawsTest =
    "検定：当せんのあった回数のz検定（両側、有意水準5%、各回の買い目のどれかが当せんする確率による）";
// The three outcomes of a test, and the text used when zero variance leaves nothing to test.
inline constexpr const char* WithinChance = "偶然の範囲内です。";
inline constexpr const char* BetterThanChance = "偶然の範囲を超えて良い結果です。";
inline constexpr const char* WorseThanChance = "偶然の範囲を超えて悪い結果です。";
inline constexpr const char* NoVariance = "ばらつきがないため検定できません。";

inline constexpr const char* WindowCaption = "検証";
inline constexpr const char* ButtonLabel = "検証...";

// The run's settings, one line each, for the window's summary and the exports.
inline constexpr const char* On = "あり";
// Values and labels that are joined into summary lines; for example StartDrawPrefix, a draw number
// and DrawSuffix give 分析開始回：第N回.
inline constexpr const char* Off = "なし";
inline constexpr const char* Used = "使用";
inline constexpr const char* Pieces = "個";
inline constexpr const char* Colon = "：";
inline constexpr const char* StartDrawPrefix = "分析開始回：第";
inline constexpr const char* DrawSuffix = "回";
inline constexpr const char* LastDrawsPrefix = "検証回数：直近";
inline constexpr const char* TopPrefix = "上位の数字：";
inline constexpr const char* CycleMethodPrefix = "周期予想法：";
inline constexpr const char* EliminationMethodPrefix = "消去予想法：";
inline constexpr const char* ExcludePreviousPrefix = "前回の数字は除外する：";
inline constexpr const char* ExcludeFrequentPrefix = "出現回数が多い数字を除外する：";
inline constexpr const char* ExcludeRarePrefix = "出現回数が少ない数字を除外する：";
inline constexpr const char* PatternCountPrefix = "予想パターン数：";
inline constexpr const char* SeedPrefix = "乱数の種：";
// The CSV export's header, with the ticket columns when patterns were predicted.
inline constexpr const char* CsvHeader =
    "開催回,本数字,ボーナス数字,上位の数字数,的中数,的中数字,ボーナス的中,本数字の順位,"
    "ボーナス数字の順位";
// Appended to CsvHeader only when patterns were predicted, adding the ticket count, best prize
// class and the per-class hit columns.
inline constexpr const char* CsvTicketColumns = ",口数,最高等級,3個以上一致の口数,1等,2等,3等,4等,5等";

} // namespace tsumugi::predict_text

#pragma once

#include <string>
#include <utility>

// The results record's messages, shared by the windows and tsumugi-cli.
namespace tsumugi::results_text {

inline constexpr const char* TableDamaged = "結果表ファイルの形式が正しくありません。";
inline constexpr const char* OutOfMemory = "メモリが足りないため結果表を読み込めません。";

inline std::string notAStoreText(const std::string& name) {
    return name + " は抽選結果の記録ではありません。このファイルは変更しません。";
}
inline constexpr const char* NewerStore =
    "この抽選結果の記録は新しい版の Tsumugi で作られています。このファイルは変更しません。";
inline std::string damagedText(const std::string& name, const std::string& detail) {
    return name + " は壊れています（整合性検査: " + detail + "）。このファイルは変更しません。";
}
inline std::string cannotOpenText(const std::string& name, const std::string& detail) {
    return name + " を開けません（" + detail + "）。";
}
inline std::string implausibleRowText(const std::string& name, long long draw) {
    return name + " の第" + std::to_string(draw) +
           "回の記録はこのプログラムが書く値ではありません。このファイルは変更しません。";
}
inline std::string writeFailedText(const std::string& detail) {
    return "抽選結果を記録できませんでした（" + detail + "）。";
}
// The record could be read in part only: every figure from it says so.
inline std::string partReadText(const std::string& detail) {
    return "抽選結果の記録の一部を読めませんでした: " + detail;
}
inline constexpr const char* NoStoreFolder =
    "抽選結果の記録を置くフォルダーがありません（HOME も XDG_DATA_HOME もありません）。";

// SQLite's failures the user can act on; the rest keep SQLite's own text.
inline constexpr const char* CauseReadOnly = "書き込みが許可されていません";
inline constexpr const char* CauseBusy = "他のプログラムが使用中です";
inline constexpr const char* CauseFull = "ディスクの空きがありません";

// Why an incoming result disagrees with the stored one.
inline constexpr const char* OtherNumbers = "同じ開催回が別の数字で記録済みです";
inline constexpr const char* OtherBonus = "同じ開催回が別のボーナス数字で記録済みです";
inline constexpr const char* OtherDate = "同じ開催回が別の日付で記録済みです";
inline constexpr const char* OtherWinners = "同じ開催回が別の当選口数で記録済みです";
inline constexpr const char* OtherPrizes = "同じ開催回が別の当選金額で記録済みです";
inline constexpr const char* OtherCarryover = "同じ開催回が別のキャリーオーバーで記録済みです";

// A downloaded draw the record does not take; the download itself stands.
inline std::string downloadConflictText(long long draw, const std::string& reason) {
    return "第" + std::to_string(draw) +
           "回のダウンロード結果は抽選結果の記録と合わないため、記録に加えません（" + reason + "）。";
}
inline std::string downloadImplausibleText(long long draw, const std::string& problem) {
    return "第" + std::to_string(draw) +
           "回のダウンロード結果は実際の抽選ではありえない値のため、抽選結果の記録に加えません（" + problem +
           "）。";
}
// After the first few draws left out, the rest are counted.
inline std::string moreLeftOutText(std::size_t count) {
    return "ほかに " + std::to_string(count) + " 回のダウンロード結果を記録に加えません。";
}
inline std::string downloadNotRecordedText(const std::string& detail) {
    return "ダウンロード結果を抽選結果の記録に加えられませんでした: " + detail;
}

} // namespace tsumugi::results_text

namespace tsumugi::results_text {

// What makes a result one that no real draw has.
inline constexpr const char* BadDate = "日付が正しくありません（YYYY-MM-DD または YYYY/MM/DD）";
inline constexpr const char* BadNumbers = "数字が 1 から 43 の異なる 6 個ではありません";
inline constexpr const char* BadBonus = "ボーナス数字が正しくありません";
inline constexpr const char* BadAmount = "口数・金額が正しくありません";
inline constexpr const char* PrizeWithoutWinners =
    "当選口数と当選金額が合いません（該当なしは口数 0、金額 0）";
inline constexpr const char* MissingFields = "項目が足りません";
inline constexpr const char* PrizesOutOfOrder = "当選金額が実際の抽選ではありえない値です";

// The import's report on the record, after the draw database's lines.
inline std::string recordReportText(std::size_t added, std::size_t completed) {
    return "抽選結果の記録: " + std::to_string(added) + " 回追加、" + std::to_string(completed) +
           " 回の不明な値を補いました。\n";
}

// The Japanese column names a results file may use beside the English ones.
inline constexpr const char* DrawColumnNames[] = {"開催回", "回", "回号", "回別"};
inline constexpr const char* DateColumnNames[] = {"日付", "抽せん日", "抽選日"};
inline constexpr const char* BonusColumnNames[] = {"ボーナス数字", "ボーナス"};
inline constexpr const char* CarryoverColumnNames[] = {"キャリーオーバー", "キャリーオーバー額"};
// Number k's column: the prefix, k, the suffix (第1数字, 本数字1, 数字1).
inline constexpr std::pair<const char*, const char*> NumberColumnForms[] = {
    {"第", "数字"}, {"本数字", ""}, {"数字", ""}};
// Rank k's columns: k and the suffix (1等口数, 1等賞金).
inline constexpr const char* WinnersColumnSuffixes[] = {"等口数", "等当選口数"};
inline constexpr const char* PrizeColumnSuffixes[] = {"等賞金", "等当選金額", "等金額"};
// How a results page writes a rank nobody won, and the units an amount or a count may carry.
inline constexpr const char* NoWinner = "該当なし";
inline constexpr const char* YenUnit = "円";
inline constexpr const char* CountUnit = "口";

} // namespace tsumugi::results_text

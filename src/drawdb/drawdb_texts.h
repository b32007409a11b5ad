#pragma once

#include "common/common_texts.h"

#include <string>

// The user texts of the draw database: its file, the management dialog's commands and
// the CSV import. Shared by the dialog and tsumugi-cli.

namespace tsumugi::drawdb_text {

inline constexpr const char* FileOpenFailed = common_text::FileOpenFailed;
inline constexpr const char* OutOfMemory = common_text::OutOfMemory;

// A database file that did not read cleanly. The refusal to save over it: prefix, reason,
// suffix.
inline constexpr const char* NotDatabaseSuffix = " はデータベースファイルとして読み込めません。";
inline constexpr const char* NotReadRefusal =
    "データベースファイルを読み込めなかったため、上書きしないよう保存しません。";
inline constexpr const char* DamagedPrefix = "データベースファイルを正しく読み込めませんでした（";
inline constexpr const char* DamagedSuffix = "）。上書きしないよう保存しません。";
inline constexpr const char* DamagedCut = "ファイルが途中で終わっています";
inline constexpr const char* DamagedUnequal = "開催回と数字の件数がそろっていません";
inline constexpr const char* DamagedLeftOver = "データの後に余分なバイトがあります";
inline constexpr const char* DamagedNotDatabase = "データベースの形式ではありません";
// What a reader that goes on with a damaged database says, on standard error or in its
// window: the file, then the text the list of draws shows.
inline std::string damagedReadWarning(const std::string& path, const std::string& damage) {
    return path + ": " + damage;
}

// 追加 and 変更.
inline constexpr const char* BadNumbers = "数字が正しく入力されていません。";
inline constexpr const char* DuplicateNumbers = "入力された数字に重複があります。";
inline constexpr const char* DuplicateDraw = "開催回が重複しています。";
inline constexpr const char* SelectRow = "更新するデータを選択してください。";

// DL and 自動更新.
inline constexpr const char* EnterDrawNumber = "開催回を入力してください。";
inline constexpr const char* DownloadDone = "ダウンロード完了。";
inline constexpr const char* DownloadFailed = "ダウンロードに失敗しました。";
inline constexpr const char* UpdateDone = "更新完了。";
inline constexpr const char* UpdateStopped = "自動更新を中断しました。取得した回は保存しました。";
// One 自動更新 takes at most this many draws.
inline constexpr int AutoUpdateMaxDraws = 300;
inline std::string updateLimitText() {
    return "一度の自動更新で取り込むのは " + std::to_string(AutoUpdateMaxDraws) +
           " 回までです。続きはもう一度 自動更新 を実行してください。";
}

// The download of one draw's results, for the main form's judgement and the dialog's DL.
inline constexpr const char* DownloadBadDrawNumber = common_text::InvalidValues;
inline constexpr const char* NoHost =
    "結果ページのサーバーが設定されていません。メニューの「設定」→「結果ページの取得先...」で"
    "ホスト名（ホスト名:ポート）を指定してください（設定ファイルの [Download] セクションの Host）。";
inline constexpr const char* BadHost = "結果ページのサーバーの設定が正しくありません（[Download] Host）: ";
// The form's state while it downloads, and after.
inline constexpr const char* DownloadConnecting = "接続中";
inline constexpr const char* DownloadFinished = "ダウンロード完了";
inline constexpr const char* DownloadStateFailed = "ダウンロード失敗";
inline constexpr const char* SearchTimedOut = "結果ページの検索が制限時間内に終わりませんでした。";
// The network's failures: the cause for the user, then the library's own words in brackets.
inline constexpr const char* NetTimedOut = "サーバーの応答がタイムアウトしました。";
inline constexpr const char* NetHostNotFound = "サーバーが見つかりませんでした。";
inline constexpr const char* NetProxyNotFound = "プロキシサーバーが見つかりませんでした。";
inline constexpr const char* NetRefused =
    "サーバーに接続できませんでした（接続が拒否されたか、到達できません）。";
inline constexpr const char* NetCut = "サーバーとの通信が途中で切れました。";
inline constexpr const char* NetStopped = "ダウンロードを中止しました。";
inline constexpr const char* NetBadAddress = "結果ページのアドレスが正しくありません。";
inline constexpr const char* NetOther = "ネットワークエラーが発生しました。";
inline constexpr const char* NetInitFailed = "HTTP の初期化に失敗しました。";
inline constexpr const char* NetTooLargePrefix = "応答が大きすぎます（";
inline constexpr const char* NetTooLargeSuffix = " バイトまで）。";
inline constexpr const char* DetailOpen = "（";
inline constexpr const char* DetailClose = "）";

// The results-server setting.
inline constexpr const char* HostDialogTitle = "結果ページの取得先";
inline constexpr const char* HostPrompt = "結果ページのサーバー（ホスト名 または ホスト名:ポート）：";
inline constexpr const char* BadHostEntry =
    "ホスト名が正しくありません。ホスト名 または ホスト名:ポート（1 から 65535）で入力してください。";

// CSV取込. The report: "<n> 件追加しました。", then the counts and one line per refused
// line, "<line> 行目: <reason>".
inline constexpr const char* CsvAddedSuffix = " 件追加しました。";
inline constexpr const char* CsvAlreadyStoredPrefix = "登録済みのため追加しなかった回: ";
inline constexpr const char* CsvRefusedPrefix = "取り込めなかった行: ";
inline constexpr const char* CsvCountSuffix = " 件";
inline constexpr const char* CsvLineSuffix = " 行目: ";
inline constexpr const char* CsvFieldCount = "項目が足りません（開催回,日付,数字1～6,ボーナス数字）";
inline constexpr const char* CsvBadDrawNumber = "開催回が正しくありません";
inline constexpr const char* CsvNumberOutOfRange = "1 から 43 の範囲にない数字があります";
inline constexpr const char* CsvDuplicateNumber = "数字に重複があります";
inline constexpr const char* CsvStoredWithOtherNumbers = "同じ開催回が別の数字で登録済みです";
inline constexpr const char* CsvNothingAdded = "追加できた回がありません。";
inline constexpr const char* CsvOpenQuote = "引用符が閉じていません";
inline constexpr const char* CsvFilter = "CSV ファイル (*.csv);;すべてのファイル (*)";

} // namespace tsumugi::drawdb_text

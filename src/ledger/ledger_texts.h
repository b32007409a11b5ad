#pragma once

#include "judge/judge_texts.h"

#include <cstdint>
#include <string>
#include <system_error>

// The ledger's messages, shared by the 収支 window and tsumugi-cli.
namespace tsumugi::ledger_text {

inline constexpr const char* FileName = "tsumugi-ledger.sqlite";

inline constexpr const char* NoLedgerFolder =
    "収支ファイルを置くフォルダーがありません（HOME も XDG_DATA_HOME もありません）。";
inline constexpr const char* NoDrawNumber = "回を入力してください。";
inline constexpr const char* NoPatterns = "記録する買い目がありません。";
inline constexpr const char* NewerLedger =
    "この収支ファイルは新しい版の Tsumugi で作られています。このファイルは変更しません。";
inline constexpr const char* Recorded = "収支に記録しました。";
inline constexpr const char* ReplaceQuestion = "置き換えますか？";

// A rank's prize as the results page gives it when nobody won that rank.
inline constexpr const char* NoWinnerPrize = judge_text::NoWinnerPrize;
inline constexpr const char* TotalTooLarge =
    "金額の合計が大きすぎるため計算できません（64 ビットの整数に収まりません）。";
inline constexpr const char* WinnersDoNotFit = "文書の当選口数が買い目の数と合いません。記録しません。";

inline std::string drawOutOfRangeText(std::int64_t draw, std::int64_t last) {
    return "第" + std::to_string(draw) + "回は記録できません（回は 1 から " + std::to_string(last) +
           " まで）。";
}
// name: 各口数 or 継続回数, as the print settings dialog calls them.
inline constexpr const char* UnitCountName = "各口数";
inline constexpr const char* ContinuationCountName = "継続回数";
inline std::string countOutOfRangeText(const char* name, std::int64_t value, std::int64_t low,
                                       std::int64_t high) {
    return std::string("文書の") + name + " " + std::to_string(value) + " は印刷設定で選べる範囲（" +
           std::to_string(low) + "～" + std::to_string(high) + "）にありません。記録しません。";
}
inline std::string documentPathText(const std::string& name, const std::string& cause) {
    return "文書 " + name + " の場所を確かめられません（" + cause + "）。";
}

// Why a file could not be used, in the user's words; the system's own text for the rare rest.
inline std::string causeText(const std::error_code& ec) {
    const std::errc c = static_cast<std::errc>(ec.value());
    if (ec.category() != std::generic_category() && ec.category() != std::system_category())
        return ec.message();
    switch (c) {
    case std::errc::too_many_symbolic_link_levels:
        return "シンボリックリンクが循環しています";
    case std::errc::filename_too_long:
        return "名前が長すぎます";
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
        return "アクセスが許可されていません";
    case std::errc::no_such_file_or_directory:
        return "見つかりません";
    case std::errc::not_a_directory:
        return "途中にフォルダーでないものがあります";
    case std::errc::read_only_file_system:
        return "読み取り専用のファイルシステムです";
    case std::errc::no_space_on_device:
        return "ディスクの空きがありません";
    default:
        return ec.message();
    }
}

// SQLite's failures the user can act on; the rest keep SQLite's own text.
inline constexpr const char* CauseReadOnly = "書き込みが許可されていません";
inline constexpr const char* CauseBusy = "他のプログラムが使用中です";
inline constexpr const char* CauseFull = "ディスクの空きがありません";

// SQLite's leftover shared-memory or log file beside the ledger that we cannot write.
inline std::string companionNotWritableText(const std::string& name, const std::string& cause) {
    return name + " に書き込めないため収支に記録できません（" + cause + "）。";
}

inline std::string notALedgerText(const std::string& name) {
    return name + " は収支の記録ではありません。このファイルは変更しません。";
}
inline std::string damagedText(const std::string& name, const std::string& detail) {
    return name + " は壊れています（整合性検査: " + detail + "）。このファイルは変更しません。";
}
inline std::string cannotOpenText(const std::string& name, const std::string& detail) {
    return name + " を開けません（" + detail + "）。";
}
inline std::string implausibleEntryText(const std::string& name, std::int64_t id) {
    return name + " の番号 " + std::to_string(id) +
           " の記録はこのプログラムが書く値ではありません（範囲外の値）。このファイルは変更しません。";
}
inline std::string writeFailedText(const std::string& detail) {
    return "収支に記録できませんでした（" + detail + "）。";
}
inline std::string deleteFailedText(const std::string& detail) {
    return "収支の記録を削除できませんでした（" + detail + "）。";
}
inline std::string readFailedText(const std::string& detail) {
    return "収支を読めませんでした（" + detail + "）。";
}
inline std::string alreadyRecordedText(std::int64_t draw, const std::string& name) {
    return "第" + std::to_string(draw) + "回の " + name + " はすでに記録されています。";
}
inline std::string noSuchEntryText(std::int64_t id) {
    return "番号 " + std::to_string(id) + " の記録はありません。";
}

// The export refused over a store; kind is one of the four below.
inline std::string exportOverStoreText(const std::string& name, const char* kind) {
    return name + " は" + kind + "です。このファイルには書き出しません。";
}
inline constexpr const char* TheLedger = "収支ファイルそのもの";
inline constexpr const char* SqliteDatabase = "SQLite のデータベース";
inline constexpr const char* Document = "Tsumugi の文書";
inline constexpr const char* DrawDatabase = "抽選データベース";

// The CSV export's header line.
inline constexpr const char* CsvHeader =
    "番号,回,抽選日,文書,パス,口数,継続回数,購入額,判定,1等,2等,3等,4等,5等,"
    "1等金額,2等金額,3等金額,4等金額,5等金額,当選金額,記録日時";
inline constexpr const char* Judged = "済";
inline constexpr const char* NotJudged = "未";

} // namespace tsumugi::ledger_text

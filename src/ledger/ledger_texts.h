#pragma once

#include <cstdint>
#include <string>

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

inline std::string notALedgerText(const std::string& name) {
    return name + " は収支の記録ではありません。このファイルは変更しません。";
}
inline std::string damagedText(const std::string& name, const std::string& detail) {
    return name + " は壊れています（整合性検査: " + detail + "）。このファイルは変更しません。";
}
inline std::string cannotOpenText(const std::string& name, const std::string& detail) {
    return name + " を開けません（" + detail + "）。";
}
inline std::string writeFailedText(const std::string& detail) {
    return "収支に記録できませんでした（" + detail + "）。";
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

// The CSV export's header line.
inline constexpr const char* CsvHeader =
    "番号,回,抽選日,文書,パス,口数,継続回数,購入額,判定,1等,2等,3等,4等,5等,"
    "1等金額,2等金額,3等金額,4等金額,5等金額,当選金額,記録日時";
inline constexpr const char* Judged = "済";
inline constexpr const char* NotJudged = "未";

} // namespace tsumugi::ledger_text

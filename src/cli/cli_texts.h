#pragma once

#include <string>

// The texts only tsumugi-cli shows; the commands otherwise print the messages of the
// subsystems they drive.
namespace tsumugi::cli_text {

// new on a file that exists, after its name: the GUI's 名前を付けて保存 asks before it
// replaces a file.
inline constexpr const char* DocumentExists = " は既に存在します。置き換えるには --force を付けてください。";

inline std::string documentExistsText(const std::string& name) {
    return name + DocumentExists;
}

// ledger add over an entry already recorded, after the ledger's own message.
inline constexpr const char* LedgerReplaceHint = "置き換えるには --replace を付けてください。";
// The first line of the help text.
inline constexpr const char* HelpTitle =
    "tsumugi-cli: ロト6 の買い目作成・結果判定をコマンドラインから行います。";
// marksheet's usage, which names the landscape setting as the print settings do.
inline constexpr const char* MarkSheetUsage =
    "DOC (--pdf FILE [--pages A-B] | --layout P)  (PDF pages are A4, landscape for 横)";

} // namespace tsumugi::cli_text

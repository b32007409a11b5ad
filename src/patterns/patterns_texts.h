#pragma once

#include "common/common_texts.h"

#include <cstdint>
#include <string>

// The user texts of the pattern lists: the document file, generation, extraction and
// deletion. Shared by the main form and tsumugi-cli.
namespace tsumugi::patterns_text {

// The document file.
inline constexpr const char* UnexpectedFormat = "予期しないファイル形式です。";
inline constexpr const char* DocumentOpenFailed = "ドキュメントを開くことに失敗しました。";
inline constexpr const char* DocumentSaveFailed = "ドキュメントの保存に失敗しました。";
// A save refused because the file would be larger than a document file may be.
inline constexpr const char* DocumentTooLarge =
    "ドキュメントが大きすぎるため保存できません（%1 バイト、上限 %2 バイト）。"
    "パターンを減らしてから保存してください。";

// Generation: "<n>個の数字を選択してください。".
inline constexpr const char* SelectNumbersSuffix = "個の数字を選択してください。";

// Extraction and deletion.
inline constexpr const char* NoPatterns = "パターンを作成してください。";
inline constexpr const char* BadNumber = common_text::InvalidNumber;
inline constexpr const char* CountNotBelowPatterns = "作成されたパターン数より少ない口数を入力してください。";
inline constexpr const char* NoAxisNumbers = "軸数字を指定してください。";
inline constexpr const char* AxisNumbersInvalid = "数字が正しく入力されていません。";
inline constexpr const char* AxisNotTicked = "パターン作成に使用していない数字は軸数字に指定できません。";
// The form's state: "<n>口抽出中", "<n>口抽出完了", "<n>番を削除しました".
inline constexpr const char* ExtractingSuffix = "口抽出中";
inline constexpr const char* ExtractedSuffix = "口抽出完了";
inline constexpr const char* DeletedSuffix = "番を削除しました";

// DocumentTooLarge with the file's size and the limit, in bytes grouped by thousands.
inline std::string documentTooLargeText(std::uintmax_t size, std::uintmax_t limit) {
    const auto grouped = [](std::uintmax_t value) {
        std::string digits = std::to_string(value);
        for (std::size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, ",");
        return digits;
    };
    std::string text = DocumentTooLarge;
    text.replace(text.find("%1"), 2, grouped(size));
    text.replace(text.find("%2"), 2, grouped(limit));
    return text;
}

} // namespace tsumugi::patterns_text

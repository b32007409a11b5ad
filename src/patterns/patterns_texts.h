#pragma once

#include "common/common_texts.h"

// The user texts of the pattern lists: the document file, generation, extraction and
// deletion. Shared by the main form and tsumugi-cli.
namespace tsumugi::patterns_text {

// The document file.
inline constexpr const char* UnexpectedFormat = "予期しないファイル形式です。";
inline constexpr const char* DocumentOpenFailed = "ドキュメントを開くことに失敗しました。";
inline constexpr const char* DocumentSaveFailed = "ドキュメントの保存に失敗しました。";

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

} // namespace tsumugi::patterns_text

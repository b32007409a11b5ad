#pragma once

#include "common/common_texts.h"
#include "judge/judgement.h"

#include <array>
#include <string>
#include <string_view>

namespace tsumugi {

// What the 結果判定 button comes to, from the values in the judgement fields.
struct JudgeStartCheck {
    enum class Outcome {
        NoPatterns,    // nothing to judge
        DownloadFirst, // a draw number and no main numbers: fetch the draw, then judge
        BadNumber,     // a number missing or outside 1..43
        Duplicate,     // a main number repeated, or the bonus among them
        Ready,
    };
    Outcome outcome = Outcome::Ready;
    WinningNumbers winning; // filled from BadNumber's check on: Duplicate and Ready
    std::string message;    // the warning to show, empty for DownloadFirst and Ready
};

// The checks of the button in their order: patterns, the download case, the range of
// all seven numbers, then repeats.
JudgeStartCheck checkJudgeStart(bool hasPatterns, std::string_view drawNumberText,
                                const std::array<std::string, 6>& mainTexts, std::string_view bonusText);

// Leading-digit conversion of the seven texts, without checks: a downloaded draw is
// judged as it came.
WinningNumbers winningFromTexts(const std::array<std::string, 6>& mainTexts, std::string_view bonusText);

namespace judge_text {
inline constexpr const char* NoPatterns = "パターンを作成してください。";
inline constexpr const char* BadNumber = "数字が正しく入力されていません。";
inline constexpr const char* Duplicate = "入力された数字に重複があります。";
inline constexpr const char* Finished = "結果判定終了";
inline constexpr const char* BadPrize = common_text::InvalidNumber;
// The judgement that was to follow a download, skipped because another job was running.
inline constexpr const char* JudgeSkipped =
    "ダウンロード完了（ほかの処理中のため結果判定は行いませんでした）";
} // namespace judge_text

} // namespace tsumugi

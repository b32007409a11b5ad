#pragma once

#include "common/outcome.h"
#include "judge/judge_texts.h"
#include "judge/judgement.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tsumugi {

// What the 結果判定 button comes to, from the values in the judgement fields.
struct JudgeStartCheck {
    // What the button does next.
    enum class Next {
        NoPatterns,    // nothing to judge
        DownloadFirst, // a draw number and no main numbers: fetch the draw, then judge
        BadNumber,     // a number missing or outside 1..43
        Duplicate,     // a main number repeated, or the bonus among them
        Ready,
    };
    Next next = Next::Ready;
    WinningNumbers winning;         // filled from BadNumber's check on: Duplicate and Ready
    std::optional<Refusal> refusal; // the warning to show; none for DownloadFirst and Ready
    // Ready without a download: the numbers came from the results record.
    bool numbersFromRecord = false;
    // Empty prize fields the results record filled.
    int prizesFromRecord = 0;
};

// The checks of the button in their order: patterns, the download case, the range of
// all seven numbers, then repeats.
JudgeStartCheck checkJudgeStart(bool hasPatterns, std::string_view drawNumberText,
                                const std::array<std::string, 6>& mainTexts, std::string_view bonusText);

// Leading-digit conversion of the seven texts, without checks: a downloaded draw is
// judged as it came.
WinningNumbers winningFromTexts(const std::array<std::string, 6>& mainTexts, std::string_view bonusText);

} // namespace tsumugi

/*
 * Turns the seven texts of the judgement fields into numbers and decides what the 結果判定 button does
 * next, stopping at the first check that fails so each later check can rely on the earlier ones
 * having passed.
 */
#include "judge/judge_input.h"

#include "common/textnum.h"

namespace tsumugi {

WinningNumbers winningFromTexts(const std::array<std::string, 6>& mainTexts, std::string_view bonusText) {
    WinningNumbers w;
    for (std::size_t i = 0; i < 6; ++i)
        w.main[i] = atoiRule(mainTexts[i]);
    w.bonus = atoiRule(bonusText);
    return w;
}

JudgeStartCheck checkJudgeStart(bool hasPatterns, std::string_view drawNumberText,
                                const std::array<std::string, 6>& mainTexts, std::string_view bonusText) {
    using Next = JudgeStartCheck::Next;
    JudgeStartCheck check;
    if (!hasPatterns) {
        check.next = Next::NoPatterns;
        check.refusal = Refusal{judge_text::NoPatterns};
        return check;
    }
    bool allMainEmpty = true;
    for (const std::string& t : mainTexts)
        allMainEmpty = allMainEmpty && t.empty();
    // Only a draw number with all six main fields empty asks for a download, and winning is left
    // unfilled for it; the bonus text is not looked at, and a single typed main number sends the
    // case on to the range check instead.
    if (!drawNumberText.empty() && allMainEmpty) {
        check.next = Next::DownloadFirst;
        return check;
    }
    check.winning = winningFromTexts(mainTexts, bonusText);
    auto outOfRange = [](std::int32_t n) { return n < 1 || n > HighestNumber; };
    bool bad = outOfRange(check.winning.bonus);
    for (std::int32_t n : check.winning.main)
        bad = bad || outOfRange(n);
    if (bad) {
        check.next = Next::BadNumber;
        check.refusal = Refusal{judge_text::BadNumber};
        return check;
    }
    // Each main number is compared with the bonus and with the mains after it, so every pair is
    // seen once: mains 1..6 with bonus 6 pass until i = 5 and are refused there.
    for (std::size_t i = 0; i < 6; ++i) {
        bool repeated = check.winning.main[i] == check.winning.bonus;
        for (std::size_t j = i + 1; j < 6; ++j)
            repeated = repeated || check.winning.main[i] == check.winning.main[j];
        if (repeated) {
            check.next = Next::Duplicate;
            check.refusal = Refusal{judge_text::Duplicate};
            return check;
        }
    }
    check.next = Next::Ready;
    return check;
}

} // namespace tsumugi

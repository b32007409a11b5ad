#pragma once

// The main form's state texts and the guarantee a reduction keeps, shared by the form and
// the commands that end the way a form command does.
namespace tsumugi::form_text {

inline constexpr const char* ChooseNumbers = "数字を選択してください";
inline constexpr const char* Creating = "パターン作成中";
inline constexpr const char* Reducing = "パターン削減中";
inline constexpr const char* PatternsCreated = "パターン作成終了";
// By reduction level 1..3.
inline constexpr const char* Guarantee[3] = {"6個的中時5個一致保証", "6個的中時4個一致保証",
                                             "6個的中時3個一致保証"};

} // namespace tsumugi::form_text

#pragma once

// The texts of back-testing, shared by the 検証 window and tsumugi-cli.

namespace tsumugi::backtest_text {

inline constexpr const char* NoLastDraws = "検証する回数を決めてください。";
// %d: the most draws that can be tested from this start draw.
inline constexpr const char* TooManyDraws = "検証できるのは開始回より後の%d回までです。";
inline constexpr const char* OutOfOrder = "開催回の順序が正しくありません。";
inline constexpr const char* Stopped = "検証を停止しました。";

inline constexpr const char* HitsTest =
    "検定：1回あたりの的中数の平均のz検定（両側、有意水準5%、分散は超幾何分布による）";
inline constexpr const char* TicketsTest = "検定：1回あたりの3個以上一致の口数の平均のz検定"
                                           "（両側、有意水準5%、分散は各回の買い目どうしの重なりによる）";
inline constexpr const char* PrizeDrawsTest =
    "検定：当せんのあった回数のz検定（両側、有意水準5%、各回の買い目のどれかが当せんする確率による）";
inline constexpr const char* WithinChance = "偶然の範囲内です。";
inline constexpr const char* BetterThanChance = "偶然の範囲を超えて良い結果です。";
inline constexpr const char* WorseThanChance = "偶然の範囲を超えて悪い結果です。";
inline constexpr const char* NoVariance = "ばらつきがないため検定できません。";

inline constexpr const char* WindowCaption = "検証";
inline constexpr const char* ButtonLabel = "検証...";

} // namespace tsumugi::backtest_text

#pragma once

// The user texts of the popularity model. Shared by the windows and tsumugi-cli.

namespace tsumugi::popularity_text {

// The model file could not be used. The windows add ContinueWithout and go on.
inline constexpr const char* ModelMissing = "人気度モデルのファイルが見つかりません。";
inline constexpr const char* ModelDamagedPrefix = "人気度モデルのファイルを読み込めませんでした（";
inline constexpr const char* ModelDamagedSuffix = "）。";
inline constexpr const char* ContinueWithout = "人気度なしで続けます。";
inline constexpr const char* DamagedLine = "行目の内容が正しくありません";
inline constexpr const char* DamagedMissing = "必要な項目がそろっていません";
inline constexpr const char* DamagedFormat = "人気度モデルの形式ではありません";

// The 抽出 option and what it changes.
inline constexpr const char* PreferUnpopular = "人気の低い買い目を優先";
inline constexpr const char* NoModel = "人気度モデルがないため、人気の低い買い目を選べません。";
// tsumugi-cli popularity --numbers: not six different numbers from 1 to 43.
inline constexpr const char* BadTicket = "1から43までの異なる6個の数字を指定してください。";
inline constexpr const char* Explanation =
    "人気度は、その買い目がほかの購入者にどれだけ多く選ばれているかの推定です（1.00 = 平均的な買い目）。"
    "当選する確率はどの買い目も同じで、人気の低い買い目を選んでも変わりません。"
    "変わるのは1等～4等に当選したときの金額だけで、当せん者で賞金を分けるため、"
    "人気の低い買い目ほど多く受け取れる見込みになります"
    "（配当倍率は1／人気度を全買い目の平均が1になるようにしたもの、5等は固定額）。";
// "第A回～第B回の当せん者数から作成、作成日 E。第C回～第D回での検証：… 決定係数 R …。
// 購入者の好みは年とともに変わるため、…". R is the tickets' own part of the fit; a model file
// of the first format does not hold it.
inline constexpr const char* ModelSummaryMade = "モデル：第%d回～第%d回の当せん者数から作成、作成日 %s。";
inline constexpr const char* ModelSummaryCheck =
    "第%d回～第%d回での検証：4等の当せん者数のずれのうち買い目の人気による部分を決定係数 %.2f で説明"
    "（番号だけのモデルは %.2f）。";
inline constexpr const char* ModelSummaryCheckUnknown =
    "第%d回～第%d回での検証：買い目の人気による部分の決定係数はこのモデルのファイルにありません"
    "（番号だけのモデルは %.2f）。";
inline constexpr const char* ModelSummaryDrift =
    "購入者の好みは年とともに変わるため、作成日から離れるほど外れます。";

// Fitting the model again on the results record.
inline constexpr const char* RefitTooFewDraws =
    "結果の記録に当せん者数と賞金のわかる回が少なすぎるため、人気度モデルを作り直せません。";
inline constexpr const char* RefitFailed = "人気度モデルを計算できませんでした。";
inline constexpr const char* RefitStopped = "人気度モデルの再計算を中止しました。";
// tsumugi-cli popularity refit --out FILE: FILE is there and is no model file.
inline constexpr const char* RefitNotAModelSuffix = " は人気度モデルのファイルではないため、上書きしません。";
inline constexpr const char* RefitNoUserFolder =
    "ユーザーデータフォルダがわからないため、人気度モデルを保存できません。";
// The expected return with a carry-over needs draws whose prizes the record holds.
inline constexpr const char* NoPaidDraws =
    "結果の記録に賞金のわかる回がないため、キャリーオーバーのある回の期待値を計算できません。";

} // namespace tsumugi::popularity_text

#pragma once

// The texts the three prediction dialogs and tsumugi-cli show, in one place.

#include "drawdb/drawdb_texts.h"

namespace tsumugi::predict_text {

inline constexpr const char* NoTargetDraw = "今回の開催回を入力してください。";
inline constexpr const char* TargetAlreadyDrawn =
    "すでに結果が出ています。\r\n現時点でのデータを元に予想しますので\r\n過去の予想は意味がありません。";
inline constexpr const char* ExtractionTargetNotAhead = "今回の開催回を入力してください。\r\n";
inline constexpr const char* NoPredictCount = "予想数字数を決めてください。";
inline constexpr const char* NoPatternCount = "予想パターン数を決めてください。";
inline constexpr const char* NoExtractCount = "抽出パターン数を決めてください。";
inline constexpr const char* InvalidInput = "入力されたデータは正しくありません。";
inline constexpr const char* NoPreviousDraw = "前回のデータがありません。";
inline constexpr const char* PredictionDone = "予想完了。";
inline constexpr const char* ExtractionDone = "抽出完了。";
inline constexpr const char* FileOpenFailed = drawdb_text::FileOpenFailed;
inline constexpr const char* OutOfMemory = drawdb_text::OutOfMemory;
inline constexpr const char* PatternsCreated = "パターン作成終了";

inline constexpr const char* MarkFavourite = "本命◎";
inline constexpr const char* MarkRival = "対抗○";
inline constexpr const char* MarkOutsider = "穴▲";

inline constexpr const char* ReductionTemplateFile = "Zazo6PA.dat";
inline constexpr const char* PredictionTemplateFile = "Zazo6PYA.dat";

} // namespace tsumugi::predict_text

#pragma once

// The main form's commands over the document, one set for the form and for tsumugi-cli:
// each command's start checks, what it copies into the document, its job's input and how
// the job's result is applied. The front ends keep only the exchange with their controls
// (or options), the dialogs they show and the way they run a job.

#include "common/outcome.h"
#include "common/random.h"
#include "drawdb/download.h"
#include "judge/judge_input.h"
#include "judge/judgement.h"
#include "judge/result_fields.h"
#include "patterns/document.h"
#include "patterns/extraction.h"
#include "patterns/generation.h"
#include "patterns/templates.h"
#include "results/results_record.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tsumugi {

// The form's values the generation reads, as the form last took them from its controls.
struct FormValues {
    std::array<bool, HighestNumber> numberChecked{};
    int selectCount = 0;
    int reductionLevel = 0;
    GenerationMode generationMode = Xto6;
    int groupSelectCount = 0;
    int setCount = 1;
    bool addMode = false;
};

// --- パターン作成 ---

// The checks of the mode's counts, then the form state into the document (also when the
// ticked count is refused next), then the ticked count against the mode's count. A refusal
// carries the warning to show; else the request, its rules still to be taken from the options.
Outcome<GenerationRequest> startGeneration(CDocument& doc, const FormValues& form);

// After the options were accepted: the result is reset and, without add mode, the lists
// and both counts are emptied.
void clearForGeneration(CDocument& doc, bool addMode);

// The reduction templates as one run reads them (afresh each run: the job substitutes
// into its own copy). Refused with "ファイルオープン失敗" or "メモリ不足エラーです。".
Outcome<std::shared_ptr<const PatternTemplateTable>>
readReductionTemplates(const std::filesystem::path& folder);

// The generation job's input, copied from the document when it starts.
struct GenerationJob {
    PatternList existing; // kept in add mode
    GenerationRequest request;
    std::shared_ptr<const PatternTemplateTable> templates;
    std::int32_t candidateTotal = 0; // the count before reduction so far
};
GenerationJob generationJob(const CDocument& doc, const GenerationRequest& request,
                            std::shared_ptr<const PatternTemplateTable> templates,
                            std::int32_t candidateTotal);
GenerationResult runGenerationJob(GenerationJob job, RandomSource& random, std::atomic<int>& progress);

// The new list into the document: patterns, their text and both counts.
void applyGeneration(CDocument& doc, GenerationResult& result);

// --- 抽出, 軸数字抽出 ---

// 抽出: the count against the list.
Outcome<ExtractionRequest> startExtraction(const CDocument& doc, int extractCount);
// 軸数字抽出, after the count was checked and the axis dialog accepted: its six boxes.
Outcome<ExtractionRequest> startAxisExtraction(const CDocument& doc, int extractCount,
                                               const std::array<std::string, 6>& axisBoxes);
// The job on a copy of the list.
PatternList runExtractionJob(PatternList patterns, const ExtractionRequest& request, RandomSource& random,
                             std::atomic<int>& progress);
// The kept patterns into the document: the result reset, the list, its text and count.
void applyExtraction(CDocument& doc, PatternList patterns);

// --- 削除 ---

// Removes pattern `number` (1-based) and resets the result. Refused with the message to
// show, nothing having changed.
Outcome<void> deletePattern(CDocument& doc, int number);

// --- リセット ---

// resetForm, the form's Reset on the document, stands beside the result reset in
// judge/result_fields.h: applying a pattern prediction starts with it too.

// --- 開く ---

// What the form shows of a document just opened, as after the same work by hand: 状態
// (結果判定終了 for a judged list, パターン作成終了 for a list, else 数字を選択してください)
// and the reduction's guarantee line (1..3, else 0) when an Xto6 list at a reduction level
// keeps it for the ticked numbers. The guarantee is checked, not assumed: the file does
// not say whether the list was cut or edited after it was made.
struct OpenedDocumentState {
    std::string stateText;
    int guaranteeLevel = 0;
};
OpenedDocumentState openedDocumentState(const CDocument& doc);

// Whether every six of `numbers` meet some ticket of the list in at least `matched`
// numbers; nullopt when the check would take more than about 50 million comparisons (the
// ticked numbers past the reduction templates' 20 with a long list).
std::optional<bool> everySixMeetsATicket(const PatternList& patterns, const NumberList& numbers, int matched);

// --- 結果判定 ---

// The judgement fields as the form holds them.
struct JudgementFields {
    std::string drawNumberText;
    std::array<std::string, 6> winningNumberText;
    std::string bonusNumberText;
};

// The prize fields the user typed for this judgement, ranks 1 to 5.
using TypedPrizes = std::array<bool, PrizeRanks>;

// The checks of 結果判定 and what they copy into the document: the winning numbers and
// the bonus from the repeat check on, the draw number when the judgement may start.
// The results record stands in for the download: a draw number without main numbers
// takes the record's numbers, bonus and prizes when it holds the numbers (Ready, no
// download); typed numbers that are the record's for the draw (as sets, the bonus too)
// have their empty prize fields filled from it. A typed prize is never replaced.
JudgeStartCheck startJudgement(CDocument& doc, const JudgementFields& fields, const ResultsRecord& record,
                               const TypedPrizes& typedPrizes);

// A prize of the record as a prize field shows it: "200,000,000", or "該当なし" for 0.
std::string recordedPrizeText(std::int64_t prize);

// The judgement job on a copy of the list.
struct JudgementResult {
    WinnerCounts counts{};
    NumberList prizeRanks;
};
JudgementResult runJudgementJob(const PatternList& patterns, const WinningNumbers& winning,
                                std::atomic<int>& progress);
// Ranks, the result text, the winner counts and the amounts into the document.
void applyJudgement(CDocument& doc, JudgementResult result);

// A prize typed into the field of rank 1..5: refused above the rank's limit or when it is
// not a number (the field is emptied, false). The amounts follow either way.
bool enterPrize(CDocument& doc, int rank, const std::string& text);

// --- 抽選結果のダウンロード ---

// Before a download: the winning numbers and the bonus emptied, here and in the form.
void clearForDownload(CDocument& doc);
// A finished download into the judgement fields: prizes above their rank's limit are
// refused as typed ones are (the count is returned), then the prizes, the numbers and the
// amounts. A draw not found leaves its empty fields.
int applyDownload(CDocument& doc, const DownloadExchange& exchange);
// The fields of a found draw, as the judgement that follows a download takes them.
WinningNumbers downloadedWinning(const CDocument& doc);

} // namespace tsumugi

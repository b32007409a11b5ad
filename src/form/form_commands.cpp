/*
 * Commands of the main form on a CDocument: generation, extraction, deletion, judgement, prize
 * entry and applying a download. Long work is split three ways. start* checks the form values and
 * returns a request or a Refusal. run*Job does the work from copies and takes no CDocument. apply*
 * writes the result back, re-renders the list through renderList and marks the document modified.
 * Judgement can take the winning numbers and prizes from a ResultsRecord instead of a download.
 * openedDocumentState derives the state text and guarantee level for a document that was just
 * opened.
 */
#include "form/form_commands.h"

#include "common/common_texts.h"
#include "common/data_files.h"
#include "common/textnum.h"
#include "coverage/coverage.h"
#include "form/form_texts.h"
#include "judge/judge_texts.h"
#include "judge/result_fields.h"
#include "patterns/render.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>
#include <utility>

namespace tsumugi {

namespace {

// The list's text and count after any change of the list.
void renderList(CDocument& doc) {
    doc.m_patternText = renderPatterns(doc.m_patterns);
    doc.m_countAfter = static_cast<std::int32_t>(doc.m_patterns.size());
}

} // namespace

// The values are checked before anything is written into doc, so a refused value leaves the stored
// settings alone. The ticked-count check comes after they are stored, so a refusal there still
// keeps the new settings in doc.
Outcome<GenerationRequest> startGeneration(CDocument& doc, const FormValues& form) {
    GenerationRequest request;
    request.mode = form.generationMode;
    request.selectCount = form.selectCount;
    request.groupSelectCount = form.groupSelectCount;
    request.reductionLevel = form.reductionLevel;
    request.setCount = form.setCount;
    request.addMode = form.addMode;
    if (Outcome<void> values = checkGenerationValues(request); !values)
        return values.refusal();

    // Stored as 1 or 0; index i stands for number i + 1.
    for (std::size_t i = 0; i < form.numberChecked.size(); ++i)
        doc.m_numberChecked[i] = form.numberChecked[i] ? 1 : 0;
    doc.m_selectCount = form.selectCount;
    doc.m_reductionLevel = form.reductionLevel;
    doc.m_generationMode = form.generationMode;
    doc.m_groupSelectCount = form.groupSelectCount;
    doc.m_setCount = form.setCount;

    // request.selected comes out ascending.
    for (int n = 1; n <= HighestNumber; ++n)
        if (form.numberChecked[static_cast<std::size_t>(n - 1)])
            request.selected.push_back(n);
    if (Outcome<void> ticked = checkSelectedCount(request); !ticked)
        return ticked.refusal();
    return request;
}

// The result is always reset. In add mode the current patterns and counts stay, for generationJob
// to copy into job.existing.
void clearForGeneration(CDocument& doc, bool addMode) {
    resetResult(doc);
    if (addMode)
        return;
    doc.m_patterns.clear();
    doc.m_patternText.clear();
    doc.m_countBefore = 0;
    doc.m_countAfter = 0;
}

Outcome<std::shared_ptr<const PatternTemplateTable>>
readReductionTemplates(const std::filesystem::path& folder) {
    // A missing file becomes a FileOpenFailed refusal, and any other load outcome still returns
    // the table. Running out of memory while allocating or loading becomes OutOfMemory.
    try {
        auto table = std::make_shared<PatternTemplateTable>();
        if (loadPatternTemplates(folder / ReductionTemplatesFileName, *table) == TemplateLoad::Missing)
            return Refusal{common_text::FileOpenFailed};
        return std::shared_ptr<const PatternTemplateTable>(std::move(table));
    } catch (const std::bad_alloc&) {
        return Refusal{common_text::OutOfMemory};
    }
}

GenerationJob generationJob(const CDocument& doc, const GenerationRequest& request,
                            std::shared_ptr<const PatternTemplateTable> templates,
                            std::int32_t candidateTotal) {
    GenerationJob job;
    // Outside add mode existing stays empty, so the generated list replaces the current one.
    if (request.addMode)
        job.existing = doc.m_patterns;
    job.request = request;
    job.templates = std::move(templates);
    job.candidateTotal = candidateTotal;
    return job;
}

GenerationResult runGenerationJob(GenerationJob job, RandomSource& random, std::atomic<int>& progress) {
    // The templates reach the generator only when request.templateLoaded is set; otherwise it gets
    // null even if a table was attached.
    const PatternTemplateTable* templates = job.request.templateLoaded ? job.templates.get() : nullptr;
    return generatePatterns(std::move(job.existing), job.request, templates, job.candidateTotal, random,
                            progress);
}

// The patterns are moved out of result. countBefore takes the candidate total, while renderList
// sets countAfter to the list size.
void applyGeneration(CDocument& doc, GenerationResult& result) {
    doc.m_patterns = std::move(result.patterns);
    renderList(doc);
    doc.m_countBefore = result.candidateTotal;
    doc.setModified();
}

Outcome<ExtractionRequest> startExtraction(const CDocument& doc, int extractCount) {
    if (Outcome<void> checked = checkExtractionStart(doc, extractCount); !checked)
        return checked.refusal();
    ExtractionRequest request;
    request.target = extractCount;
    return request;
}

Outcome<ExtractionRequest> startAxisExtraction(const CDocument& doc, int extractCount,
                                               const std::array<std::string, 6>& axisBoxes) {
    // The plain extraction checks run first, so their refusal is returned before any check of the
    // axis boxes.
    Outcome<ExtractionRequest> start = startExtraction(doc, extractCount);
    if (!start)
        return start;
    Outcome<NumberList> axis = checkAxisNumbers(doc, axisBoxes);
    if (!axis)
        return axis.refusal();
    start->useAxis = true;
    start->axisNumbers = std::move(*axis);
    return start;
}

PatternList runExtractionJob(PatternList patterns, const ExtractionRequest& request, RandomSource& random,
                             std::atomic<int>& progress) {
    return extractPatterns(std::move(patterns), request, random, progress);
}

void applyExtraction(CDocument& doc, PatternList patterns) {
    doc.m_patterns = std::move(patterns);
    // The list changed, so any judgement result is dropped before the list is re-rendered.
    resetResult(doc);
    renderList(doc);
    doc.setModified();
}

Outcome<void> deletePattern(CDocument& doc, int number) {
    // The document changes only when the deletion went through; a refusal is passed back
    // untouched.
    if (Outcome<void> removed = deletePatternByNumber(doc, number); !removed)
        return removed;
    resetResult(doc);
    renderList(doc);
    doc.setModified();
    return {};
}

std::string recordedPrizeText(std::int64_t prize) {
    // 0 becomes the no-winner text; any other amount is grouped by groupThousands.
    return prize == 0 ? std::string(judge_text::NoWinnerPrize) : groupThousands(std::to_string(prize));
}

namespace {

// The record's result for the draw the field names, when it holds the draw's numbers.
const DrawResult* recordedDraw(const ResultsRecord& record, std::string_view drawNumberText) {
    const std::int32_t draw = atoiRule(drawNumberText);
    // A draw number at or below 0 has no recorded result.
    if (draw <= 0)
        return nullptr;
    const DrawResult* result = record.find(draw);
    // A result counts only when it holds both the numbers and the bonus.
    return result && result->numbers && result->bonus ? result : nullptr;
}

std::string twoDigits(std::int32_t n) {
    // For example, 5 gives "05" and 12 gives "12".
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The judged numbers are the record's: the main ones as sets, the bonus too.
bool sameNumbers(const WinningNumbers& winning, const DrawResult& recorded) {
    std::array<std::int32_t, 6> main = winning.main;
    // The judged main numbers are sorted first, so their typed order does not matter; the record's
    // array is compared as stored.
    std::sort(main.begin(), main.end());
    return main == *recorded.numbers && winning.bonus == *recorded.bonus;
}

// The record's prizes into the prize fields the user did not type for this judgement:
// every one of them when the record gave the numbers (as a download replaces them, an
// unknown prize leaving its field empty), else only the empty ones. A prize above its
// field's limit is left out, as a page's is. Returns how many fields took a prize.
int takeRecordedPrizes(CDocument& doc, const DrawResult& recorded, const TypedPrizes& typed, bool replace) {
    int taken = 0;
    for (std::size_t k = 0; k < PrizeRanks; ++k) {
        std::string& field = doc.m_prizeAmountText[k];
        // A typed field is always kept. Without replace, a filled field is kept too: if field 2
        // holds a prize and field 3 is empty, only field 3 is filled.
        if (typed[k] || (!replace && !field.empty()))
            continue;
        std::string text = recorded.prizes[k] ? recordedPrizeText(*recorded.prizes[k]) : std::string();
        // Ranks are 1-based here, so field k is rank k + 1.
        if (exceedsPrizeLimit(static_cast<int>(k) + 1, text))
            text.clear();
        field = text;
        taken += text.empty() ? 0 : 1;
    }
    // Recomputed once after all fields, even when no field took a prize.
    recomputeWinAmounts(doc);
    return taken;
}

} // namespace

JudgeStartCheck startJudgement(CDocument& doc, const JudgementFields& fields, const ResultsRecord& record,
                               const TypedPrizes& typedPrizes) {
    using Next = JudgeStartCheck::Next;
    // First checked with the fields exactly as the user gave them.
    JudgeStartCheck check = checkJudgeStart(!doc.m_patterns.empty(), fields.drawNumberText,
                                            fields.winningNumberText, fields.bonusNumberText);
    const DrawResult* recorded = recordedDraw(record, fields.drawNumberText);
    JudgementFields taken = fields;
    // The record is used only when the first check asked for a download. numbersFromRecord is true
    // only when the check on the record's numbers says Ready.
    if (check.next == Next::DownloadFirst && recorded) {
        // The fields as a download would fill them; no download is needed.
        for (std::size_t i = 0; i < 6; ++i)
            taken.winningNumberText[i] = twoDigits((*recorded->numbers)[i]);
        taken.bonusNumberText = twoDigits(*recorded->bonus);
        check = checkJudgeStart(true, taken.drawNumberText, taken.winningNumberText, taken.bonusNumberText);
        check.numbersFromRecord = check.next == Next::Ready;
    }
    // The numbers go into doc on Duplicate or Ready, but the draw number only on Ready.
    if (check.next == Next::Duplicate || check.next == Next::Ready) {
        doc.m_winningNumberText = taken.winningNumberText;
        doc.m_bonusNumberText = taken.bonusNumberText;
    }
    if (check.next == Next::Ready) {
        doc.m_drawNumberText = taken.drawNumberText;
        // Prizes come from the record only when the judged numbers are the record's. With the
        // record's numbers, every untyped field is replaced; with typed numbers, only the empty
        // fields are filled.
        if (recorded && sameNumbers(check.winning, *recorded))
            check.prizesFromRecord = takeRecordedPrizes(doc, *recorded, typedPrizes, check.numbersFromRecord);
    }
    return check;
}

JudgementResult runJudgementJob(const PatternList& patterns, const WinningNumbers& winning,
                                std::atomic<int>& progress) {
    JudgementResult result;
    // judgePatterns fills prizeRanks and returns the counts.
    result.counts = judgePatterns(patterns, winning, result.prizeRanks, progress);
    return result;
}

void applyJudgement(CDocument& doc, JudgementResult result) {
    // Moved in before renderResultText, which reads the ranks from doc.
    doc.m_prizeRanks = std::move(result.prizeRanks);
    doc.m_resultText = renderResultText(doc);
    doc.m_winnerCount = result.counts;
    recomputeWinAmounts(doc);
}

bool enterPrize(CDocument& doc, int rank, const std::string& text) {
    const bool accepted = isAcceptablePrizeText(rank, text);
    // rank is 1-based. A refused text empties the field rather than keeping its old value.
    doc.m_prizeAmountText[static_cast<std::size_t>(rank - 1)] = accepted ? text : std::string();
    recomputeWinAmounts(doc);
    return accepted;
}

void clearForDownload(CDocument& doc) {
    // The prize fields are left alone here; applyDownload overwrites them.
    for (std::string& text : doc.m_winningNumberText)
        text.clear();
    doc.m_bonusNumberText.clear();
}

int applyDownload(CDocument& doc, const DownloadExchange& exchange) {
    std::array<std::string, PrizeRanks> prizes = exchange.prizeAmounts;
    // Oversized amounts are dropped from a copy, and their count is returned; the exchange itself
    // stays unchanged.
    const int refused = refuseOversizedPrizes(prizes);
    doc.m_prizeAmountText = prizes;
    doc.m_winningNumberText = exchange.mainNumbers;
    doc.m_bonusNumberText = exchange.bonus;
    recomputeWinAmounts(doc);
    return refused;
}

WinningNumbers downloadedWinning(const CDocument& doc) {
    return winningFromTexts(doc.m_winningNumberText, doc.m_bonusNumberText);
}

std::optional<bool> everySixMeetsATicket(const PatternList& patterns, const NumberList& numbers,
                                         int matched) {
    // Bit n stands for number n, so duplicates and numbers out of range drop out. For example, {1,
    // 2, 2, 50} gives bits 1 and 2, and n is 2.
    std::uint64_t universe = 0;
    for (std::int32_t n : numbers)
        if (n >= 1 && n <= HighestNumber)
            universe |= std::uint64_t{1} << n;
    const int n = std::popcount(universe);
    // With fewer distinct numbers than a ticket holds, the answer is true, since there is no six
    // to check.
    if (n < TicketNumbers)
        return true; // no six to meet
    // Each ticket as the set of its numbers; one that holds too few of them can meet none.
    std::vector<std::uint64_t> tickets;
    for (const Pattern& p : patterns)
        if (const std::uint64_t set = ticketSet(p); std::popcount(set & universe) >= matched)
            tickets.push_back(set);
    // sixes becomes the binomial count C(n, TicketNumbers), built term by term; with 10 numbers
    // and six per ticket it reaches 210.
    double sixes = 1;
    for (int k = 0; k < TicketNumbers; ++k)
        sixes = sixes * (n - k) / (k + 1);
    // Past 5e7 six-and-ticket pairs no answer is computed, and nullopt is returned.
    if (sixes * static_cast<double>(tickets.size()) > 5e7)
        return std::nullopt;
    SubsetCounts counts;
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    // The progress counter and flag are local, so this count cannot be stopped from outside.
    countSubsetsByBest(tickets, universe, counts, progress, keepRunning);
    const auto& sixesByBest = counts.counts[TicketNumbers];
    // True when the first matched entries of the six-number counts are all zero.
    return std::all_of(sixesByBest.begin(), sixesByBest.begin() + matched,
                       [](std::int64_t c) { return c == 0; });
}

OpenedDocumentState openedDocumentState(const CDocument& doc) {
    OpenedDocumentState state;
    if (doc.m_patterns.empty()) {
        state.stateText = form_text::ChooseNumbers;
        return state;
    }
    state.stateText = doc.m_prizeRanks.empty() ? form_text::PatternsCreated : judge_text::Finished;
    const int level = doc.m_reductionLevel;
    // Only Xto6 with a reduction level from 1 to 3 is checked for a guarantee.
    if (doc.m_generationMode != Xto6 || level < 1 || level > 3)
        return state;
    NumberList ticked;
    for (int n = 1; n <= HighestNumber; ++n)
        if (doc.m_numberChecked[static_cast<std::size_t>(n - 1)] != 0)
            ticked.push_back(n);
    if (static_cast<int>(ticked.size()) < TicketNumbers)
        return state;
    // The matched count is TicketNumbers minus the level; level 1 with six numbers per ticket asks
    // for 5. nullopt (too much work) counts as no guarantee.
    if (everySixMeetsATicket(doc.m_patterns, ticked, TicketNumbers - level).value_or(false))
        state.guaranteeLevel = level;
    return state;
}

} // namespace tsumugi

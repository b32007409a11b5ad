#include "form/form_commands.h"

#include "common/common_texts.h"
#include "common/data_files.h"
#include "judge/result_fields.h"
#include "patterns/render.h"

#include <new>
#include <utility>

namespace tsumugi {

namespace {

// The list's text and count after any change of the list.
void renderList(CTsumugiDoc& doc) {
    doc.m_patternText = renderPatterns(doc.m_patterns);
    doc.m_countAfter = static_cast<std::int32_t>(doc.m_patterns.size());
}

} // namespace

Outcome<GenerationRequest> startGeneration(CTsumugiDoc& doc, const FormValues& form) {
    GenerationRequest request;
    request.mode = form.generationMode;
    request.selectCount = form.selectCount;
    request.groupSelectCount = form.groupSelectCount;
    request.reductionLevel = form.reductionLevel;
    request.setCount = form.setCount;
    request.addMode = form.addMode;
    if (Outcome<void> values = checkGenerationValues(request); !values)
        return values.refusal();

    doc.m_numberChecked = form.numberChecked;
    doc.m_selectCount = form.selectCount;
    doc.m_reductionLevel = form.reductionLevel;
    doc.m_generationMode = form.generationMode;
    doc.m_groupSelectCount = form.groupSelectCount;
    doc.m_setCount = form.setCount;

    for (int n = 1; n <= HighestNumber; ++n)
        if (form.numberChecked[static_cast<std::size_t>(n - 1)] != 0)
            request.selected.push_back(n);
    if (Outcome<void> ticked = checkSelectedCount(request); !ticked)
        return ticked.refusal();
    return request;
}

void clearForGeneration(CTsumugiDoc& doc, bool addMode) {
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
    try {
        auto table = std::make_shared<PatternTemplateTable>();
        if (loadPatternTemplates(folder / ReductionTemplatesFileName, *table) == TemplateLoad::Missing)
            return Refusal{common_text::FileOpenFailed};
        return std::shared_ptr<const PatternTemplateTable>(std::move(table));
    } catch (const std::bad_alloc&) {
        return Refusal{common_text::OutOfMemory};
    }
}

GenerationJob generationJob(const CTsumugiDoc& doc, const GenerationRequest& request,
                            std::shared_ptr<const PatternTemplateTable> templates,
                            std::int32_t candidateTotal) {
    GenerationJob job;
    if (request.addMode)
        job.existing = doc.m_patterns;
    job.request = request;
    job.templates = std::move(templates);
    job.candidateTotal = candidateTotal;
    return job;
}

GenerationResult runGenerationJob(GenerationJob job, RandomSource& random, std::atomic<int>& progress) {
    const PatternTemplateTable* templates = job.request.templateLoaded ? job.templates.get() : nullptr;
    return generatePatterns(std::move(job.existing), job.request, templates, job.candidateTotal, random,
                            progress);
}

void applyGeneration(CTsumugiDoc& doc, GenerationResult& result) {
    doc.m_patterns = std::move(result.patterns);
    renderList(doc);
    doc.m_countBefore = result.candidateTotal;
    doc.setModified();
}

Outcome<ExtractionRequest> startExtraction(const CTsumugiDoc& doc, int extractCount) {
    if (Outcome<void> checked = checkExtractionStart(doc, extractCount); !checked)
        return checked.refusal();
    ExtractionRequest request;
    request.target = extractCount;
    return request;
}

Outcome<ExtractionRequest> startAxisExtraction(const CTsumugiDoc& doc, int extractCount,
                                               const std::array<std::string, 6>& axisBoxes) {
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

void applyExtraction(CTsumugiDoc& doc, PatternList patterns) {
    doc.m_patterns = std::move(patterns);
    resetResult(doc);
    renderList(doc);
    doc.setModified();
}

Outcome<void> deletePattern(CTsumugiDoc& doc, int number) {
    if (Outcome<void> removed = deletePatternByNumber(doc, number); !removed)
        return removed;
    resetResult(doc);
    renderList(doc);
    doc.setModified();
    return {};
}

JudgeStartCheck startJudgement(CTsumugiDoc& doc, const JudgementFields& fields) {
    JudgeStartCheck check = checkJudgeStart(!doc.m_patterns.empty(), fields.drawNumberText,
                                            fields.winningNumberText, fields.bonusNumberText);
    using Next = JudgeStartCheck::Next;
    if (check.next == Next::Duplicate || check.next == Next::Ready) {
        doc.m_winningNumberText = fields.winningNumberText;
        doc.m_bonusNumberText = fields.bonusNumberText;
    }
    if (check.next == Next::Ready)
        doc.m_drawNumberText = fields.drawNumberText;
    return check;
}

JudgementResult runJudgementJob(const PatternList& patterns, const WinningNumbers& winning,
                                std::atomic<int>& progress) {
    JudgementResult result;
    result.counts = judgePatterns(patterns, winning, result.prizeRanks, progress);
    return result;
}

void applyJudgement(CTsumugiDoc& doc, JudgementResult result) {
    doc.m_prizeRanks = std::move(result.prizeRanks);
    doc.m_resultText = renderResultText(doc);
    doc.m_winnerCount = result.counts;
    recomputeWinAmounts(doc);
}

bool enterPrize(CTsumugiDoc& doc, int rank, const std::string& text) {
    const bool accepted = isAcceptablePrizeText(rank, text);
    doc.m_prizeAmountText[static_cast<std::size_t>(rank - 1)] = accepted ? text : std::string();
    recomputeWinAmounts(doc);
    return accepted;
}

void clearForDownload(CTsumugiDoc& doc) {
    for (std::string& text : doc.m_winningNumberText)
        text.clear();
    doc.m_bonusNumberText.clear();
}

int applyDownload(CTsumugiDoc& doc, const DownloadExchange& exchange) {
    std::array<std::string, PrizeRanks> prizes = exchange.prizeAmounts;
    const int refused = refuseOversizedPrizes(prizes);
    doc.m_prizeAmountText = prizes;
    doc.m_winningNumberText = exchange.mainNumbers;
    doc.m_bonusNumberText = exchange.bonus;
    recomputeWinAmounts(doc);
    return refused;
}

WinningNumbers downloadedWinning(const CTsumugiDoc& doc) {
    return winningFromTexts(doc.m_winningNumberText, doc.m_bonusNumberText);
}

} // namespace tsumugi

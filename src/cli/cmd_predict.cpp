#include "analysis/statistics.h"
#include "cli/commands.h"
#include "cli/database_io.h"
#include "cli/document_io.h"
#include "common/common_texts.h"
#include "common/ini_profile.h"
#include "output/print_settings.h"
#include "patterns/extraction.h"
#include "patterns/render.h"
#include "predict/predict_texts.h"
#include "predict/prediction_commands.h"

#include <atomic>
#include <limits>

namespace tsumugi::cli {

namespace {

// An option the dialogs hold in an int edit; a value the edit could not hold is refused
// as the edit refuses it.
int intOption(const Context& c, const char* name, int fallback) {
    const std::optional<long long> value = c.args.integer(name);
    if (!value)
        return fallback;
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw CommandFailed(common_text::NotAnInteger);
    return static_cast<int>(*value);
}

// The draws and, from draw --from on, the statistics of 分析: the store the prediction
// dialogs copy.
CDrawDatabase analysedStore(const Context& c) {
    const std::optional<long long> from = c.args.integer("from");
    if (!from)
        throw UsageError("--from is required");
    if (*from < std::numeric_limits<std::int32_t>::min() || *from > std::numeric_limits<std::int32_t>::max())
        throw UsageError("--from is out of range");
    CDrawDatabase db = readDatabase(c);
    std::atomic<int> progress{0};
    const AnalysisOutcome outcome = analyzeDraws(db, static_cast<std::int32_t>(*from), progress);
    if (outcome.refusal)
        throw CommandFailed(outcome.refusal->message);
    applyNumberStats(db, outcome.stats);
    return db;
}

// The dialog's draw text: --target, else the form's draw text, else the draw after the
// latest stored one.
std::string targetText(const Context& c, const CDrawDatabase& db, const std::string& formDrawText = {}) {
    if (auto target = c.args.value("target"))
        return *target;
    if (!formDrawText.empty())
        return formDrawText;
    return db.nextDrawNumberText();
}

// The options box of 数字予想 and パターン予想: a count option turns its check box on; the
// counts keep the dialogs' initial 1 otherwise.
PredictionOptions predictionOptions(const Context& c) {
    PredictionOptions o;
    o.m_cycleMethod = c.args.flags.count("cycle") > 0;
    o.m_eliminationMethod = c.args.flags.count("elimination") > 0;
    o.m_excludePrevious = c.args.flags.count("exclude-previous") > 0;
    o.m_excludeFrequent = c.args.has("exclude-frequent");
    o.m_frequentCount = intOption(c, "exclude-frequent", 1);
    o.m_excludeRare = c.args.has("exclude-rare");
    o.m_rareCount = intOption(c, "exclude-rare", 1);
    return o;
}

std::string terminalLines(const std::string& paneText) {
    std::string out;
    out.reserve(paneText.size());
    for (char ch : paneText)
        if (ch != '\r')
            out += ch;
    return out;
}

} // namespace

// 分析, then 数字予想: the 43 rows of the result list, "NN" and the mark of a predicted number.
int cmdPredictNumbers(Context& c) {
    if (!c.args.positional.empty())
        throw UsageError("predict numbers takes no file");
    const CDrawDatabase db = analysedStore(c);
    const PredictionOptions options = predictionOptions(c);
    const int count = intOption(c, "count", 6);
    const Outcome<NumberPredictionRequest> start =
        startNumberPrediction(db, targetText(c, db), count, options);
    if (!start.ok())
        throw CommandFailed(start.message());

    RandomSource random = c.random();
    std::atomic<int> progress{0};
    const NumberPredictionResult result = runNumberPrediction(db, *start, random, progress);

    std::array<int, PredictionNumbers> position{};
    for (std::size_t p = 0; p < result.predicted.size(); ++p)
        position[static_cast<std::size_t>(result.predicted[p] - 1)] = static_cast<int>(p) + 1;
    for (int n = 1; n <= PredictionNumbers; ++n) {
        char row[4];
        std::snprintf(row, sizeof row, "%02d", n);
        c.out << row;
        if (const int p = position[static_cast<std::size_t>(n - 1)]; p != 0)
            c.out << " " << PredictionMark(p);
        c.out << "\n";
    }
    return 0;
}

// 分析, then パターン予想: the pane text; with --out, 予想を適用して終了 into DOC (created
// when it does not exist).
int cmdPredictPatterns(Context& c) {
    if (!c.args.positional.empty())
        throw UsageError("predict patterns takes no file; use --out DOC");
    std::optional<std::filesystem::path> out;
    CDocument doc;
    if (auto name = c.args.value("out")) {
        out = c.startFolder / *name;
        std::error_code ec;
        if (std::filesystem::exists(*out, ec)) {
            doc = openDocument(*out);
        } else {
            doc.clearContents();
            doc.initNew(loadPrintSettingsDefaults(IniProfileStore(c.profilePath())));
        }
    }
    const CDrawDatabase db = analysedStore(c);
    const PredictionOptions options = predictionOptions(c);
    const int count = intOption(c, "count", 1);
    const std::string target = targetText(c, db, doc.m_drawNumberText);
    const Outcome<PatternPredictionStart> start =
        startPatternPrediction(db, target, count, options, c.templateFolder());
    if (!start.ok())
        throw CommandFailed(start.message());
    for (const std::string& message : start->templateMessages)
        c.err << message << "\n";

    RandomSource random = c.random();
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    const PatternPredictionResult result =
        runPatternPrediction(db, start->request, random, progress, keepRunning);

    c.out << terminalLines(renderPatterns(result.patterns));
    if (out) {
        applyPatternPrediction(doc, target, result.patterns);
        saveDocument(doc, *out);
    }
    return 0;
}

// 分析, then 予想データによる抽出 on DOC's list and 適用して終了. Prints the form's state line.
int cmdPredictExtract(Context& c) {
    const std::filesystem::path path = documentArgument(c);
    if (!c.args.has("count"))
        throw UsageError("--count is required");
    CDocument doc = openDocument(path);
    const CDrawDatabase db = analysedStore(c);
    const int count = intOption(c, "count", 1);
    const int inputCount = static_cast<int>(doc.m_patterns.size());
    const std::string target = targetText(c, db, doc.m_drawNumberText);
    const Outcome<PredictionExtractionRequest> start =
        startPredictionExtraction(db, target, count, inputCount, c.args.flags.count("cycle") > 0,
                                  c.args.flags.count("elimination") > 0);
    if (!start.ok())
        throw CommandFailed(start.message());
    std::atomic<int> progress{0};
    const PatternList result = runPredictionExtraction(db, doc.m_patterns, *start, progress);

    applyPredictionExtraction(doc, target, result);
    saveDocument(doc, path);
    c.out << extractionFinishedText(static_cast<int>(result.size())) << "\n";
    return 0;
}

PredictionOptions predictionOptionsOf(const Context& c) {
    return predictionOptions(c);
}

int intOptionOf(const Context& c, const char* name, int fallback) {
    return intOption(c, name, fallback);
}

} // namespace tsumugi::cli

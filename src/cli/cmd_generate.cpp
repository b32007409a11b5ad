#include "cli/commands.h"
#include "cli/document_io.h"

#include <atomic>
#include <optional>
#include <string>

#include "common/ini_profile.h"
#include "judge/result_fields.h"
#include "output/print_settings.h"
#include "patterns/generation.h"
#include "patterns/render.h"
#include "patterns/templates.h"

namespace tsumugi::cli {

namespace {

const char* const MsgInvalidValues = "入力された値は正しくありません。";
const char* const MsgRange = "%1 から %2 までの整数を入力してください。";
const char* const MsgFileOpen = "ファイルオープン失敗";

std::string rangeMessage(int low, int high) {
    std::string text = MsgRange;
    text.replace(text.find("%1"), 2, std::to_string(low));
    text.replace(text.find("%2"), 2, std::to_string(high));
    return text;
}

// A rule of the options dialog: on when its option is given, refused outside its range
// the way the dialog refuses it.
void takeRule(const Context& c, const char* option, int low, int high, bool& on, int& limit) {
    const std::optional<long long> value = c.args.integer(option);
    if (!value)
        return;
    if (*value < low || *value > high)
        throw CommandFailed(rangeMessage(low, high));
    on = true;
    limit = static_cast<int>(*value);
}

} // namespace

// Ticks LIST, sets both selection counts to its length and runs パターン作成 with the
// exclusion rules given, as one continuing session of the form: the count before
// reduction carries on from the document's. DOC is created when it does not exist.
int cmdGenerate(Context& c) {
    const std::filesystem::path path = documentArgument(c);
    const std::optional<std::vector<int>> numbers = c.args.numberList("numbers");
    if (!numbers)
        throw UsageError("--numbers is required");
    CTsumugiDoc doc;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        doc = openDocument(path);
    } else {
        doc.clearContents();
        doc.initNew(loadPrintSettingsDefaults(IniProfileStore(c.profilePath())));
    }

    // A number can only be ticked once, and only the 43 boxes exist.
    std::array<std::int32_t, 43> checked{};
    for (int n : *numbers) {
        if (n < 1 || n > 43 || checked[static_cast<std::size_t>(n - 1)])
            throw CommandFailed(MsgInvalidValues);
        checked[static_cast<std::size_t>(n - 1)] = 1;
    }
    const int count = static_cast<int>(numbers->size());
    const bool x6 = c.args.flags.count("x6") > 0;
    const long long level = c.args.integer("level").value_or(0);
    const long long sets = c.args.integer("sets").value_or(1);

    // Both ranges are checked in either mode: a level or set count the form's edits
    // would not hold is refused rather than stored in the document.
    if (level < 0 || level > 3 || sets < 0 || sets > 100)
        throw CommandFailed(MsgInvalidValues);

    GenerationRequest request;
    request.mode = x6 ? X6 : Xto6;
    request.selectCount = count;
    request.groupSelectCount = count;
    request.reductionLevel = static_cast<int>(level);
    request.setCount = static_cast<int>(sets);
    request.addMode = c.args.flags.count("add") > 0;
    if (std::string message = checkGenerationValues(request); !message.empty())
        throw CommandFailed(message);
    for (int n = 1; n <= 43; ++n)
        if (checked[static_cast<std::size_t>(n - 1)])
            request.selected.push_back(n);
    if (std::string message = checkSelectedCount(request); !message.empty())
        throw CommandFailed(message);

    ReductionOptions& rules = request.rules;
    takeRule(c, "tens", 1, 6, rules.tensRuleOn, rules.tensLimit);
    takeRule(c, "consecutive", 1, 5, rules.consecutiveRuleOn, rules.consecutiveLimit);
    takeRule(c, "min", 1, 43, rules.minimumRuleOn, rules.minimumLimit);
    takeRule(c, "max", 1, 43, rules.maximumRuleOn, rules.maximumLimit);

    // The form state the start copies into the document.
    doc.m_numberChecked = checked;
    doc.m_selectCount = request.selectCount;
    doc.m_groupSelectCount = request.groupSelectCount;
    doc.m_reductionLevel = request.reductionLevel;
    doc.m_generationMode = request.mode;
    doc.m_setCount = request.setCount;

    GenerationState state;
    state.candidateTotal = doc.m_countBefore;

    resetResult(doc);
    if (!request.addMode) {
        doc.m_patterns.clear();
        doc.m_patternText.clear();
        doc.m_countBefore = 0;
        doc.m_countAfter = 0;
    }

    PatternTemplateTable templates;
    if (request.reductionLevel != 0) {
        request.templateLoaded =
            loadPatternTemplates(c.templateFolder() / "Zazo6PA.dat", templates) != TemplateLoad::Missing;
        if (!request.templateLoaded)
            c.err << MsgFileOpen << "\n";
    }

    RandomSource random = c.random();
    std::atomic<int> progress{0};
    runGeneration(doc, request, &templates, state, random, progress);

    doc.m_patternText = renderPatterns(doc.m_patterns);
    doc.m_countBefore = state.candidateTotal;
    doc.m_countAfter = static_cast<std::int32_t>(doc.m_patterns.size());
    doc.setModified();

    saveDocument(doc, path);
    return 0;
}

} // namespace tsumugi::cli

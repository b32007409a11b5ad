#include "cli/commands.h"
#include "cli/document_io.h"
#include "common/common_texts.h"
#include "common/ini_profile.h"
#include "form/form_commands.h"
#include "output/print_settings.h"

#include <atomic>
#include <optional>
#include <string>

namespace tsumugi::cli {

namespace {

// A rule of the options dialog: on when its option is given, refused outside its range
// the way the dialog refuses it.
void takeRule(const Context& c, const char* option, int low, int high, bool& on, int& limit) {
    const std::optional<long long> value = c.args.integer(option);
    if (!value)
        return;
    if (*value < low || *value > high)
        throw CommandFailed(common_text::outOfRangeText(low, high));
    on = true;
    limit = static_cast<int>(*value);
}

} // namespace

// Ticks LIST, sets both selection counts to its length and runs パターン作成 with the
// exclusion rules given, as one continuing session of the form: the count before
// reduction carries on from the document's. DOC is created when it does not exist.
int cmdGenerate(Context& c) {
    const std::filesystem::path path = documentArgument(c);
    const std::optional<std::vector<long long>> numbers = c.args.numberList("numbers");
    if (!numbers)
        throw UsageError("--numbers is required");
    CDocument doc;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        doc = openDocument(path);
    } else {
        doc.clearContents();
        doc.initNew(loadPrintSettingsDefaults(IniProfileStore(c.profilePath())));
    }

    // A number can only be ticked once, and only the boxes 1..HighestNumber exist.
    FormValues form;
    for (const long long n : *numbers) {
        if (n < 1 || n > HighestNumber || form.numberChecked[static_cast<std::size_t>(n - 1)])
            throw CommandFailed(common_text::InvalidValues);
        form.numberChecked[static_cast<std::size_t>(n - 1)] = true;
    }
    const long long level = c.args.integer("level").value_or(0);
    const long long sets = c.args.integer("sets").value_or(1);
    // Both ranges are checked in either mode: a level or set count the form's edits
    // would not hold is refused rather than stored in the document.
    if (level < 0 || level > 3 || sets < 0 || sets > 100)
        throw CommandFailed(common_text::InvalidValues);
    form.selectCount = static_cast<int>(numbers->size());
    form.groupSelectCount = form.selectCount;
    form.reductionLevel = static_cast<int>(level);
    form.setCount = static_cast<int>(sets);
    form.generationMode = c.args.flags.count("x6") > 0 ? X6 : Xto6;
    form.addMode = c.args.flags.count("add") > 0;

    Outcome<GenerationRequest> start = startGeneration(doc, form);
    if (!start)
        throw CommandFailed(start.message());
    GenerationRequest& request = *start;
    ReductionOptions& rules = request.rules;
    takeRule(c, "tens", 1, 6, rules.tensRuleOn, rules.tensLimit);
    takeRule(c, "consecutive", 1, 5, rules.consecutiveRuleOn, rules.consecutiveLimit);
    takeRule(c, "min", 1, HighestNumber, rules.minimumRuleOn, rules.minimumLimit);
    takeRule(c, "max", 1, HighestNumber, rules.maximumRuleOn, rules.maximumLimit);

    // The count before reduction carries on from the document's, as in one session.
    const std::int32_t candidateTotal = doc.m_countBefore;
    clearForGeneration(doc, form.addMode);
    std::shared_ptr<const PatternTemplateTable> templates;
    if (form.reductionLevel != 0) {
        if (auto read = readReductionTemplates(c.templateFolder()))
            templates = std::move(*read);
        else
            c.err << read.message() << "\n";
    }
    request.templateLoaded = templates != nullptr;

    RandomSource random = c.random();
    std::atomic<int> progress{0};
    GenerationResult result =
        runGenerationJob(generationJob(doc, request, std::move(templates), candidateTotal), random, progress);
    applyGeneration(doc, result);

    saveDocument(doc, path);
    return 0;
}

} // namespace tsumugi::cli

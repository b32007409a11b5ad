#include "cli/commands.h"
#include "cli/document_io.h"
#include "common/common_texts.h"
#include "form/form_commands.h"
#include "popularity/popularity_model.h"

#include <atomic>
#include <limits>

namespace tsumugi::cli {

namespace {

// The six boxes of the axis dialog as typed: "1,,5" leaves the second box empty. The
// boxes take digits only, so anything else is a usage error rather than a refusal.
std::array<std::string, 6> axisBoxes(const std::string& list) {
    std::array<std::string, 6> boxes;
    std::size_t box = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (box == boxes.size())
            throw UsageError("--axis takes at most six numbers");
        if (item.find_first_not_of("0123456789") != std::string::npos)
            throw UsageError("--axis needs digits: " + item);
        boxes[box++] = item;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return boxes;
}

} // namespace

// 抽出 (with --unpopular: 人気の低い買い目を優先), or 軸数字抽出 with the axis numbers given,
// then the completion's document changes and a save. Prints the state line the form shows.
int cmdExtract(Context& c) {
    const std::filesystem::path path = documentArgument(c);
    const std::optional<long long> count = c.args.integer("count");
    if (!count)
        throw UsageError("--count is required");
    const std::optional<std::string> axisList = c.args.value("axis");
    const bool unpopular = c.args.flags.count("unpopular") != 0;
    if (axisList && unpopular)
        throw UsageError("--axis and --unpopular do not go together");
    std::array<std::string, 6> boxes;
    if (axisList)
        boxes = axisBoxes(*axisList);
    CDocument doc = openDocument(path);

    // The count edit holds an int; anything beyond is not an integer to the form.
    if (*count < std::numeric_limits<int>::min() || *count > std::numeric_limits<int>::max())
        throw CommandFailed(common_text::NotAnInteger);
    const int target = static_cast<int>(*count);
    const Outcome<ExtractionRequest> start =
        axisList ? startAxisExtraction(doc, target, boxes) : startExtraction(doc, target);
    if (!start)
        throw CommandFailed(start.message());

    if (unpopular) {
        const PopularityModel model = popularityModelFor(c);
        applyExtraction(doc, extractLeastPopular(doc.m_patterns, start->target, model));
    } else {
        RandomSource random = c.random();
        std::atomic<int> progress{20};
        applyExtraction(doc, runExtractionJob(doc.m_patterns, *start, random, progress));
    }

    saveDocument(doc, path);
    c.out << extractionFinishedText(static_cast<int>(doc.m_patterns.size())) << "\n";
    return 0;
}

} // namespace tsumugi::cli

#include "cli/commands.h"
#include "cli/document_io.h"
#include "form/form_commands.h"
#include "judge/judge_texts.h"

#include <atomic>
#include <sstream>

namespace tsumugi::cli {

namespace {

// "1,5,12" -> the texts as typed, so "07" stays "07" like a form field.
std::vector<std::string> splitList(const std::string& value) {
    std::vector<std::string> items;
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ','))
        items.push_back(item);
    if (!value.empty() && value.back() == ',')
        items.emplace_back();
    return items;
}

// The five amounts of --prizes: separated by "," or, so that an amount can hold thousands
// separators ("200,000,000;10,000,000;..."), by ";" or "/", one kind in one list.
std::vector<std::string> prizeList(const std::string& value) {
    const bool semicolons = value.find(';') != std::string::npos;
    const bool slashes = value.find('/') != std::string::npos;
    if (semicolons && slashes)
        throw UsageError("--prizes takes one kind of separator: " + value);
    if (!semicolons && !slashes)
        return splitList(value);
    const char separator = semicolons ? ';' : '/';
    std::vector<std::string> items;
    for (std::size_t start = 0;;) {
        const std::size_t end = value.find(separator, start);
        items.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

std::vector<std::string> textList(const std::string& option, const std::string& value) {
    std::vector<std::string> items = splitList(value);
    for (const std::string& text : items)
        for (char ch : text)
            if (ch < '0' || ch > '9')
                throw UsageError("--" + option + " takes digits only: " + value);
    return items;
}

// An amount as the terminal lines write it: "?" where it is not known, as history and the
// ledger do.
std::string amountLine(const std::string& text) {
    return text == judge_text::UnknownAmount ? "?" : text;
}

} // namespace

int cmdJudge(Context& c) {
    const std::filesystem::path path = documentArgument(c);
    const auto mainOption = c.args.value("main");
    const auto drawOption = c.args.value("draw");
    if (!mainOption && !drawOption)
        throw UsageError("give --main LIST --bonus N, or --draw N");
    CDocument doc = openDocument(path);

    // The judgement fields as the user would fill them in.
    std::array<std::string, 6> mainTexts;
    if (mainOption) {
        const std::vector<std::string> items = textList("main", *mainOption);
        if (items.size() > mainTexts.size())
            throw UsageError("--main takes at most six numbers");
        std::copy(items.begin(), items.end(), mainTexts.begin());
    }
    std::string bonusText = c.args.value("bonus").value_or("");
    if (drawOption)
        doc.m_drawNumberText = *drawOption;
    TypedPrizes typed{};
    if (auto prizes = c.args.value("prizes")) {
        // Any text reaches the prize fields, as typing does; the fields judge it.
        const std::vector<std::string> items = prizeList(*prizes);
        if (items.size() != PrizeRanks)
            throw UsageError("--prizes takes five amounts");
        for (std::size_t k = 0; k < items.size(); ++k) {
            // A refused prize empties its field and the form goes on.
            const bool accepted = enterPrize(doc, static_cast<int>(k) + 1, items[k]);
            if (!accepted)
                c.err << judge_text::BadPrize << "\n";
            typed[k] = accepted && !items[k].empty();
        }
    }

    // 結果判定
    JudgementFields fields{doc.m_drawNumberText, mainTexts, bonusText};
    const ResultsRecord record = loadResultsRecord(c.dataFolders);
    if (!record.warning.empty())
        c.err << record.warning << "\n";
    const JudgeStartCheck check = startJudgement(doc, fields, record, typed);
    WinningNumbers winning = check.winning;
    switch (check.next) {
    case JudgeStartCheck::Next::NoPatterns:
    case JudgeStartCheck::Next::BadNumber:
    case JudgeStartCheck::Next::Duplicate:
        throw CommandFailed(check.refusal->message);
    case JudgeStartCheck::Next::DownloadFirst: {
        clearForDownload(doc);
        const DownloadExchange exchange = downloadForMainForm(c, doc.m_drawNumberText);
        for (int refused = applyDownload(doc, exchange); refused > 0; --refused)
            c.err << judge_text::BadPrize << "\n";
        // A downloaded draw is judged as it came, without the range and repeat checks.
        winning = downloadedWinning(doc);
        break;
    }
    case JudgeStartCheck::Next::Ready:
        break;
    }

    std::atomic<int> progress{0};
    applyJudgement(doc, runJudgementJob(doc.m_patterns, winning, progress));
    saveDocument(doc, path);

    for (std::size_t k = 0; k < PrizeRanks; ++k)
        c.out << "winners" << k + 1 << "=" << doc.m_winnerCount[k] << "\n";
    for (std::size_t k = 0; k < PrizeRanks; ++k)
        c.out << "amount" << k + 1 << "=" << amountLine(doc.m_winAmountText[k]) << "\n";
    c.out << "total=" << amountLine(doc.m_winAmountText[5]) << "\n";
    return 0;
}

} // namespace tsumugi::cli

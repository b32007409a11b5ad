/*
 * Turns what the results download read from the pages into draw results and adds them to the
 * player's results store. downloadedResult reads one page's texts into a DrawResult and leaves
 * each value it cannot read unknown. recordDownloads checks each result against resultProblem and
 * against the record's own entry through compareResults, and keeps only the first result of a
 * repeated draw. It then hands the survivors to mergeIntoStore in a single call and gathers the
 * messages to show.
 */
#include "results/results_download.h"

#include "common/textnum.h"
#include "results/results_texts.h"

#include <algorithm>
#include <new>

namespace tsumugi {

namespace {

// "45,513,600" as the pages group it; nullopt for anything else.
std::optional<std::int64_t> amountOf(const std::string& text) {
    // Commas are dropped wherever they stand, so "45,513,600" becomes "45513600"; plainDigits then
    // decides whether what remains is a number.
    std::string digits;
    for (char c : text)
        if (c != ',')
            digits += c;
    return plainDigits(digits);
}

std::optional<std::int32_t> numberOf(const std::string& text) {
    // At most two characters, so the cast cannot overflow; "43" reads, "123" does not, and the
    // 1..43 range is left to resultProblem.
    const std::optional<std::int64_t> n = text.size() <= 2 ? plainDigits(text) : std::nullopt;
    return n ? std::optional<std::int32_t>(static_cast<std::int32_t>(*n)) : std::nullopt;
}

} // namespace

std::optional<DrawResult> downloadedResult(const DownloadedDraw& page) {
    // Six digits at most keeps the value within int32; an unreadable draw number or draw 0 gives
    // nullopt.
    const std::optional<std::int64_t> draw =
        page.drawNumber.size() <= 6 ? plainDigits(page.drawNumber) : std::nullopt;
    if (!draw || *draw < 1)
        return std::nullopt;
    DrawResult r;
    r.draw = static_cast<std::int32_t>(*draw);
    r.date = page.date;
    // The page's order is kept in the draw database; the record holds them ascending. A
    // number that is no number leaves them all unknown, and the check that follows refuses
    // a set no draw has.
    std::array<std::int32_t, 6> numbers{};
    bool allNumbers = true;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::optional<std::int32_t> n = numberOf(page.mainNumbers[i]);
        allNumbers = allNumbers && n;
        // An unread number is put in as 0 only to fill the array; allNumbers stays false, so the
        // array is never stored.
        numbers[i] = n.value_or(0);
    }
    if (allNumbers) {
        // The record keeps numbers ascending, and resultProblem refuses any order that is not
        // strictly increasing.
        std::sort(numbers.begin(), numbers.end());
        r.numbers = numbers;
    }
    r.bonus = numberOf(page.bonus);
    for (std::size_t k = 0; k < ResultRanks; ++k) {
        const std::string& text = page.prizeAmounts[k];
        // The no-winner text anywhere in the cell sets both winners and prize to 0; otherwise the
        // winners stay unknown, and an unreadable amount leaves the prize unknown.
        if (text.find(results_text::NoWinner) != std::string::npos) {
            r.winners[k] = 0;
            r.prizes[k] = 0;
        } else {
            r.prizes[k] = amountOf(text);
        }
    }
    return r;
}

std::vector<std::string> recordDownloads(const std::filesystem::path& storePath, ResultsRecord& record,
                                         const std::vector<DownloadedDraw>& pages) {
    std::vector<std::string> messages;
    std::size_t leftOut = 0;
    // Every draw left out is counted, but only the first LeftOutShown get their own message; with
    // 7 left out and LeftOutShown 5, five messages are followed by moreLeftOutText(2).
    auto leaveOut = [&](std::string message) {
        if (++leftOut <= LeftOutShown)
            messages.push_back(std::move(message));
    };
    std::vector<DrawResult> incoming;
    for (const DownloadedDraw& page : pages) {
        const std::optional<DrawResult> result = downloadedResult(page);
        // A page whose draw number is none is skipped without a message.
        if (!result)
            continue;
        // A number that did not read as one is a page the record cannot trust.
        const bool numbersRead = result->numbers && result->bonus;
        // When the numbers or the bonus did not read, BadNumbers stands as the problem and
        // resultProblem is not asked.
        if (const char* problem = numbersRead ? resultProblem(*result) : results_text::BadNumbers) {
            leaveOut(results_text::downloadImplausibleText(result->draw, problem));
            continue;
        }
        if (const DrawResult* known = record.find(result->draw)) {
            const ResultComparison c = compareResults(*known, *result);
            if (c.fit == ResultFit::Conflicts) {
                leaveOut(results_text::downloadConflictText(result->draw, c.reason));
                continue;
            }
        }
        // Two downloads of one draw in one call: the first stands.
        if (std::none_of(incoming.begin(), incoming.end(),
                         [&](const DrawResult& r) { return r.draw == result->draw; }))
            incoming.push_back(*result);
    }
    if (leftOut > LeftOutShown)
        messages.push_back(results_text::moreLeftOutText(leftOut - LeftOutShown));
    // Out of memory while merging becomes a message rather than an exception.
    try {
        if (const Outcome<ResultsMerge> merged = mergeIntoStore(storePath, record, incoming); !merged)
            messages.push_back(results_text::downloadNotRecordedText(merged.message()));
    } catch (const std::bad_alloc&) {
        messages.push_back(results_text::downloadNotRecordedText(results_text::OutOfMemory));
    }
    return messages;
}

std::vector<std::string> recordDownloads(const DataFolders& folders,
                                         const std::vector<DownloadedDraw>& pages) {
    try {
        // Loading the record can run out of memory as well; that case gives a single message and
        // nothing is recorded.
        ResultsRecord record = loadResultsRecord(folders);
        return recordDownloads(resultsStorePath(folders), record, pages);
    } catch (const std::bad_alloc&) {
        return {results_text::downloadNotRecordedText(results_text::OutOfMemory)};
    }
}

} // namespace tsumugi

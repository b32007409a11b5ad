#include "drawdb/maintenance.h"

#include "common/textnum.h"
#include "drawdb/drawdb_texts.h"

#include <array>
#include <unordered_set>

namespace tsumugi {

Outcome<void> checkDrawEntry(const DrawRecord& entry) {
    std::array<std::int32_t, 7> values{};
    for (std::size_t i = 0; i < 6; ++i)
        values[i] = atoiRule(entry.mainNumbers[i]);
    values[6] = atoiRule(entry.bonusNumber);
    for (std::int32_t v : values)
        if (v < 1 || v > 43)
            return Refusal{drawdb_text::BadNumbers};
    // Six different main numbers, and a bonus that is none of them.
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = i + 1; j < 7; ++j)
            if (values[i] == values[j])
                return Refusal{drawdb_text::DuplicateNumbers};
    return {};
}

namespace {

// The numbers as CSV import and the downloads store them, "05" for 5: the analysis
// matches two-digit texts, so a number typed as "5" would count for nothing. Called only
// after the checks, so every value is 1..43.
DrawRecord withTwoDigitNumbers(const DrawRecord& entry) {
    auto twoDigits = [](const std::string& text) {
        const std::int32_t value = atoiRule(text);
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    DrawRecord stored = entry;
    for (std::string& number : stored.mainNumbers)
        number = twoDigits(number);
    stored.bonusNumber = twoDigits(stored.bonusNumber);
    return stored;
}

} // namespace

Outcome<void> addDrawEntry(CDrawDatabase& db, const DrawRecord& entry) {
    if (Outcome<void> checked = checkDrawEntry(entry); !checked)
        return checked;
    // The whole store is searched, not only the part before the insertion point: after a
    // 変更 the store need not be in order, and a draw-number text stays unique.
    if (db.findDrawNumberText(entry.drawNumber))
        return Refusal{drawdb_text::DuplicateDraw};
    db.insertInOrder(withTwoDigitNumbers(entry));
    return {};
}

Outcome<void> changeDrawEntry(CDrawDatabase& db, std::optional<std::size_t> row, const DrawRecord& entry) {
    if (!row || *row >= db.size())
        return Refusal{drawdb_text::SelectRow};
    if (Outcome<void> checked = checkDrawEntry(entry); !checked)
        return checked;
    for (std::size_t i = 0; i < db.size(); ++i)
        if (i != *row && db.m_drawNumbers[i] == entry.drawNumber)
            return Refusal{drawdb_text::DuplicateDraw};
    db.setRow(*row, withTwoDigitNumbers(entry));
    return {};
}

Outcome<void> checkDrawDownloadStart(std::string_view drawNumberText) {
    if (drawNumberText.empty())
        return Refusal{drawdb_text::EnterDrawNumber};
    return {};
}

Outcome<void> checkDownloadHost(const DownloadSettings& settings) {
    if (settings.host.empty())
        return Refusal{drawdb_text::NoHost};
    if (!parseHostSetting(settings.host))
        return Refusal{drawdb_text::BadHost + settings.host};
    return {};
}

DrawDownloadResult downloadDraw(const std::string& drawNumberText, const DownloadSettings& settings,
                                YearMonth today, std::atomic<int>& progress,
                                const std::atomic<bool>* keepRunning) {
    DownloadExchange exchange;
    exchange.prepare(drawNumberText);
    // The amounts are read when the page gives them, for the results record; the draw is
    // found by its numbers alone, as before.
    runDownload(exchange, settings, today, PrizeScan::TakeIfThere, progress, keepRunning);
    DrawDownloadResult result;
    result.found = exchange.found != 0;
    result.errorText = exchange.errorText;
    result.draw.drawNumber = storedText(drawNumberText);
    if (result.found) {
        for (std::size_t k = 0; k < 6; ++k)
            result.draw.mainNumbers[k] = storedText(exchange.mainNumbers[k]);
        result.draw.bonusNumber = storedText(exchange.bonus);
        result.page = exchange.downloaded();
    }
    return result;
}

namespace {

std::int64_t nextMissing(const std::unordered_set<std::string>& stored, std::int64_t from) {
    std::int64_t n = from;
    while (stored.count(std::to_string(n)))
        ++n;
    return n;
}

} // namespace

std::int64_t nextMissingDrawNumber(const std::vector<std::string>& storedDrawNumbers, std::int64_t from) {
    // Compared by exact text, as the list shows them. Repeated until the number is free, so
    // a store that is out of order never has a stored draw fetched and inserted again.
    return nextMissing({storedDrawNumbers.begin(), storedDrawNumbers.end()}, from);
}

AutoUpdateResult runAutoUpdate(const std::vector<std::string>& storedDrawNumbers,
                               const DownloadSettings& settings, YearMonth today, std::atomic<int>& progress,
                               const std::atomic<bool>* keepRunning) {
    AutoUpdateResult result;
    auto stopped = [keepRunning] { return keepRunning && !keepRunning->load(); };
    const std::unordered_set<std::string> stored(storedDrawNumbers.begin(), storedDrawNumbers.end());
    std::int64_t next = nextMissing(stored, AutoUpdateFirstDraw);
    while (!stopped()) {
        DrawDownloadResult one = downloadDraw(std::to_string(next), settings, today, progress, keepRunning);
        if (!one.found) {
            result.errorText = std::move(one.errorText);
            break;
        }
        result.fetched.push_back(std::move(one.draw));
        result.pages.push_back(std::move(one.page));
        if (result.fetched.size() >= static_cast<std::size_t>(drawdb_text::AutoUpdateMaxDraws)) {
            result.limitReached = true;
            break;
        }
        next = nextMissing(stored, next + 1);
    }
    result.stopped = stopped();
    if (result.stopped)
        result.errorText.clear();
    return result;
}

void applyAutoUpdate(CDrawDatabase& db, const AutoUpdateResult& result) {
    for (const DrawRecord& draw : result.fetched)
        db.insertInOrder(draw);
}

} // namespace tsumugi

/*
 * Holds the rules for one draw's result and the text table the record is kept in. resultProblem
 * tests one result for plausibility, and compareResults and completedResult decide how a stored
 * result and an incoming one fit, with merging only ever filling unknown fields. parseResultsTable
 * reads the 20-column table that formatResultsTable writes, and refuses the whole table over any
 * bad line. loadResultsRecord lays the player's store over the shipped table: the player's values
 * win, and problems become warnings rather than failures. ResultsRecord's draws are ordered by
 * draw number, so the last entry is the latest draw.
 */
#include "results/results_record.h"

#include "common/files.h"
#include "common/textnum.h"
#include "results/results_texts.h"

#include <algorithm>
#include <new>

namespace tsumugi {

namespace {

// The upper bound resultProblem allows for every winners count, prize and carry-over; the lower
// bound is 0.
constexpr std::int64_t AmountLimit = 1'000'000'000'000; // far above any real prize or sales
// The only nonzero value resultProblem accepts for the fifth rank's prize.
constexpr std::int64_t FixedFifthPrize = 1000;

// parseResultsTable compares the first line with this exactly, and formatResultsTable writes it;
// the cell positions in both follow its order.
constexpr std::string_view TableHeader = "draw,date,n1,n2,n3,n4,n5,n6,bonus,winners1,winners2,winners3,"
                                         "winners4,winners5,prize1,prize2,prize3,prize4,prize5,carryover";

// Splits on every comma with no quoting, so "a,,b" gives three cells and a trailing comma gives an
// empty last cell; the result always holds at least one cell.
std::vector<std::string_view> cellsOf(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return out;
        start = comma + 1;
    }
}

// "?" marks an unknown value in the list line; cellText writes it as an empty cell, which
// parseResultsTable reads back as unknown.
std::string amountText(const std::optional<std::int64_t>& v) {
    return v ? std::to_string(*v) : "?";
}

std::string cellText(const std::optional<std::int64_t>& v) {
    return v ? std::to_string(*v) : "";
}

} // namespace

// A prize of 0 counts as known.
bool DrawResult::prizesKnown() const {
    return std::all_of(prizes.begin(), prizes.end(), [](const auto& p) { return p.has_value(); });
}

bool DrawResult::winnersKnown() const {
    return std::all_of(winners.begin(), winners.end(), [](const auto& w) { return w.has_value(); });
}

// Only the exact form YYYY-MM-DD with a year of 1900 or later passes; the size check comes first,
// so the index reads stay in range.
bool isRealDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    const auto y = plainDigits(date.substr(0, 4));
    const auto m = plainDigits(date.substr(5, 2));
    const auto d = plainDigits(date.substr(8, 2));
    if (!y || !m || !d || *y < 1900 || *m < 1 || *m > 12 || *d < 1)
        return false;
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap years: 2000 gets a February 29, while 1900 does not, since it divides by 100
    // but not by 400.
    const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
    const std::int64_t last = Days[*m - 1] + (*m == 2 && leap ? 1 : 0);
    return *d <= last;
}

// Returns the first problem found, or nullptr; an unknown field is never checked, and the order of
// the checks decides which message is given.
const char* resultProblem(const DrawResult& r) {
    if (!r.date.empty() && !isRealDate(r.date))
        return results_text::BadDate;
    if (r.numbers) {
        const auto& n = *r.numbers;
        // Strictly increasing values rule out duplicates as well: 3,3 fails the check at i == 1.
        for (std::size_t i = 0; i < 6; ++i)
            if (n[i] < 1 || n[i] > 43 || (i > 0 && n[i] <= n[i - 1]))
                return results_text::BadNumbers;
    }
    if (r.bonus) {
        if (*r.bonus < 1 || *r.bonus > 43)
            return results_text::BadBonus;
        // The bonus may not be one of the six numbers.
        if (r.numbers && std::find(r.numbers->begin(), r.numbers->end(), *r.bonus) != r.numbers->end())
            return results_text::BadBonus;
    }
    auto outOfRange = [](const std::optional<std::int64_t>& v) { return v && (*v < 0 || *v > AmountLimit); };
    if (std::any_of(r.winners.begin(), r.winners.end(), outOfRange) ||
        std::any_of(r.prizes.begin(), r.prizes.end(), outOfRange) || outOfRange(r.carryover))
        return results_text::BadAmount;
    // When both are known, a zero must go with a zero: 0 winners with a prize of 500, or winners
    // with a prize of 0, are refused.
    for (std::size_t k = 0; k < ResultRanks; ++k)
        if (r.winners[k] && r.prizes[k] && ((*r.winners[k] == 0) != (*r.prizes[k] == 0)))
            return results_text::PrizeWithoutWinners;
    if (r.prizes[4] && *r.prizes[4] != 0 && *r.prizes[4] != FixedFifthPrize)
        return results_text::PrizesOutOfOrder;
    for (std::size_t high = 0; high < ResultRanks; ++high)
        for (std::size_t low = high + 1; low < ResultRanks; ++low) {
            // A lower rank may pay more only when it is rank 2 under rank 1, or rank 3 under rank
            // 2. So prize1 1,000,000 with prize2 2,000,000 passes, but prize1 1,000,000 with
            // prize3 2,000,000 is refused. A higher rank that paid 0 is never compared.
            const bool mayPass = low == high + 1 && low <= 2;
            const auto& ph = r.prizes[high];
            const auto& pl = r.prizes[low];
            if (ph && pl && *ph > 0 && *pl > *ph && !mayPass)
                return results_text::PrizesOutOfOrder;
        }
    return nullptr;
}

// Checks the fields in order: numbers, bonus, date, winners, prizes, carry-over. The first field
// known on both sides with different values is the conflict. Otherwise the result is Completes
// when incoming knows anything that stored lacks, and Same when it does not.
ResultComparison compareResults(const DrawResult& stored, const DrawResult& incoming) {
    bool adds = false;
    auto check = [&](bool knownBoth, bool differs, bool incomingOnly) -> bool {
        if (knownBoth && differs)
            return false;
        adds = adds || incomingOnly;
        return true;
    };
    if (!check(stored.numbers && incoming.numbers, stored.numbers != incoming.numbers,
               !stored.numbers && incoming.numbers))
        return {ResultFit::Conflicts, results_text::OtherNumbers};
    if (!check(stored.bonus && incoming.bonus, stored.bonus != incoming.bonus,
               !stored.bonus && incoming.bonus))
        return {ResultFit::Conflicts, results_text::OtherBonus};
    if (!check(!stored.date.empty() && !incoming.date.empty(), stored.date != incoming.date,
               stored.date.empty() && !incoming.date.empty()))
        return {ResultFit::Conflicts, results_text::OtherDate};
    for (std::size_t k = 0; k < ResultRanks; ++k)
        if (!check(stored.winners[k] && incoming.winners[k], stored.winners[k] != incoming.winners[k],
                   !stored.winners[k] && incoming.winners[k]))
            return {ResultFit::Conflicts, results_text::OtherWinners};
    for (std::size_t k = 0; k < ResultRanks; ++k)
        if (!check(stored.prizes[k] && incoming.prizes[k], stored.prizes[k] != incoming.prizes[k],
                   !stored.prizes[k] && incoming.prizes[k]))
            return {ResultFit::Conflicts, results_text::OtherPrizes};
    if (!check(stored.carryover && incoming.carryover, stored.carryover != incoming.carryover,
               !stored.carryover && incoming.carryover))
        return {ResultFit::Conflicts, results_text::OtherCarryover};
    return {adds ? ResultFit::Completes : ResultFit::Same, {}};
}

// Keeps every value stored knows and fills only its gaps from incoming, with no checks of its own;
// callers compare first. The order of the arguments decides which side wins.
DrawResult completedResult(const DrawResult& stored, const DrawResult& incoming) {
    DrawResult r = stored;
    // A stored draw of 0 counts as unset.
    r.draw = stored.draw ? stored.draw : incoming.draw;
    if (r.date.empty())
        r.date = incoming.date;
    if (!r.numbers)
        r.numbers = incoming.numbers;
    if (!r.bonus)
        r.bonus = incoming.bonus;
    for (std::size_t k = 0; k < ResultRanks; ++k) {
        if (!r.winners[k])
            r.winners[k] = incoming.winners[k];
        if (!r.prizes[k])
            r.prizes[k] = incoming.prizes[k];
    }
    if (!r.carryover)
        r.carryover = incoming.carryover;
    return r;
}

const DrawResult* ResultsRecord::find(std::int32_t draw) const {
    const auto it = draws.find(draw);
    return it == draws.end() ? nullptr : &it->second;
}

// 0 when the record is empty.
std::int32_t ResultsRecord::lastDraw() const {
    return draws.empty() ? 0 : draws.rbegin()->first;
}

// Walks down from the latest draw to the first one whose carry-over is known.
std::optional<std::int64_t> ResultsRecord::lastCarryover() const {
    for (auto it = draws.rbegin(); it != draws.rend(); ++it)
        if (it->second.carryover)
            return it->second.carryover;
    return std::nullopt;
}

// Draws missing from the record count as well: a record holding draws 1 and 3 with full prizes
// gives lastDraw 3 and 1 lacking.
std::int32_t ResultsRecord::drawsWithoutPrizes() const {
    std::int32_t lacking = 0;
    for (std::int32_t d = 1; d <= lastDraw(); ++d) {
        const DrawResult* r = find(d);
        if (!r || !r->prizesKnown())
            ++lacking;
    }
    return lacking;
}

// nullopt unless every prize is known; a prize of 0 (no winner) is left unknown in the row.
std::optional<std::array<std::optional<std::int64_t>, ResultRanks>>
ResultsRecord::prizeTableRow(std::int32_t draw) const {
    const DrawResult* r = find(draw);
    if (!r || !r->prizesKnown())
        return std::nullopt;
    std::array<std::optional<std::int64_t>, ResultRanks> row;
    for (std::size_t k = 0; k < ResultRanks; ++k)
        if (*r->prizes[k] > 0)
            row[k] = r->prizes[k];
    return row;
}

// Any fault refuses the whole table; nothing is read partly.
Outcome<std::vector<DrawResult>> parseResultsTable(std::string_view text) {
    const Refusal damaged{results_text::TableDamaged};
    // A table cut short would be read as a shorter last value: the last line must be whole.
    if (text.empty() || text.back() != '\n')
        return damaged;
    std::vector<DrawResult> results;
    bool headerSeen = false;
    std::size_t start = 0;
    while (start < text.size()) {
        // The text ends in '\n', so a newline is always found and the substr length never comes
        // from npos.
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!headerSeen) {
            // The header must be the very first line, after any '\r' has been stripped.
            if (line != TableHeader)
                return damaged;
            headerSeen = true;
            continue;
        }
        if (line.empty())
            continue;
        const std::vector<std::string_view> cells = cellsOf(line);
        if (cells.size() != 20)
            return damaged;
        DrawResult r;
        const auto draw = plainDigits(cells[0]);
        // Draw numbers must rise strictly, which also rules out a draw appearing twice.
        if (!draw || *draw < 1 || *draw > 999999 || (!results.empty() && *draw <= results.back().draw))
            return damaged;
        r.draw = static_cast<std::int32_t>(*draw);
        // Taken as written; resultProblem judges the date below.
        r.date = std::string(cells[1]);
        // An empty cell stays unknown, and a non-empty cell must be plain digits.
        auto value = [&](std::string_view cell, std::optional<std::int64_t>& out) {
            if (cell.empty())
                return true;
            out = plainDigits(cell);
            return out.has_value();
        };
        std::array<std::optional<std::int64_t>, 7> numbers;
        for (std::size_t i = 0; i < 7; ++i)
            if (!value(cells[2 + i], numbers[i]))
                return damaged;
        const bool anyNumber =
            std::any_of(numbers.begin(), numbers.begin() + 6, [](auto& n) { return n.has_value(); });
        const bool allNumbers =
            std::all_of(numbers.begin(), numbers.begin() + 6, [](auto& n) { return n.has_value(); });
        // The six numbers are either all present or all absent.
        if (anyNumber != allNumbers)
            return damaged;
        if (allNumbers) {
            std::array<std::int32_t, 6> n{};
            for (std::size_t i = 0; i < 6; ++i)
                n[i] = static_cast<std::int32_t>(std::min<std::int64_t>(*numbers[i], 99));
            r.numbers = n;
        }
        if (numbers[6])
            r.bonus = static_cast<std::int32_t>(std::min<std::int64_t>(*numbers[6], 99));
        for (std::size_t k = 0; k < ResultRanks; ++k)
            if (!value(cells[9 + k], r.winners[k]) || !value(cells[14 + k], r.prizes[k]))
                return damaged;
        if (!value(cells[19], r.carryover))
            return damaged;
        if (resultProblem(r))
            return damaged;
        results.push_back(std::move(r));
    }
    if (!headerSeen)
        return damaged;
    return results;
}

// Writes the header, then one CRLF line for each result, with unknown values as empty cells and
// numbers without leading zeros, so that parseResultsTable reads the text back.
std::string formatResultsTable(const std::vector<DrawResult>& results) {
    std::string out(TableHeader);
    out += "\r\n";
    for (const DrawResult& r : results) {
        out += std::to_string(r.draw) + "," + r.date;
        for (std::size_t i = 0; i < 6; ++i)
            out += "," + (r.numbers ? std::to_string((*r.numbers)[i]) : std::string());
        out += "," + (r.bonus ? std::to_string(*r.bonus) : std::string());
        for (const auto& w : r.winners)
            out += "," + cellText(w);
        for (const auto& p : r.prizes)
            out += "," + cellText(p);
        out += "," + cellText(r.carryover) + "\r\n";
    }
    return out;
}

std::filesystem::path defaultResultsStorePath() {
    const std::filesystem::path folder = userDataFolder();
    // An empty folder gives an empty path, not a bare file name.
    return folder.empty() ? folder : folder / ResultsStoreFileName;
}

namespace {

// The shipped layer: the start folder's table, else the shipped folder's, else the copy
// built in. A table that cannot be used is reported and the built-in copy stands in.
std::vector<DrawResult> shippedResults(const DataFolders& folders, std::string& warning) {
    // The start folder is tried before the shipped one; the error_code form of the check makes an
    // unreadable folder count as absent.
    for (const std::filesystem::path& folder : {folders.start, folders.shipped}) {
        if (folder.empty())
            continue;
        std::error_code ec;
        const std::filesystem::path path = folder / ResultsTableFileName;
        if (!std::filesystem::is_regular_file(path, ec))
            continue;
        try {
            Outcome<std::vector<DrawResult>> table =
                parseResultsTable(readFileBytes(path, ResultsTableReadLimit));
            if (table.ok())
                return std::move(*table);
            warning = path.string() + ": " + table.message();
        } catch (const FileError& e) {
            warning = e.what();
        } catch (const std::bad_alloc&) {
            warning = results_text::OutOfMemory;
        }
        // The first table found decides: when it fails, the shipped folder's table is not tried,
        // and the built-in copy is used.
        break;
    }
    Outcome<std::vector<DrawResult>> builtin = parseResultsTable(builtinResultsTableText());
    // Should the built-in copy fail, the shipped layer is empty.
    return builtin.ok() ? std::move(*builtin) : std::vector<DrawResult>{};
}

} // namespace

ResultsRecord loadResultsRecord(const DataFolders& folders, const std::filesystem::path& storePath) {
    ResultsRecord record;
    std::string tableWarning;
    for (DrawResult& r : shippedResults(folders, tableWarning))
        record.draws.emplace(r.draw, std::move(r));
    if (!storePath.empty()) {
        Outcome<std::vector<DrawResult>> own = readResultsStore(storePath);
        if (own.ok()) {
            // The player's values win; the shipped table fills what they lack.
            for (const DrawResult& r : *own) {
                // The player's value is passed as stored, so it is kept and the shipped table only
                // fills its gaps.
                auto [it, fresh] = record.draws.emplace(r.draw, r);
                if (!fresh)
                    it->second = completedResult(r, it->second);
            }
        } else {
            // An unreadable store leaves the shipped values on their own and is reported as a
            // warning.
            record.warning = results_text::partReadText(own.message());
        }
    }
    if (!tableWarning.empty()) {
        const std::string part = results_text::partReadText(tableWarning);
        // The store's warning comes first, and the table's follows on a new line.
        record.warning = record.warning.empty() ? part : record.warning + "\n" + part;
    }
    return record;
}

std::filesystem::path resultsStorePath(const DataFolders& folders) {
    // An empty user folder falls back to the default store path.
    return folders.user.empty() ? defaultResultsStorePath() : folders.user / ResultsStoreFileName;
}

ResultsRecord loadResultsRecord(const DataFolders& folders) {
    return loadResultsRecord(folders, resultsStorePath(folders));
}

// Gives the draw, the date or "?", the six numbers in two digits, the bonus, then winners, prizes
// and carry-over with "?" for each unknown value, e.g. "5 ? ?,?,?,?,?,? bonus=? …".
std::string resultsListLine(const DrawResult& r) {
    std::string line = std::to_string(r.draw) + " " + (r.date.empty() ? "?" : r.date) + " ";
    for (std::size_t i = 0; i < 6; ++i) {
        if (i)
            line += ",";
        if (r.numbers) {
            const std::int32_t n = (*r.numbers)[i];
            line += (n < 10 ? "0" : "") + std::to_string(n);
        } else {
            line += "?";
        }
    }
    line += " bonus=";
    if (r.bonus)
        line += (*r.bonus < 10 ? "0" : "") + std::to_string(*r.bonus);
    else
        line += "?";
    line += " winners=";
    for (std::size_t k = 0; k < ResultRanks; ++k)
        line += (k ? "," : "") + amountText(r.winners[k]);
    line += " prizes=";
    for (std::size_t k = 0; k < ResultRanks; ++k)
        line += (k ? "," : "") + amountText(r.prizes[k]);
    line += " carryover=" + amountText(r.carryover);
    return line;
}

} // namespace tsumugi

#include "coverage/prize_table.h"

#include "common/files.h"
#include "coverage/coverage_texts.h"
#include "judge/judgement.h"

#include <new>
#include <string>
#include <vector>

namespace tsumugi {

namespace {

constexpr std::string_view Header = "draw,rank1,rank2,rank3,rank4,rank5";

bool digitsOnly(std::string_view s) {
    if (s.empty() || s.size() > 12)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::vector<std::string_view> cells(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return out;
        start = comma + 1;
    }
}

// What every real draw shows: 5等 is a fixed 1,000円, and a rank pays at least what any
// rank below it pays, except that a shared prize may pass the one directly above it (2等
// above 1等 when 1等 had many winners, 3等 above 2等 when 2等 had).
bool plausible(const DrawPrizes& prizes) {
    if (prizes[4] && *prizes[4] != FifthPrize)
        return false;
    for (std::size_t high = 0; high < 5; ++high)
        for (std::size_t low = high + 1; low < 5; ++low) {
            const bool mayPass = low == high + 1 && low <= 2;
            if (prizes[high] && prizes[low] && *prizes[low] > *prizes[high] && !mayPass)
                return false;
        }
    return true;
}

} // namespace

Outcome<PrizeTable> parsePrizeTable(std::string_view text) {
    const Refusal damaged{coverage_text::PrizeFileDamaged};
    // A table cut short would be read as a shorter last amount: the last line must be whole.
    if (text.empty() || text.back() != '\n')
        return damaged;
    PrizeTable table;
    bool headerSeen = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!headerSeen) {
            if (line != Header)
                return damaged;
            headerSeen = true;
            continue;
        }
        if (line.empty())
            continue;
        const std::vector<std::string_view> row = cells(line);
        if (row.size() != 6 || !digitsOnly(row[0]))
            return damaged;
        const std::int64_t draw = std::stoll(std::string(row[0]));
        if (draw < 1 || draw > 999999 || table.draws.count(static_cast<std::int32_t>(draw)))
            return damaged;
        DrawPrizes prizes;
        for (std::size_t r = 0; r < 5; ++r) {
            if (row[r + 1].empty())
                continue;
            if (!digitsOnly(row[r + 1]))
                return damaged;
            prizes[r] = std::stoll(std::string(row[r + 1]));
            if (*prizes[r] == 0) // a rank that had winners paid them something
                return damaged;
        }
        if (!plausible(prizes))
            return damaged;
        table.draws.emplace(static_cast<std::int32_t>(draw), prizes);
    }
    if (!headerSeen)
        return damaged;
    return table;
}

Outcome<PrizeTable> loadPrizeTable(const DataFolders& folders) {
    for (const std::filesystem::path& folder : {folders.start, folders.shipped}) {
        if (folder.empty())
            continue;
        std::error_code ec;
        const std::filesystem::path path = folder / PrizeTableFileName;
        if (!std::filesystem::is_regular_file(path, ec))
            continue;
        try {
            return parsePrizeTable(readFileBytes(path, PrizeTableReadLimit));
        } catch (const FileError& e) {
            return Refusal{e.what()};
        } catch (const std::bad_alloc&) {
            return Refusal{coverage_text::OutOfMemory};
        }
    }
    return parsePrizeTable(builtinPrizeTableText());
}

} // namespace tsumugi

#include "coverage/prize_table.h"

#include "coverage/coverage_texts.h"

#include <fstream>
#include <iterator>
#include <sstream>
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

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

} // namespace

Outcome<PrizeTable> parsePrizeTable(std::string_view text) {
    const Refusal damaged{coverage_text::PrizeFileDamaged};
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
        }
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
        if (std::optional<std::string> text = readWholeFile(path))
            return parsePrizeTable(*text);
        return Refusal{coverage_text::PrizeFileDamaged};
    }
    return parsePrizeTable(builtinPrizeTableText());
}

} // namespace tsumugi

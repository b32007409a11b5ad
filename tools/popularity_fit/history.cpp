/*
 * Loads the published draw history from three CSV files in a folder into a History whose draws run
 * 1, 2, ... without gaps. Each file's header line is dropped, rows are split on commas, every
 * field is read as a non-negative whole number, and malformed input throws std::runtime_error
 * naming the file and the draw. draws.csv is read first because it fixes how many draws exist.
 * prizes.csv is then gathered by draw so that each winners.csv row can take its prizes. Only draws
 * with a winners row become known.
 */
#include "history.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace popfit {

namespace {

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ','))
        out.push_back(field);
    // std::getline gives no empty field after a final comma. So "1,2," would split into two fields
    // without this line; with it there are three.
    if (!line.empty() && line.back() == ',')
        out.emplace_back();
    return out;
}

long long toNumber(const std::string& text, const std::string& where) {
    // An empty field, such as a blank carry-over, reads as 0 instead of failing.
    if (text.empty())
        return 0;
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text must be consumed, so "12x" is rejected, and negative values are refused.
    // Failures inside stoll also land here, because they set used to 0.
    if (used != text.size() || value < 0)
        throw std::runtime_error(where + ": not a number: " + text);
    return value;
}

// Rows of a CSV after its header, each with `columns` fields.
std::vector<std::vector<std::string>> rows(const std::filesystem::path& file, std::size_t columns) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot open");
    std::vector<std::vector<std::string>> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Strips the CR that CRLF files leave at the end of each line, so the last field still
        // parses.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 || line.empty())
            continue;
        auto f = fields(line);
        if (f.size() != columns)
            throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": expected " +
                                     std::to_string(columns) + " fields");
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace

History readHistory(const std::filesystem::path& folder) {
    History history;
    for (const auto& f : rows(folder / "draws.csv", 9)) {
        DrawFacts d;
        const std::string where = "draws.csv draw " + f[0];
        d.draw = static_cast<int>(toNumber(f[0], where));
        for (std::size_t i = 0; i < 6; ++i) {
            d.numbers[i] = static_cast<int>(toNumber(f[2 + i], where));
            // Each of the six numbers must lie in 1..43. A bonus number of 0 or 44 would not be
            // checked, since the bonus field is never read.
            if (d.numbers[i] < 1 || d.numbers[i] > 43)
                throw std::runtime_error(where + ": number out of range");
        }
        // The draw number is checked after the numbers. For example, a row numbered 4 after two
        // data rows, where 3 is expected, throws here.
        if (d.draw != static_cast<int>(history.draws.size()) + 1)
            throw std::runtime_error(where + ": draws must run 1, 2, ... without gaps");
        history.draws.push_back(d);
    }
    std::map<int, std::array<long long, 5>> prizes;
    for (const auto& f : rows(folder / "prizes.csv", 6)) {
        const std::string where = "prizes.csv draw " + f[0];
        std::array<long long, 5> p{};
        for (std::size_t i = 0; i < 5; ++i)
            p[i] = toNumber(f[1 + i], where);
        // Keyed by draw number. A later row for the same draw replaces the earlier one, and prize
        // rows for draws with no winners row are never used.
        prizes[static_cast<int>(toNumber(f[0], where))] = p;
    }
    for (const auto& f : rows(folder / "winners.csv", 7)) {
        const std::string where = "winners.csv draw " + f[0];
        const int draw = static_cast<int>(toNumber(f[0], where));
        if (draw < 1 || draw > static_cast<int>(history.draws.size()))
            throw std::runtime_error(where + ": no such draw in draws.csv");
        // The range check just above keeps this index inside draws.
        DrawFacts& d = history.draws[static_cast<std::size_t>(draw - 1)];
        for (std::size_t i = 0; i < 5; ++i)
            d.winners[i] = toNumber(f[1 + i], where);
        const auto p = prizes.find(draw);
        if (p == prizes.end())
            throw std::runtime_error(where + ": no prizes for this draw");
        d.prizes = p->second;
        d.carryOut = toNumber(f[6], where);
        d.known = true;
    }
    return history;
}

} // namespace popfit

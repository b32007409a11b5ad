/*
 * Keeps search results on disk in two forms and converts between them. Each (level, n) cell lives
 * in its own text file in a store directory, with its tickets as bit masks over item indices, and
 * mergeCell replaces a stored cell only with a shorter list. The shipped template files are
 * binary: 45 lists of patterns whose entries are codes 100 + index, and toPatterns and toTickets
 * convert between masks and those patterns, with toTickets rejecting bad codes. Both writers go
 * through a .tmp file and a rename, and readBestKnown supplies reference counts keyed by (level,
 * n) like the cells.
 */
#include "template_store.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// E.g. level 2, n 10 gives "L2_N10.txt" inside store.
fs::path cellPath(const fs::path& store, int level, int n) {
    return store / ("L" + std::to_string(level) + "_N" + std::to_string(n) + ".txt");
}

bool readCell(const fs::path& file, CellResult& cell) {
    std::ifstream in(file);
    if (!in)
        return false;
    // Resets the out-parameter so nothing from an earlier cell survives a file that lacks some
    // keys.
    cell = CellResult{};
    std::string line;
    bool inTickets = false;
    while (std::getline(in, line)) {
        // Blank and '#' lines are skipped in both the header and the ticket section.
        if (line.empty() || line[0] == '#')
            continue;
        if (inTickets) {
            std::istringstream items(line);
            std::uint32_t mask = 0;
            int v = 0;
            // Each ticket line lists item indices, e.g. "0 2 5" sets bits 0, 2 and 5, giving mask
            // 0x25.
            while (items >> v)
                mask |= 1u << v;
            cell.tickets.push_back(mask);
            continue;
        }
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "level")
            cell.level = std::stoi(value);
        else if (key == "n")
            cell.n = std::stoi(value);
        else if (key == "command")
            cell.command = value;
        else if (key == "seconds")
            cell.seconds = std::stod(value);
        else if (key == "tickets")
            inTickets = true;
    }
    // A file that opens but lacks a positive level or n counts as unreadable.
    return cell.level > 0 && cell.n > 0;
}

bool mergeCell(const fs::path& store, const CellResult& cell) {
    const fs::path file = cellPath(store, cell.level, cell.n);
    CellResult old;
    // Ties keep the stored cell, so an equally short later result does not replace its command and
    // time; a missing or unreadable file lets the new cell through.
    if (readCell(file, old) && old.tickets.size() <= cell.tickets.size())
        return false;
    fs::create_directories(store);
    // Writing to a sibling .tmp and renaming it over the cell means a failed write leaves the old
    // file in place.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "# tsumugi-template-gen cell\n";
        out << "level " << cell.level << "\n";
        out << "n " << cell.n << "\n";
        out << "count " << cell.tickets.size() << "\n";
        out << "command " << cell.command << "\n";
        out << "seconds " << cell.seconds << "\n";
        out << "tickets\n";
        for (std::uint32_t mask : cell.tickets) {
            const char* sep = "";
            // Bits are written in ascending order, the form readCell reads back.
            for (int v = 0; v < 32; ++v) {
                if (mask & (1u << v)) {
                    out << sep << v;
                    sep = " ";
                }
            }
            out << "\n";
        }
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, file);
    return true;
}

void writeTemplateFile(const fs::path& file, const TemplateLists& lists) {
    std::string bytes;
    auto put = [&](std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    for (const auto& list : lists) {
        const auto n = static_cast<std::uint32_t>(list.size());
        // Counts up to 0xFFFE take two bytes; 0xFFFF itself is the escape, so n = 70000 becomes FF
        // FF followed by 70 11 01 00.
        if (n < 0xFFFF) {
            put(n, 2);
        } else {
            put(0xFFFF, 2);
            put(n, 4);
        }
        for (const auto& pattern : list) {
            // Each code is stored as its two's-complement bit pattern in four little-endian bytes.
            for (std::int32_t v : pattern)
                put(static_cast<std::uint32_t>(v), 4);
        }
    }
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, file);
}

bool readTemplateFile(const fs::path& file, TemplateLists& lists, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pos = 0;
    auto get = [&](int size, std::uint32_t& v) {
        // pos never exceeds bytes.size(), so this subtraction cannot wrap.
        if (bytes.size() - pos < static_cast<std::size_t>(size))
            return false;
        v = 0;
        for (int i = 0; i < size; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
        pos += static_cast<std::size_t>(size);
        return true;
    };
    for (int l = 0; l < kTemplateLists; ++l) {
        std::uint32_t n = 0;
        if (!get(2, n) || (n == 0xFFFF && !get(4, n))) {
            error = "list " + std::to_string(l) + ": count cut short";
            return false;
        }
        // Each pattern takes 24 bytes; checking n*24 in 64 bits against what is left rejects a
        // false count before assign allocates, and is why the reads of pattern values below need
        // no check of their own.
        if (static_cast<std::uint64_t>(n) * 24 > bytes.size() - pos) {
            error = "list " + std::to_string(l) + ": count larger than the file";
            return false;
        }
        // Lists read before a later failure stay filled in lists.
        lists[l].assign(n, {});
        for (auto& pattern : lists[l]) {
            for (auto& v : pattern) {
                std::uint32_t raw = 0;
                get(4, raw);
                v = static_cast<std::int32_t>(raw);
            }
        }
    }
    // The format has no end marker, so bytes left after list 44 are the only sign of a longer or
    // misaligned file.
    if (pos != bytes.size()) {
        error = "trailing bytes after the last list";
        return false;
    }
    return true;
}

std::vector<std::array<std::int32_t, 6>> toPatterns(const std::vector<std::uint32_t>& tickets) {
    std::vector<std::array<std::int32_t, 6>> patterns;
    for (std::uint32_t mask : tickets) {
        std::array<std::int32_t, 6> p{};
        int k = 0;
        // Lowest set bit first, stopping at six, e.g. mask 0x3F gives codes 100..105.
        for (int v = 0; v < 32 && k < 6; ++v) {
            if (mask & (1u << v))
                p[k++] = kPlaceholderBase + v;
        }
        patterns.push_back(p);
    }
    return patterns;
}

bool toTickets(const std::vector<std::array<std::int32_t, 6>>& patterns, int n,
               std::vector<std::uint32_t>& tickets, std::string& error) {
    tickets.clear();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        std::uint32_t mask = 0;
        for (std::int32_t v : patterns[i]) {
            if (v < kPlaceholderBase || v >= kPlaceholderBase + n) {
                error = "pattern " + std::to_string(i) + ": code " + std::to_string(v) + " out of range";
                return false;
            }
            mask |= 1u << (v - kPlaceholderBase);
        }
        // A repeated code sets the same bit twice, so e.g. 100,100,101,102,103,104 leaves five
        // bits set and is rejected.
        if (__builtin_popcount(mask) != 6) {
            error = "pattern " + std::to_string(i) + ": repeated code";
            return false;
        }
        tickets.push_back(mask);
    }
    return true;
}

std::map<std::pair<int, int>, int> readBestKnown(const fs::path& tsv) {
    std::map<std::pair<int, int>, int> best;
    std::ifstream in(tsv);
    if (!in)
        throw std::runtime_error("cannot read " + tsv.string());
    std::string line;
    // The first line holds column names and is skipped.
    std::getline(in, line); // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string v, t, guarantee, level, blocks;
        // Columns are v, t, guarantee, level and blocks, tab separated; rows with fewer than five
        // fields are skipped, and std::stoi throws on a field that is not a number.
        if (!std::getline(fields, v, '\t') || !std::getline(fields, t, '\t') ||
            !std::getline(fields, guarantee, '\t') || !std::getline(fields, level, '\t') ||
            !std::getline(fields, blocks, '\t'))
            continue;
        // Keyed by (level, v) to match the cells; a repeated key keeps the last row.
        best[{std::stoi(level), std::stoi(v)}] = std::stoi(blocks);
    }
    return best;
}

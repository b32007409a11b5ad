#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One searched cell: reduction level (guarantee 6 - level) over n items.
struct CellResult {
    int level = 0;
    int n = 0;
    std::vector<std::uint32_t> tickets; // bit masks over the n items
    std::string command;                // the generator command line that produced it
    double seconds = 0;
};

constexpr int kTemplateLists = 45;
constexpr int kPlaceholderBase = 100;

inline int listIndex(int level, int n) {
    return (level - 1) * 15 + (n - 6);
}

std::filesystem::path cellPath(const std::filesystem::path& store, int level, int n);
bool readCell(const std::filesystem::path& file, CellResult& cell);
// Keeps the stored cell unless the new one has fewer tickets. Returns true when written.
bool mergeCell(const std::filesystem::path& store, const CellResult& cell);

// The template file layout: 45 lists, each a count (16-bit LE, or 0xFFFF and a
// 32-bit LE count) followed by that many patterns of six 32-bit LE integers.
using TemplateLists = std::array<std::vector<std::array<std::int32_t, 6>>, kTemplateLists>;
void writeTemplateFile(const std::filesystem::path& file, const TemplateLists& lists);
bool readTemplateFile(const std::filesystem::path& file, TemplateLists& lists, std::string& error);

std::vector<std::array<std::int32_t, 6>> toPatterns(const std::vector<std::uint32_t>& tickets);
// Returns false (and says why) unless every pattern holds six distinct codes 100..100+n-1.
bool toTickets(const std::vector<std::array<std::int32_t, 6>>& patterns, int n,
               std::vector<std::uint32_t>& tickets, std::string& error);

// Best known ticket counts, keyed by (level, n), from the reference table.
std::map<std::pair<int, int>, int> readBestKnown(const std::filesystem::path& tsv);

#pragma once

#include "patterns/pattern.h"

#include <array>
#include <filesystem>

namespace tsumugi {

inline constexpr int TemplateListCount = 45;

// The 45 template lists of a template file. List (level - 1) * 15 + (n - 6) is the
// template for reduction level 1..3 over n = 6..20 numbers; entries 100 + k stand for
// the k-th number of the shuffled selection.
struct PatternTemplateTable {
    std::array<PatternList, TemplateListCount> lists;

    static int listIndex(int level, int n) { return (level - 1) * 15 + (n - 6); }
    PatternList& forLevel(int level, int n) { return lists[static_cast<std::size_t>(listIndex(level, n))]; }
    const PatternList& forLevel(int level, int n) const {
        return lists[static_cast<std::size_t>(listIndex(level, n))];
    }
};

enum class TemplateLoad {
    Missing,            // the file could not be opened
    Opened,             // read to the end
    ReadErrorAfterOpen, // opened, but ended early or was damaged: the lists read so far are kept
};

// Reads the 45 lists in order. Lists not reached stay empty.
TemplateLoad loadPatternTemplates(const std::filesystem::path& path, PatternTemplateTable& table);

} // namespace tsumugi

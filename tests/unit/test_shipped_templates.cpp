// The template files shipped in data/ must keep the promise of their level: every
// 6-subset of the N codes meets some ticket in at least 6 - level codes. Checked
// exhaustively, through the program's own loader, against the counts that
// data/templates.md records for each list.

#include "lotto_bounds.h"
#include "patterns/templates.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tsumugi {
namespace {

const std::filesystem::path DataDir = std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data";

constexpr int PlaceholderBase = 100;
constexpr int PredictionItems = 24;
constexpr int PredictionLevel = 2;

struct Cell {
    int level;
    int n;
};

Cell reductionCell(int list) {
    return {list / 15 + 1, list % 15 + 6};
}

// Ticket counts and lower bounds recorded in templates.md, keyed by (level, N). The
// reduction table's rows are "| level | N | guarantee | tickets | ...", the prediction
// table's "| list | N | guarantee | tickets | ...", told apart by the section they stand
// in; the lower bound is found by its column title.
struct RecordedCounts {
    std::map<std::pair<int, int>, std::size_t> reduction;
    std::map<int, std::size_t> prediction; // by list number
    std::map<std::pair<int, int>, std::uint64_t> reductionBound;
    std::map<int, std::uint64_t> predictionBound;
};

RecordedCounts readRecordedCounts() {
    RecordedCounts counts;
    std::ifstream in(DataDir / "templates.md");
    std::string line;
    std::string section;
    std::size_t boundColumn = 0;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            section = line.substr(3);
            continue;
        }
        if (line.rfind("| ", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|'))
            cells.push_back(cell);
        if (cells.size() < 4)
            continue;
        if (cells[0].find("level") != std::string::npos || cells[0].find("list") != std::string::npos) {
            boundColumn = 0;
            for (std::size_t c = 0; c < cells.size(); ++c)
                if (cells[c].find("lower bound") != std::string::npos)
                    boundColumn = c;
            continue;
        }
        try {
            const int first = std::stoi(cells[0]);
            const int n = std::stoi(cells[1]);
            const auto tickets = static_cast<std::size_t>(std::stoul(cells[3]));
            const bool hasBound = boundColumn > 0 && boundColumn < cells.size();
            if (section == "Zazo6PA.dat") {
                counts.reduction[{first, n}] = tickets;
                if (hasBound)
                    counts.reductionBound[{first, n}] = std::stoull(cells[boundColumn]);
            } else if (section == "Zazo6PYA.dat") {
                counts.prediction[first] = tickets;
                if (hasBound)
                    counts.predictionBound[first] = std::stoull(cells[boundColumn]);
            }
        } catch (const std::exception&) {
            // header or ruler row
        }
    }
    return counts;
}

// Every pattern: six distinct codes 100..100+n-1. Returns the tickets as masks over n items.
std::vector<std::uint32_t> checkedTickets(const PatternList& list, int n) {
    std::vector<std::uint32_t> masks;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::uint32_t mask = 0;
        for (int j = 0; j < 6; ++j) {
            const std::int32_t code = list[i][j];
            EXPECT_GE(code, PlaceholderBase) << "pattern " << i;
            EXPECT_LT(code, PlaceholderBase + n) << "pattern " << i;
            if (code >= PlaceholderBase && code < PlaceholderBase + n)
                mask |= 1u << (code - PlaceholderBase);
        }
        EXPECT_EQ(std::popcount(mask), 6) << "pattern " << i << " repeats a code";
        masks.push_back(mask);
    }
    return masks;
}

// How many 6-subsets of n items meet no ticket in `least` items or more; the first one
// found is reported in `example` (as a mask).
std::uint64_t uncoveredSubsets(int n, int least, const std::vector<std::uint32_t>& tickets,
                               std::uint32_t& example) {
    std::uint64_t uncovered = 0;
    for (std::uint32_t subset = (1u << 6) - 1; subset < (1u << n);) {
        bool met = false;
        for (std::uint32_t t : tickets) {
            if (std::popcount(t & subset) >= least) {
                met = true;
                break;
            }
        }
        if (!met && uncovered++ == 0)
            example = subset;
        // next mask with the same number of bits (Gosper)
        const std::uint32_t low = subset & (~subset + 1);
        const std::uint32_t ripple = subset + low;
        subset = ripple | (((subset ^ ripple) >> 2) / low);
    }
    return uncovered;
}

std::string codes(std::uint32_t mask) {
    std::string text;
    for (int k = 0; k < 32; ++k)
        if (mask & (1u << k))
            text += std::to_string(PlaceholderBase + k) + " ";
    return text;
}

// The file holds exactly the 45 lists and nothing after them.
std::uintmax_t encodedSize(const PatternTemplateTable& table) {
    std::uintmax_t size = 0;
    for (const PatternList& list : table.lists)
        size += (list.size() < 0xFFFF ? 2 : 6) + 24 * list.size();
    return size;
}

// Loaded once for all the tests below.
struct ShippedFiles {
    PatternTemplateTable reduction;
    PatternTemplateTable prediction;
    TemplateLoad reductionLoad;
    TemplateLoad predictionLoad;
    RecordedCounts recorded;

    ShippedFiles()
        : reductionLoad(loadPatternTemplates(DataDir / "Zazo6PA.dat", reduction)),
          predictionLoad(loadPatternTemplates(DataDir / "Zazo6PYA.dat", prediction)),
          recorded(readRecordedCounts()) {}
};

const ShippedFiles& shipped() {
    static const ShippedFiles files;
    return files;
}

TEST(ShippedTemplates, BothFilesReadCompletely) {
    const auto& [reduction, prediction, reductionLoad, predictionLoad, recorded] = shipped();
    ASSERT_EQ(reductionLoad, TemplateLoad::Opened);
    ASSERT_EQ(predictionLoad, TemplateLoad::Opened);
    EXPECT_EQ(std::filesystem::file_size(DataDir / "Zazo6PA.dat"), encodedSize(reduction));
    EXPECT_EQ(std::filesystem::file_size(DataDir / "Zazo6PYA.dat"), encodedSize(prediction));
    EXPECT_EQ(recorded.reduction.size(), 45u) << "templates.md should record every reduction list";
}

class ShippedReductionList : public testing::TestWithParam<int> {};

TEST_P(ShippedReductionList, KeepsItsGuarantee) {
    const auto& [reduction, prediction, reductionLoad, predictionLoad, recorded] = shipped();
    ASSERT_EQ(reductionLoad, TemplateLoad::Opened);
    const Cell cell = reductionCell(GetParam());
    SCOPED_TRACE("level " + std::to_string(cell.level) + ", N " + std::to_string(cell.n));
    const PatternList& list = reduction.forLevel(cell.level, cell.n);
    if (cell.n == 6) {
        // Six ticked numbers make one ticket: the list is left empty so the generation
        // gives that ticket in ascending order instead of a template's shuffled one.
        EXPECT_TRUE(list.empty());
        return;
    }
    ASSERT_FALSE(list.empty());

    const auto tickets = checkedTickets(list, cell.n);
    std::uint32_t example = 0;
    EXPECT_EQ(uncoveredSubsets(cell.n, 6 - cell.level, tickets, example), 0u)
        << "e.g. no ticket meets {" << codes(example) << "} in " << 6 - cell.level;

    const auto it = recorded.reduction.find({cell.level, cell.n});
    ASSERT_NE(it, recorded.reduction.end()) << "no count in templates.md";
    EXPECT_LE(list.size(), it->second);

    // No list can beat the lower bound; the page shows the generator's figure.
    const std::uint64_t bound = lotto_bounds::lowerBound(cell.n, 6 - cell.level);
    EXPECT_GE(list.size(), bound);
    const auto recordedBound = recorded.reductionBound.find({cell.level, cell.n});
    ASSERT_NE(recordedBound, recorded.reductionBound.end()) << "no lower bound in templates.md";
    EXPECT_EQ(recordedBound->second, bound);
}

INSTANTIATE_TEST_SUITE_P(AllLists, ShippedReductionList, testing::Range(0, TemplateListCount),
                         [](const testing::TestParamInfo<int>& info) {
                             const Cell cell = reductionCell(info.param);
                             std::ostringstream name;
                             name << 'L' << cell.level << "_N" << cell.n;
                             return name.str();
                         });

// Figures worked out by hand. Counting: a "5 if 6" ticket over 20 items meets 1 + 6 * 14 =
// 85 of the 38,760 6-subsets, and 38,760 / 85 = 456; over 24 items a "4 if 6" ticket meets
// 2,404 of 134,596, so 56. Turán, "5 if 6" over 11 items: T(6..11, 6, 5) >= 1, 4, 11, 25,
// 50, 92 and 92 / C(6,5) gives 16, above the counting bound 462 / 31 -> 15. Over 8 items
// the counting bound 28 / 13 -> 3 is the larger; the best list there has 4 tickets. The
// Turán figures for 20 and 24 items follow the same recursion, worked out separately.
TEST(LottoLowerBound, HandWorkedCells) {
    struct Case {
        int n, t;
        std::uint64_t counting, turan, bound;
    };
    const Case cases[] = {
        {20, 5, 456, 517, 517}, {24, 4, 56, 66, 66}, {11, 5, 15, 16, 16}, {8, 5, 3, 2, 3}, {6, 3, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("N " + std::to_string(c.n) + ", t " + std::to_string(c.t));
        EXPECT_EQ(lotto_bounds::countingBound(c.n, c.t), c.counting);
        EXPECT_EQ(lotto_bounds::turanBound(c.n, c.t), c.turan);
        EXPECT_EQ(lotto_bounds::lowerBound(c.n, c.t), c.bound);
    }
}

TEST(ShippedTemplates, PredictionListCoversTheTop24) {
    const auto& [reduction, prediction, reductionLoad, predictionLoad, recorded] = shipped();
    ASSERT_EQ(predictionLoad, TemplateLoad::Opened);
    const PatternList& list = prediction.lists[0];
    ASSERT_FALSE(list.empty());
    const auto tickets = checkedTickets(list, PredictionItems);
    std::uint32_t example = 0;
    EXPECT_EQ(uncoveredSubsets(PredictionItems, 6 - PredictionLevel, tickets, example), 0u)
        << "e.g. no ticket meets {" << codes(example) << "} in " << 6 - PredictionLevel;

    ASSERT_EQ(recorded.prediction.count(0), 1u) << "no count in templates.md";
    EXPECT_LE(list.size(), recorded.prediction.at(0));
    const std::uint64_t bound = lotto_bounds::lowerBound(PredictionItems, 6 - PredictionLevel);
    EXPECT_GE(list.size(), bound);
    ASSERT_EQ(recorded.predictionBound.count(0), 1u) << "no lower bound in templates.md";
    EXPECT_EQ(recorded.predictionBound.at(0), bound);
    for (int l = 1; l < TemplateListCount; ++l)
        EXPECT_TRUE(prediction.lists[static_cast<std::size_t>(l)].empty()) << "list " << l;
}

} // namespace
} // namespace tsumugi

/*
 * Tests loadPatternTemplates against files built with ArchiveWriter, where each list is a count
 * followed by patterns of six 32-bit integers, and the lists come in order. The fixture gives
 * every test its own temporary folder. The helpers build sample bytes, check a loaded list against
 * them and prefill tables so that leftovers show. Loading must clear every list first, return
 * Missing, Opened or ReadErrorAfterOpen, keep only the lists read in full, and refuse a count the
 * file cannot hold.
 */
#include "common/archive.h"
#include "patterns/templates.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

class TemplateFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The random seed and the test name make the folder unique per test, so tests run side by
        // side do not share files.
        m_dir = fs::temp_directory_path() /
                ("tsumugi_templates_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path write(const std::string& bytes) {
        const fs::path path = m_dir / "Zazo6PA.dat";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path m_dir;
};

// List i holds i % 4 patterns (i*10 + k, 100, 101, ..., 104) for k = 0.., with list 7
// holding 0xFFFF patterns so that the long count form is read too.
std::string sampleBytes(std::size_t* endOfList = nullptr, int stopAfter = TemplateListCount) {
    std::ostringstream out;
    ArchiveWriter w(out);
    for (int i = 0; i < stopAfter; ++i) {
        const std::uint32_t n = i == 7 ? 0xFFFFu : static_cast<std::uint32_t>(i % 4);
        w.writeCount(n);
        for (std::uint32_t k = 0; k < n; ++k) {
            w.writeInt32(i * 10 + static_cast<std::int32_t>(k % 1000));
            for (int v = 100; v < 105; ++v)
                w.writeInt32(v);
        }
        // The stream position after each list lets the truncation tests cut at exact list
        // boundaries.
        if (endOfList)
            endOfList[i] = static_cast<std::size_t>(out.tellp());
    }
    return out.str();
}

void expectSampleList(const PatternTemplateTable& table, int i) {
    const PatternList& list = table.lists[static_cast<std::size_t>(i)];
    const std::size_t n = i == 7 ? 0xFFFFu : static_cast<std::size_t>(i % 4);
    ASSERT_EQ(list.size(), n) << "list " << i;
    for (std::size_t k = 0; k < n; ++k)
        ASSERT_EQ(list[k], Pattern(i * 10 + static_cast<int>(k % 1000), 100, 101, 102, 103, 104))
            << "list " << i;
}

// Three dummy patterns in every list show whether a load clears old entries rather than keeping
// them or appending to them.
PatternTemplateTable filledTable() {
    PatternTemplateTable table;
    for (PatternList& list : table.lists)
        list.assign(3, Pattern(1, 2, 3, 4, 5, 6));
    return table;
}

TEST_F(TemplateFile, MissingFileLeavesEveryListEmpty) {
    PatternTemplateTable table = filledTable();
    EXPECT_EQ(loadPatternTemplates(m_dir / "Zazo6PA.dat", table), TemplateLoad::Missing);
    for (const PatternList& list : table.lists)
        EXPECT_TRUE(list.empty());
    // A directory at the path counts as Missing, not as a read error.
    EXPECT_EQ(loadPatternTemplates(m_dir, table), TemplateLoad::Missing) << "a folder is not a template file";
}

TEST_F(TemplateFile, ReadsAllListsInOrder) {
    PatternTemplateTable table = filledTable();
    ASSERT_EQ(loadPatternTemplates(write(sampleBytes()), table), TemplateLoad::Opened);
    for (int i = 0; i < TemplateListCount; ++i)
        expectSampleList(table, i);
    // Placeholders are kept as they are; such a pattern is compared entry by entry.
    EXPECT_FALSE(table.lists[1][0].isRegular());
    EXPECT_EQ(&table.forLevel(1, 6), &table.lists[0]);
    // forLevel returns a reference into lists, so comparing addresses proves which list a level
    // and count select.
    EXPECT_EQ(&table.forLevel(2, 13), &table.lists[22]);
    EXPECT_EQ(&table.forLevel(3, 20), &table.lists[44]);
}

TEST_F(TemplateFile, EmptyFileAndEmptyListsAreNotTheSame) {
    PatternTemplateTable table;
    // An empty file opens, but its first count cannot be read. Zero bytes, enough for every count,
    // give Opened with all lists empty.
    EXPECT_EQ(loadPatternTemplates(write(""), table), TemplateLoad::ReadErrorAfterOpen);
    EXPECT_EQ(loadPatternTemplates(write(std::string(90, '\0')), table), TemplateLoad::Opened);
    for (const PatternList& list : table.lists)
        EXPECT_TRUE(list.empty());
}

TEST_F(TemplateFile, TruncatedFileKeepsTheListsReadSoFar) {
    std::size_t ends[TemplateListCount];
    const std::string full = sampleBytes(ends);
    struct Cut {
        std::size_t length;
        int completeLists;
    };
    // Twenty-four bytes are one pattern of six 32-bit integers. A list cut anywhere, even by one
    // byte, is dropped whole, and every list after it stays empty.
    const Cut cuts[] = {
        {ends[2] + 1, 3},   // inside the count of list 3
        {ends[3] - 5, 3},   // inside the last pattern of list 3
        {ends[7] - 24, 7},  // the long list one pattern short
        {ends[44] - 1, 44}, // the last byte missing
    };
    for (const Cut& cut : cuts) {
        PatternTemplateTable table = filledTable();
        ASSERT_EQ(loadPatternTemplates(write(full.substr(0, cut.length)), table),
                  TemplateLoad::ReadErrorAfterOpen)
            << cut.length;
        for (int i = 0; i < cut.completeLists; ++i)
            expectSampleList(table, i);
        for (int i = cut.completeLists; i < TemplateListCount; ++i)
            EXPECT_TRUE(table.lists[static_cast<std::size_t>(i)].empty())
                << "list " << i << " cut " << cut.length;
    }
}

TEST_F(TemplateFile, ImpossibleCountIsAnErrorNotAnAllocation) {
    std::size_t ends[TemplateListCount];
    std::string bytes = sampleBytes(ends, 2);
    // FF FF then 0x7FFFFFFF patterns, followed by a few bytes only.
    bytes += std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6) + std::string(48, '\x01');
    PatternTemplateTable table;
    // The count claims far more patterns than the remaining 48 bytes hold, so the load must fail
    // instead of reserving that much memory. Lists 0 and 1, read before it, stay loaded.
    EXPECT_EQ(loadPatternTemplates(write(bytes), table), TemplateLoad::ReadErrorAfterOpen);
    expectSampleList(table, 0);
    expectSampleList(table, 1);
    EXPECT_TRUE(table.lists[2].empty());
}

} // namespace
} // namespace tsumugi

#include "common/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tsumugi_files_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }
    static void put(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    int entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(m_dir))
            ++n;
        return n;
    }

    fs::path m_dir;
};

} // namespace

TEST_F(Files, ReadsEveryByte) {
    const std::string bytes("a\0\r\n\xFF\x1A"
                            "b",
                            7);
    put(m_dir / "x.bin", bytes);
    EXPECT_EQ(readFileBytes(m_dir / "x.bin"), bytes);
    put(m_dir / "empty.bin", "");
    EXPECT_EQ(readFileBytes(m_dir / "empty.bin"), "");
}

TEST_F(Files, MissingFileNamesThePath) {
    const fs::path missing = m_dir / "nothing.tsg";
    try {
        readFileBytes(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::NotFound);
        EXPECT_EQ(std::string(e.what()), missing.string() + " が見つかりませんでした。");
    }
    try {
        readFileBytes(m_dir);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(e.kind(), FileError::Kind::NotFound);
    }
}

TEST_F(Files, AtomicWriteReplacesAndLeavesNoTemporary) {
    const fs::path target = m_dir / "doc.tsg";
    put(target, "old contents");
    writeFileAtomically(target, [](std::ostream& out) { out << "new"; });
    EXPECT_EQ(readFileBytes(target), "new");
    EXPECT_EQ(entries(), 1);
}

TEST_F(Files, FailedWriteKeepsTheOldFileWhole) {
    const fs::path target = m_dir / "doc.tsg";
    put(target, "old contents");

    // The writer gives up half-way.
    EXPECT_THROW(writeFileAtomically(target,
                                     [](std::ostream& out) {
                                         out << "half";
                                         throw std::runtime_error("stop");
                                     }),
                 FileError);
    // The stream goes bad under the writer.
    EXPECT_THROW(writeFileAtomically(target,
                                     [](std::ostream& out) {
                                         out << "half";
                                         out.setstate(std::ios::badbit);
                                     }),
                 FileError);
    EXPECT_EQ(readFileBytes(target), "old contents");
    EXPECT_EQ(entries(), 1);
}

TEST_F(Files, WriteIntoAFolderThatCannotBeWrittenFails) {
    // A path below a plain file can never be created, whoever runs the test.
    put(m_dir / "plain", "x");
    EXPECT_THROW(writeFileAtomically(m_dir / "plain" / "doc.tsg", [](std::ostream& out) { out << "x"; }),
                 FileError);

    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path locked = m_dir / "locked";
    fs::create_directories(locked);
    put(locked / "doc.tsg", "old contents");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(writeFileAtomically(locked / "doc.tsg", [](std::ostream& out) { out << "new"; }), FileError);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(readFileBytes(locked / "doc.tsg"), "old contents");
}

/*
 * Tests readFileBytes and writeFileAtomically on POSIX, each test in a fresh temporary folder.
 * Reads must return exact bytes, refuse anything but regular files within a size bound, and throw
 * FileError whose kind and message name the path. Saves must replace contents while keeping the
 * file's mode and any symlink. When the writer, the folder or the file system fails, they must
 * throw FileError and leave the old file whole. No temporary file may remain either way. Child
 * processes carry the file-size-limit and possibly blocking cases.
 */
#include "common/files.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process id and the test name, so parallel runs and separate
        // tests never share a folder. Removing it first clears leftovers of an earlier run.
        m_dir = fs::temp_directory_path() / ("tsumugi_files_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        // Some tests lock folders, so owner permissions are restored before removal; the
        // error_code overloads keep TearDown from throwing.
        fs::permissions(m_dir, fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }
    static void put(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Counts only the top level of the test folder; after a save, 1 means no temporary file was
    // left beside the target.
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
    // The explicit length of 7 keeps the embedded NUL. The literal is split so that b is not
    // parsed as part of the \x1A escape. Together they check that no byte is translated or cut
    // off.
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
        // A folder exists but cannot be read as a file, so its error must be of another kind than
        // NotFound.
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
                                         // Output is written before the throw; the writer's
                                         // runtime_error must come out as FileError.
                                         out << "half";
                                         throw std::runtime_error("stop");
                                     }),
                 FileError);
    // The stream goes bad under the writer.
    EXPECT_THROW(writeFileAtomically(target,
                                     [](std::ostream& out) {
                                         // No exception here: the bad stream state alone must make
                                         // the save fail.
                                         out << "half";
                                         out.setstate(std::ios::badbit);
                                     }),
                 FileError);
    // After both failures the old contents are intact and no temporary entry remains.
    EXPECT_EQ(readFileBytes(target), "old contents");
    EXPECT_EQ(entries(), 1);
}

TEST_F(Files, WriteIntoAFolderThatCannotBeWrittenFails) {
    // A path below a plain file can never be created, whoever runs the test.
    put(m_dir / "plain", "x");
    EXPECT_THROW(writeFileAtomically(m_dir / "plain" / "doc.tsg", [](std::ostream& out) { out << "x"; }),
                 FileError);

    // Root included: a folder without write permission is left alone.
    const fs::path locked = m_dir / "locked";
    fs::create_directories(locked);
    put(locked / "doc.tsg", "old contents");
    // Owner read and execute only: the file stays readable, but no entry can be created or renamed
    // in the folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(writeFileAtomically(locked / "doc.tsg", [](std::ostream& out) { out << "new"; }), FileError);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(readFileBytes(locked / "doc.tsg"), "old contents");
}

namespace {

mode_t modeOf(const fs::path& p) {
    struct stat info {};
    // lstat describes a symlink itself rather than its target. 07777 keeps the permission, setuid,
    // setgid and sticky bits, and 0 stands for a failed lstat.
    return ::lstat(p.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

mode_t newFileMode() {
    // umask can only be read by setting it, so it is set to 0 and put straight back. A new file
    // gets 0666 minus the masked bits, for example 0644 under a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A process id that is certainly not running: a child that has ended and been reaped.
pid_t endedProcess() {
    // _exit ends the child without running its atexit handlers, and waitpid reaps it before the id
    // is returned.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void touchBack(const fs::path& p, int days) {
    // Moves the modification time back by whole days, so the file looks that much older.
    fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(24 * days));
}

} // namespace

// Every writer saves through this one routine: what it keeps, what it refuses, what it
// leaves behind.
TEST_F(Files, SaveCases) {
    const auto writeNew = [](std::ostream& out) { out << "new"; };
    struct Case {
        const char* name;
        // Lays out the folder and gives the path to save to.
        std::function<fs::path(const fs::path& dir)> prepare;
        std::function<void(std::ostream&)> write;
        // The message when the save must be refused; empty when it must succeed.
        std::function<std::string(const fs::path& dir)> refusal;
        // What else must hold afterwards.
        std::function<void(const fs::path& dir)> check;
    };
    // Returns a prepare step that writes old contents at name with the given mode and saves to
    // that path.
    const auto file = [](const char* name, mode_t mode) {
        return [name, mode](const fs::path& dir) {
            put(dir / name, "old contents");
            fs::permissions(dir / name, static_cast<fs::perms>(mode));
            return dir / name;
        };
    };
    // Checks that the new contents arrived and that the mode survived the replacement.
    const auto keeps = [](const char* name, mode_t mode) {
        return [name, mode](const fs::path& dir) {
            EXPECT_EQ(readFileBytes(dir / name), "new");
            EXPECT_EQ(modeOf(dir / name), mode);
        };
    };
    const auto untouched = [](const char* name) {
        return [name](const fs::path& dir) { EXPECT_EQ(readFileBytes(dir / name), "old contents"); };
    };
    const auto none = [](const fs::path&) { return std::string(); };
    // Forked once before the cases; the leftovers case uses this id for a save whose process has
    // ended.
    const pid_t ended = endedProcess();

    const std::vector<Case> cases = {
        {"new file", [](const fs::path& dir) { return dir / "doc.tsg"; }, writeNew, none,
         [](const fs::path& dir) {
             EXPECT_EQ(readFileBytes(dir / "doc.tsg"), "new");
             // A new file gets the mode 0666 minus the current umask.
             EXPECT_EQ(modeOf(dir / "doc.tsg"), newFileMode());
         }},
        {"private file", file("doc.tsg", 0600), writeNew, none, keeps("doc.tsg", 0600)},
        {"group file", file("doc.tsg", 0640), writeNew, none, keeps("doc.tsg", 0640)},
        {"program file", file("doc.tsg", 0755), writeNew, none, keeps("doc.tsg", 0755)},
        {"read-only file", file("doc.tsg", 0444), writeNew,
         [](const fs::path& dir) { return (dir / "doc.tsg").string() + " にアクセスできません。"; },
         [&](const fs::path& dir) {
             untouched("doc.tsg")(dir);
             // The refused save must leave the file's mode unchanged as well.
             EXPECT_EQ(modeOf(dir / "doc.tsg"), 0444u);
         }},
        {"symlink",
         [](const fs::path& dir) {
             fs::create_directories(dir / "real");
             put(dir / "real" / "doc.tsg", "old contents");
             fs::permissions(dir / "real" / "doc.tsg", static_cast<fs::perms>(0640));
             // The link is relative, and the check reads it back unchanged, so the save must write
             // through the link rather than replace the link with a regular file.
             fs::create_symlink("real/doc.tsg", dir / "link.tsg");
             return dir / "link.tsg";
         },
         writeNew, none,
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.tsg"));
             EXPECT_EQ(fs::read_symlink(dir / "link.tsg"), "real/doc.tsg");
             EXPECT_EQ(readFileBytes(dir / "real" / "doc.tsg"), "new");
             EXPECT_EQ(modeOf(dir / "real" / "doc.tsg"), 0640u);
             // One entry in real means no temporary file was left in the link target's folder.
             EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
         }},
        {"read-only folder",
         [](const fs::path& dir) {
             fs::create_directories(dir / "locked");
             put(dir / "locked" / "doc.tsg", "old contents");
             // 0555 blocks new entries in the folder while the file stays readable; the expected
             // message names the folder, not the file.
             fs::permissions(dir / "locked", static_cast<fs::perms>(0555));
             return dir / "locked" / "doc.tsg";
         },
         writeNew,
         [](const fs::path& dir) {
             return "フォルダー " + (dir / "locked").string() + " に書き込めません。";
         },
         [](const fs::path& dir) {
             // Write permission is restored first, so the folder can be emptied for the next case.
             fs::permissions(dir / "locked", static_cast<fs::perms>(0755));
             EXPECT_EQ(readFileBytes(dir / "locked" / "doc.tsg"), "old contents");
             EXPECT_EQ(std::distance(fs::directory_iterator(dir / "locked"), fs::directory_iterator()), 1);
         }},
        {"writer throws", file("doc.tsg", 0644),
         [](std::ostream& out) {
             out << std::string(200000, 'x');
             throw std::runtime_error("stop");
         },
         [](const fs::path& dir) { return (dir / "doc.tsg").string() + " に書き込めませんでした。"; },
         untouched("doc.tsg")},
        {"planted symlinks at temporary names",
         [](const fs::path& dir) {
             // All 1000 links point at victim, whose contents must survive the save.
             put(dir / "victim", "victim");
             // More names than this program has saved so far: the next save meets them.
             for (int n = 0; n < 1000; ++n)
                 fs::create_symlink(dir / "victim", dir / (".doc.tsg.tmp" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(n)));
             put(dir / "doc.tsg", "old contents");
             return dir / "doc.tsg";
         },
         writeNew, none,
         [](const fs::path& dir) {
             EXPECT_EQ(readFileBytes(dir / "doc.tsg"), "new");
             EXPECT_FALSE(fs::is_symlink(dir / "doc.tsg"));
             EXPECT_EQ(readFileBytes(dir / "victim"), "victim");
             // The planted links are removed so that the final scan for .tmp names passes.
             for (const auto& e : fs::directory_iterator(dir))
                 if (e.path().filename().string().starts_with(".doc.tsg.tmp"))
                     fs::remove(e.path());
         }},
        {"leftovers of killed saves",
         [ended](const fs::path& dir) {
             // Each leftover varies one thing: a temporary of the ended process, one of pid 1
             // dated two days back, a fresh one of the parent process, one belonging to another
             // file, and one whose suffix holds no number.
             put(dir / "doc.tsg", "old contents");
             put(dir / (".doc.tsg.tmp" + std::to_string(ended) + "-0"), "dead save");
             put(dir / ".doc.tsg.tmp1-7", "a day-old save of a live process id");
             touchBack(dir / ".doc.tsg.tmp1-7", 2);
             put(dir / (".doc.tsg.tmp" + std::to_string(::getppid()) + "-2"), "a save going on now");
             put(dir / (".other.tsg.tmp" + std::to_string(ended) + "-0"), "another file's");
             put(dir / ".doc.tsg.tmpnotes", "the user's own");
             return dir / "doc.tsg";
         },
         writeNew, none,
         [ended](const fs::path& dir) {
             // The check requires that this file's stale temporaries, the dead process's and the
             // old one, are deleted. The parent's fresh one, the other file's and the notes file
             // must remain.
             EXPECT_EQ(readFileBytes(dir / "doc.tsg"), "new");
             EXPECT_FALSE(fs::exists(dir / (".doc.tsg.tmp" + std::to_string(ended) + "-0")));
             EXPECT_FALSE(fs::exists(dir / ".doc.tsg.tmp1-7"));
             EXPECT_TRUE(fs::exists(dir / (".doc.tsg.tmp" + std::to_string(::getppid()) + "-2")));
             EXPECT_TRUE(fs::exists(dir / (".other.tsg.tmp" + std::to_string(ended) + "-0")));
             EXPECT_TRUE(fs::exists(dir / ".doc.tsg.tmpnotes"));
             for (const char* name : {".other.tsg.tmp", ".doc.tsg.tmp"})
                 for (const auto& e : fs::directory_iterator(dir))
                     if (e.path().filename().string().starts_with(name))
                         fs::remove(e.path());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, and its refusal text is built from the paths
        // before the save.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const fs::path path = c.prepare(m_dir);
        const std::string refusal = c.refusal(m_dir);
        try {
            writeFileAtomically(path, c.write);
            EXPECT_EQ(refusal, "") << "saved";
        } catch (const FileError& e) {
            // A thrown FileError must carry exactly the expected message. If a refusal is expected
            // but the save succeeds, the EXPECT_EQ above fails instead.
            EXPECT_EQ(e.what(), refusal);
        }
        c.check(m_dir);
        // Nothing but what the case laid out, and no temporary file.
        for (const auto& e : fs::recursive_directory_iterator(m_dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

// A write that fails part-way for the file system's reasons (a full disk, the file-size
// limit): reported, the old file whole, no temporary file. The limit is set in a child
// process, as tsumugi-cli and the desktop program run: SIGXFSZ ignored.
TEST_F(Files, SaveOverTheFileSizeLimitFails) {
    const fs::path target = m_dir / "doc.tsg";
    put(target, "old contents");
    const fs::path message = m_dir / "message.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal
        // ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both 4096 bytes, far below the 100000 the writer sends, while
        // the short message file still fits.
        rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string what = "saved";
        try {
            writeFileAtomically(target, [](std::ostream& out) { out << std::string(100000, 'x'); });
        } catch (const FileError& e) {
            what = e.what();
        }
        // The result goes through a file because the child's own EXPECTs would not reach the
        // parent's test. _exit then ends the child without running the test framework's shutdown.
        std::ofstream(message) << what;
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(readFileBytes(message), target.string() + " に書き込めませんでした。");
    EXPECT_EQ(readFileBytes(target), "old contents");
    // The message file is removed so that entries() counts the target alone.
    fs::remove(message);
    EXPECT_EQ(entries(), 1);
}

// Reading takes regular files only, within the caller's bound, and never waits.
TEST_F(Files, ReadRefusesWhatIsNoFile) {
    // Opening a FIFO that has no writer for reading would block.
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    {
        // A sparse file: a gigabyte on paper, nothing on the disk.
        const int fd = ::open((m_dir / "huge.tsg").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // ftruncate sets the size without writing any data.
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
    }
    put(m_dir / "eleven.txt", "eleven byte");
    fs::create_directories(m_dir / "folder");
    const std::string notAFile = " は通常のファイルではないため読み込めません。";
    const std::string tooLarge = " は大きすぎるため読み込めません。";
    // The eleven-byte file shows the bound is inclusive: a bound of 10 refuses it, 11 reads it.
    const struct {
        fs::path path;
        std::uintmax_t bound;
        std::string expected; // the bytes, or the message
        bool read;
    } cases[] = {
        {m_dir / "fifo", DefaultReadLimit, (m_dir / "fifo").string() + notAFile, false},
        {"/dev/zero", DefaultReadLimit, "/dev/zero" + notAFile, false},
        {m_dir / "folder", DefaultReadLimit, (m_dir / "folder").string() + " にアクセスできません。", false},
        {m_dir / "huge.tsg", DefaultReadLimit, (m_dir / "huge.tsg").string() + tooLarge, false},
        {m_dir / "eleven.txt", 10, (m_dir / "eleven.txt").string() + tooLarge, false},
        {m_dir / "eleven.txt", 11, "eleven byte", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // In a child process that an alarm ends, so a read that waits fails the test
        // rather than holding it.
        const fs::path answer = m_dir / "answer.txt";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(10);
            std::string what;
            try {
                // The read: prefix tells returned bytes apart from an error message in the answer
                // file.
                what = "read:" + readFileBytes(c.path, c.bound);
            } catch (const FileError& e) {
                what = e.what();
            }
            std::ofstream(answer, std::ios::binary) << what;
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by SIGALRM did not exit normally, so WIFEXITED is false.
        ASSERT_TRUE(WIFEXITED(status)) << "the read did not return";
        EXPECT_EQ(readFileBytes(answer), (c.read ? "read:" : "") + c.expected);
        fs::remove(answer);
    }
}

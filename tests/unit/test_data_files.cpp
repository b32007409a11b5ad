// Where the data files come from: the start folder first, then what an installed program
// ships (templates read in place, the database copied into the user's data folder).
#include "cli/cli.h"
#include "common/data_files.h"
#include "common/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace tsumugi;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is kept only when the variable was set. A null value unsets the variable,
    // while an empty string sets it to empty, as the XDG test needs.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts the saved value back, or unsets the variable when it had none.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // Copying is deleted so that each saved value is put back exactly once.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* m_name;
    std::optional<std::string> m_old;
};

class DataFiles : public ::testing::Test {
protected:
    // The process id and the test name keep separate runs and tests out of each other's folders,
    // and leftovers are removed first. The layout prefix/bin beside prefix/share/tsumugi matches
    // what shippedDataFolder computes. The user folder is not created, so tests can check that
    // nothing makes it.
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tsumugi_data_files_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        m_start = m_dir / "start";
        m_shipped = m_dir / "prefix" / "share" / "tsumugi";
        m_user = m_dir / "data" / "Tsumugi";
        fs::create_directories(m_start);
        fs::create_directories(m_shipped);
    }
    void TearDown() override {
        std::error_code ec;
        // The error code keeps a failed removal from throwing during teardown.
        fs::remove_all(m_dir, ec);
    }
    static void put(const fs::path& p, const std::string& bytes) {
        // Writes the bytes in binary and truncates any file already there.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The order is the start folder, then the shipped folder, then the user folder.
    DataFolders folders() const { return {m_start, m_shipped, m_user}; }

    fs::path m_dir, m_start, m_shipped, m_user;
};

TEST(DataFolderNames, ShippedFolderIsBesideTheExecutablesFolder) {
    EXPECT_EQ(shippedDataFolder("/opt/tsumugi/bin/tsumugi-cli"), fs::path("/opt/tsumugi/share/tsumugi"));
    // ".." is resolved before the parent is taken, so /usr/bin/../bin gives /usr/share/tsumugi.
    EXPECT_EQ(shippedDataFolder("/usr/bin/../bin/tsumugi"), fs::path("/usr/share/tsumugi"));
    // A bare name (argv[0] without a folder) is taken from the current folder.
    EXPECT_EQ(shippedDataFolder("tsumugi-cli"),
              fs::weakly_canonical(fs::current_path()).parent_path() / "share" / "tsumugi");
    // An empty executable path gives an empty folder rather than one under the current folder.
    EXPECT_TRUE(shippedDataFolder("").empty());
}

TEST(DataFolderNames, UserFolderFollowsTheXdgRules) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(userDataFolder(), fs::path("/x/data/Tsumugi"));
    }
    {
        // An empty XDG_DATA_HOME counts as unset, so HOME/.local/share is used instead.
        ScopedEnv data("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(userDataFolder(), fs::path("/home/u/.local/share/Tsumugi"));
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        // With neither variable set there is no user folder at all.
        EXPECT_TRUE(userDataFolder().empty());
    }
}

TEST_F(DataFiles, TemplateFolderPrefersTheStartFolder) {
    struct Case {
        const char* name;
        const char* inStart;   // template file put in the start folder, or null
        const char* inShipped; // template file put in the shipped folder, or null
        bool shippedExists;
        bool expectShipped;
    };
    // The start folder wins when it holds either template file, even if the shipped folder holds
    // the other one. The shipped folder is chosen only when the start folder holds none and the
    // shipped folder holds one. With no file anywhere, the start folder is returned.
    const Case cases[] = {
        {"start holds the reduction file", "Zazo6PA.dat", "Zazo6PA.dat", true, false},
        {"start holds only the prediction file", "Zazo6PYA.dat", "Zazo6PA.dat", true, false},
        {"start holds none, shipped does", nullptr, "Zazo6PA.dat", true, true},
        {"start holds none, shipped only the prediction file", nullptr, "Zazo6PYA.dat", true, true},
        {"nothing anywhere", nullptr, nullptr, true, false},
        {"no shipped folder", nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are rebuilt for every case so that no file from an earlier case is left
        // behind.
        fs::remove_all(m_start);
        fs::remove_all(m_shipped);
        fs::create_directories(m_start);
        if (c.shippedExists)
            fs::create_directories(m_shipped);
        if (c.inStart)
            put(m_start / c.inStart, "s");
        if (c.inShipped)
            put(m_shipped / c.inShipped, "p");
        EXPECT_EQ(templateFolder(folders()), c.expectShipped ? m_shipped : m_start);
    }
}

TEST_F(DataFiles, DatabaseInTheStartFolderIsUsedAndNothingIsCopied) {
    put(m_start / DrawDatabaseFileName, "mine");
    put(m_shipped / DrawDatabaseFileName, "shipped");
    EXPECT_EQ(databaseFile(folders()), m_start / DrawDatabaseFileName);
    // A database found in the start folder is used there, without making the user folder.
    EXPECT_FALSE(fs::exists(m_user));
}

TEST_F(DataFiles, ShippedDatabaseIsCopiedOnceIntoTheUserFolder) {
    put(m_shipped / DrawDatabaseFileName, "shipped");
    const fs::path copy = m_user / DrawDatabaseFileName;
    // The first call copies the shipped database into the user folder and returns the copy's path.
    EXPECT_EQ(databaseFile(folders()), copy);
    EXPECT_EQ(readFileBytes(copy), "shipped");
    // The copy is the user's from now on: a later run neither replaces nor refreshes it.
    put(copy, "changed by the user");
    put(m_shipped / DrawDatabaseFileName, "a newer shipped database");
    EXPECT_EQ(databaseFile(folders()), copy);
    EXPECT_EQ(readFileBytes(copy), "changed by the user");
    EXPECT_FALSE(fs::exists(m_start / DrawDatabaseFileName));
}

// With no database anywhere, the start folder's path is returned as the place to make one.
TEST_F(DataFiles, WithoutAShippedDatabaseTheStartFolderKeepsItsPath) {
    const fs::path local = m_start / DrawDatabaseFileName;
    // Shipped folder there but empty; no shipped folder (a build tree); no user folder.
    EXPECT_EQ(databaseFile(folders()), local);
    EXPECT_FALSE(fs::exists(m_user));
    put(m_shipped / DrawDatabaseFileName, "shipped");
    // A shipped folder that does not exist, an empty shipped path and an empty user path each fall
    // back to the start folder, and none of them creates the user folder.
    EXPECT_EQ(databaseFile({m_start, m_dir / "missing", m_user}), local);
    EXPECT_EQ(databaseFile({m_start, {}, m_user}), local);
    EXPECT_EQ(databaseFile({m_start, m_shipped, {}}), local);
    EXPECT_FALSE(fs::exists(m_user));
}

TEST_F(DataFiles, CopyThatCannotBeMadeFallsBackToTheStartFolder) {
    put(m_shipped / DrawDatabaseFileName, "shipped");
    // The user's data folder cannot be created: a file stands where its parent should be.
    put(m_dir / "blocked", "");
    // When the copy cannot be made, the start folder's path is returned instead of an error.
    EXPECT_EQ(databaseFile({m_start, m_shipped, m_dir / "blocked" / "Tsumugi"}),
              m_start / DrawDatabaseFileName);
}

// tsumugi-cli given the path of an installed executable reads the shipped data when the
// start folder holds none.
class CliDataFiles : public DataFiles {
protected:
    struct Run {
        int status;
        std::string out, err;
    };
    // The --profile argument points the settings into the test folder. m_start is passed as the
    // start folder, and the given executable decides where the shipped folder lies.
    Run run(std::vector<std::string> words, const fs::path& executable) {
        words.push_back("--profile");
        words.push_back((m_dir / "profile.ini").string());
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_start, executable);
        return {status, out.str(), err.str()};
    }
    // Under prefix/bin, so shippedDataFolder resolves to m_shipped.
    fs::path executable() const { return m_dir / "prefix" / "bin" / "tsumugi-cli"; }
    static fs::path sourceData(const char* name) { return fs::path(TSUMUGI_SOURCE_DIR) / "data" / name; }
};

TEST_F(CliDataFiles, EmptyStartFolderUsesTheShippedDatabaseThroughTheUserCopy) {
    // XDG_DATA_HOME = m_dir/data makes the user folder m_dir/data/Tsumugi, which is m_user.
    ScopedEnv data("XDG_DATA_HOME", (m_dir / "data").c_str());
    fs::copy_file(sourceData("Zazo6DB.dat"), m_shipped / DrawDatabaseFileName);

    const Run listed = run({"db", "list"}, executable());
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_FALSE(listed.out.empty());
    EXPECT_EQ(readFileBytes(m_user / DrawDatabaseFileName), readFileBytes(sourceData("Zazo6DB.dat")));
    EXPECT_FALSE(fs::exists(m_start / DrawDatabaseFileName));

    // A change goes to the user's copy; the shipped file stays as shipped.
    const Run added = run({"db", "add", "99999", "1", "2", "3", "4", "5", "6", "7"}, executable());
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(readFileBytes(m_user / DrawDatabaseFileName), readFileBytes(m_shipped / DrawDatabaseFileName));
    // The added draw is listed with every number as two digits.
    EXPECT_NE(run({"db", "list"}, executable()).out.find("99999 01 02 03 04 05 06 07"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_start / DrawDatabaseFileName));
}

TEST_F(CliDataFiles, WithoutAnExecutableOnlyTheStartFolderCounts) {
    ScopedEnv data("XDG_DATA_HOME", (m_dir / "data").c_str());
    fs::copy_file(sourceData("Zazo6DB.dat"), m_shipped / DrawDatabaseFileName);
    fs::copy_file(sourceData("Zazo6PA.dat"), m_shipped / ReductionTemplatesFileName);

    // With no executable there is no shipped folder: the listing is empty, and reading creates no
    // file in either place.
    const Run listed = run({"db", "list"}, {});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "");
    EXPECT_FALSE(fs::exists(m_start / DrawDatabaseFileName)); // a reader makes no file
    EXPECT_FALSE(fs::exists(m_user));

    const Run generated = run({"generate", "a.tsg", "--numbers", "1,2,3,4,5,6,7,8", "--level", "1"}, {});
    // The template files sit only in the shipped folder, so generate cannot open them.
    EXPECT_NE(generated.err.find("ファイルオープン失敗"), std::string::npos);
}

TEST_F(CliDataFiles, EmptyStartFolderReadsTheShippedTemplates) {
    ScopedEnv data("XDG_DATA_HOME", (m_dir / "data").c_str());
    fs::copy_file(sourceData("Zazo6PA.dat"), m_shipped / ReductionTemplatesFileName);
    const std::vector<std::string> words = {"generate", "a.tsg", "--numbers", "1,2,3,4,5,6,7,8",
                                            "--level",  "1",     "--seed",    "1"};

    const Run shipped = run(words, executable());
    ASSERT_EQ(shipped.status, 0) << shipped.err;
    EXPECT_EQ(shipped.err, "");
    const std::string fromShipped = run({"show", "a.tsg"}, executable()).out;

    // The same templates in the start folder give the same patterns.
    fs::copy_file(sourceData("Zazo6PA.dat"), m_start / ReductionTemplatesFileName);
    fs::remove(m_shipped / ReductionTemplatesFileName);
    ASSERT_EQ(run(words, executable()).status, 0);
    // The same seed over the same template file gives the same document, whichever folder the file
    // is read from.
    EXPECT_EQ(run({"show", "a.tsg"}, executable()).out, fromShipped);
}

} // namespace

#pragma once

#include "cli/cli.h"
#include "data_home.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tsumugi::test {

// The lines of a command's output, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        v.push_back(line);
    return v;
}

// tsumugi-cli run in a start folder of its own that holds the shipped draw store and
// the two templates; the folder goes when the test ends.
class CliFolderTest : public ::testing::Test {
protected:
    // The folder is named after prefix, the process and the test, so runs do not meet.
    void makeFolder(const std::string& prefix) {
        const std::filesystem::path source = TSUMUGI_SOURCE_DIR;
        m_dir = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "templates");
        std::filesystem::copy_file(source / "data" / "Zazo6DB.dat", m_dir / "Zazo6DB.dat");
        std::filesystem::copy_file(source / "data" / "Zazo6PA.dat", m_dir / "templates" / "Zazo6PA.dat");
        std::filesystem::copy_file(source / "data" / "Zazo6PYA.dat", m_dir / "templates" / "Zazo6PYA.dat");
        // The player's own files (the results store among them) are the test's, never the
        // user's.
        m_dataHome.emplace(m_dir / "user");
    }
    void TearDown() override {
        m_dataHome.reset();
        std::filesystem::remove_all(m_dir);
    }

    int run(std::vector<std::string> words) {
        std::ostringstream out, err;
        const int status = cli::runCli(words, out, err, m_dir);
        m_out = out.str();
        m_err = err.str();
        return status;
    }

    std::filesystem::path m_dir;
    std::string m_out;
    std::string m_err;
    std::optional<test::ScopedDataHome> m_dataHome;
};

} // namespace tsumugi::test

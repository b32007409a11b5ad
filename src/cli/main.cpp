#include "cli/cli.h"
#include "common/common_texts.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A write past the file-size limit fails and is reported rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        std::vector<std::string> words(argv + 1, argv + argc);
        std::error_code ec;
        auto start = std::filesystem::current_path(ec);
        // The running program's own path locates the data an installed copy ships.
        std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec && argc > 0)
            executable = argv[0];
        return tsumugi::cli::runCli(words, std::cout, std::cerr, start, executable);
    } catch (...) {
        // The last resort: no exception leaves the program as an abort.
        std::cerr << tsumugi::common_text::ErrorOccurred << "\n";
        return 1;
    }
}

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    std::error_code ec;
    auto start = std::filesystem::current_path(ec);
    return tsumugi::cli::runCli(words, std::cout, std::cerr, start);
}

#pragma once

#include "common/data_files.h"
#include "common/random.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tsumugi::cli {

// Wrong usage: exit status 2 with the command's usage line.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refused or failed: exit status 1 with the program's own message.
class CommandFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values; // "--level 2" -> values["level"] = "2"
    std::set<std::string> flags;               // "--add" -> flags contains "add"

    bool has(const std::string& name) const { return values.count(name) || flags.count(name); }
    std::optional<std::string> value(const std::string& name) const;
    // The option as an integer; UsageError when it is not one.
    std::optional<long long> integer(const std::string& name) const;
    // "1,5,12" -> {1, 5, 12}; UsageError when an item is not an integer. Values beyond
    // 64 bits saturate, here and in integer(), for the command's range check to refuse.
    std::optional<std::vector<long long>> numberList(const std::string& name) const;
};

struct Context {
    std::ostream& out;
    std::ostream& err;
    Args args;
    std::filesystem::path startFolder; // the current folder: data files are found here
    DataFolders dataFolders;           // the start folder, then what an installed program ships

    std::filesystem::path databasePath() const;   // --db or the database the data folders give
    std::filesystem::path templateFolder() const; // --templates or the folder the data folders give
    std::filesystem::path profilePath() const;    // --profile or the program's own settings file
    std::filesystem::path ledgerPath() const;     // --ledger or the ledger beside the user's data
    std::optional<std::uint32_t> seed() const;    // --seed, 0 to 2^32 - 1
    // --name as a draw number of a range (--from, --to): any value within 32 bits, which the
    // command's own range check then judges; UsageError beyond.
    std::optional<std::int32_t> drawLimit(const char* name) const;
    RandomSource random() const; // --seed or the clock
};

struct Command {
    std::string name;
    std::string usage;
    std::set<std::string> valueOptions; // options that take a value
    std::set<std::string> flagOptions;  // options that stand alone
    int (*run)(Context&);
};

// A message for the terminal: LF line ends (the message boxes' texts have CR LF) and no
// line end of its own.
std::string terminalText(std::string_view message);

// Every command of tsumugi-cli, in the order the help lists them.
const std::vector<Command>& commands();

// executable names the running program, whose shipped data stands in for missing data
// files; without it only the start folder is used.
int runCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
           const std::filesystem::path& startFolder, const std::filesystem::path& executable = {});

} // namespace tsumugi::cli

/*
 * Turns tsumugi-cli's argument words into one command run. runCli finds the command by its first
 * one or two words, and parseArgs splits the remaining words into positionals, valued options and
 * flags. The command's run function then reads them through Args and Context. Integer options go
 * through parseInteger, which saturates rather than wraps; path options resolve against the
 * working folder or fall back to the data folders. Errors travel as exceptions: UsageError ends
 * with status 2 and the usage line, while CommandFailed and other exceptions end with status 1.
 */
#include "cli/cli.h"

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "common/common_texts.h"
#include "common/ini_profile.h"
#include "ledger/ledger_records.h"

#include <cstdlib>
#include <limits>
#include <sstream>

namespace tsumugi::cli {

namespace {

// Options every command understands.
const std::set<std::string> GlobalValueOptions = {"db", "templates", "profile", "seed", "today", "host"};

std::string usageLine(const Command& c) {
    return "usage: tsumugi-cli " + c.name + " " + c.usage;
}

// Lists the commands in the order commands() holds them, followed by the options every command
// accepts.
void printHelp(std::ostream& out) {
    out << cli_text::HelpTitle << "\n\n";
    for (const Command& c : commands())
        out << "  tsumugi-cli " << c.name << " " << c.usage << "\n";
    out << "\ncommon options: --db FILE, --templates DIR, --profile FILE, --seed N, --today YYYY-MM-DD, "
           "--host HOST[:PORT]\n";
}

// A word counts as an option only when it starts with "--" and has more after that prefix, so "-5"
// and a lone "--" go to positional. The name is looked up first among the command's flags, then
// among its value options and the global ones; any other name is a UsageError.
Args parseArgs(const Command& command, const std::vector<std::string>& words) {
    Args args;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
            std::string name = w.substr(2);
            std::optional<std::string> inlineValue;
            // The split is at the first '=', so "--db=a=b" gives the value "a=b", and "--db="
            // gives an empty value.
            if (auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
            if (command.flagOptions.count(name)) {
                if (inlineValue)
                    throw UsageError("--" + name + " takes no value");
                args.flags.insert(name);
            } else if (command.valueOptions.count(name) || GlobalValueOptions.count(name)) {
                if (inlineValue) {
                    args.values[name] = *inlineValue;
                } else {
                    if (i + 1 >= words.size())
                        throw UsageError("--" + name + " needs a value");
                    // The next word is taken whatever it holds, so "--db --seed" sets db to
                    // "--seed". A repeated option keeps its last value.
                    args.values[name] = words[++i];
                }
            } else {
                throw UsageError("unknown option --" + name);
            }
        } else {
            args.positional.push_back(w);
        }
    }
    return args;
}

} // namespace

std::optional<std::string> Args::value(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

// An optional sign and decimal digits. A value beyond 64 bits saturates, so that the
// command's own range check refuses it instead of a wrapped value passing.
static long long parseInteger(const std::string& name, const std::string& text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    // A sign with no digits, any non-digit (a space included) or empty text is refused; empty text
    // is refused without quoting it.
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string::npos)
        throw UsageError("--" + name + " needs an integer" + (text.empty() ? "" : ": " + text));
    constexpr long long highest = std::numeric_limits<long long>::max();
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = text[i] - '0';
        // This tests magnitude * 10 + digit > max before computing it, so nothing overflows. For
        // "9223372036854775808", the last digit gives (max - 8) / 10 = 922337203685477579. The
        // magnitude 922337203685477580 exceeds that, so max is returned; with a leading '-' it
        // returns min.
        if (magnitude > (highest - digit) / 10)
            return negative ? std::numeric_limits<long long>::min() : highest;
        magnitude = magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

std::optional<long long> Args::integer(const std::string& name) const {
    auto v = value(name);
    if (!v)
        return std::nullopt;
    return parseInteger(name, *v);
}

std::optional<std::vector<long long>> Args::numberList(const std::string& name) const {
    auto v = value(name);
    if (!v)
        return std::nullopt;
    std::vector<long long> numbers;
    // "--numbers=" gives an empty list, not an error.
    if (v->empty())
        return numbers;
    std::stringstream in(*v);
    std::string item;
    // An empty item, as in "1,,2", is refused by parseInteger. A trailing comma in "1,2," yields
    // no further item, so the result is {1, 2}.
    while (std::getline(in, item, ','))
        numbers.push_back(parseInteger(name, item));
    return numbers;
}

std::optional<std::int32_t> Context::drawLimit(const char* name) const {
    const std::optional<long long> value = args.integer(name);
    if (!value)
        return std::nullopt;
    // integer() saturates huge values, so anything outside 32 bits lands here and is refused
    // before the cast.
    if (*value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        throw UsageError(std::string("--") + name + " is out of range");
    return static_cast<std::int32_t>(*value);
}

std::string terminalText(std::string_view message) {
    std::string text;
    text.reserve(message.size());
    // A CR is dropped only when an LF follows it; a lone CR is kept. For example, "a\r\nb\r\n"
    // becomes "a\nb" once the trailing line ends are stripped below.
    for (std::size_t i = 0; i < message.size(); ++i)
        if (message[i] != '\r' || i + 1 >= message.size() || message[i + 1] != '\n')
            text += message[i];
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

namespace {

// A path option given as "" names no file; it is wrong usage, not a file to open.
std::filesystem::path pathOption(const Args& args, const std::string& name, const char* what) {
    const std::optional<std::string> text = args.value(name);
    // This is called only after value(name) was found, as each Context path method checks first.
    // absolute() resolves a relative name against the process's current directory.
    if (text->empty())
        throw UsageError("--" + name + " needs " + what);
    return std::filesystem::absolute(*text);
}

} // namespace

std::filesystem::path Context::databasePath() const {
    if (args.value("db"))
        return pathOption(args, "db", "a file name");
    return databaseFile(dataFolders);
}

std::filesystem::path Context::templateFolder() const {
    if (args.value("templates"))
        return pathOption(args, "templates", "a folder name");
    return tsumugi::templateFolder(dataFolders);
}

std::filesystem::path Context::profilePath() const {
    if (args.value("profile"))
        return pathOption(args, "profile", "a file name");
    return defaultSettingsPath(startFolder);
}

std::filesystem::path Context::ledgerPath() const {
    if (args.value("ledger"))
        return pathOption(args, "ledger", "a file name");
    return defaultLedgerPath();
}

std::optional<std::uint32_t> Context::seed() const {
    const std::optional<long long> seed = args.integer("seed");
    // Values from 0 to 4294967295 are accepted. Anything else is refused, including values that
    // integer() saturated.
    if (seed && (*seed < 0 || *seed > std::numeric_limits<std::uint32_t>::max()))
        throw UsageError("--seed takes 0 to " + std::to_string(std::numeric_limits<std::uint32_t>::max()));
    return seed ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*seed)) : std::nullopt;
}

RandomSource Context::random() const {
    if (auto s = seed())
        return RandomSource(*s);
    return RandomSource::fromClock();
}

int runCli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err,
           const std::filesystem::path& startFolder, const std::filesystem::path& executable) {
    // With no words at all, help goes to out but the exit status is 2; an explicit help request
    // exits 0.
    if (argv.empty() || argv[0] == "--help" || argv[0] == "-h" || argv[0] == "help") {
        printHelp(out);
        return argv.empty() ? 2 : 0;
    }
    const Command* command = nullptr;
    for (const Command& c : commands())
        if (c.name == argv[0])
            command = &c;
    // A command with subcommands is named by its first two words ("predict numbers").
    std::size_t nameWords = 1;
    // The two-word name is tried only when no one-word command matched.
    if (!command && argv.size() > 1) {
        for (const Command& c : commands())
            if (c.name == argv[0] + " " + argv[1])
                command = &c;
        nameWords = 2;
    }
    if (!command) {
        // A word that only begins two-word command names, such as "predict" alone, prints the
        // usage line of each subcommand.
        bool group = false;
        for (const Command& c : commands()) {
            if (c.name.rfind(argv[0] + " ", 0) == 0) {
                if (!group)
                    err << "tsumugi-cli: " << argv[0] << " needs a subcommand\n";
                err << usageLine(c) << "\n";
                group = true;
            }
        }
        if (group)
            return 2;
        err << "tsumugi-cli: unknown command " << argv[0] << "\n";
        printHelp(err);
        return 2;
    }
    try {
        // These are the words after the command name, one or two words in.
        const std::vector<std::string> words(argv.begin() + static_cast<std::ptrdiff_t>(nameWords),
                                             argv.end());
        // Without an executable path, only the start folder supplies data files.
        const DataFolders folders = executable.empty() ? DataFolders{startFolder, {}, {}}
                                                       : installedDataFolders(startFolder, executable);
        Context context{out, err, parseArgs(*command, words), startFolder, folders};
        return command->run(context);
    } catch (const UsageError& e) {
        err << "tsumugi-cli: " << e.what() << "\n" << usageLine(*command) << "\n";
        return 2;
    } catch (const CommandFailed& e) {
        // The message passes through terminalText, so CR LF texts meant for message boxes print
        // with plain line ends.
        err << terminalText(e.what()) << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        err << common_text::OutOfMemory << "\n";
        return 1;
    } catch (const std::exception&) {
        // Whatever else went wrong (a file system call that failed) ends the command
        // with the program's general message rather than an abort.
        err << common_text::ErrorOccurred << "\n";
        return 1;
    }
}

} // namespace tsumugi::cli

// tsumugi-template-gen: finds the reduction templates shipped in data/ and
// writes the template files from the best lists found.

#include "cover_orbit.h"
#include "cover_search.h"
#include "cover_space.h"
#include "cover_weighted.h"
#include "template_report.h"
#include "template_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The prediction template (list 0 of the prediction file) lives in the store as this cell.
constexpr int kPredictionLevel = 2;
// With kPredictionLevel, the (level, n) key under which write reads, import stores and
// readRecordedRuns files the prediction list.
constexpr int kPredictionItems = 24;

const char* kUsage =
    "usage:\n"
    "  tsumugi-template-gen search --level L --n N [--method anneal|weighted|orbit] [--seed S]\n"
    "                              [--start B] [--target B] [--half-splits K,K,..]\n"
    "                              [--seconds S] [--hot T] [--cold T] [--cycle M] [--store DIR]\n"
    "                              [--orbits C,C,..] [--affine P,A[,A..]] [--inversion 1]\n"
    "                              [--perms I,I,..:I,I,..]\n"
    "                              [--orbit-moves M] [--orbit-seconds S] [--tenure T]\n"
    "                              [--polish tabu|anneal] [--restart M --kick K]\n"
    "                              [--then-orbits C,C,..] [--then-affine P,A[,A..]]\n"
    "                              [--then-scale P,A[,A..]]\n"
    "  tsumugi-template-gen write --store DIR --data DIR --best-known TSV [--log FILE]\n"
    "  tsumugi-template-gen import --store DIR --data DIR\n"
    "  tsumugi-template-gen verify --file FILE [--prediction]\n";

// Options given as --key value pairs; values keeps each value as text, flags the bare switches, of
// which parse knows only --prediction.
struct Arguments {
    std::map<std::string, std::string> values;
    std::map<std::string, bool> flags;

    bool has(const std::string& key) const { return values.count(key) != 0; }
    std::string text(const std::string& key, const std::string& fallback = "") const {
        const auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    // std::stod throws std::invalid_argument on a non-numeric value, which main reports with
    // status 2; callers truncate the result to int or uint64.
    double number(const std::string& key, double fallback) const {
        return has(key) ? std::stod(text(key)) : fallback;
    }
};

// Splits on commas and parses each piece with std::stoi: "0,3,6" gives {0, 3, 6}, an empty string
// gives nothing, a trailing comma adds nothing, and an empty piece as in ",1" throws.
std::vector<int> numberList(const std::string& list) {
    std::vector<int> numbers;
    for (std::size_t pos = 0; pos < list.size();) {
        // find gives npos once no comma is left; min clamps it to the end so the last piece is
        // taken whole.
        const std::size_t comma = std::min(list.find(',', pos), list.size());
        numbers.push_back(std::stoi(list.substr(pos, comma - pos)));
        pos = comma + 1;
    }
    return numbers;
}

// Every argument from first on must begin with --; all but --prediction take the next argument as
// their value, and a repeated key keeps its last value.
Arguments parse(int argc, char** argv, int first) {
    Arguments args;
    for (int i = first; i < argc; ++i) {
        std::string key = argv[i];
        if (key.rfind("--", 0) != 0)
            throw std::invalid_argument("unexpected argument " + key);
        key = key.substr(2);
        if (key == "prediction") {
            args.flags[key] = true;
            continue;
        }
        if (i + 1 >= argc)
            throw std::invalid_argument("missing value for --" + key);
        args.values[key] = argv[++i];
    }
    return args;
}

// Builds the search options, a command that repeats the run, and a callback that checks and stores
// each cover found, then runs the chosen method.
int runSearch(const Arguments& args) {
    SearchOptions options;
    const int level = static_cast<int>(args.number("level", 0));
    options.n = static_cast<int>(args.number("n", 0));
    if (level < 1 || level > 5 || options.n < 6 || options.n > 24) {
        std::cerr << "--level must be 1..5 and --n 6..24\n" << kUsage;
        return 2;
    }
    // t = 6 - level: level 1 asks for 5 shared items, level 5 for 1.
    options.t = 6 - level;
    options.seed = static_cast<std::uint64_t>(args.number("seed", 1));
    options.start = static_cast<int>(args.number("start", 0));
    options.target = static_cast<int>(args.number("target", 1));
    options.seconds = args.number("seconds", 0);
    options.hot = args.number("hot", options.hot);
    options.cold = args.number("cold", options.cold);
    options.cycle = static_cast<std::uint64_t>(args.number("cycle", 0));
    const fs::path store = args.text("store", "template-store");

    // The command that repeats this run up to a given count: every option that
    // shapes the path, never the time cap.
    std::string base = "tsumugi-template-gen search --level " + std::to_string(level) + " --n " +
                       std::to_string(options.n) + " --seed " + std::to_string(options.seed);
    // start, hot, cold and cycle enter the command only when given, so a rerun falls back on the
    // same defaults.
    if (options.start > 0)
        base += " --start " + std::to_string(options.start);
    for (const char* key : {"hot", "cold", "cycle"}) {
        if (args.has(key))
            base += std::string(" --") + key + " " + args.text(key);
    }

    const std::string method = args.text("method", "anneal");
    if (method != "anneal" && method != "weighted" && method != "orbit") {
        std::cerr << "--method must be anneal, weighted or orbit\n";
        return 2;
    }
    // anneal is the default and is left out of the command.
    if (method != "anneal")
        base += " --method " + method;
    // Each listed count k sets bit k of halfSplits, so "0,3,6" gives 0x49.
    if (args.has("half-splits")) {
        // e.g. "0,3,6": tickets lie wholly in one half or split three and three
        for (int k : numberList(args.text("half-splits")))
            options.halfSplits |= 1u << k;
        base += " --half-splits " + args.text("half-splits");
    }
    OrbitOptions orbit;
    if (args.has("orbits")) {
        orbit.group.cycles = numberList(args.text("orbits"));
        base += " --orbits " + args.text("orbits");
    }
    if (args.has("affine")) {
        const std::vector<int> pa = numberList(args.text("affine"));
        if (pa.size() < 2)
            throw std::invalid_argument("--affine takes P,A[,A..]");
        // The first number is the prime, the rest the multipliers: "7,2,3" gives prime 7 with
        // multipliers 2 and 3.
        orbit.group.affinePrime = pa[0];
        orbit.group.affineMultipliers.assign(pa.begin() + 1, pa.end());
        base += " --affine " + args.text("affine");
    }
    if (args.has("perms")) {
        // "1,2,0,3:0,2,1,3": generators as the images of the items, separated by colons
        std::stringstream list(args.text("perms"));
        // getline splits on colons and numberList on commas, so each piece becomes one generator.
        for (std::string one; std::getline(list, one, ':');)
            orbit.group.permutations.push_back(numberList(one));
        base += " --perms " + args.text("perms");
    }
    if (args.has("inversion")) {
        // Any value other than "1" turns inversion off, and only an enabled inversion is recorded.
        orbit.group.inversion = args.text("inversion") == "1";
        if (orbit.group.inversion)
            base += " --inversion 1";
    }
    if (args.has("tenure")) {
        orbit.tenure = static_cast<int>(args.number("tenure", orbit.tenure));
        base += " --tenure " + args.text("tenure");
    }
    if (args.has("then-orbits") || args.has("then-affine") || args.has("then-scale")) {
        GroupDescription subgroup;
        if (args.has("then-orbits")) {
            subgroup.cycles = numberList(args.text("then-orbits"));
            base += " --then-orbits " + args.text("then-orbits");
        }
        // then-affine and then-scale fill the same fields; when both are given, then-scale, read
        // second, wins and sets noShift.
        for (const char* key : {"then-affine", "then-scale"}) {
            if (!args.has(key))
                continue;
            const std::vector<int> pa = numberList(args.text(key));
            if (pa.size() < 2)
                throw std::invalid_argument(std::string("--") + key + " takes P,A[,A..]");
            subgroup.affinePrime = pa[0];
            subgroup.affineMultipliers.assign(pa.begin() + 1, pa.end());
            subgroup.noShift = std::string(key) == "then-scale";
            base += std::string(" --") + key + " " + args.text(key);
        }
        orbit.subgroup = subgroup;
    }
    if (args.has("polish")) {
        const std::string polish = args.text("polish");
        if (polish != "tabu" && polish != "anneal")
            throw std::invalid_argument("--polish must be tabu or anneal");
        // tabu is the default, so only anneal is recorded.
        orbit.annealPolish = polish == "anneal";
        if (orbit.annealPolish)
            base += " --polish anneal";
    }
    if (args.has("restart")) {
        options.restartMoves = static_cast<std::uint64_t>(args.number("restart", 0));
        options.kick = static_cast<int>(args.number("kick", 0));
        // The kick is recorded from its parsed value, so a missing --kick appears as --kick 0.
        base += " --restart " + args.text("restart") + " --kick " + std::to_string(options.kick);
    }
    // Like --seconds, these caps stay out of base; a move count reaches the command only through
    // polishStarts.
    orbit.orbitMoves = static_cast<std::uint64_t>(args.number("orbit-moves", 0));
    orbit.orbitSeconds = args.number("orbit-seconds", 0);
    // A polished cover is repeated by the orbit move count at which the polish began.
    std::string polishBase;
    // Called when the orbit search begins its polish; from then on onFound records polishBase,
    // captured by reference, in place of base.
    orbit.polishStarts = [&](std::uint64_t moves) {
        polishBase = base + " --orbit-moves " + std::to_string(moves);
        std::printf("polish from %llu orbit moves\n", static_cast<unsigned long long>(moves));
        std::fflush(stdout);
    };

    const CoverFound onFound = [&](const std::vector<std::uint32_t>& tickets, double seconds,
                                   std::uint64_t moves) {
        CellResult cell;
        cell.level = level;
        cell.n = options.n;
        cell.tickets = tickets;
        cell.seconds = seconds;
        // Ending with --target and this cover's size makes a rerun stop once it reaches this size.
        cell.command =
            (polishBase.empty() ? base : polishBase) + " --target " + std::to_string(tickets.size());
        // Every reported cover is rechecked exhaustively before storing; std::exit ends the
        // process with status 3 without passing through main's catch.
        if (countUncovered(options.n, options.t, tickets) != 0) {
            std::cerr << "internal error: a reported cover fails the exact check\n";
            std::exit(3);
        }
        // mergeCell tells whether the store took this cover, and only then is "(stored)" printed.
        const bool stored = mergeCell(store, cell);
        std::printf("L%d N%d: %zu tickets after %.1f s, %llu moves%s\n", level, options.n, tickets.size(),
                    seconds, static_cast<unsigned long long>(moves), stored ? " (stored)" : "");
        std::fflush(stdout);
    };
    SearchSummary summary;
    if (method == "orbit")
        summary = searchCoverOrbits(options, orbit, onFound).search;
    else
        summary = (method == "anneal" ? searchCover : searchCoverWeighted)(options, onFound);
    std::printf("L%d N%d: best %d, %llu moves in %.1f s\n", level, options.n, summary.best,
                static_cast<unsigned long long>(summary.moves), summary.seconds);
    // Status 1 when the summary reports a best of 0.
    return summary.best > 0 ? 0 : 1;
}

// Fills cell and returns true only when the stored cell names the expected level and n, has
// tickets, converts to masks and passes the exact check with t = 6 - level. A missing file fails
// silently; other failures print the path and reason, and cell is left untouched.
bool checkedCell(const fs::path& store, int level, int n, std::optional<CellResult>& cell) {
    CellResult c;
    if (!readCell(cellPath(store, level, n), c))
        return false;
    if (c.level != level || c.n != n || c.tickets.empty()) {
        std::cerr << cellPath(store, level, n) << ": inconsistent cell\n";
        return false;
    }
    std::string error;
    std::vector<std::uint32_t> tickets;
    if (!toTickets(toPatterns(c.tickets), n, tickets, error)) {
        std::cerr << cellPath(store, level, n) << ": " << error << "\n";
        return false;
    }
    if (countUncovered(n, 6 - level, tickets) != 0) {
        std::cerr << cellPath(store, level, n) << ": the guarantee does not hold\n";
        return false;
    }
    cell = std::move(c);
    return true;
}

// Rebuilds the reduction file from the 45 cells of levels 1 to 3 and n 6 to 20, and the prediction
// file from the level 2, n 24 cell, then writes the report. Cells failing checkedCell count as
// missing, leaving their lists empty; the files are still written and the status becomes 1.
int runWrite(const Arguments& args) {
    if (!args.has("store") || !args.has("data") || !args.has("best-known")) {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path store = args.text("store");
    const fs::path data = args.text("data");
    // Every checked cell, n 6 included, is kept here for the report.
    std::array<std::optional<CellResult>, kTemplateLists> cells;
    TemplateLists reduction;
    int missing = 0;
    for (int level = 1; level <= 3; ++level) {
        for (int n = 6; n <= 20; ++n) {
            auto& cell = cells[static_cast<std::size_t>(listIndex(level, n))];
            // The six-number lists stay empty: six ticked numbers are one ticket, which the
            // generation then gives in ascending order rather than in a template's shuffled one.
            if (!checkedCell(store, level, n, cell))
                ++missing;
            else if (n > 6)
                reduction[static_cast<std::size_t>(listIndex(level, n))] = toPatterns(cell->tickets);
        }
    }
    std::optional<CellResult> prediction;
    TemplateLists predictionLists;
    if (checkedCell(store, kPredictionLevel, kPredictionItems, prediction))
        predictionLists[0] = toPatterns(prediction->tickets);
    else
        ++missing;

    fs::create_directories(data);
    writeTemplateFile(data / "Zazo6PA.dat", reduction);
    writeTemplateFile(data / "Zazo6PYA.dat", predictionLists);
    writeTemplateReport(data / "templates.md", cells, prediction, readBestKnown(args.text("best-known")),
                        args.text("log"));
    std::printf("wrote %s, %s and %s; %d list(s) missing\n", (data / "Zazo6PA.dat").c_str(),
                (data / "Zazo6PYA.dat").c_str(), (data / "templates.md").c_str(), missing);
    return missing == 0 ? 0 : 1;
}

// The commands and times recorded in a templates.md, keyed by (level, n); the
// prediction list under (kPredictionLevel, kPredictionItems).
std::map<std::pair<int, int>, std::pair<std::string, double>> readRecordedRuns(const fs::path& report) {
    // A missing report leaves the stream failed, so the map comes back empty.
    std::map<std::pair<int, int>, std::pair<std::string, double>> runs;
    std::ifstream in(report);
    std::string line;
    bool prediction = false;
    while (std::getline(in, line)) {
        // Each "## " heading starts a section; only "## Zazo6PYA.dat" marks the rows below as the
        // prediction list, and any other heading ends that.
        if (line.rfind("## ", 0) == 0)
            prediction = line == "## Zazo6PYA.dat";
        const auto tick = line.find('`');
        // Only table rows holding a backticked command count; header and separator rows have no
        // backtick.
        if (line.rfind("| ", 0) != 0 || tick == std::string::npos)
            continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes cells[0] the first column: " 2 | 20 | 120 | 3.5 | `cmd`
        // |" splits into five cells, the trailing bar adding none; std::stoi and std::stod skip
        // the spaces.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell);
        if (cells.size() < 4)
            continue;
        // The command is the text between the first two backticks; without a closing one, find
        // gives npos and substr takes the rest of the line.
        const std::string command = line.substr(tick + 1, line.find('`', tick + 1) - tick - 1);
        const double seconds = std::stod(cells[cells.size() - 2]); // the column before the command
        const int first = std::stoi(cells[0]);
        const int n = std::stoi(cells[1]);
        // Prediction rows go under the fixed prediction key whatever their first columns hold; a
        // later row with the same key replaces an earlier one.
        runs[prediction ? std::pair{kPredictionLevel, kPredictionItems} : std::pair{first, n}] = {command,
                                                                                                  seconds};
    }
    return runs;
}

// Puts the shipped lists into a store (keeping any shorter list already there), so that
// `write` can rebuild the files after new searches improved only some of the cells.
int runImport(const Arguments& args) {
    if (!args.has("store") || !args.has("data")) {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path store = args.text("store");
    const fs::path data = args.text("data");
    // Cells with no recorded run are skipped, since each stored cell is given a command and a
    // time.
    const auto runs = readRecordedRuns(data / "templates.md");
    TemplateLists reduction;
    TemplateLists prediction;
    std::string error;
    // The second file is read only if the first succeeds, so error holds the message of the file
    // that failed.
    if (!readTemplateFile(data / "Zazo6PA.dat", reduction, error) ||
        !readTemplateFile(data / "Zazo6PYA.dat", prediction, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    int imported = 0;
    auto importCell = [&](int level, int n, const std::vector<std::array<std::int32_t, 6>>& patterns) {
        const auto run = runs.find({level, n});
        if (run == runs.end())
            return;
        CellResult cell;
        cell.level = level;
        cell.n = n;
        cell.command = run->second.first;
        cell.seconds = run->second.second;
        if (n == 6) {
            cell.tickets = {0x3Fu}; // shipped empty; the design is the one ticket
        } else if (!toTickets(patterns, n, cell.tickets, error) || cell.tickets.empty() ||
                   countUncovered(n, 6 - level, cell.tickets) != 0) {
            // The store is left as it was for this cell.
            std::cerr << "L" << level << " N" << n << ": not imported " << error << "\n";
            return;
        }
        // imported counts only the cells mergeCell reports as stored.
        imported += mergeCell(store, cell) ? 1 : 0;
    };
    for (int level = 1; level <= 3; ++level) {
        for (int n = 6; n <= 20; ++n)
            importCell(level, n, reduction[static_cast<std::size_t>(listIndex(level, n))]);
    }
    importCell(kPredictionLevel, kPredictionItems, prediction[0]);
    std::printf("%d list(s) imported\n", imported);
    return 0;
}

// Checks every non-empty list of a template file with the exact coverage test and prints one line
// each; with --prediction only list 0 may hold patterns, checked as the level 2, n 24 cell.
int runVerify(const Arguments& args) {
    if (!args.has("file")) {
        std::cerr << kUsage;
        return 2;
    }
    TemplateLists lists;
    std::string error;
    if (!readTemplateFile(args.text("file"), lists, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const bool prediction = args.flags.count("prediction") != 0;
    int failures = 0;
    for (int l = 0; l < kTemplateLists; ++l) {
        const auto& patterns = lists[static_cast<std::size_t>(l)];
        if (patterns.empty())
            continue;
        // Reduction lists run 15 to a level from n 6: list 19 is level 2, n 10.
        const int level = prediction ? kPredictionLevel : l / 15 + 1;
        const int n = prediction ? kPredictionItems : l % 15 + 6;
        if (prediction && l != 0) {
            std::printf("list %d: unexpected patterns\n", l);
            ++failures;
            continue;
        }
        std::vector<std::uint32_t> tickets;
        bool ok = toTickets(patterns, n, tickets, error);
        if (ok && countUncovered(n, 6 - level, tickets) != 0) {
            error = "the guarantee does not hold";
            ok = false;
        }
        std::printf("list %2d  level %d  N %2d  %5zu tickets  %s\n", l, level, n, patterns.size(),
                    ok ? "ok" : error.c_str());
        failures += ok ? 0 : 1;
    }
    // Status 1 if any checked list failed.
    return failures == 0 ? 0 : 1;
}

} // namespace

// Status 2 for usage errors and for any exception, such as a bad number or option value; the
// commands return 0 or 1 themselves, runSearch also 2 for a bad level or method.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const std::string command = argv[1];
        const Arguments args = parse(argc, argv, 2);
        if (command == "search")
            return runSearch(args);
        if (command == "write")
            return runWrite(args);
        if (command == "import")
            return runImport(args);
        if (command == "verify")
            return runVerify(args);
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 2;
    }
}

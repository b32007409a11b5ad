// tsumugi-popularity-fit: fits the popularity model to the published winners per rank and
// writes the model file and its report into data/. The fit itself is the program's own
// (src/popularity/popularity_fit.h), which a player's refit uses too.

#include "common/files.h"
#include "report.h"
#include "results/results_record.h"

#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

const char* kUsage =
    "usage: tsumugi-popularity-fit --results FILE --made YYYY-MM-DD --model FILE --report FILE\n";

// Binary mode writes the text byte for byte, with no newline translation. The stream is closed
// before it is tested, so a failed final flush also makes this return false.
bool writeText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string results;
    std::string made;
    std::string modelFile;
    std::string reportFile;
    // Arguments are read as key-value pairs. A trailing key with no value is skipped here and
    // caught by the argc test below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--results")
            results = value;
        else if (key == "--made")
            made = value;
        else if (key == "--model")
            modelFile = value;
        else if (key == "--report")
            reportFile = value;
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    // An even argc means an odd number of arguments, so some key lacks its value. All four options
    // are required. Exit code 2 means a usage error and 1 means a failure.
    if (argc % 2 == 0 || results.empty() || made.empty() || modelFile.empty() || reportFile.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const auto table =
            tsumugi::parseResultsTable(tsumugi::readFileBytes(results, tsumugi::ResultsTableReadLimit));
        if (!table.ok()) {
            std::cerr << results << ": " << table.message() << "\n";
            return 1;
        }
        tsumugi::ResultsRecord record;
        // The record is keyed by draw number, so a repeated draw keeps the table's last row.
        for (const tsumugi::DrawResult& r : *table)
            record.draws[r.draw] = r;
        tsumugi::popfit::Build build = tsumugi::popfit::buildModel(tsumugi::popfit::historyFromRecord(record),
                                                                   tsumugi::popfit::Method{}, made);
        // This must be filled in before formatReport, which reads it.
        build.returns = tsumugi::popfit::expectedReturnRange(build.model);
        // The text must read back as a model, or the program would refuse it.
        const std::string text = tsumugi::formatPopularityModel(build.model);
        // The round trip is checked before either file is written. A model that would not parse
        // back leaves both files as they were.
        const auto check = tsumugi::parsePopularityModel(text);
        if (!check.ok()) {
            std::cerr << "the model does not read back: " << check.message() << "\n";
            return 1;
        }
        // The model file is written first. If only the report write fails, the new model file is
        // already in place.
        if (!writeText(modelFile, text) || !writeText(reportFile, tsumugi::popfit::formatReport(build))) {
            std::cerr << "cannot write " << modelFile << " or " << reportFile << "\n";
            return 1;
        }
        // These lines are a console summary only. The full figures go to the report file.
        for (const tsumugi::popfit::RankReport& r : build.ranks)
            std::cout << "rank " << r.rank << ": R^2 plain " << r.plain.r2 << ", tickets' part "
                      << r.tickets.r2 << ", whole fit " << r.model.r2 << "\n";
        std::cout << "paid back per ticket " << build.paid.perTicket << ", model: average ticket "
                  << tsumugi::plainExpectedReturn(build.model) << ", mean " << build.returns.mean
                  << ", highest " << build.returns.highest << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

#include "cli/commands.h"
#include "cli/document_io.h"
#include "patterns/extraction.h"
#include "patterns/patterns_texts.h"
#include "popularity/popularity_fit.h"
#include "popularity/popularity_model.h"
#include "popularity/popularity_texts.h"
#include "results/results_record.h"

#include <cstdio>
#include <set>

namespace tsumugi::cli {

namespace {

std::string decimals(double value, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// The most a results record holds as an amount.
constexpr long long MostCarryover = 1000000000000;

std::string twoDecimals(double value) {
    return decimals(value, 2);
}

// When and on what the model was made, and how well its tickets' part predicts.
void printModel(Context& c, const PopularityModel& model, const std::filesystem::path& file) {
    c.out << "made=" << model.made << " train=" << model.trainFirst << "-" << model.trainLast
          << " test=" << model.testFirst << "-" << model.testLast << " file=" << file.string() << "\n";
    for (int rank = 3; rank < 3 + FittedRanks; ++rank) {
        const RankFit& fit = model.fit(rank);
        c.out << "rank=" << rank << " r2=" << (fit.ticketR2 ? decimals(*fit.ticketR2, 3) : std::string("?"))
              << " plain=" << decimals(fit.baselineR2, 3) << "\n";
    }
}

int showModel(Context& c) {
    printModel(c, popularityModelFor(c), popularityModelFile(c.dataFolders));
    return 0;
}

// The results record; what of it could not be read is said, and the figures go on without.
ResultsRecord resultsRecordFor(Context& c) {
    ResultsRecord record = loadResultsRecord(c.dataFolders);
    if (!record.warning.empty())
        c.err << terminalText(record.warning) << "\n";
    return record;
}

// Fits the model again on the record and saves it: to --out, which may only replace a model
// file, or to the user data folder, where the program then finds it.
int refit(Context& c) {
    if (c.args.positional.size() != 1 || c.args.has("numbers") || c.args.has("model") ||
        c.args.has("carryover"))
        throw UsageError("popularity refit takes only --out FILE");
    std::filesystem::path file;
    if (const std::optional<std::string> out = c.args.value("out")) {
        if (out->empty())
            throw UsageError("--out needs a file name");
        file = c.startFolder / *out;
        std::error_code ec;
        if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found &&
            !readPopularityModel(file).ok())
            throw CommandFailed(file.string() + popularity_text::RefitNotAModelSuffix);
    } else {
        if (c.dataFolders.user.empty())
            throw CommandFailed(popularity_text::RefitNoUserFolder);
        file = c.dataFolders.user / PopularityModelFileName;
    }
    const popfit::History history = popfit::historyFromRecord(resultsRecordFor(c));
    popfit::Build build;
    try {
        build = popfit::buildModel(history, popfit::Method{}, popfit::todayDate());
    } catch (const std::runtime_error& e) {
        throw CommandFailed(e.what());
    }
    const Outcome<PopularityModel> saved = popfit::saveModel(build.model, file);
    if (!saved.ok())
        throw CommandFailed(saved.message());
    printModel(c, *saved, file);
    return 0;
}

} // namespace

PopularityModel popularityModelFor(const Context& c) {
    auto model = readPopularityModel(popularityModelFile(c.dataFolders));
    if (!model.ok())
        throw CommandFailed(model.message());
    return std::move(model).value();
}

// One ticket's popularity, or each ticket of DOC, the list's mean and its expected return,
// or the model itself.
int cmdPopularity(Context& c) {
    if (!c.args.positional.empty() && c.args.positional[0] == "refit")
        return refit(c);
    if (c.args.has("out"))
        throw UsageError("--out belongs to popularity refit");
    if (c.args.flags.count("model") != 0) {
        if (c.args.has("numbers") || c.args.has("carryover") || !c.args.positional.empty())
            throw UsageError("give --model alone");
        return showModel(c);
    }
    const std::optional<std::vector<long long>> numbers = c.args.numberList("numbers");
    if (numbers && !c.args.positional.empty())
        throw UsageError("give --numbers or DOC, not both");
    if (numbers && c.args.has("carryover"))
        throw UsageError("--carryover goes with DOC");
    if (!numbers) {
        const CDocument doc = openDocument(documentArgument(c));
        if (doc.m_patterns.empty())
            throw CommandFailed(patterns_text::NoPatterns);
        const std::optional<long long> carryover = c.args.integer("carryover");
        if (carryover && (*carryover < 0 || *carryover > MostCarryover))
            throw UsageError("--carryover is yen, 0 to 1000000000000");
        const PopularityModel model = popularityModelFor(c);
        // The return comes from what the record's draws paid; a record without a draw of
        // known prizes leaves the model's own figures, which know no carry-over.
        const popfit::HistoryReturns paid =
            popfit::historyReturns(popfit::historyFromRecord(resultsRecordFor(c)));
        if (paid.draws == 0 && carryover && *carryover > 0)
            throw CommandFailed(popularity_text::NoPaidDraws);
        for (const Pattern& p : doc.m_patterns) {
            for (int i = 0; i < TicketNumbers; ++i)
                c.out << p[i] << ' ';
            c.out << "popularity=" << twoDecimals(ticketPopularity(model, p)) << "\n";
        }
        const ListPopularity list =
            paid.draws > 0 ? popfit::summarizeListPopularity(model, paid, doc.m_patterns,
                                                             static_cast<double>(carryover.value_or(0)))
                           : summarizeListPopularity(model, doc.m_patterns);
        c.out << "mean=" << twoDecimals(list.meanPopularity) << "\n";
        c.out << "return=" << twoDecimals(list.expectedReturn) << " plain=" << twoDecimals(list.plainReturn)
              << "\n";
        return 0;
    }
    const std::set<long long> distinct(numbers->begin(), numbers->end());
    if (numbers->size() != static_cast<std::size_t>(TicketNumbers) || distinct.size() != numbers->size() ||
        *distinct.begin() < 1 || *distinct.rbegin() > HighestNumber)
        throw CommandFailed(popularity_text::BadTicket);
    const PopularityModel model = popularityModelFor(c);
    std::array<std::int32_t, 6> ticket{};
    for (std::size_t i = 0; i < ticket.size(); ++i)
        ticket[i] = static_cast<std::int32_t>((*numbers)[i]);
    c.out << "popularity=" << twoDecimals(ticketPopularity(model, Pattern(ticket))) << "\n";
    return 0;
}

} // namespace tsumugi::cli

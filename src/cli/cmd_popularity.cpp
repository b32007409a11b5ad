#include "cli/commands.h"
#include "cli/document_io.h"
#include "patterns/extraction.h"
#include "patterns/patterns_texts.h"
#include "popularity/popularity_model.h"
#include "popularity/popularity_texts.h"

#include <cstdio>
#include <set>

namespace tsumugi::cli {

namespace {

std::string decimals(double value, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string twoDecimals(double value) {
    return decimals(value, 2);
}

// The model in use: when and on what it was made, and how well its tickets' part predicts.
int showModel(Context& c) {
    const std::filesystem::path file = popularityModelFile(c.dataFolders);
    const PopularityModel model = popularityModelFor(c);
    c.out << "made=" << model.made << " train=" << model.trainFirst << "-" << model.trainLast
          << " test=" << model.testFirst << "-" << model.testLast << " file=" << file.string() << "\n";
    for (int rank = 3; rank < 3 + FittedRanks; ++rank) {
        const RankFit& fit = model.fit(rank);
        c.out << "rank=" << rank << " r2=" << (fit.ticketR2 ? decimals(*fit.ticketR2, 3) : std::string("?"))
              << " plain=" << decimals(fit.baselineR2, 3) << "\n";
    }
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
    if (c.args.flags.count("model") != 0) {
        if (c.args.has("numbers") || !c.args.positional.empty())
            throw UsageError("give --model alone");
        return showModel(c);
    }
    const std::optional<std::vector<long long>> numbers = c.args.numberList("numbers");
    if (numbers && !c.args.positional.empty())
        throw UsageError("give --numbers or DOC, not both");
    if (!numbers) {
        const CTsumugiDoc doc = openDocument(documentArgument(c));
        if (doc.m_patterns.empty())
            throw CommandFailed(patterns_text::NoPatterns);
        const PopularityModel model = popularityModelFor(c);
        for (const Pattern& p : doc.m_patterns) {
            for (int i = 0; i < TicketNumbers; ++i)
                c.out << p[i] << ' ';
            c.out << "popularity=" << twoDecimals(ticketPopularity(model, p)) << "\n";
        }
        const ListPopularity list = summarizeListPopularity(model, doc.m_patterns);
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

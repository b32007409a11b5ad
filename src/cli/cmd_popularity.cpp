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

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

PopularityModel popularityModelFor(const Context& c) {
    auto model = readPopularityModel(popularityModelFile(c.dataFolders));
    if (!model.ok())
        throw CommandFailed(model.message());
    return std::move(model).value();
}

// One ticket's popularity, or each ticket of DOC and the list's mean.
int cmdPopularity(Context& c) {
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
        c.out << "mean=" << twoDecimals(summarizeListPopularity(model, doc.m_patterns).meanPopularity)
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

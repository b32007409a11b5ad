/*
 * Builds the prize table from the results record, keeping each draw that yields a prize row and
 * appending it with an end hint.
 */
#include "coverage/prize_table.h"

namespace tsumugi {

PrizeTable prizeTableOf(const ResultsRecord& record) {
    PrizeTable table;
    for (const auto& [draw, result] : record.draws)
        if (auto row = record.prizeTableRow(draw))
            table.draws.emplace_hint(table.draws.end(), draw, *row);
    return table;
}

} // namespace tsumugi

/*
 * Turns a document into ledger entries and sums the ledger up. entriesForDocument checks the draw,
 * the printed counts and every 64-bit product. It then gives either one judged entry built by
 * judgedEntry, with prizes typed or taken from a matching results record, or one unjudged entry
 * per continued draw. completedByRecord later fills in the amounts of judged entries that waited
 * for prizes, and completesEntry decides when a newer entry replaces a stored one. The rest only
 * read entries: the summary, the text and CSV lines and the date helpers.
 */
#include "ledger/ledger_records.h"

#include "common/checked_sum.h"
#include "common/data_files.h"
#include "common/terminal_text.h"
#include "common/textnum.h"
#include "judge/result_fields.h"
#include "ledger/ledger_texts.h"
#include "output/print_settings.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace tsumugi {

namespace {

std::int64_t amountOf(const std::string& grouped) {
    std::string digits;
    for (char ch : grouped)
        if (ch != ',')
            digits += ch;
    return atoi64Rule(digits);
}

// A CSV field: quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text) {
    // A field with none of these characters stays bare; otherwise each quote is doubled and the
    // whole is wrapped, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

// "該当なし" as the results page gives it: nobody won the rank, so it paid nothing.
std::optional<std::int64_t> prizeOf(std::size_t rank, const std::string& text) {
    if (text == ledger_text::NoWinnerPrize)
        return 0;
    // A text with a digit counts only within its rank's limit; rank is 0-based, hence the + 1. An
    // empty or comma-only text has no digit and is not a prize here.
    if (text.find_first_of("0123456789") != std::string::npos &&
        isAcceptablePrizeText(static_cast<int>(rank) + 1, text))
        return amountOf(text);
    // A blank 5等 field means the fixed prize; any other blank text, or an over-limit one, is
    // unknown.
    if (rank == 4 && text.find_first_not_of(' ') == std::string::npos)
        return FifthPrize;
    return std::nullopt;
}

std::string amountField(const std::optional<std::int64_t>& amount) {
    return amount ? std::to_string(*amount) : std::string();
}

// The record's result for the judged draw when its numbers are the document's (as sets,
// the bonus too): a prize of another draw's numbers would be no prize of this judgement.
const DrawResult* recordedFor(const CDocument& doc, std::int64_t draw, const ResultsRecord& record) {
    const DrawResult* result =
        draw > 0 && draw <= LedgerLastDraw ? record.find(static_cast<std::int32_t>(draw)) : nullptr;
    if (!result || !result->numbers || !result->bonus)
        return nullptr;
    std::array<std::int32_t, 6> main{};
    for (std::size_t i = 0; i < 6; ++i)
        main[i] = atoiRule(doc.m_winningNumberText[i]);
    // The comparison is element by element, so once sorted the typed order does not matter, and
    // the record's numbers must be held in ascending order to match.
    std::sort(main.begin(), main.end());
    return main == *result->numbers && atoiRule(doc.m_bonusNumberText) == *result->bonus ? result : nullptr;
}

bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

const std::string& dateSource(const LedgerEntry& entry) {
    return entry.drawDate.size() >= 7 ? entry.drawDate : entry.recordedAt;
}

// How many times each pattern was bought (各口数) and for how many draws (継続回数), as the
// printed marks say.
struct PurchaseCounts {
    std::int64_t units = 1;
    std::int64_t continuation = 1;
};

// The counts the print settings dialog allows; a document holds whatever was written into it.
Outcome<PurchaseCounts> purchaseCounts(const PrintSettings& ps) {
    PurchaseCounts counts;
    // A count is checked and used only when its mark is printed; otherwise it stays 1, whatever
    // the document stores.
    if (ps.printUnitMark != 0) {
        if (ps.unitCount < UnitCountRange.low || ps.unitCount > UnitCountRange.high)
            return Refusal{ledger_text::countOutOfRangeText(ledger_text::UnitCountName, ps.unitCount,
                                                            UnitCountRange.low, UnitCountRange.high)};
        counts.units = ps.unitCount;
    }
    if (ps.printContinuationMark != 0) {
        if (ps.continuationCount < ContinuationCountRange.low ||
            ps.continuationCount > ContinuationCountRange.high)
            return Refusal{ledger_text::countOutOfRangeText(ledger_text::ContinuationCountName,
                                                            ps.continuationCount, ContinuationCountRange.low,
                                                            ContinuationCountRange.high)};
        counts.continuation = ps.continuationCount;
    }
    return counts;
}

// The judged entry: entry (the purchase, its draw and date) with the document's winners
// and the amounts they won.
Outcome<LedgerEntry> judgedEntry(const CDocument& doc, LedgerEntry entry, std::int64_t patterns,
                                 std::int64_t units, const ResultsRecord& record) {
    entry.judged = true;
    const DrawResult* recorded = recordedFor(doc, entry.drawNumber, record);
    // A pattern wins one rank at most: more winners than patterns is no judgement of
    // this list.
    std::int64_t winners = 0;
    for (std::int32_t w : doc.m_winnerCount) {
        if (w < 0)
            return Refusal{ledger_text::WinnersDoNotFit};
        winners += w;
    }
    if (winners > patterns)
        return Refusal{ledger_text::WinnersDoNotFit};
    // Every pattern was bought units times: so were its wins.
    CheckedTotal won;
    bool known = true;
    for (std::size_t k = 0; k < 5; ++k) {
        entry.winners[k] = std::int64_t{doc.m_winnerCount[k]} * units;
        if (entry.winners[k] == 0) {
            // A rank nobody won is a known 0, so it never makes won unknown.
            entry.amounts[k] = 0;
            continue;
        }
        const std::string& typed = doc.m_prizeAmountText[k];
        const std::optional<std::int64_t> prize =
            blank(typed) && recorded && recorded->prizes[k] ? recorded->prizes[k] : prizeOf(k, typed);
        if (!prize) {
            known = false;
            continue;
        }
        // With units 2, counts {0,0,0,1,3}, and "9,000" and "1,000" typed for 4等 and 5等, the
        // winners are 2 and 6, the amounts 18000 and 6000, and won is 24000.
        entry.amounts[k] = checkedMul(*prize, entry.winners[k]);
        if (!entry.amounts[k])
            return Refusal{ledger_text::TotalTooLarge};
        won.add(*entry.amounts[k]);
    }
    if (!won.ok())
        return Refusal{ledger_text::TotalTooLarge};
    // won is set only when every rank is known; otherwise the entry waits for prizes and keeps the
    // amounts that are known.
    if (known)
        entry.won = won.value();
    return entry;
}

} // namespace

Outcome<std::vector<LedgerEntry>> entriesForDocument(const CDocument& doc,
                                                     const std::filesystem::path& documentPath,
                                                     std::optional<std::int64_t> draw,
                                                     const std::string& recordedAt,
                                                     const ResultsRecord& record) {
    const std::int64_t judgedDraw = atoi64Rule(doc.m_drawNumberText);
    const std::int64_t first = draw.value_or(judgedDraw);
    // Only a missing draw, with nothing usable in the document, gets NoDrawNumber; a given draw
    // below 1 gets the range message below.
    if (!draw && first <= 0)
        return Refusal{ledger_text::NoDrawNumber};
    if (first < 1 || first > LedgerLastDraw)
        return Refusal{ledger_text::drawOutOfRangeText(first, LedgerLastDraw)};
    if (doc.m_patterns.empty())
        return Refusal{ledger_text::NoPatterns};

    const Outcome<PurchaseCounts> counts = purchaseCounts(doc.m_printSettings);
    if (!counts)
        return counts.refusal();
    const std::int64_t units = counts->units;
    const std::int64_t continuation = counts->continuation;

    const std::int64_t patterns = static_cast<std::int64_t>(doc.m_patterns.size());
    const std::optional<std::int64_t> tickets = checkedMul(patterns, units);
    // Each entry carries this whole cost: patterns times units tickets, each at TicketPrice, with
    // both products checked.
    const std::optional<std::int64_t> cost = tickets ? checkedMul(*tickets, TicketPrice) : std::nullopt;
    if (!cost)
        return Refusal{ledger_text::TotalTooLarge};

    // One file is one purchase, whatever link or folder name reached it.
    std::error_code ec;
    const std::filesystem::path real =
        std::filesystem::weakly_canonical(std::filesystem::absolute(documentPath, ec), ec);
    // An error from either call refuses the document rather than storing a path that was not
    // resolved.
    if (ec)
        return Refusal{
            ledger_text::documentPathText(documentPath.filename().string(), ledger_text::causeText(ec))};

    LedgerEntry base;
    base.documentPath = real.string();
    base.documentName = documentPath.filename().string();
    base.tickets = *tickets;
    base.continuation = continuation;
    base.cost = *cost;
    base.recordedAt = recordedAt;

    std::vector<LedgerEntry> entries;
    // The year and month an entry counts in are its draw's.
    auto dateOf = [&record](std::int64_t d) {
        const DrawResult* result = d <= LedgerLastDraw ? record.find(static_cast<std::int32_t>(d)) : nullptr;
        return result ? result->date : std::string();
    };

    // A document judged for the requested draw gives one judged entry; its 継続回数 is not expanded,
    // since its result covers that draw alone.
    if (!doc.m_prizeRanks.empty() && judgedDraw == first) {
        LedgerEntry e = base;
        e.drawNumber = first;
        e.drawDate = dateOf(first);
        Outcome<LedgerEntry> judged = judgedEntry(doc, std::move(e), patterns, units, record);
        if (!judged)
            return judged.refusal();
        entries.push_back(std::move(judged).value());
        return entries;
    }
    // With 継続回数 5, first 1900 gives draws 1900 to 1904, while first 99998 would end at 100002 and
    // is refused before any entry is made.
    const std::int64_t last = first + continuation - 1;
    if (last > LedgerLastDraw)
        return Refusal{ledger_text::drawOutOfRangeText(last, LedgerLastDraw)};
    for (std::int64_t d = first; d <= last; ++d) {
        LedgerEntry e = base;
        e.drawNumber = d;
        e.drawDate = dateOf(d);
        // These entries are unjudged: no winners, and their amounts and won stay empty until a
        // later judgement takes their place.
        entries.push_back(e);
    }
    return entries;
}

std::vector<LedgerEntry> completedByRecord(const std::vector<LedgerEntry>& entries,
                                           const ResultsRecord& record) {
    std::vector<LedgerEntry> completed;
    for (const LedgerEntry& stored : entries) {
        // Only judged entries still missing won, with a draw the record can be asked for, are
        // candidates.
        if (!stored.waitsForPrizes() || stored.drawNumber < 1 || stored.drawNumber > LedgerLastDraw)
            continue;
        const DrawResult* result = record.find(static_cast<std::int32_t>(stored.drawNumber));
        // Every rank's prize is dereferenced below only after prizesKnown() has said yes for this
        // draw.
        if (!result || !result->prizesKnown())
            continue;
        LedgerEntry e = stored;
        CheckedTotal won;
        bool fits = true;
        for (std::size_t k = 0; k < 5; ++k) {
            // Known amounts are kept; only the missing ranks take the record's prize times the
            // stored winners.
            if (!e.amounts[k])
                e.amounts[k] = checkedMul(*result->prizes[k], e.winners[k]);
            fits = fits && e.amounts[k];
            won.add(e.amounts[k].value_or(0));
        }
        // An amount that does not fit leaves the entry waiting, as it was.
        if (!fits || !won.ok())
            continue;
        e.won = won.value();
        if (e.drawDate.empty())
            e.drawDate = result->date;
        completed.push_back(std::move(e));
    }
    return completed;
}

bool completesEntry(const LedgerEntry& stored, const LedgerEntry& incoming) {
    if (!incoming.judged)
        return false;
    // A stored entry with a known win is never replaced this way, nor is one replaced by an
    // incoming entry that is still waiting for prizes.
    return !stored.judged || (!stored.won && incoming.won);
}

int bestRank(const LedgerEntry& entry) {
    if (!entry.judged)
        return 0;
    // Ranks are scanned from 1等 down, so the first rank with winners is the best.
    for (std::size_t k = 0; k < 5; ++k)
        if (entry.winners[k] > 0)
            return static_cast<int>(k) + 1;
    return 0;
}

std::string ledgerTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this function's own struct; the format gives 19 characters, which fit in
    // the buffer.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

Outcome<LedgerSummary> summarize(const std::vector<LedgerEntry>& entries) {
    LedgerSummary s;
    CheckedTotal spent;
    CheckedTotal won;
    // The rank that orders a win: 1 to 5, 6 for an amount won without a known rank.
    auto rankKey = [](const LedgerEntry& e) {
        const int rank = bestRank(e);
        // An entry with an amount won but no ranked winners gets 6, after every ranked win.
        return rank > 0 ? rank : 6;
    };
    auto better = [&](const LedgerEntry& a, const LedgerEntry& b) {
        if (rankKey(a) != rankKey(b))
            return rankKey(a) < rankKey(b);
        if (a.won && b.won)
            return *a.won > *b.won;
        // A known amount beats an unknown one; two unknowns, like equal amounts, return false, so
        // the earlier entry stays best.
        return a.won.has_value() && !b.won.has_value();
    };
    for (const LedgerEntry& e : entries) {
        ++s.entries;
        if (!e.judged)
            ++s.waiting;
        if (e.waitsForPrizes())
            ++s.waitingPrizes;
        // Every entry's cost counts as spent, judged or not; won adds only entries whose total is
        // known.
        spent.add(e.cost);
        if (e.won)
            won.add(*e.won);
        const bool aWin = bestRank(e) > 0 || (e.won && *e.won > 0);
        if (aWin && (!s.best || better(e, *s.best)))
            s.best = e;
    }
    if (!spent.ok() || !won.ok())
        return Refusal{ledger_text::TotalTooLarge};
    s.spent = *spent.value();
    s.won = *won.value();
    const std::optional<std::int64_t> balance = checkedSub(s.won, s.spent);
    if (!balance)
        return Refusal{ledger_text::TotalTooLarge};
    s.balance = *balance;
    // With nothing spent, the return stays 0 instead of dividing by zero.
    if (s.spent != 0) {
        // In 128 bits: won * 2000 does not fit in 64. Rounded half up, also below 0.
        const __int128 numerator = static_cast<__int128>(s.won) * 2000 + s.spent;
        const __int128 denominator = static_cast<__int128>(s.spent) * 2;
        __int128 q = numerator / denominator;
        // Division truncates toward zero; stepping down when the signs differ and a remainder is
        // left makes it a floor: won -5 and spent 1000 give -9000 / 2000 = -4.5, which becomes -5.
        if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
            --q;
        if (q > INT64_MAX || q < INT64_MIN)
            return Refusal{ledger_text::TotalTooLarge};
        s.returnPermille = static_cast<std::int64_t>(q);
    }
    return s;
}

std::string percentText(std::int64_t permille) {
    // Taking the magnitude as unsigned keeps the most negative value from overflowing; 1005 gives
    // "100.5".
    const std::uint64_t magnitude =
        permille < 0 ? 0 - static_cast<std::uint64_t>(permille) : static_cast<std::uint64_t>(permille);
    return (permille < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

std::string summaryLine(const LedgerSummary& s) {
    std::string line = "entries=" + std::to_string(s.entries) + " spent=" + std::to_string(s.spent) +
                       " won=" + std::to_string(s.won) + " balance=" + std::to_string(s.balance) +
                       " return=" + percentText(s.returnPermille) + "%";
    if (s.waitingPrizes > 0)
        line += " unknown=" + std::to_string(s.waitingPrizes);
    return line;
}

std::string listLine(const LedgerEntry& e) {
    return std::to_string(e.id) + " " + std::to_string(e.drawNumber) +
           " tickets=" + std::to_string(e.tickets) + " cost=" + std::to_string(e.cost) +
           " won=" + (e.won ? std::to_string(*e.won) : std::string("?")) +
           " doc=" + escapedForTerminal(e.documentName);
}

int entryYear(const LedgerEntry& entry) {
    // The year is the leading number of the chosen text, as atoiRule reads it.
    return static_cast<int>(atoiRule(dateSource(entry)));
}

std::string entryMonth(const LedgerEntry& entry) {
    // substr keeps a shorter text whole, so an empty recordedAt gives an empty month.
    return dateSource(entry).substr(0, 7);
}

std::string ledgerCsv(const std::vector<LedgerEntry>& entries) {
    std::string csv = std::string(ledger_text::CsvHeader) + "\r\n";
    for (const LedgerEntry& e : entries) {
        // Numbers are written bare; only the texts pass through csvField, and the judged flag is
        // written as ledger_text gives it.
        std::string line = std::to_string(e.id) + "," + std::to_string(e.drawNumber) + "," +
                           csvField(e.drawDate) + "," + csvField(e.documentName) + "," +
                           csvField(e.documentPath) + "," + std::to_string(e.tickets) + "," +
                           std::to_string(e.continuation) + "," + std::to_string(e.cost) + "," +
                           (e.judged ? ledger_text::Judged : ledger_text::NotJudged);
        for (std::int64_t w : e.winners)
            line += "," + std::to_string(w);
        // An unknown amount stays an empty field, not 0, so it is not read as nothing won.
        for (const std::optional<std::int64_t>& a : e.amounts)
            line += "," + amountField(a);
        line += "," + amountField(e.won) + "," + csvField(e.recordedAt);
        csv += line + "\r\n";
    }
    return csv;
}

std::filesystem::path defaultLedgerPath() {
    const std::filesystem::path folder = userDataFolder();
    return folder.empty() ? folder : folder / ledger_text::FileName;
}

} // namespace tsumugi

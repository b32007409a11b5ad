#pragma once

#include "common/data_files.h"
#include "common/outcome.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The results record: what every draw paid. Per draw number its date, numbers, winners per
// rank, prize per winning ticket and the carry-over into the next draw, each of them
// possibly unknown. The program ships the published history as a table; what the player
// imports or downloads is kept in a store of their own, which always wins over the table.

namespace tsumugi {

inline constexpr std::size_t ResultRanks = 5;

// One draw's results. An unknown value is nullopt (an empty date), never 0. A rank nobody
// won (該当なし) has winners 0 and prize 0.
struct DrawResult {
    std::int32_t draw = 0;
    std::string date;                                   // "YYYY-MM-DD"; empty when not known
    std::optional<std::array<std::int32_t, 6>> numbers; // ascending
    std::optional<std::int32_t> bonus;
    std::array<std::optional<std::int64_t>, ResultRanks> winners{};
    std::array<std::optional<std::int64_t>, ResultRanks> prizes{};
    std::optional<std::int64_t> carryover; // yen carried into the next draw's 1等

    // Every rank's prize is known (0 for a rank nobody won).
    bool prizesKnown() const;
    // Every rank's winners are known.
    bool winnersKnown() const;

    friend bool operator==(const DrawResult&, const DrawResult&) = default;
};

// Why no real draw has this result (a text of results_texts.h), or nullptr: numbers 1..43,
// six different ones and a bonus apart from them; a real date; amounts not negative and at
// most 10^12; a rank with winners has a prize and one without has prize 0; 5等 pays
// 1,000円; and a rank pays at least what any rank below it pays, except that 2等 may pass
// 1等 and 3等 may pass 2等 (the real draws did).
const char* resultProblem(const DrawResult& result);
// "YYYY-MM-DD" naming a day of the Gregorian calendar.
bool isRealDate(std::string_view date);

// How an incoming result stands to the stored one of the same draw.
enum class ResultFit {
    Same,      // adds nothing
    Completes, // agrees, and fills values the stored one lacks
    Conflicts, // a value known on both sides differs
};
struct ResultComparison {
    ResultFit fit = ResultFit::Same;
    std::string reason; // for Conflicts: which value differs (Japanese, from the text table)
};
// Numbers compare as sets; a value unknown on either side never conflicts.
ResultComparison compareResults(const DrawResult& stored, const DrawResult& incoming);
// stored with every value it lacks taken from incoming.
DrawResult completedResult(const DrawResult& stored, const DrawResult& incoming);

// The merged view every money figure reads.
struct ResultsRecord {
    std::map<std::int32_t, DrawResult> draws;
    // Set when a part of the record could not be read (the player's store, or a results
    // table of the start folder): the figures go on from what was read, and say so.
    std::string warning;

    const DrawResult* find(std::int32_t draw) const;
    // The highest draw held; 0 for an empty record.
    std::int32_t lastDraw() const;
    // The carry-over into the draw after the last one whose carry-over is known.
    std::optional<std::int64_t> lastCarryover() const;
    // Draws from 1 to lastDraw() whose prizes are not all known (a draw missing altogether
    // counts).
    std::int32_t drawsWithoutPrizes() const;
    // The draw's prizes as the prize table gives them (nullopt per rank for 該当なし), when
    // every rank's prize is known.
    std::optional<std::array<std::optional<std::int64_t>, ResultRanks>>
    prizeTableRow(std::int32_t draw) const;
};

// The shipped table, "Loto6Results.csv": the header
// "draw,date,n1,n2,n3,n4,n5,n6,bonus,winners1,...,winners5,prize1,...,prize5,carryover"
// and one line a draw in order, ASCII with CR LF; an unknown value is an empty cell.
inline constexpr const char* ResultsTableFileName = "Loto6Results.csv";
// The most a results table may hold: the shipped one is about 200 KB.
inline constexpr std::uintmax_t ResultsTableReadLimit = 8u << 20;

// Reads a results table; anything it does not understand, and a draw whose prizes no real
// draw could have, refuses the whole table.
Outcome<std::vector<DrawResult>> parseResultsTable(std::string_view text);
std::string formatResultsTable(const std::vector<DrawResult>& results);
// The shipped table as it was when the program was built.
std::string_view builtinResultsTableText();

// The player's store, beside the user's copy of the draw database; empty when there is no
// user data folder.
inline constexpr const char* ResultsStoreFileName = "tsumugi-results.sqlite";
std::filesystem::path defaultResultsStorePath();
// The store of these folders: in their user data folder when they name one, else the default.
std::filesystem::path resultsStorePath(const DataFolders& folders);

// Every result of the player's store; a missing store is empty. Refused when the file is not
// a results store, is damaged, or is of a newer schema, with a message naming it.
Outcome<std::vector<DrawResult>> readResultsStore(const std::filesystem::path& storePath);

// The record: the shipped table (the start folder's when there is one, else the shipped
// folder's, else the copy built in) under the player's store at storePath (not read when
// empty or missing). A store or table that cannot be read leaves its part out and sets
// warning. Never writes.
ResultsRecord loadResultsRecord(const DataFolders& folders, const std::filesystem::path& storePath);
// The same with the folders' store (resultsStorePath).
ResultsRecord loadResultsRecord(const DataFolders& folders);

// What a merge into the player's store came to.
struct ResultsMerge {
    std::size_t added = 0;     // draws the record did not hold
    std::size_t completed = 0; // draws it held, now with more known
    std::size_t same = 0;      // draws that added nothing
};

// Writes into the player's store (created when missing) the results of incoming that add
// to record, in one transaction, and updates record to match. A result that conflicts with
// the record is not written; the caller refuses it before (compareResults). Refused when the
// store cannot be opened or written, with a message naming it.
Outcome<ResultsMerge> mergeIntoStore(const std::filesystem::path& storePath, ResultsRecord& record,
                                     const std::vector<DrawResult>& incoming);

// "DRAW DATE n1,n2,n3,n4,n5,n6 bonus=B winners=w1,...,w5 prizes=p1,...,p5 carryover=C":
// numbers two digits, each unknown value "?".
std::string resultsListLine(const DrawResult& result);

} // namespace tsumugi

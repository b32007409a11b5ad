#pragma once

#include "common/data_files.h"
#include "common/outcome.h"
#include "drawdb/drawdb_texts.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The store of past draws ("Zazo6DB.dat") and the per-number statistics that an analysis
// writes beside it.

namespace tsumugi {

// One draw as stored: every value is the text that was typed or downloaded, kept as the
// file's own Shift_JIS bytes so that a save writes back exactly what was read (decode with
// shownText to show it); numbers are in drawn order, not sorted.
struct DrawRecord {
    std::string drawNumber;
    std::array<std::string, 6> mainNumbers;
    std::string bonusNumber;

    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

// Co-occurrence counts of one number with 1..43 (entries 0..42), then its best, second
// and third companion (entries 43..45).
struct CompanionRow {
    std::array<std::int32_t, 46> values{};
    friend bool operator==(const CompanionRow&, const CompanionRow&) = default;
};

// The five most frequent gaps between successive appearances, most frequent first.
struct GapRank {
    std::array<std::int32_t, 5> values{};
    friend bool operator==(const GapRank&, const GapRank&) = default;
};

// Per-number statistics of one analysis; entry k belongs to number k + 1. Never saved.
struct NumberStats {
    std::vector<std::int32_t> m_count;
    std::vector<std::int32_t> m_bonusCount;
    std::vector<double> m_rate;
    std::vector<double> m_bonusRate;
    std::vector<double> m_cycle;
    std::vector<double> m_bonusCycle;
    std::vector<std::int32_t> m_consecutiveCount;
    std::vector<double> m_consecutiveRate;
    CompanionRow m_zeroCompanionRow;
    std::vector<CompanionRow> m_companionRows;
    GapRank m_zeroGapRank;
    std::vector<GapRank> m_gapRanks;
    std::vector<std::int32_t> m_lastDraw;

    // Every array emptied and then given 43 zero entries.
    void resetToZero();
    bool empty() const { return m_count.empty(); }
};

class CDrawDatabase : public NumberStats {
public:
    std::vector<std::string> m_drawNumbers;
    std::vector<std::string> m_mainNumbers1;
    std::vector<std::string> m_mainNumbers2;
    std::vector<std::string> m_mainNumbers3;
    std::vector<std::string> m_mainNumbers4;
    std::vector<std::string> m_mainNumbers5;
    std::vector<std::string> m_mainNumbers6;
    std::vector<std::string> m_bonusNumbers;
    // Set by a load that went on after a read that was not clean: the warning, naming the
    // file, that every figure computed from this store carries. Copies of the store keep it.
    std::string m_readWarning;

    // The number of stored draws: the length of the draw-number array, which every walk
    // over the store uses.
    std::size_t size() const { return m_drawNumbers.size(); }
    bool empty() const { return m_drawNumbers.empty(); }
    DrawRecord row(std::size_t i) const;
    void setRow(std::size_t i, const DrawRecord& draw);
    // Inserts before the first draw whose number is numerically greater, else appends;
    // returns the index it went to.
    std::size_t insertInOrder(const DrawRecord& draw);
    void append(const DrawRecord& draw);
    // Index of the draw whose number text is exactly text.
    std::optional<std::size_t> findDrawNumberText(std::string_view text) const;
    // The lowest index whose draw number converts to value.
    std::optional<std::size_t> findDrawNumberValue(std::int32_t value) const;
    // The value proposed for a new draw: the last stored number + 1, or "1" for an empty store.
    std::string nextDrawNumberText() const;

    // The eight text arrays in member order.
    std::array<std::vector<std::string>*, 8> textArrays();
    std::array<const std::vector<std::string>*, 8> textArrays() const;
};

// A stored text as UTF-8 for the screen; a typed or downloaded UTF-8 text as stored.
std::string shownText(std::string_view stored);
std::string storedText(std::string_view utf8);
DrawRecord shownDraw(const DrawRecord& stored);
DrawRecord storedDraw(const DrawRecord& shown);

// The file: the eight text arrays, each an element count and its strings, written byte for
// byte as stored.
void writeDrawDatabase(const CDrawDatabase& db, std::ostream& out);

// How a file read as a database.
enum class DrawFileCondition {
    Clean,         // eight arrays of one length, nothing after them (an empty file too)
    Cut,           // it ends inside an array, or announces more than it holds
    UnequalArrays, // read whole, but the arrays have different lengths
    BytesLeftOver, // bytes follow the eighth array
    NotDatabase,   // plainly something else: its draw numbers cannot be read as such
};

// Replaces the eight text arrays by what bytes hold and says how that went. Reading stops
// quietly at the first failure: arrays read before it keep what was read, the array being
// read keeps the length its count announced (empty texts where nothing was read), later
// arrays are left empty. A count is believed only when the bytes left could hold it (the
// draw numbers' count eight times over, for the eight arrays; a later count may also be
// no more than the draws' number: a cut file). The statistics are not touched.
DrawFileCondition readDrawDatabaseChecked(CDrawDatabase& db, std::string_view bytes);
// The same; false when it stopped early.
bool readDrawDatabase(CDrawDatabase& db, std::string_view bytes);
// After a load that stopped early, gives the other seven arrays the length of the
// draw-number array (empty texts pad, extra entries go).
void equalizeDrawArrays(CDrawDatabase& db);

// What loading the database file came to. A damaged database still loads what could be
// read, so the load carries its refusals beside the store it filled.
struct DrawDatabaseLoad {
    std::optional<Refusal> refusal; // set when nothing was loaded: the store is empty
    // Set when the file was not read cleanly (or not at all): saving over it is refused,
    // and this says why.
    std::optional<Refusal> saveRefusal;
};

// Loads the file; a missing file is an empty store and is not created (a reader makes no
// file: the first save does). A file that cannot be opened is refused with "ファイルオープン
// 失敗" and leaves an empty store; a file that is plainly not a database is refused the same
// way with its own message. Damage is reported in saveRefusal, and a store loaded from a
// damaged file also carries m_readWarning.
DrawDatabaseLoad loadDrawDatabaseFile(CDrawDatabase& db, const std::filesystem::path& path);
// Saves through a temporary file and a rename, so a failure leaves the old file whole. An
// existing file that does not read cleanly as a database is never written over: the save
// is refused with the reason.
Outcome<void> saveDrawDatabaseFile(const CDrawDatabase& db, const std::filesystem::path& path);
// Whether the file at path may be written over: it is missing, empty or a clean database.
// Refused with the reason otherwise.
Outcome<void> checkOverwrite(const std::filesystem::path& path);

} // namespace tsumugi

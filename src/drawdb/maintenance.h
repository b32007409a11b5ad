#pragma once

#include "common/outcome.h"
#include "drawdb/database.h"
#include "drawdb/download.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The commands of データベースの管理 on a loaded store: 追加, 変更, DL and 自動更新. The
// dialog and tsumugi-cli both run these; each returns a Refusal with the message to show.
// Saving stays with the caller, which saves once after a change that went through.

namespace tsumugi {

// The checks of the entry fields for 追加 and 変更, in their order: every one of the six
// numbers and the bonus in 1..43 (by the atoi rule), then no number twice. The draw
// number is not checked: an empty one sorts as 0.
Outcome<void> checkDrawEntry(const DrawRecord& entry);

// 追加: the checks, then a draw-number text already stored anywhere is refused; else the
// draw goes in before the first stored draw with a greater number. Refused or added.
Outcome<void> addDrawEntry(CDrawDatabase& db, const DrawRecord& entry);

// 変更 of row (nullopt: nothing selected): the checks, then the draw-number text may not
// belong to another row; the row is replaced in place, without re-sorting.
Outcome<void> changeDrawEntry(CDrawDatabase& db, std::optional<std::size_t> row, const DrawRecord& entry);

// Before a DL: the draw number must have been typed.
Outcome<void> checkDrawDownloadStart(std::string_view drawNumberText);
// Before any download of the dialog: a results server is set and reads as one.
Outcome<void> checkDownloadHost(const DownloadSettings& settings);

// One draw fetched from the results pages (DL).
struct DrawDownloadResult {
    bool found = false;
    DrawRecord draw;       // the draw number as asked, the values as on the page
    DownloadedDraw page;   // what the page gave, for the results record: date and prizes too
    std::string errorText; // the network's own words when it failed
};
DrawDownloadResult downloadDraw(const std::string& drawNumberText, const DownloadSettings& settings,
                                YearMonth today, std::atomic<int>& progress,
                                const std::atomic<bool>* keepRunning = nullptr);

// 自動更新 starts at draw 91 at the lowest.
inline constexpr std::int64_t AutoUpdateFirstDraw = 91;

// The first number from `from` upwards whose decimal text is not a stored draw-number
// text.
std::int64_t nextMissingDrawNumber(const std::vector<std::string>& storedDrawNumbers, std::int64_t from);

struct AutoUpdateResult {
    std::vector<DrawRecord> fetched;   // in the order they were fetched
    std::vector<DownloadedDraw> pages; // beside fetched: what each page gave
    std::string errorText;             // set when the network failed and ended the walk
    bool stopped = false;              // the owner asked the walk to stop
    bool limitReached = false;         // the walk took the most one update may take
};

// The 自動更新 job: fetches the missing draws after the stored ones, one after another,
// until one is not found (a draw dated after today counts as not found), the network
// fails, keepRunning is cleared or AutoUpdateMaxDraws were fetched. The caller hands
// it its own copy of the stored draw numbers; it touches no store. progress follows each draw's search.
AutoUpdateResult runAutoUpdate(const std::vector<std::string>& storedDrawNumbers,
                               const DownloadSettings& settings, YearMonth today, std::atomic<int>& progress,
                               const std::atomic<bool>* keepRunning = nullptr);

// Puts the fetched draws into the store, each in order, without a duplicate check.
void applyAutoUpdate(CDrawDatabase& db, const AutoUpdateResult& result);

} // namespace tsumugi

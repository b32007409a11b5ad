#pragma once

#include "drawdb/download.h"
#include "results/results_record.h"

#include <filesystem>
#include <string>
#include <vector>

// What the results downloads read goes into the player's results record here: drawdb reads
// the pages, and cannot know the record.

namespace tsumugi {

// The record's form of a downloaded draw: its numbers, bonus, the page's date and the
// prizes (該当なし as winners 0 and prize 0); a value the page did not give, or gave in a
// form that is no amount, stays unknown. nullopt when the draw number is none.
std::optional<DrawResult> downloadedResult(const DownloadedDraw& page);

// Adds the downloaded draws to the player's store at storePath through record (updated to
// match). A draw that no real draw could be, or that disagrees with what the record holds,
// is left out; one that adds nothing is passed over. Returns the messages to show, one for
// each draw left out (the first LeftOutShown of them, then their count) and one when the
// store could not be written; never throws.
inline constexpr std::size_t LeftOutShown = 5;
std::vector<std::string> recordDownloads(const std::filesystem::path& storePath, ResultsRecord& record,
                                         const std::vector<DownloadedDraw>& pages);
// The same on the record the data folders give, with the default store.
std::vector<std::string> recordDownloads(const DataFolders& folders,
                                         const std::vector<DownloadedDraw>& pages);

} // namespace tsumugi

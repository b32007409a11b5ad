#pragma once

#include "common/data_files.h"
#include "results/results_record.h"

#include <QString>

namespace tsumugi::ui {

// The results record as the windows read it: the shipped table under the player's store in
// the user data folder (none without that folder). It parses the whole table, a few
// milliseconds: jobs load it on their thread.
ResultsRecord loadWindowResultsRecord(const DataFolders& folders);

// Where the money figures come from: the record's last draw and how many draws lack their
// prizes, after the record's warning when part of it could not be read.
QString resultsSourceText(const ResultsRecord& record);

} // namespace tsumugi::ui

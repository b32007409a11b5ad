/*
 * Loads the results record that the windows use and turns it into the single line that tells where
 * the money figures come from.
 */
#include "ui/kit/results_source.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ui_texts.h"

namespace tsumugi::ui {

ResultsRecord loadWindowResultsRecord(const DataFolders& folders) {
    // Without a user folder an empty path is passed, not ResultsStoreFileName on its own, which
    // would name a file relative to the working folder.
    return loadResultsRecord(folders, folders.user.empty() ? std::filesystem::path()
                                                           : folders.user / ResultsStoreFileName);
}

QString resultsSourceText(const ResultsRecord& record) {
    // An empty list of draws gives the no-record text; otherwise %1 is the last draw and %2 the
    // count of draws without prizes.
    QString text = record.draws.empty() ? qtext(ui_text::common::NoResultsRecord)
                                        : qtext(ui_text::common::ResultsRecordLine)
                                              .arg(record.lastDraw())
                                              .arg(record.drawsWithoutPrizes());
    // A warning goes first, on a line of its own.
    if (!record.warning.empty())
        text.prepend(qtext(record.warning) + QLatin1Char('\n'));
    return text;
}

} // namespace tsumugi::ui

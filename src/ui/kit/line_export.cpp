/*
 * Asks the current file dialogs for an export path and writes the lines there with
 * writeAnalysisExport. A failed write shows its own message in a warning box. exportCsvLines fills
 * in the CSV caption, filter and suffix.
 */
#include "ui/kit/line_export.h"

#include "analysis/analysis_export.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"

#include <filesystem>

namespace tsumugi::ui {

void exportLines(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                 const std::vector<std::string>& lines) {
    const QString path = CFileDialogs::current().exportFileName(parent, caption, filter, suffix);
    // An empty path ends the export with nothing written and no box shown.
    if (path.isEmpty())
        return;
    // The path goes through UTF-16 so that non-ASCII folder names survive the change to
    // std::filesystem::path.
    if (const Outcome<void> written =
            writeAnalysisExport(std::filesystem::path(path.toStdU16String()), lines);
        !written)
        warningBox(parent, qtext(written.message()));
}

void exportCsvLines(QWidget* parent, const std::vector<std::string>& lines) {
    exportLines(parent, qtext(ui_text::saving::CsvCaption), qtext(ui_text::common::CsvFilter),
                QStringLiteral("csv"), lines);
}

} // namespace tsumugi::ui

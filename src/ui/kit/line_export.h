#pragma once

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace tsumugi::ui {

// An export of lines (UTF-8, without line ends): asks for the file with the export dialog
// (file_dialogs.h), writes the lines there in Shift_JIS with CR LF through a temporary
// file, and shows a failure as a warning. Nothing happens when the user cancels.
void exportLines(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                 const std::vector<std::string>& lines);
// The same for a CSV file.
void exportCsvLines(QWidget* parent, const std::vector<std::string>& lines);

} // namespace tsumugi::ui

#pragma once

#include "common/outcome.h"
#include "common/records.h"
#include "output/marksheet.h"
#include "patterns/pattern.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPdfWriter;

namespace tsumugi::print {

// Maps one painter unit to 0.1 mm with y upwards, the origin at the device's top-left
// (the printable area's on a printer).
void setMarkSheetMapping(QPainter& painter, const QPaintDevice& device);

// One page: solid black rectangles and, when present, the index texts in Arial 4.0 mm
// high, turned a quarter turn clockwise on a portrait (縦) sheet, as the marks are.
void paintMarkSheetPage(QPainter& painter, const MarkSheetPage& page, const PrintSettings& settings);

// The sheet's mark boxes as faint outlines, for the preview only.
void paintMarkSheetBoxes(QPainter& painter, const std::vector<MarkRect>& boxes);

// Pages first..last (1-based, inclusive) onto a paged device, one sheet a page; with
// `boxes` each page shows the mark boxes beneath the marks.
void paintMarkSheets(QPagedPaintDevice& device, const PatternList& patterns, const PrintSettings& settings,
                     int first, int last, bool boxes = false);

// A4, portrait unless the settings say the sheet lies landscape (横), no margins.
QPageLayout markSheetPdfLayout(const PrintSettings& settings);

// Paints a PDF in memory and saves it through the one save routine, so a failed write
// leaves the old file whole; refused with the message on failure (the file's own message
// when the save failed).
Outcome<void> savePdf(const std::filesystem::path& path, const std::function<void(QPdfWriter&)>& paint);

// Pages first..last into a PDF file; refused with the message on failure.
Outcome<void> writeMarkSheetPdf(const std::filesystem::path& path, const PatternList& patterns,
                                const PrintSettings& settings, int first, int last);

} // namespace tsumugi::print

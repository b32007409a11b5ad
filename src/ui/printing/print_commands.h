#pragma once

#include "common/records.h"
#include "output/text_report.h"
#include "patterns/document.h"

#include <QObject>
#include <QPrintPreviewDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace tsumugi::ui {

class CSettingsStore;
class CMainForm;

// The print dialog and the printers; tests install one that prints to a file.
class CPrinting {
public:
    virtual ~CPrinting() = default;
    // The print dialog for `pageCount` mark sheets. false when cancelled; otherwise the
    // printer is set up and first..last are the pages to print.
    virtual bool chooseMarkSheetPrinter(QWidget* parent, QPrinter& printer, int pageCount, int& first,
                                        int& last) = 0;
    // The system's print action on a text file: the file goes to the default printer,
    // without a dialog. No printer: nothing is printed and nothing is shown.
    virtual void printTextFile(const QString& path) = 0;
    // Whether any printer is there to print on. The test printers print to files, so
    // they have one unless a test says otherwise.
    virtual bool hasPrinter() { return true; }

    static CPrinting& current();
    // Not owned; nullptr restores the real printers.
    static void install(CPrinting* printing);
};

// The pages of a text report as the print route prints them: the text in the default
// font of a QTextDocument, paged by it.
void paintTextReport(QPagedPaintDevice& device, const QString& text);

// The print dialog as マークシート印刷 opens it: no print to file, no selection, the page
// range 1..pageCount preselected.
void configureMarkSheetPrintDialog(QPrintDialog& dialog, QPrinter& printer, int pageCount);

// The preview of the mark sheets: the marks on the sheet's faint boxes, never printed.
class CMarkSheetPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    CMarkSheetPreview(const PatternList& patterns, const PrintSettings& settings, QWidget* parent = nullptr);

    const PrintSettings& settings() const { return m_settings; }
    // Pages shown: every sheet, at least one so an empty list still shows where marks go.
    int pageCount() const { return m_pageCount; }

private:
    void paint(QPrinter* printer);

    PatternList m_patterns;
    PrintSettings m_settings;
    int m_pageCount = 1;
};

// The commands of the 印刷 and テキストファイルに出力 submenus and 印刷設定.
class CPrintCommands : public QObject {
    Q_OBJECT
public:
    // How long the printed report's temporary file is kept for the printer, ms.
    static constexpr int TemporaryFileLifetime = 1000;

    // window: the parent of the dialogs and message boxes; view: the form whose
    // judgement area heads the reports.
    CPrintCommands(QWidget& window, CMainForm& view, CDocument& doc, CSettingsStore& profile);

    // The commands, by their numbers, with what each does; the frame binds them to its
    // actions.
    std::vector<std::pair<int, std::function<void()>>> commands();

    void printSettings();
    void printMarkSheets();
    void previewMarkSheets(const PrintSettings& settings);
    // The print route: a temporary file in the start folder, printed, then deleted.
    // pdfCommand: the command to point to when there is no printer.
    void printTextReport(const TextReport& report, const char* fileName, const char* pdfCommand);
    // The export route: the save dialog, then the file.
    void exportTextReport(const TextReport& report);
    // The same pages as printing, into a PDF file the user names.
    void saveMarkSheetPdf();
    void saveTextReportPdf(const TextReport& report);

signals:
    // 印刷設定 was accepted: the document changed.
    void printSettingsChanged();

private:
    // No printer: says so, naming the command that saves the pages as a PDF instead.
    bool printerThere(const char* pdfCommand);
    // The PDF's file name from the save dialog; empty when cancelled.
    QString pdfFileName();
    TextReport patternListReport();
    TextReport resultReport();

    QWidget& m_window;
    CMainForm& m_view;
    CDocument& m_doc;
    CSettingsStore& m_profile;
};

} // namespace tsumugi::ui

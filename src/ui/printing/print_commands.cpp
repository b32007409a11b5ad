/*
 * Carries out the main form's printing, PDF and text export commands on the document's pattern
 * list and print settings. Mark sheets go through a print dialog and print::paintMarkSheets, or
 * into a PDF or a preview. Text reports are built from the judgement fields and the patterns. They
 * are then written to a temporary file and handed to the current CPrinting, saved under a name the
 * user picks, or painted into a PDF through the same QTextDocument route as printing.
 * CPrinting::current() is a global switch that every command reaches through: the real
 * implementation unless install has put in another. printSettings writes accepted settings back to
 * the document and the settings store, then emits printSettingsChanged.
 */
#include "ui/printing/print_commands.h"

#include "common/sjis.h"
#include "output/marksheet.h"
#include "output/output_texts.h"
#include "output/print_settings.h"
#include "print/marksheet_painter.h"
#include "ui/app/settings_store.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/ids.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/ui_texts.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/main_form.h"
#include "ui/printing/print_setting_dialog.h"

#include <QFile>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTimer>

namespace tsumugi::ui {

namespace {

QString pathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Reads the report bytes as CP932 and converts them to UTF-8 before making the QString.
QString decodedReport(const QByteArray& bytes) {
    return QString::fromStdString(cp932ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

class CRealPrinting : public CPrinting {
public:
    // Starts from the whole range and narrows it only for a chosen page range with a positive
    // start. The request is clamped into 1..pageCount, with last never before first. With 5 pages,
    // a request of 4 to 2 prints page 4 only, and 3 to 9 prints 3 to 5.
    bool chooseMarkSheetPrinter(QWidget* parent, QPrinter& printer, int pageCount, int& first,
                                int& last) override {
        QPrintDialog dialog(&printer, parent);
        configureMarkSheetPrintDialog(dialog, printer, pageCount);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        first = 1;
        last = pageCount;
        if (dialog.printRange() == QAbstractPrintDialog::PageRange && printer.fromPage() > 0) {
            first = std::max(1, printer.fromPage());
            last = std::min(pageCount, std::max(first, printer.toPage()));
        }
        return true;
    }

    // Falls back to the first available printer when there is no default. With no printer or an
    // unreadable file, it returns without a message.
    void printTextFile(const QString& path) override {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().constFirst();
        if (info.isNull())
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QPrinter printer(info);
        paintTextReport(printer, decodedReport(file.readAll()));
    }

    bool hasPrinter() override { return !QPrinterInfo::availablePrinters().isEmpty(); }
};

// The real printing is a static object; g_current points at it unless another implementation is
// installed.
CRealPrinting g_real;
CPrinting* g_current = &g_real;

} // namespace

CPrinting& CPrinting::current() {
    return *g_current;
}

void CPrinting::install(CPrinting* printing) {
    g_current = printing ? printing : &g_real;
}

// QTextDocument lays the plain text out in its default font and splits it into the device's pages,
// so a printer and a PDF writer get the same pages.
void paintTextReport(QPagedPaintDevice& device, const QString& text) {
    QTextDocument document;
    document.setPlainText(text);
    document.print(&device);
}

// The printer's own from/to is set to the full range as well as the dialog's limits.
void configureMarkSheetPrintDialog(QPrintDialog& dialog, QPrinter& printer, int pageCount) {
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, pageCount);
    printer.setFromTo(1, pageCount);
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
}

// A sheetOrientation of 1 picks landscape and any other value portrait, matching the values the
// settings dialog stores.
CMarkSheetPreview::CMarkSheetPreview(const PatternList& patterns, const PrintSettings& settings,
                                     QWidget* parent)
    : QPrintPreviewDialog(parent), m_patterns(patterns), m_settings(settings),
      m_pageCount(std::max(1, markSheetPageCount(patterns.size()))) {
    setObjectName(QStringLiteral("markSheetPreview"));
    setWindowTitle(qtext(ui_text::printing::MarkSheetPreview));
    printer()->setPageOrientation(settings.sheetOrientation == 1 ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &CMarkSheetPreview::paint);
}

void CMarkSheetPreview::paint(QPrinter* printer) {
    // The preview's own print button hands over the real printer: the faint boxes are
    // for the screen only, so they are drawn only into the preview's pictures.
    const QPaintEngine* engine = printer->paintEngine();
    const bool onScreen = engine && engine->type() == QPaintEngine::Picture;
    print::paintMarkSheets(*printer, m_patterns, m_settings, 1, m_pageCount, onScreen);
}

CPrintCommands::CPrintCommands(QWidget& window, CMainForm& view, CDocument& doc, CSettingsStore& profile)
    : QObject(&window), m_window(window), m_view(view), m_doc(doc), m_profile(profile) {}

// Each lambda captures this, so the returned list must not be used after this object is gone.
std::vector<std::pair<int, std::function<void()>>> CPrintCommands::commands() {
    return {
        {ids::cmd::PrintSettings, [this] { printSettings(); }},
        {ids::cmd::MarkSheetPrint, [this] { printMarkSheets(); }},
        {ids::cmd::MarkSheetPreview, [this] { previewMarkSheets(m_doc.m_printSettings); }},
        {ids::cmd::PrintPatternList,
         [this] {
             printTextReport(patternListReport(), output_text::PatternListFileName,
                             ui_text::frame::PatternListPdf);
         }},
        {ids::cmd::PrintResult,
         [this] { printTextReport(resultReport(), output_text::ResultFileName, ui_text::frame::ResultPdf); }},
        {ids::cmd::MarkSheetPdf, [this] { saveMarkSheetPdf(); }},
        {ids::cmd::PatternListPdf, [this] { saveTextReportPdf(patternListReport()); }},
        {ids::cmd::ResultPdf, [this] { saveTextReportPdf(resultReport()); }},
        {ids::cmd::ExportPatternList, [this] { exportTextReport(patternListReport()); }},
        {ids::cmd::ExportResult, [this] { exportTextReport(resultReport()); }},
    };
}

TextReport CPrintCommands::patternListReport() {
    return buildPatternListReport(m_view.judgement().reportFields(), m_doc.m_patterns);
}

TextReport CPrintCommands::resultReport() {
    return buildResultReport(m_view.judgement().reportFields(), m_doc.m_patterns, m_doc.m_prizeRanks);
}

// The preview button shows the settings as edited but not yet accepted, parented to the settings
// dialog. Only OK changes the document: the settings are then saved as defaults, the document is
// marked modified and the signal is sent.
void CPrintCommands::printSettings() {
    CPrintSettingDialog dialog(m_doc.m_printSettings, &m_window);
    dialog.setPreviewHandler([this, &dialog](const PrintSettings& edited) {
        CMarkSheetPreview preview(m_doc.m_patterns, edited, &dialog);
        preview.exec();
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_doc.m_printSettings = dialog.settings();
    savePrintSettingsDefaults(m_profile, m_doc.m_printSettings);
    m_doc.setModified();
    emit printSettingsChanged();
}

// Returns true at once when the current printing has a printer; otherwise it warns, filling the
// command name into the message.
bool CPrintCommands::printerThere(const char* pdfCommand) {
    if (CPrinting::current().hasPrinter())
        return true;
    warningBox(&m_window, qtext(ui_text::frame::NoPrinter).arg(qtext(pdfCommand)));
    return false;
}

void CPrintCommands::printMarkSheets() {
    // A page count of zero ends the command silently, before the printer check.
    const int pageCount = markSheetPageCount(m_doc.m_patterns.size());
    if (pageCount == 0 || !printerThere(ui_text::frame::MarkSheetPdf))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString());
    int first = 1, last = pageCount;
    // Cancelling ends here; otherwise first..last come back from the dialog already clamped.
    if (!CPrinting::current().chooseMarkSheetPrinter(&m_window, printer, pageCount, first, last))
        return;
    print::paintMarkSheets(printer, m_doc.m_patterns, m_doc.m_printSettings, first, last);
}

void CPrintCommands::previewMarkSheets(const PrintSettings& settings) {
    CMarkSheetPreview preview(m_doc.m_patterns, settings, &m_window);
    preview.exec();
}

void CPrintCommands::printTextReport(const TextReport& report, const char* fileName, const char* pdfCommand) {
    if (!printerThere(pdfCommand))
        return;
    // The start folder the form opens its data files from.
    const std::filesystem::path path = m_view.startFolder() / fileName;
    // Replaces the file of an earlier run that is still there.
    if (const Outcome<void> written = writeTextReport(path, report); !written) {
        warningBox(&m_window, QString::fromStdString(written.message()));
        return;
    }
    const QString file = pathText(path);
    // The real printing returns without printing when there is no printer or the file cannot be
    // opened. The timer below removes the file after TemporaryFileLifetime ms either way, unless
    // this object is destroyed first, since it is the timer's context.
    CPrinting::current().printTextFile(file);
    // The print system has had its chance to read the file; it is not needed any more.
    QTimer::singleShot(TemporaryFileLifetime, this, [file] { QFile::remove(file); });
}

// An empty name means the save dialog was cancelled; a failed write shows its message.
void CPrintCommands::exportTextReport(const TextReport& report) {
    const QString name =
        CFileDialogs::current().exportFileName(&m_window, qtext(ui_text::saving::TextCaption),
                                               qtext(ui_text::common::TextFileFilter), QStringLiteral("txt"));
    if (name.isEmpty())
        return;
    if (const Outcome<void> written = writeTextReport(name.toStdString(), report); !written)
        warningBox(&m_window, QString::fromStdString(written.message()));
}

QString CPrintCommands::pdfFileName() {
    return CFileDialogs::current().exportFileName(&m_window, qtext(ui_text::saving::PdfCaption),
                                                  qtext(ui_text::saving::PdfFilter), QStringLiteral("pdf"));
}

// Unlike printing, no printer is needed, and every page from 1 to pageCount goes into the file.
// The path is built from the UTF-16 form of the name, so characters beyond ASCII are kept.
void CPrintCommands::saveMarkSheetPdf() {
    const int pageCount = markSheetPageCount(m_doc.m_patterns.size());
    if (pageCount == 0)
        return;
    const QString name = pdfFileName();
    if (name.isEmpty())
        return;
    if (const Outcome<void> written =
            print::writeMarkSheetPdf(std::filesystem::path(name.toStdU16String()), m_doc.m_patterns,
                                     m_doc.m_printSettings, 1, pageCount);
        !written)
        warningBox(&m_window, QString::fromStdString(written.message()));
}

// Asks for the name first, so a cancel ends the command before any encoding. The PDF pages come
// from paintTextReport, the same layout the printers get.
void CPrintCommands::saveTextReportPdf(const TextReport& report) {
    const QString name = pdfFileName();
    if (name.isEmpty())
        return;
    // The text the print route hands the printer, read back from the same bytes.
    const QString text = decodedReport(QByteArray::fromStdString(encodeTextReport(report)));
    if (const Outcome<void> written =
            print::savePdf(std::filesystem::path(name.toStdU16String()),
                           [&text](QPdfWriter& writer) { paintTextReport(writer, text); });
        !written)
        warningBox(&m_window, QString::fromStdString(written.message()));
}

} // namespace tsumugi::ui

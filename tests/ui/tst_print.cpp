// 印刷設定, マークシート印刷 with its preview, and the text reports' print and export routes
// through the main frame's commands.
#include "common/sjis.h"
#include "output/marksheet.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/app/settings_store.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/printing/print_commands.h"
#include "ui/printing/print_setting_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleOptionGroupBox>

using namespace Qt::Literals::StringLiterals;
using tsumugi::PrintSettings;
using tsumugi::test::CAppHarness;
using tsumugi::test::child;
using tsumugi::ui::CMarkSheetPreview;
using tsumugi::ui::CPrintCommands;
using tsumugi::ui::CPrintSettingDialog;
using namespace tsumugi::ui::ids;
using tsumugi::test::dlgName;

namespace {

// Prints mark sheets into a PDF file and records the text files given to the printer.
class CPrintingStub : public tsumugi::ui::CPrinting {
public:
    // Counts every call and keeps the page count before deciding, so a refused dialog is still
    // visible to the test. When accept is false it returns false and leaves the printer and range
    // untouched. Otherwise it sends the printer's output to pdfPath as a PDF and reports
    // rangeFirst..rangeLast as the chosen pages; for example, 2 and 2 print only the second sheet.
    bool chooseMarkSheetPrinter(QWidget*, QPrinter& printer, int pages, int& first, int& last) override {
        ++asked;
        pageCount = pages;
        if (!accept)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        first = rangeFirst;
        last = rangeLast;
        return true;
    }
    // Records the path first, then reads the bytes at once, because the printed report may be
    // deleted shortly after it is handed over. If the file cannot be opened, only the path is
    // recorded, so printedBytes can be shorter than printedPaths.
    void printTextFile(const QString& path) override {
        printedPaths << path;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            printedBytes << file.readAll();
    }

    // Tests set printerThere to false to drive the route that has no printer.
    bool hasPrinter() override { return printerThere; }

    // By default a printer exists, the dialog is accepted and only page 1 is chosen.
    bool printerThere = true;
    bool accept = true;
    // Number of times the mark sheet print dialog was asked for; zero means no dialog was reached.
    int asked = 0;
    // Page count passed to the last chooseMarkSheetPrinter call.
    int pageCount = 0;
    int rangeFirst = 1;
    int rangeLast = 1;
    // Empty until a test sets it; the PDF is written here only when the dialog is accepted.
    QString pdfPath;
    QStringList printedPaths;
    QList<QByteArray> printedBytes;
};

// Finds a line edit in the dialog by its control id, through the harness's child lookup.
QLineEdit* field(QWidget& dialog, int id) {
    return child<QLineEdit>(dialog, id);
}

// Clicks the push button with a real mouse event, so the click goes through the button's normal
// click handling.
void press(QWidget& dialog, int id) {
    QTest::mouseClick(child<QPushButton>(dialog, id), Qt::LeftButton);
}

// Reports are written in CP932. Converting them through UTF-8 into a QString lets the tests
// compare them with Japanese literals.
QString utf8FromCp932(const QByteArray& bytes) {
    return QString::fromStdString(tsumugi::cp932ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

} // namespace

// Every slot runs against the stub in m_printing, which init resets and installs and cleanup
// removes.
class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsDialogRefusesOutOfRange_data();
    void settingsDialogRefusesOutOfRange();
    void settingsOkReachesDocumentAndProfile();
    void restoreDefaultsThenCancelOrOk();
    void markSheetPrintsTheChosenRange();
    void printDialogOffersThePageRange();
    void previewFollowsTheEditedOffset();
    void previewPrintButtonPrintsNoBoxes();
    void printedReportIsATemporaryFile();
    void exportWritesTheChosenFile();
    void failingExportLeavesTheFormAsItWas();
    void withoutAPrinterThePrintCommandsPointToThePdf_data();
    void withoutAPrinterThePrintCommandsPointToThePdf();
    void realPrintingWithoutAPrinterOpensNoDialog();
    void pdfCommandsSaveThePrintedPages();
    void qtDialogsSpeakJapanese();
    void settingsGroupsKeepTheirContentsInside();

private:
    // A single stub reused by all slots; init assigns a fresh one so its counters and lists start
    // empty.
    CPrintingStub m_printing;
};

// The stub is reset before it is installed, so asked, printedPaths and the ranges never carry over
// from the previous slot.
void TestPrint::init() {
    m_printing = CPrintingStub();
    tsumugi::ui::CPrinting::install(&m_printing);
}

// Installing nullptr puts the machine's own printing back, as the real-printer test relies on.
void TestPrint::cleanup() {
    tsumugi::ui::CPrinting::install(nullptr);
}

// Each row gives one field, a value just past its limit or not a number, and the warning expected.
// Offsets allow -2000..2000 for X and -3000..3000 for Y, the unit count allows 2..10 and the
// continuation count 2..5. Empty text and a lone "-" get the plain "enter an integer" message, not
// a range.
void TestPrint::settingsDialogRefusesOutOfRange_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString notInteger = QStringLiteral("整数を入力してください。");
    QTest::newRow("x 2001") << printSettings::OffsetXEdit << u"2001"_s
                            << u"-2000 から 2000 までの整数を入力してください。"_s;
    QTest::newRow("x -2001") << printSettings::OffsetXEdit << u"-2001"_s
                             << u"-2000 から 2000 までの整数を入力してください。"_s;
    QTest::newRow("x empty") << printSettings::OffsetXEdit << u""_s << notInteger;
    QTest::newRow("y -3001") << printSettings::OffsetYEdit << u"-3001"_s
                             << u"-3000 から 3000 までの整数を入力してください。"_s;
    QTest::newRow("y sign only") << printSettings::OffsetYEdit << u"-"_s << notInteger;
    QTest::newRow("units 1") << printSettings::UnitCountEdit << u"1"_s
                             << u"2 から 10 までの整数を入力してください。"_s;
    QTest::newRow("units 11") << printSettings::UnitCountEdit << u"11"_s
                              << u"2 から 10 までの整数を入力してください。"_s;
    QTest::newRow("draws 6") << printSettings::ContinuationCountEdit << u"6"_s
                             << u"2 から 5 までの整数を入力してください。"_s;
}

// The checks run inside the dialog handler, where a failed QVERIFY only returns from the lambda.
// The handled flag therefore proves that the handler ran to its end. The scope guard rejects a
// dialog that is still open, so a failing check cannot leave the modal dialog waiting.
void TestPrint::settingsDialogRefusesOutOfRange() {
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, message);
    CAppHarness app;
    const PrintSettings before = app.doc().m_printSettings;
    bool handled = false;
    app.onNextDialog([&](QDialog& dialog) {
        const auto closeAnyway = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        QCOMPARE(dialog.objectName(), dlgName(dlg::PrintSettings));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("印刷設定"));
        field(dialog, id)->setText(text);
        // OK with a bad value must keep the dialog open, show exactly one warning and put focus
        // back on the offending field.
        press(dialog, button::Ok);
        QVERIFY(dialog.isVisible()); // stays open
        QCOMPARE(app.messages.texts(), QStringList{message});
        QCOMPARE(app.messages.shown.front().icon, tsumugi::ui::CMessageBoxes::Icon::Warning);
        QCOMPARE(dialog.focusWidget(), field(dialog, id));
        press(dialog, button::Cancel);
        handled = true;
    });
    app.trigger(cmd::PrintSettings);
    QVERIFY(handled);
    // Cancel after the refusal leaves both the settings and the modified flag as they were.
    QCOMPARE(app.doc().m_printSettings, before);
    QVERIFY(!app.doc().isModified());
}

// Checks that OK writes to the document, marks it modified and saves the values in the profile,
// and that a new document then starts from them.
void TestPrint::settingsOkReachesDocumentAndProfile() {
    CAppHarness app;
    QVERIFY(!app.doc().isModified());
    // OK without a change still marks the document modified.
    app.onNextDialog([](QDialog& dialog) { press(dialog, button::Ok); });
    app.trigger(cmd::PrintSettings);
    QVERIFY(app.doc().isModified());
    QCOMPARE(app.doc().m_printSettings, PrintSettings{});

    app.onNextDialog([](QDialog& dialog) {
        const auto closeAnyway = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        // The click lands at (7,10) inside the control, on its indicator side, rather than at the
        // centre.
        QTest::mouseClick(child<QRadioButton>(dialog, printSettings::Landscape), Qt::LeftButton, {},
                          QPoint(7, 10));
        field(dialog, printSettings::OffsetXEdit)->setText(u"15"_s);
        field(dialog, printSettings::OffsetYEdit)->setText(u"-30"_s);
        QTest::mouseClick(child<QCheckBox>(dialog, printSettings::UnitMarkCheck), Qt::LeftButton, {},
                          QPoint(7, 10));
        field(dialog, printSettings::UnitCountEdit)->setText(u"10"_s);
        field(dialog, printSettings::ContinuationCountEdit)->setText(u"5"_s);
        QTest::mouseClick(child<QCheckBox>(dialog, printSettings::IndexCheck), Qt::LeftButton, {},
                          QPoint(7, 10));
        press(dialog, button::Ok);
    });
    app.trigger(cmd::PrintSettings);
    // Landscape maps to sheetOrientation 1 and a checked unit mark to 1. The index box starts
    // checked, so the click turns it off and printIndex becomes 0.
    PrintSettings expected;
    expected.sheetOrientation = 1;
    expected.offsetX = 15;
    expected.offsetY = -30;
    expected.printUnitMark = 1;
    expected.unitCount = 10;
    expected.continuationCount = 5;
    expected.printIndex = 0;
    QCOMPARE(app.doc().m_printSettings, expected);

    // A new document starts from them.
    app.doc().setModified(false);
    // The new document inherits the edited settings, which shows that OK stored them outside the
    // document as well.
    app.trigger(cmd::FileNew);
    QCOMPARE(app.doc().m_printSettings, expected);
    tsumugi::ui::CSettingsStore store(tsumugi::ui::CSettingsStore::defaultPath());
    // The read defaults, 0 and 1, differ from the expected -30 and 0, so a missing key fails the
    // comparison instead of matching by chance.
    QCOMPARE(store.readInt("PS", "PPY", 0), -30);
    QCOMPARE(store.readInt("PS", "BIN", 1), 0);
}

// The stored values differ from the defaults in every field checked, including the pitch
// adjustments that the dialog shows no field for.
void TestPrint::restoreDefaultsThenCancelOrOk() {
    CAppHarness app;
    PrintSettings stored;
    stored.offsetX = 120;
    stored.offsetY = -45;
    stored.columnPitchAdjust = 3;
    stored.rowPitchAdjust = -2;
    stored.sheetOrientation = 1;
    stored.printContinuationMark = 1;
    stored.continuationCount = 4;
    app.doc().m_printSettings = stored;

    // The button with id 2 runs first because it must leave the stored values in place. The second
    // pass then opens on the same "120" and landscape. With the other order, the second pass would
    // open on the defaults and fail its first checks.
    for (int closeWith : {2, 1}) {
        app.onNextDialog([closeWith](QDialog& dialog) {
            const auto closeAnyway = qScopeGuard([&dialog] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            QCOMPARE(field(dialog, printSettings::OffsetXEdit)->text(), u"120"_s);
            QVERIFY(child<QRadioButton>(dialog, printSettings::Landscape)->isChecked());
            // Restore defaults changes only the controls; whether the document changes depends on
            // the button that closes the dialog.
            press(dialog, printSettings::RestoreDefaults);
            QVERIFY(child<QRadioButton>(dialog, printSettings::Portrait)->isChecked());
            QCOMPARE(field(dialog, printSettings::OffsetXEdit)->text(), u"0"_s);
            QCOMPARE(field(dialog, printSettings::OffsetYEdit)->text(), u"0"_s);
            QCOMPARE(field(dialog, printSettings::UnitCountEdit)->text(), u"2"_s);
            QCOMPARE(field(dialog, printSettings::ContinuationCountEdit)->text(), u"2"_s);
            QVERIFY(!child<QCheckBox>(dialog, printSettings::ContinuationMarkCheck)->isChecked());
            QVERIFY(child<QCheckBox>(dialog, printSettings::IndexCheck)->isChecked());
            press(dialog, closeWith);
        });
        app.trigger(cmd::PrintSettings);
        if (closeWith == 2) {
            QCOMPARE(app.doc().m_printSettings, stored);
            QVERIFY(!app.doc().isModified());
        } else {
            // Closing with id 1 applies the full defaults and marks the document modified.
            QCOMPARE(app.doc().m_printSettings, PrintSettings{}); // the pitch adjustments too
            QVERIFY(app.doc().isModified());
        }
    }
}

// Seven generated patterns fill two sheets, so the print dialog is offered 2 pages.
void TestPrint::markSheetPrintsTheChosenRange() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7}); // seven tickets, two sheets
    app.generate();
    QCOMPARE(app.doc().m_patterns.size(), std::size_t(7));
    m_printing.pdfPath = app.folder() + u"/sheets.pdf"_s;

    // A refused dialog is still counted once, and no PDF is written.
    m_printing.accept = false;
    app.trigger(cmd::MarkSheetPrint);
    QCOMPARE(m_printing.asked, 1);
    QCOMPARE(m_printing.pageCount, 2);
    QVERIFY(!QFile::exists(m_printing.pdfPath));

    m_printing.accept = true;
    m_printing.rangeFirst = 2;
    m_printing.rangeLast = 2;
    // With pages 2..2 chosen, the PDF must hold exactly one page.
    app.trigger(cmd::MarkSheetPrint);
    QVERIFY(QFile::exists(m_printing.pdfPath));
    QFile pdf(m_printing.pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // One page object: only the chosen sheet is printed.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    QVERIFY(app.messages.shown.empty());
}

// With 5 sheets, the dialog allows only a page range of 1..5: no print to file and no selection.
// The printer's range is preset to the whole 1..5, and PageRange is already selected.
void TestPrint::printDialogOffersThePageRange() {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    tsumugi::ui::configureMarkSheetPrintDialog(dialog, printer, 5);
    QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintToFile));
    QVERIFY(!dialog.testOption(QAbstractPrintDialog::PrintSelection));
    QVERIFY(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
    QCOMPARE(dialog.minPage(), 1);
    QCOMPARE(dialog.maxPage(), 5);
    QCOMPARE(printer.fromPage(), 1);
    QCOMPARE(printer.toPage(), 5);
    QCOMPARE(dialog.printRange(), QAbstractPrintDialog::PageRange);
}

// Preview stays disabled until patterns exist. It then shows the document's settings over 2 pages.
void TestPrint::previewFollowsTheEditedOffset() {
    CAppHarness app;
    QVERIFY(!app.enabled(cmd::MarkSheetPreview));
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    QVERIFY(app.enabled(cmd::MarkSheetPreview));

    bool previewed = false;
    app.onNextDialog([&](QDialog& dialog) {
        const auto closeAnyway = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        auto* preview = qobject_cast<CMarkSheetPreview*>(&dialog);
        QVERIFY(preview);
        QCOMPARE(preview->pageCount(), 2);
        QCOMPARE(preview->settings(), app.doc().m_printSettings);
        previewed = true;
        dialog.reject();
    });
    app.trigger(cmd::MarkSheetPreview);
    QVERIFY(previewed);

    // From the settings dialog: the values being edited, before OK.
    previewed = false;
    // The nested handler is registered before Preview is pressed. It therefore catches the preview
    // opened from inside the modal settings dialog, and it sees the unsaved offset 25.
    app.onNextDialog([&](QDialog& dialog) {
        const auto closeAnyway = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        field(dialog, printSettings::OffsetXEdit)->setText(u"25"_s);
        app.onNextDialog([&](QDialog& shown) {
            const auto closeAnyway = qScopeGuard([&shown] {
                if (shown.isVisible())
                    shown.reject();
            });
            auto* preview = qobject_cast<CMarkSheetPreview*>(&shown);
            QVERIFY(preview);
            QCOMPARE(preview->settings().offsetX, 25);
            previewed = true;
            shown.reject();
        });
        press(dialog, printSettings::Preview);
        QVERIFY(dialog.isVisible());
        // An invalid value is refused before any preview.
        field(dialog, printSettings::OffsetXEdit)->setText(u"9999"_s);
        press(dialog, printSettings::Preview);
        press(dialog, button::Cancel);
    });
    app.trigger(cmd::PrintSettings);
    QVERIFY(previewed);
    QCOMPARE(app.messages.texts(), QStringList{u"-2000 から 2000 までの整数を入力してください。"_s});
    // Cancel discards the edited 25, even though the preview used it.
    QCOMPARE(app.doc().m_printSettings.offsetX, 0);
}

// Skipped without pdftoppm. The preview's own print path is sent to a PDF, and the first page is
// rendered to check that no coloured boxes reach paper.
void TestPrint::previewPrintButtonPrintsNoBoxes() {
    if (QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    const QString pdf = app.folder() + u"/from-preview.pdf"_s;
    app.onNextDialog([&](QDialog& dialog) {
        // This guard rejects unconditionally: reject on a dialog that is already closed only sets
        // the result again.
        const auto closeAnyway = qScopeGuard([&dialog] { dialog.reject(); });
        auto* preview = qobject_cast<CMarkSheetPreview*>(&dialog);
        QVERIFY(preview);
        auto* widget = dialog.findChild<QPrintPreviewWidget*>();
        QVERIFY(widget);
        // The preview pages are generated before printing from the widget.
        widget->updatePreview();
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        widget->print(); // what the preview's print button does once a printer is chosen
    });
    app.trigger(cmd::MarkSheetPreview);
    QVERIFY(QFile::exists(pdf));
    QProcess render;
    // The first page is rendered at 100 dpi with antialiasing off for text and vectors, so pixels
    // keep the drawn colours instead of blends.
    render.start(u"pdftoppm"_s, {u"-r"_s, u"100"_s, u"-png"_s, u"-aa"_s, u"no"_s, u"-aaVector"_s, u"no"_s,
                                 u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, app.folder() + u"/page"_s});
    QVERIFY(render.waitForFinished(30000));
    const QImage page(app.folder() + u"/page-1.png"_s);
    QVERIFY(!page.isNull());
    // Only black marks and the index on white: no tinted box anywhere.
    int black = 0, tinted = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                continue;
            // Any grey with equal channels counts as black; for example, (128,128,128) is black
            // while (255,240,240) is tinted.
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                ++black;
            else
                ++tinted;
        }
    QVERIFY(black > 0);
    QCOMPARE(tinted, 0);
}

// Draw number 1850 and seven patterns give a header with 7 purchases costing 1,400 yen.
void TestPrint::printedReportIsATemporaryFile() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    app.type(form::DrawNumber, u"1850"_s);
    const QString path = app.folder() + u"/購入パターンリスト.txt"_s;
    // A file of an earlier run is replaced.
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    app.trigger(cmd::PrintPatternList);
    // The report is printed from a fixed name in the work folder, and only one path is handed
    // over.
    QCOMPARE(m_printing.printedPaths, QStringList{path});
    const QString printed = utf8FromCp932(m_printing.printedBytes.value(0));
    QVERIFY(printed.startsWith(
        u"\r\n第　1850　回　　ロト6　　購入パターンリスト\r\n\r\n購入パターン数：7口　　購入金額：1,400円\r\n"_s));
    QVERIFY(printed.endsWith(u"00007:  [02] [03] [04] [05] [06] [07] \r\n"_s));
    // Kept for the printer a second, then deleted without blocking the window.
    QVERIFY(QFile::exists(path));
    // QTRY polls while running the event loop, so a timed deletion can fire; the file must be gone
    // within 3 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(path), 3000);
    QVERIFY(app.messages.shown.empty());
}

// Winning numbers 1..6 with bonus 7 make pattern 1 a first prize and pattern 2 a second prize. No
// pattern wins fifth prize, so the report ends with "なし" under <5等>.
void TestPrint::exportWritesTheChosenFile() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, QString::number(i + 1));
    app.put(form::Bonus, u"7"_s);
    app.click(form::Judge);
    // Judging runs as a job; the export is enabled only after the job finishes.
    app.view().jobs().waitForDone();
    QVERIFY(app.enabled(cmd::ExportResult));

    // Cancelled: nothing written, nothing shown.
    app.trigger(cmd::ExportResult);
    QCOMPARE(app.files.lastFilter, u"テキストファイル(*.txt)"_s);
    QCOMPARE(app.files.lastSuffix, u"txt"_s);
    QCOMPARE(QDir(app.folder()).entryList({u"*.txt"_s}), QStringList());

    const QString path = app.folder() + u"/result.txt"_s;
    // The queued name is returned by the next save dialog.
    app.files.names = {path};
    app.trigger(cmd::ExportResult);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = utf8FromCp932(file.readAll());
    QVERIFY(text.contains(u"当選数字：\r\n　本数字：[1] [2] [3] [4] [5] [6]　ボーナス数字：[7]\r\n"_s));
    QVERIFY(text.contains(
        u"\r\n<1等>\r\n00001:  [01] [02] [03] [04] [05] [06] \r\n\r\n<2等>\r\n00002:  [01] [02] [03] [04] [05] [07] \r\n"_s));
    QVERIFY(text.endsWith(u"\r\n<5等>\r\nなし\r\n"_s));
    QVERIFY(app.messages.shown.empty());
}

// The parent of the chosen path is an ordinary file, so the report cannot be created. The failure
// must show one warning and leave the pane, the modified flag and the folder unchanged.
void TestPrint::failingExportLeavesTheFormAsItWas() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    const QStringList paneBefore = tsumugi::test::paneLines(app.view());
    const bool modifiedBefore = app.doc().isModified();
    {
        QFile plain(app.folder() + u"/plain"_s);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    // A "folder" that is a file cannot hold the report.
    app.files.names = {app.folder() + u"/plain/list.txt"_s};
    app.trigger(cmd::ExportPatternList);
    QCOMPARE(app.messages.texts(), QStringList{u"エラーが発生しました。"_s});
    QCOMPARE(app.messages.shown.front().icon, tsumugi::ui::CMessageBoxes::Icon::Warning);
    QCOMPARE(tsumugi::test::paneLines(app.view()), paneBefore);
    QCOMPARE(app.doc().isModified(), modifiedBefore);
    // Only "plain" remains, so no partial report was left anywhere in the folder.
    QCOMPARE(QDir(app.folder()).entryList(QDir::Files), QStringList{u"plain"_s});
}

namespace {

// Counts "/Type /Page" followed by a newline, a CR or a space, which excludes the "/Type /Pages"
// tree node.
int pdfPageCount(const QByteArray& bytes) {
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
}

// "-layout" keeps line order, and "-" sends the text to standard output. A timeout returns an
// empty string, so the callers' contains checks fail instead of hanging.
QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Each print command is paired with the menu text of its PDF counterpart, which the no-printer
// message must name.
void TestPrint::withoutAPrinterThePrintCommandsPointToThePdf_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("pdfCommand");
    QTest::newRow("mark sheets") << cmd::MarkSheetPrint << u"マークシートをPDFに保存..."_s;
    QTest::newRow("pattern list") << cmd::PrintPatternList << u"購入パターンリストをPDFに保存..."_s;
    QTest::newRow("result") << cmd::PrintResult << u"結果をPDFに保存..."_s;
}

// prepareJudgedList gives the document patterns and a result, so all three print commands can run.
void TestPrint::withoutAPrinterThePrintCommandsPointToThePdf() {
    QFETCH(int, command);
    QFETCH(QString, pdfCommand);
    CAppHarness app;
    app.prepareJudgedList();
    m_printing.printerThere = false;
    app.trigger(command);
    QCOMPARE(app.messages.texts(),
             QStringList{u"使用できるプリンターがありません。\n「%1」でPDFファイルに保存できます。"_s.arg(
                 pdfCommand)});
    QCOMPARE(app.messages.shown.front().icon, tsumugi::ui::CMessageBoxes::Icon::Warning);
    // No print dialog, nothing handed to a printer, no temporary file left.
    QCOMPARE(m_printing.asked, 0);
    QVERIFY(m_printing.printedPaths.isEmpty());
    QCOMPARE(QDir(app.folder()).entryList({u"*.txt"_s}), QStringList());
    // The command named is one of the menu's.
    bool named = false;
    // The named text must equal one of the three PDF actions' texts, so the message cannot name a
    // command the menu lacks.
    for (int pdf : {cmd::MarkSheetPdf, cmd::PatternListPdf, cmd::ResultPdf})
        named = named || app.frame().action(pdf)->text() == pdfCommand;
    QVERIFY(named);
}

// This machine's own printers: with none, マークシート印刷 says so instead of opening a print
// dialog that cannot print.
void TestPrint::realPrintingWithoutAPrinterOpensNoDialog() {
    // The stub is removed so that the machine's real printer list is queried; the test is skipped
    // when any printer exists.
    tsumugi::ui::CPrinting::install(nullptr);
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this machine has a printer");
    CAppHarness app;
    app.prepareJudgedList();
    bool dialogOpened = false;
    app.onNextDialog([&](QDialog& dialog) {
        dialogOpened = true;
        dialog.reject();
    });
    app.trigger(cmd::MarkSheetPrint);
    // The short wait lets a queued dialog open and reach the handler before the flag is checked.
    QTest::qWait(10); // the guard above runs, and finds no dialog
    QVERIFY(!dialogOpened);
    QCOMPARE(app.messages.texts().size(), 1);
    QVERIFY(app.messages.texts().front().contains(u"「マークシートをPDFに保存...」"_s));
}

// The three PDF commands are disabled on an empty document and enabled once there is a judged
// list.
void TestPrint::pdfCommandsSaveThePrintedPages() {
    CAppHarness app;
    for (int pdf : {cmd::MarkSheetPdf, cmd::PatternListPdf, cmd::ResultPdf})
        QVERIFY(!app.enabled(pdf));
    app.prepareJudgedList();
    for (int pdf : {cmd::MarkSheetPdf, cmd::PatternListPdf, cmd::ResultPdf})
        QVERIFY(app.enabled(pdf));

    // Cancelled: nothing written.
    app.trigger(cmd::MarkSheetPdf);
    QCOMPARE(app.files.lastCaption, u"PDFに保存"_s);
    QCOMPARE(app.files.lastFilter, u"PDFファイル(*.pdf)"_s);
    QCOMPARE(app.files.lastSuffix, u"pdf"_s);
    QCOMPARE(QDir(app.folder()).entryList({u"*.pdf"_s}), QStringList());

    // Both sheets of the seven tickets.
    const QString sheets = app.folder() + u"/sheets.pdf"_s;
    app.files.names = {sheets};
    app.trigger(cmd::MarkSheetPdf);
    QFile sheetFile(sheets);
    QVERIFY(sheetFile.open(QIODevice::ReadOnly));
    const QByteArray sheetBytes = sheetFile.readAll();
    QVERIFY(sheetBytes.startsWith("%PDF"));
    // Seven patterns give two mark sheet pages in the PDF.
    QCOMPARE(pdfPageCount(sheetBytes), 2);

    // The reports: the text the print route prints.
    const QString list = app.folder() + u"/list.pdf"_s;
    const QString result = app.folder() + u"/result.pdf"_s;
    // Queued names are consumed in order: the list PDF first, then the result PDF.
    app.files.names = {list, result};
    app.trigger(cmd::PatternListPdf);
    app.trigger(cmd::ResultPdf);
    for (const QString& path : {list, result}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
    }
    QVERIFY(app.messages.shown.empty());
    // The report PDFs are made without leaving a .txt file in the folder.
    QCOMPARE(QDir(app.folder()).entryList({u"*.txt"_s}), QStringList()); // no temporary file
    if (!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) {
        // Compared without blanks: the extraction spaces the text its own way (and reads
        // some kanji back as radicals).
        const QString listText = pdfText(list).remove(QRegularExpression(u"\\s"_s));
        QVERIFY2(listText.contains(u"1850"_s) && listText.contains(u"1,400"_s), qPrintable(listText));
        QVERIFY(listText.contains(u"00007:[02][03][04][05][06][07]"_s));
        const QString resultText = pdfText(result).remove(QRegularExpression(u"\\s"_s));
        QVERIFY2(resultText.contains(u"[1][2][3][4][5][6]"_s), qPrintable(resultText));
        QVERIFY(resultText.contains(u"00001:[01][02][03][04][05][06]"_s));
    }

    // A folder that is a file: the message, and nothing under that name.
    {
        QFile plain(app.folder() + u"/plain"_s);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    // The parent is an ordinary file, so saving must fail with exactly one warning.
    app.files.names = {app.folder() + u"/plain/list.pdf"_s};
    app.trigger(cmd::PatternListPdf);
    QCOMPARE(app.messages.shown.size(), std::size_t(1));
    QCOMPARE(app.messages.shown.front().icon, tsumugi::ui::CMessageBoxes::Icon::Warning);
}

// With Qt's Japanese translations installed, the program's start loads them: the file
// dialog and the print dialog speak Japanese.
void TestPrint::qtDialogsSpeakJapanese() {
    // Skipped when the Japanese .qm file is missing from Qt's translations path.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_ja.qm"_s))
        QSKIP("Qt's Japanese translations (qt6-translations-l10n) are not installed");
    CAppHarness app;
    QFileDialog files(&app.frame(), u"PDFに保存"_s);
    // The non-native dialog is built from Qt widgets, so its labels and buttons can be found and
    // read.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    QStringList shown;
    for (QLabel* label : files.findChildren<QLabel*>())
        shown << label->text();
    for (QPushButton* button : files.findChildren<QPushButton*>())
        shown << button->text();
    // None of these English texts may remain, and "ファイル名" must appear somewhere in the labels and
    // buttons.
    for (const QString& english : {u"Look in:"_s, u"File &name:"_s, u"&Save"_s, u"Cancel"_s})
        QVERIFY2(!shown.contains(english), qPrintable(shown.join(u" | "_s)));
    QVERIFY2(shown.join(QString()).contains(u"ファイル名"_s), qPrintable(shown.join(u" | "_s)));
    // Images are saved only when TSUMUGI_SCREENSHOT is set, into that path's folder, under fixed
    // file names.
    const QString screenshot = qEnvironmentVariable("TSUMUGI_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        // The README's picture of a save dialog.
        files.setDirectory(app.folder());
        files.setNameFilter(u"PDFファイル(*.pdf)"_s);
        files.selectFile(u"marksheet.pdf"_s);
        files.resize(640, 400);
        files.show();
        QVERIFY(QTest::qWaitForWindowExposed(&files));
        QVERIFY(files.grab().save(QFileInfo(screenshot).absolutePath() + u"/save-pdf.png"_s));
        files.hide();
    }

    QPrinter printer;
    QPrintDialog print(&printer, &app.frame());
    // The window title is included because the print dialog may carry its "印刷" text in the title
    // rather than in a button.
    QStringList printTexts{print.windowTitle()};
    for (QAbstractButton* button : print.findChildren<QAbstractButton*>())
        printTexts << button->text();
    QVERIFY2(!printTexts.contains(u"Print"_s) && !printTexts.contains(u"&Print"_s),
             qPrintable(printTexts.join(u" | "_s)));
    QVERIFY2(printTexts.join(QString()).contains(u"印刷"_s), qPrintable(printTexts.join(u" | "_s)));
    if (!screenshot.isEmpty()) {
        print.show();
        QVERIFY(QTest::qWaitForWindowExposed(&print));
        QVERIFY(print.grab().save(QFileInfo(screenshot).absolutePath() + u"/print-dialog.png"_s));
        print.hide();
    }
}

// Every control of a group lies inside the group's frame, below its title.
void TestPrint::settingsGroupsKeepTheirContentsInside() {
    // The harness is created first so the dialog is laid out with the program's font.
    CAppHarness app; // the program's font
    CPrintSettingDialog dialog(PrintSettings{});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
    // Exactly three group boxes are expected in the settings dialog.
    QCOMPARE(groups.size(), 3);
    for (QGroupBox* group : groups) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        // The style computes the frame and title rectangles from this option, in the group's own
        // coordinates.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect frame =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // Two pixels clear of the frame's lines and of the title.
        const QRect inside =
            frame.adjusted(3, 3, -3, -3) & QRect(0, title.bottom() + 3, group->width(), group->height());
        // Only visible direct children are checked; widgets nested inside them are covered by
        // their parent's rectangle.
        for (QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible())
                continue;
            QVERIFY2(inside.contains(control->geometry()),
                     qPrintable(u"%1 %2: %3,%4 %5x%6 outside %7,%8 %9x%10"_s
                                    .arg(group->title(), control->objectName())
                                    .arg(control->x())
                                    .arg(control->y())
                                    .arg(control->width())
                                    .arg(control->height())
                                    .arg(inside.x())
                                    .arg(inside.y())
                                    .arg(inside.width())
                                    .arg(inside.height())));
        }
    }
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"

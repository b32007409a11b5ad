// マークシート印刷 and 結果の印刷 through a real print system: a CUPS daemon of the test's
// own (its configuration, spool, socket and the PDF printer's output in a scratch folder)
// with a cups-pdf queue, printed to through the program's own printers and print dialog.
#include "common/sjis.h"
#include "output/marksheet.h"
#include "support/ui_harness.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/printing/print_commands.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using tsumugi::test::CAppHarness;
using namespace tsumugi::ui::ids;

namespace {

// One queue a test run: its cups-pdf settings file lies beside the system's.
const QString Queue = u"TsumugiTest%1"_s.arg(getpid());

// The daemon and its queue; stopped when destroyed.
class CCupsDaemon {
public:
    ~CCupsDaemon() { stop(); }

    // Empty when running; otherwise why it could not start.
    QString start() {
        const QString cupsd = QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
        if (cupsd.isEmpty())
            return u"cupsd (Debian's cups) is not installed"_s;
        const QString backend = u"/usr/lib/cups/backend/cups-pdf"_s;
        if (!QFile::exists(backend))
            return u"the cups-pdf backend (printer-driver-cups-pdf) is not installed"_s;
        const QString ppd = u"/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"_s;
        if (!QFile::exists(ppd))
            return u"the cups-pdf driver's PPD is not installed"_s;
        // cups-pdf hands its files to the job's user, which needs root; so does cupsd
        // running it.
        QStringList command{cupsd};
        if (geteuid() != 0) {
            if (QProcess::execute(u"sudo"_s, {u"-n"_s, u"true"_s}) != 0)
                return u"the daemon needs root, and sudo asks for a password"_s;
            command.prepend(u"-n"_s);
            command.prepend(u"sudo"_s);
        }
        if (!m_dir.isValid())
            return u"no scratch folder"_s;
        const QString root = m_dir.path();
        // The filters run as lp: they must reach the spool.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::ExeOther);
        for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "state", "log", "out", "pdfspool"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        m_socket = root + u"/cups.sock"_s;
        write(
            u"etc/cupsd.conf"_s,
            u"Listen %1\n"
            "LogLevel info\n"
            "Browsing No\n"
            "DefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"_s.arg(m_socket));
        write(u"etc/cups-files.conf"_s, u"ServerRoot %1/etc\n"
                                        "RequestRoot %1/spool\n"
                                        "TempDir %1/spool/tmp\n"
                                        "CacheDir %1/cache\n"
                                        "StateDir %1/state\n"
                                        "AccessLog %1/log/access_log\n"
                                        "ErrorLog %1/log/error_log\n"
                                        "PageLog %1/log/page_log\n"
                                        "ServerBin /usr/lib/cups\n"
                                        "DataDir /usr/share/cups\n"
                                        "Printcap %1/state/printcap\n"
                                        "FileDevice No\n"_s.arg(root));
        // cups-pdf reads the settings of a queue from its own file beside its main one.
        m_pdfConfig = u"/etc/cups/cups-pdf-%1.conf"_s.arg(Queue);
        const QString pdfSettings = u"Out %1/out\nSpool %1/pdfspool\nAnonDirName %1/out\nLabel 1\n"
                                    "TitlePref 0\nLog %1/log\nLogType 7\n"_s.arg(root);
        if (!writeAsRoot(m_pdfConfig, pdfSettings))
            return u"cannot write the queue's cups-pdf settings"_s;
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        const QString program = command.takeFirst();
        m_process.start(program, command + QStringList{u"-f"_s, u"-c"_s, root + u"/etc/cupsd.conf"_s, u"-s"_s,
                                                       root + u"/etc/cups-files.conf"_s});
        if (!m_process.waitForStarted(10000))
            return u"cupsd does not start"_s;
        QString answer;
        for (int i = 0; i < 100 && m_process.state() == QProcess::Running; ++i) {
            answer = run(u"lpstat"_s, {u"-r"_s});
            if (answer.contains(u"is running"_s))
                break;
            QThread::msleep(100);
        }
        if (!answer.contains(u"is running"_s))
            return u"cupsd did not answer on its socket (exit status %1): "_s.arg(m_process.exitCode()) +
                   QString::fromUtf8(m_process.readAll()) + log();
        run(u"lpadmin"_s, {u"-p"_s, Queue, u"-E"_s, u"-v"_s, u"cups-pdf:/"_s + Queue, u"-P"_s, ppd});
        run(u"lpadmin"_s, {u"-d"_s, Queue});
        // Of the PostScript renderers cups-filters offers, Cairo keeps most of the text's
        // characters readable in the PDF that comes out.
        run(u"lpadmin"_s, {u"-p"_s, Queue, u"-o"_s, u"pdftops-renderer-default=pdftocairo"_s});
        if (!run(u"lpstat"_s, {u"-d"_s}).contains(Queue))
            return u"the queue was not added: "_s + log();
        return {};
    }

    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
            m_process.waitForFinished(5000);
        }
        if (!m_pdfConfig.isEmpty()) {
            if (geteuid() == 0) {
                QFile::remove(m_pdfConfig);
            } else {
                // The daemon made its spool and logs root's: they go the same way.
                QProcess::execute(u"sudo"_s, {u"-n"_s, u"rm"_s, u"-f"_s, m_pdfConfig});
                QProcess::execute(u"sudo"_s, {u"-n"_s, u"rm"_s, u"-rf"_s, m_dir.path()});
            }
        }
        m_pdfConfig.clear();
    }

    QString socket() const { return m_socket; }
    QString outFolder() const { return m_dir.filePath(u"out"_s); }
    QString log() const {
        QFile file(m_dir.filePath(u"log/error_log"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(3000)) : QString();
    }

    // A CUPS command on this daemon; its output.
    QString run(const QString& program, const QStringList& arguments) const {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, QStringList{u"-h"_s, m_socket} + arguments);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAll());
    }

    // Waits for the queue to empty and for a new PDF in the output folder.
    QString nextPdf(const QStringList& before, int timeoutMs = 120000) const {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const bool idle = run(u"lpstat"_s, {u"-o"_s, Queue}).trimmed().isEmpty();
            for (const QString& name : QDir(outFolder()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Time))
                if (idle && !before.contains(name))
                    return QDir(outFolder()).filePath(name);
            QTest::qWait(200);
        }
        return {};
    }

    QStringList pdfs() const { return QDir(outFolder()).entryList({u"*.pdf"_s}, QDir::Files); }

private:
    void write(const QString& name, const QString& text) {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
    bool writeAsRoot(const QString& path, const QString& text) {
        if (geteuid() == 0) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
        }
        QProcess tee;
        tee.start(u"sudo"_s, {u"-n"_s, u"tee"_s, path});
        tee.write(text.toUtf8());
        tee.closeWriteChannel();
        return tee.waitForFinished(10000) && tee.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
    QString m_pdfConfig;
};

// The text of a PDF, without blanks: the extraction spaces the text its own way.
QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).remove(QRegularExpression(u"\\s"_s));
}

// Page `page` of a PDF in black and white at `dpi`, without smoothing.
QImage renderPage(const QString& pdf, int page, int dpi, const QString& stem) {
    QProcess render;
    render.start(u"pdftoppm"_s, {u"-r"_s, QString::number(dpi), u"-gray"_s, u"-aa"_s, u"no"_s, u"-aaVector"_s,
                                 u"no"_s, u"-f"_s, QString::number(page), u"-l"_s, QString::number(page),
                                 u"-singlefile"_s, pdf, stem});
    if (!render.waitForFinished(60000))
        return {};
    return QImage(stem + u".pgm"_s);
}

// The most dark pixels of `a` that have no dark pixel of `b` within two pixels, in any one
// 32-pixel square: a wrong or missing character leaves its strokes together in one place,
// while the print system's own rasterizing differs by a pixel here and there.
int worstUnmatchedCell(const QImage& a, const QImage& b) {
    const auto dark = [](const QImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
    };
    constexpr int Cell = 32;
    constexpr int Reach = 2;
    QHash<int, int> cells;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!dark(a, x, y))
                continue;
            bool near = false;
            for (int ny = -Reach; ny <= Reach && !near; ++ny)
                for (int nx = -Reach; nx <= Reach && !near; ++nx)
                    near = dark(b, x + nx, y + ny);
            if (!near)
                worst = std::max(worst, ++cells[(y / Cell) * 100000 + x / Cell]);
        }
    return worst;
}

int pdfPageCount(const QString& pdf) {
    QProcess process;
    process.start(u"pdfinfo"_s, {pdf});
    process.waitForFinished(30000);
    const auto match = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(QString::fromUtf8(process.readAll()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestPrintCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void markSheetsComeOutWithTheMarksInPlace();
    void resultReportComesOutWithItsText();

private:
    CCupsDaemon m_cups;
};

void TestPrintCups::initTestCase() {
    const QString why = m_cups.start();
    if (!why.isEmpty()) {
        // A build machine without the print system may skip; continuous integration may not.
        if (!qEnvironmentVariableIsEmpty("CI"))
            QFAIL(qPrintable(u"the print system could not start: "_s + why));
        QSKIP(qPrintable(u"the print system could not start: "_s + why));
    }
    // The program's printers are the ones this daemon offers.
    qputenv("CUPS_SERVER", m_cups.socket().toUtf8());
    QVERIFY2(QPrinterInfo::availablePrinterNames().contains(Queue),
             qPrintable(QPrinterInfo::availablePrinterNames().join(u", "_s)));
    QCOMPARE(QPrinterInfo::defaultPrinterName(), Queue);
}

void TestPrintCups::cleanupTestCase() {
    m_cups.stop();
}

void TestPrintCups::markSheetsComeOutWithTheMarksInPlace() {
    CAppHarness app;
    app.prepareJudgedList();
    // The marks alone, no index text, so every dark pixel must be a mark.
    app.doc().m_printSettings.printIndex = 0;
    const QStringList before = m_cups.pdfs();
    QString dialogPrinter;
    app.onNextDialog([&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (!print) {
            dialog.reject();
            return;
        }
        dialogPrinter = print->printer()->printerName();
        print->accept();
    });
    app.trigger(cmd::MarkSheetPrint);
    QCOMPARE(dialogPrinter, Queue);
    QVERIFY(app.messages.shown.empty());
    const QString pdf = m_cups.nextPdf(before);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_cups.log()));
    QCOMPARE(pdfPageCount(pdf), 2);

    // The printable area's corner on the queue's paper, where the layout's origin lies.
    QPrinter printer{QPrinterInfo::printerInfo(Queue), QPrinter::HighResolution};
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    constexpr double Dpi = 100;
    const auto px = [](double mm) { return mm / 25.4 * Dpi; };
    for (int page = 1; page <= 2; ++page) {
        QProcess render;
        const QString stem = app.folder() + u"/printed"_s;
        render.start(u"pdftoppm"_s,
                     {u"-r"_s, QString::number(Dpi), u"-gray"_s, u"-f"_s, QString::number(page), u"-l"_s,
                      QString::number(page), u"-singlefile"_s, pdf, stem});
        QVERIFY(render.waitForFinished(60000));
        const QImage image(stem + u".pgm"_s);
        QVERIFY(!image.isNull());
        const tsumugi::MarkSheetPage layout =
            tsumugi::layoutMarkSheetPage(app.doc().m_patterns, app.doc().m_printSettings, page);
        QVERIFY(!layout.marks.empty());
        QList<QRect> marks;
        for (const tsumugi::MarkRect& mark : layout.marks) {
            const QRectF mm(paint.left() + mark.left / 10.0, paint.top() - mark.top / 10.0,
                            (mark.right - mark.left) / 10.0, (mark.top - mark.bottom) / 10.0);
            const QRect box = QRectF(px(mm.left()), px(mm.top()), px(mm.width()), px(mm.height())).toRect();
            marks << box;
            // Dark in the middle of each mark.
            QVERIFY2(
                qGray(image.pixel(box.center())) < 100,
                qPrintable(
                    u"page %1: no mark at %2,%3"_s.arg(page).arg(box.center().x()).arg(box.center().y())));
        }
        // Nothing dark anywhere else (a pixel's grace for the edges).
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) >= 128)
                    continue;
                bool inside = false;
                for (const QRect& box : marks)
                    inside = inside || box.adjusted(-2, -2, 2, 2).contains(x, y);
                stray += inside ? 0 : 1;
            }
        QCOMPARE(stray, 0);
    }
}

void TestPrintCups::resultReportComesOutWithItsText() {
    CAppHarness app;
    app.prepareJudgedList();
    const QStringList before = m_cups.pdfs();
    app.trigger(cmd::PrintResult);
    QVERIFY(app.messages.shown.empty());
    // The report as the print route wrote it for the printer (kept there a moment).
    QFile file(app.folder() + u"/結果.txt"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString report =
        QString::fromStdString(tsumugi::cp932ToUtf8(std::string_view(bytes.constData(), bytes.size())));
    QVERIFY(report.contains(u"00002:  [01] [02] [03] [04] [05] [07]"_s));
    const QString pdf = m_cups.nextPdf(before);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_cups.log()));

    // The words that come through the print system's conversions as text.
    const QString text = pdfText(pdf);
    for (const QString& words :
         {u"ロト6結果"_s, u"当選数字：本数字："_s, u"ボーナス数字："_s, u"<1等>"_s, u"<2等>"_s})
        QVERIFY2(text.contains(words), qPrintable(words + u" not in "_s + text));
    QCOMPARE(text.count(u"なし"_s), 3); // 3等 to 5等: none

    // And the whole page, every digit, as ink where the report's own pages put it on
    // this printer's paper.
    QPrinter printer(QPrinterInfo::printerInfo(Queue));
    const QPageLayout layout = printer.pageLayout();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout);
    const QString expectedPdf = app.folder() + u"/expected.pdf"_s;
    printer.setOutputFileName(expectedPdf);
    tsumugi::ui::paintTextReport(printer, report);
    QCOMPARE(pdfPageCount(pdf), pdfPageCount(expectedPdf));
    const QImage printed = renderPage(pdf, 1, 300, app.folder() + u"/printed"_s);
    const QImage expected = renderPage(expectedPdf, 1, 300, app.folder() + u"/expected"_s);
    QCOMPARE(printed.size(), expected.size());
    // One digit for another (a 5 printed as an 8) leaves over a dozen such pixels.
    const int missing = worstUnmatchedCell(expected, printed);
    const int extra = worstUnmatchedCell(printed, expected);
    QVERIFY2(missing < 5 && extra < 5,
             qPrintable(u"ink missing %1, extra %2 in one place"_s.arg(missing).arg(extra)));
}

QTEST_MAIN(TestPrintCups)
#include "tst_print_cups.moc"

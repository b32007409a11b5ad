#include "print/marksheet_painter.h"

#include "common/common_texts.h"
#include "common/files.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <memory>
#include <new>
#include <string_view>

namespace tsumugi::print {

namespace {

// 254 tenths of a millimetre to the inch.
constexpr double TenthsPerInch = 254.0;

QRectF toQt(const MarkRect& m) {
    return QRectF(QPointF(m.left, m.bottom), QPointF(m.right, m.top)).normalized();
}

void paintIndexText(QPainter& painter, const IndexText& text, bool portrait) {
    QFont font(QString::fromLatin1(IndexFontFace));
    font.setStyleHint(QFont::SansSerif);
    // Measured at a large size, then scaled so the character cell (ascent + descent)
    // is exactly the index height, as a positive font height means.
    font.setPixelSize(200);
    const QFontMetricsF metrics(font);
    const double scale = IndexTextHeight / metrics.height();

    painter.save();
    painter.translate(text.x, text.y);
    painter.scale(1, -1); // text runs with y downwards again
    // A 縦 sheet is the 横 layout turned a quarter turn clockwise, and so is its index:
    // it runs down the page from its point, below the top margin. Turned the other way
    // it would run up from 8 mm below the top edge and off the sheet.
    if (portrait)
        painter.rotate(90);
    painter.scale(scale, scale);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, metrics.ascent()), QString::fromUtf8(text.text.c_str()));
    painter.restore();
}

} // namespace

void setMarkSheetMapping(QPainter& painter, const QPaintDevice& device) {
    painter.resetTransform();
    painter.scale(device.logicalDpiX() / TenthsPerInch, -device.logicalDpiY() / TenthsPerInch);
}

void paintMarkSheetPage(QPainter& painter, const MarkSheetPage& page, const PrintSettings& settings) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The outline would be the same black on the rectangle's edge; filling alone keeps
    // every mark exactly within its rectangle.
    for (const MarkRect& m : page.marks)
        painter.fillRect(toQt(m), Qt::black);
    for (const IndexText& text : page.index)
        paintIndexText(painter, text, settings.sheetOrientation == 0);
    painter.restore();
}

void paintMarkSheetBoxes(QPainter& painter, const std::vector<MarkRect>& boxes) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(240, 150, 160)); // the sheet's pale red
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(QColor(255, 235, 238));
    for (const MarkRect& m : boxes)
        painter.drawRect(toQt(m));
    painter.restore();
}

void paintMarkSheets(QPagedPaintDevice& device, const PatternList& patterns, const PrintSettings& settings,
                     int first, int last, bool boxes) {
    QPainter painter(&device);
    if (!painter.isActive())
        return;
    const std::vector<MarkRect> sheetBoxes = boxes ? markSheetBoxes(settings) : std::vector<MarkRect>{};
    for (int page = first; page <= last; ++page) {
        if (page != first)
            device.newPage();
        setMarkSheetMapping(painter, device);
        if (boxes)
            paintMarkSheetBoxes(painter, sheetBoxes);
        paintMarkSheetPage(painter, layoutMarkSheetPage(patterns, settings, page), settings);
    }
    painter.end();
}

QPageLayout markSheetPdfLayout(const PrintSettings& settings) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       settings.sheetOrientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

Outcome<void> savePdf(const std::filesystem::path& path, const std::function<void(QPdfWriter&)>& paint) {
    // The PDF is made in memory, where nothing fails unseen, and saved as every file is:
    // a failed write leaves the old file whole and is reported.
    QBuffer pdf;
    if (!pdf.open(QIODevice::WriteOnly))
        return Refusal{common_text::ErrorOccurred};
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Tsumugi"));
        paint(writer);
    }
    pdf.close();
    const QByteArray& bytes = pdf.data();
    if (bytes.isEmpty())
        return Refusal{common_text::ErrorOccurred};
    try {
        writeFileAtomically(path,
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const FileError& error) {
        return Refusal{error.what()};
    } catch (const std::bad_alloc&) {
        return Refusal{common_text::ErrorOccurred};
    }
    return {};
}

Outcome<void> writeMarkSheetPdf(const std::filesystem::path& path, const PatternList& patterns,
                                const PrintSettings& settings, int first, int last) {
    // Fonts need a GUI application; tsumugi-cli has none, so it gets a windowless one
    // for the drawing.
    std::unique_ptr<QGuiApplication> app;
    static int argc = 3;
    static char arg0[] = "tsumugi-cli", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    QtMessageHandler previousHandler = nullptr;
    bool quiet = false;
    if (!QCoreApplication::instance()) {
        // Qt's own diagnostics (a missing runtime folder and the like) are not the
        // command's messages; the terminal gets only those.
        previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        quiet = true;
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const auto restore = qScopeGuard([&] {
        app.reset();
        if (quiet)
            qInstallMessageHandler(previousHandler); // nullptr brings back Qt's own
    });

    const Outcome<void> saved = savePdf(path, [&](QPdfWriter& writer) {
        writer.setResolution(1200);
        writer.setPageLayout(markSheetPdfLayout(settings));
        paintMarkSheets(writer, patterns, settings, first, last);
    });
    if (!saved)
        return Refusal{common_text::ErrorOccurred};
    return {};
}

} // namespace tsumugi::print

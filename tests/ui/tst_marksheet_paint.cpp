// The mark-sheet painting onto an image at 254 dots an inch, where one pixel is 0.1 mm:
// black exactly inside the layout's rectangles, the index where its points say, and the
// preview's faint boxes beneath the marks.
#include "output/marksheet.h"
#include "print/marksheet_painter.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using tsumugi::MarkRect;
using tsumugi::MarkSheetPage;
using tsumugi::PatternList;
using tsumugi::PrintSettings;

namespace {

// A4 either way round is inside 3000 x 3000 tenths of a millimetre.
QImage blankPage() {
    QImage image(3000, 3000, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    return image;
}

QImage paint(const MarkSheetPage& page, const PrintSettings& settings, bool boxes = false) {
    QImage image = blankPage();
    QPainter painter(&image);
    tsumugi::print::setMarkSheetMapping(painter, image);
    if (boxes)
        tsumugi::print::paintMarkSheetBoxes(painter, tsumugi::markSheetBoxes(settings));
    tsumugi::print::paintMarkSheetPage(painter, page, settings);
    painter.end();
    return image;
}

bool black(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Pixels of a rectangle: x from left, y from -top, both up to the far edge.
QRect pixels(const MarkRect& m) {
    return QRect(QPoint(m.left, -m.top), QPoint(m.right - 1, -m.bottom - 1));
}

PatternList sevenPatterns() {
    return {{1, 2, 3, 4, 5, 6},     {10, 11, 20, 21, 30, 31}, {41, 42, 43, 1, 9, 19},
            {7, 17, 27, 37, 40, 8}, {12, 13, 14, 15, 16, 18}, {43, 32, 22, 12, 2, 39},
            {5, 15, 25, 35, 38, 28}};
}

} // namespace

class TestMarkSheetPaint : public QObject {
    Q_OBJECT
private slots:
    void blackExactlyInsideTheRectangles_data();
    void blackExactlyInsideTheRectangles();
    void indexTextRunsFromItsPoint_data();
    void indexTextRunsFromItsPoint();
    void previewBoxesAreFaintAndBeneathTheMarks();
    void indexLiesInTheTopMarginOfTheSheet_data();
    void indexLiesInTheTopMarginOfTheSheet();
    void portraitPdfShowsTheWholeIndex();
};

void TestMarkSheetPaint::blackExactlyInsideTheRectangles_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    QTest::addColumn<int>("page");
    QTest::newRow("landscape page 1") << 1 << 0 << 0 << 1;
    QTest::newRow("landscape shifted page 2") << 1 << 35 << -20 << 2;
    QTest::newRow("portrait page 1") << 0 << 0 << 0 << 1;
    QTest::newRow("portrait shifted page 2") << 0 << -25 << 40 << 2;
}

void TestMarkSheetPaint::blackExactlyInsideTheRectangles() {
    QFETCH(int, orientation);
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);
    QFETCH(int, page);
    PrintSettings s;
    s.sheetOrientation = orientation;
    s.offsetX = offsetX;
    s.offsetY = offsetY;
    s.columnPitchAdjust = 2;
    s.rowPitchAdjust = -1;
    s.printUnitMark = 1;
    s.unitCount = 7;
    s.printContinuationMark = 1;
    s.continuationCount = 3;
    s.printIndex = 0;
    const MarkSheetPage layout = tsumugi::layoutMarkSheetPage(sevenPatterns(), s, page);
    const QImage image = paint(layout, s);

    QImage expected = blankPage();
    for (const MarkRect& m : layout.marks)
        for (int y = -m.top; y < -m.bottom; ++y)
            for (int x = m.left; x < m.right; ++x)
                expected.setPixel(x, y, qRgb(0, 0, 0));
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            wrong += black(image, x, y) != black(expected, x, y);
    QCOMPARE(wrong, 0);
    QVERIFY(!layout.marks.empty());
}

void TestMarkSheetPaint::indexTextRunsFromItsPoint_data() {
    QTest::addColumn<int>("orientation");
    QTest::newRow("landscape") << 1;
    QTest::newRow("portrait") << 0;
}

void TestMarkSheetPaint::indexTextRunsFromItsPoint() {
    QFETCH(int, orientation);
    PrintSettings s;
    s.sheetOrientation = orientation;
    s.offsetX = 10;
    s.offsetY = -5;
    const MarkSheetPage layout = tsumugi::layoutMarkSheetPage(sevenPatterns(), s, 2);
    MarkSheetPage first;
    first.index = {layout.index.front()}; // "2 Page" alone
    const QImage image = paint(first, s);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (black(image, x, y))
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    const QPoint point(first.index.front().x, -first.index.front().y);
    if (orientation == 1) {
        // Left to right from the point, inside the 4.0 mm cell below it.
        QVERIFY2(ink.left() >= point.x() && ink.left() < point.x() + 15,
                 qPrintable(QString::number(ink.left())));
        QVERIFY(ink.top() >= point.y() && ink.bottom() < point.y() + 40);
        QVERIFY(ink.height() > 20);
        QVERIFY(ink.width() > 2 * ink.height());
    } else {
        // A quarter turn clockwise, as the marks are turned: down the page from the point,
        // the cell to its left.
        QVERIFY(ink.right() < point.x() && ink.left() >= point.x() - 40);
        QVERIFY2(ink.top() >= point.y() && ink.top() < point.y() + 15,
                 qPrintable(QString::number(ink.top())));
        QVERIFY(ink.width() > 20);
        QVERIFY(ink.height() > 2 * ink.width());
    }
}

void TestMarkSheetPaint::previewBoxesAreFaintAndBeneathTheMarks() {
    PrintSettings s;
    s.sheetOrientation = 1;
    s.offsetX = 12;
    s.printIndex = 0;
    const MarkSheetPage layout = tsumugi::layoutMarkSheetPage(sevenPatterns(), s, 1);
    const QImage image = paint(layout, s, true);
    // Every mark stays solid black over its box.
    for (const MarkRect& m : layout.marks) {
        const QRect r = pixels(m);
        QVERIFY(black(image, r.left(), r.top()) && black(image, r.right(), r.bottom()));
    }
    // A box without a mark (number 43 of slot 0 is not in pattern 1) is tinted, not black.
    const MarkRect empty = tsumugi::markSheetBoxes(s)[42];
    const QRect r = pixels(empty);
    const QRgb inside = image.pixel(r.center());
    QVERIFY(!black(image, r.center().x(), r.center().y()));
    QVERIFY(inside != qRgb(255, 255, 255));
    // And moves with the offset: 1.2 mm right of where it would be without it.
    QCOMPARE(empty.left, 360 + 12 + 4 * 42);
}

void TestMarkSheetPaint::indexLiesInTheTopMarginOfTheSheet_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("page");
    QTest::newRow("portrait page 1") << 0 << 1;
    QTest::newRow("portrait page 20000") << 0 << 20000; // the longest texts
    QTest::newRow("landscape page 20000") << 1 << 20000;
}

// The sheet drawn 100 mm inside a larger picture, so ink off the sheet is seen: all three
// index texts lie on the sheet, in the margin before the first marks.
void TestMarkSheetPaint::indexLiesInTheTopMarginOfTheSheet() {
    QFETCH(int, orientation);
    QFETCH(int, page);
    PrintSettings s;
    s.sheetOrientation = orientation;
    MarkSheetPage index;
    index.index = tsumugi::layoutMarkSheetPage(sevenPatterns(), s, page).index;
    QCOMPARE(index.index.size(), std::size_t(3));
    const int margin = 1000;
    QImage image(2970 + 2 * margin, 2970 + 2 * margin, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    QPainter painter(&image);
    tsumugi::print::setMarkSheetMapping(painter, image);
    painter.translate(margin, -margin);
    tsumugi::print::paintMarkSheetPage(painter, index, s);
    painter.end();

    const QRect sheet =
        orientation == 0 ? QRect(margin, margin, 2100, 2970) : QRect(margin, margin, 2970, 2100);
    QRect ink;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (black(image, x, y)) {
                ink |= QRect(x, y, 1, 1);
                outside += !sheet.contains(x, y);
            }
    QCOMPARE(outside, 0);
    // Each text is over 10 mm long: none was cut short.
    QVERIFY2(std::max(ink.width(), ink.height()) > 100, qPrintable(QString::number(ink.height())));
    // Before the first marks: 横 left of x 36.0 mm, 縦 above y 37.5 mm.
    if (orientation == 0)
        QVERIFY2(ink.bottom() - margin < 375, qPrintable(QString::number(ink.bottom() - margin)));
    else
        QVERIFY2(ink.right() - margin < 360, qPrintable(QString::number(ink.right() - margin)));
}

// The PDF that マークシートをPDFに保存 writes, rendered: on a 縦 sheet the index ink keeps
// off the top edge and is as long as the text, not the 8 mm that fit above its point.
void TestMarkSheetPaint::portraitPdfShowsTheWholeIndex() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir folder;
    PrintSettings s; // 縦, index printed
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(tsumugi::print::writeMarkSheetPdf(pdf.toStdString(), sevenPatterns(), s, 1, 1).ok());
    QProcess render;
    // 254 dots an inch: a pixel is 0.1 mm.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                  QStringLiteral("-gray"), pdf, folder.filePath(QStringLiteral("p"))});
    QVERIFY(render.waitForFinished(60000));
    const QImage page(folder.filePath(QStringLiteral("p-1.png")));
    QVERIFY(!page.isNull());
    QVERIFY(page.height() > page.width()); // 縦
    // The index is all the ink above the first marks (37.5 mm down).
    QRect ink;
    for (int y = 0; y < 370; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (black(page, x, y))
                ink |= QRect(x, y, 1, 1);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.top() >= 40, qPrintable(QString::number(ink.top())));
    // "No.00001" in 4.0 mm Arial is about 15 mm long.
    QVERIFY2(ink.height() > 120, qPrintable(QString::number(ink.height())));
}

QTEST_MAIN(TestMarkSheetPaint)
#include "tst_marksheet_paint.moc"

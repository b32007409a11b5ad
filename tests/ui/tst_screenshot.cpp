// The main window after a 20-number generation, rendered offscreen: its colours are checked and,
// when TSUMUGI_SCREENSHOT names a file, the picture is written there for the README.
#include "support/ui_harness.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

using tsumugi::test::CAppHarness;
using namespace tsumugi::ui::ids;

class TestScreenshot : public QObject {
    Q_OBJECT
private slots:
    void mainWindowAfterGeneration();
    void dialogsArePaintedLightYellow();
};

void TestScreenshot::mainWindowAfterGeneration() {
    CAppHarness app;
    // Twenty ticked numbers give 38760 below, which is 20·19·18·17·16·15 / 720, the count of
    // six-number sets that can be drawn from them.
    app.tick({1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39});
    app.put(form::DrawNumber, QStringLiteral("2099"));
    app.generate();
    QCOMPARE(app.text(form::CountAfter), QStringLiteral("38760"));
    app.type(form::FirstPrize, QStringLiteral("200000000"));
    app.type(form::FirstPrize + 4, QStringLiteral("1000"));
    // Neither the generation nor the typing may have raised a message box.
    QCOMPARE(app.messages.shown.size(), 0u);

    // The colour checks below use fixed pixel positions, so they hold only while the view grabs at
    // exactly 707 by 502.
    const QImage form = app.view().grab().toImage();
    QCOMPARE(form.size(), QSize(707, 502));
    // Form background between the panels, the panels, and the title bands.
    QCOMPARE(form.pixelColor(457, 150), QColor(255, 204, 102));
    QCOMPARE(form.pixelColor(6, 200), QColor(255, 204, 102));
    QCOMPARE(form.pixelColor(14, 300), QColor(255, 255, 153));
    QCOMPARE(form.pixelColor(406, 470), QColor(255, 255, 153));
    QCOMPARE(form.pixelColor(300, 15), QColor(204, 255, 153));
    QCOMPARE(form.pixelColor(650, 335), QColor(204, 255, 153));
    // Panel outlines in the default pen.
    QCOMPARE(form.pixelColor(12, 200), QColor(Qt::black));
    QCOMPARE(form.pixelColor(694, 400), QColor(Qt::black));

    // The picture is written only when the variable is set; its folder is made first so that a
    // fresh path can be given.
    const QString out = qEnvironmentVariable("TSUMUGI_SCREENSHOT");
    if (!out.isEmpty()) {
        QDir().mkpath(QFileInfo(out).absolutePath());
        QVERIFY(app.frame().grab().save(out));
    }
}

void TestScreenshot::dialogsArePaintedLightYellow() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6});
    const QString out = qEnvironmentVariable("TSUMUGI_SCREENSHOT");
    QImage options;
    // The handler is set before the click that opens the dialog, so it catches that dialog;
    // rejecting it leaves the list unchanged.
    app.onNextDialog([&](QDialog& dialog) {
        options = dialog.grab().toImage();
        dialog.reject();
    });
    app.click(form::Create);
    QImage about;
    // The About dialog is opened by a command rather than a button, and is accepted to close it.
    app.onNextDialog([&](QDialog& dialog) {
        about = dialog.grab().toImage();
        dialog.accept();
    });
    app.trigger(cmd::AppAbout);
    QVERIFY(!options.isNull());
    QVERIFY(!about.isNull());
    // Four pixels in from the bottom-left corner lies the dialog's own background, past any
    // border.
    QCOMPARE(options.pixelColor(4, options.height() - 4), QColor(255, 255, 153));
    QCOMPARE(about.pixelColor(4, about.height() - 4), QColor(255, 255, 153));
    if (!out.isEmpty()) {
        const QString folder = QFileInfo(out).absolutePath();
        QVERIFY(options.save(folder + QStringLiteral("/options.png")));
        QVERIFY(about.save(folder + QStringLiteral("/about.png")));
    }
}

QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"

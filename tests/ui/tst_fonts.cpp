// Large fonts, a small screen and high contrast: with the font half as large again every
// text and column heading fits its control and every window fits the screen; the colours
// keep the ticks and the focus plain; the menu bar gives the focus back after Alt, Escape.
#include "drawdb/database.h"
#include "support/colour_contrast.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/analysis_charts.h"
#include "ui/analysis_dialog.h"
#include "ui/draw_table_dialog.h"
#include "ui/ids.h"
#include "ui/job_runner.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <cmath>
#include <filesystem>

using namespace Qt::Literals::StringLiterals;
using tsumugi::test::CAppHarness;
using tsumugi::test::child;
using tsumugi::test::contrast;
namespace fs = std::filesystem;
namespace cmd = tsumugi::ui::ids::cmd;
namespace form = tsumugi::ui::ids::form;
namespace analysis = tsumugi::ui::ids::analysis;

namespace {

const fs::path SourceDir = TSUMUGI_SOURCE_DIR;

// The program started with the given display settings, the shipped templates and draws.
std::unique_ptr<CAppHarness> startWith(const QString& displaySettings) {
    auto app = std::make_unique<CAppHarness>(QStringList{}, [&](const QString& config) {
        QFile ini(config + u"/tsumugi.ini"_s);
        if (ini.open(QIODevice::WriteOnly))
            ini.write((u"[Display]\n"_s + displaySettings).toUtf8());
    });
    if (!app->started())
        return app;
    const fs::path folder = app->folder().toStdString();
    fs::copy_file(SourceDir / "data" / "Zazo6PA.dat", folder / "Zazo6PA.dat");
    fs::copy_file(SourceDir / "data" / tsumugi::DrawDatabaseFileName, folder / tsumugi::DrawDatabaseFileName);
    return app;
}

QString shownText(QString text) {
    text.remove(QRegularExpression(u"&(?!&)"_s));
    return text;
}

// The room a control gives its text, or -1 for a control that shows none to measure.
int roomForText(QWidget* w, QString& text) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) || text.contains(u'\n'))
            return -1;
        text = label->buddy() ? shownText(text) : text;
        return label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    }
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* button = static_cast<QAbstractButton*>(w);
        text = shownText(button->text());
        if (text.isEmpty())
            return -1;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(w))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(w))
            contents = QStyle::SE_RadioButtonContents;
        return button->style()->subElementRect(contents, &option, button).width();
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        text = group->title();
        if (text.isEmpty())
            return -1;
        return group->width() - 16;
    }
    return -1;
}

// Every label, button, check box and group title of window whose text is wider than
// the room its control gives it.
QStringList clippedTexts(QWidget& window) {
    QStringList clipped;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->window() != &window)
            continue;
        QString text;
        const int room = roomForText(w, text);
        if (room < 0)
            continue;
        const int needed = static_cast<int>(std::ceil(QFontMetricsF(w->font()).horizontalAdvance(text)));
        if (needed > room)
            clipped << u"%1 %2 (%3 > %4)"_s.arg(QString::fromLatin1(w->metaObject()->className()), text)
                           .arg(needed)
                           .arg(room);
    }
    return clipped;
}

// A window, frame included, within the screen's available area.
QString outsideScreen(QWidget& window) {
    const QRect room = window.screen()->availableGeometry();
    if (window.width() <= room.width() && window.height() <= room.height())
        return {};
    return u"%1 %2x%3 on %4x%5"_s.arg(window.objectName())
        .arg(window.width())
        .arg(window.height())
        .arg(room.width())
        .arg(room.height());
}

// Column headings wider than their columns (a list the user sizes by its contents aside).
QStringList clippedHeadings(QWidget& window) {
    QStringList clipped;
    for (QHeaderView* header : window.findChildren<QHeaderView*>()) {
        if (header->orientation() != Qt::Horizontal || !header->isVisibleTo(&window) || !header->model())
            continue;
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c) || header->sectionResizeMode(c) == QHeaderView::ResizeToContents)
                continue;
            const QString text = header->model()->headerData(c, Qt::Horizontal).toString();
            const int needed = QFontMetrics(header->font()).horizontalAdvance(text) + margins;
            if (!text.isEmpty() && needed > header->sectionSize(c))
                clipped << u"heading %1 (%2 > %3)"_s.arg(text).arg(needed).arg(header->sectionSize(c));
        }
    }
    return clipped;
}

QStringList problems(QWidget& window) {
    QStringList found = clippedTexts(window) + clippedHeadings(window);
    if (const QString outside = outsideScreen(window); !outside.isEmpty())
        found << outside;
    return found;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void largeFontFitsEveryText();
    void ticksAndFocusStandOut_data();
    void ticksAndFocusStandOut();
    void menuBarGivesTheFocusBack();
};

void TestFonts::largeFontFitsEveryText() {
    auto appOwner = startWith(u"FontScale=150\n"_s);
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    QCOMPARE(QFontInfo(QApplication::font()).pixelSize(), 18);
    QVERIFY2(problems(app.frame()).isEmpty(), qPrintable(problems(app.frame()).join(u"; "_s)));
    // The form grew with its font.
    QCOMPARE(app.view().size(), QSize(1061, 753));
    const QString out = qEnvironmentVariable("TSUMUGI_SCREENSHOT");
    if (!out.isEmpty()) {
        app.tick({2, 5, 6, 7, 13, 18, 22, 27, 30, 35, 41, 43});
        QVERIFY(app.frame().grab().save(QFileInfo(out).absolutePath() + u"/main-18px.png"_s));
    }

    // データ分析, its draw table and charts.
    app.trigger(cmd::Analysis);
    auto* analysisDialog = app.view().analysisDialog();
    QVERIFY(analysisDialog);
    QVERIFY(QTest::qWaitForWindowExposed(analysisDialog));
    tsumugi::test::setText(*analysisDialog, analysis::StartDrawEdit, u"1"_s);
    tsumugi::test::click(*analysisDialog, analysis::Analyze);
    analysisDialog->jobs().waitForDone();
    QVERIFY2(problems(*analysisDialog).isEmpty(), qPrintable(problems(*analysisDialog).join(u"; "_s)));
    tsumugi::test::click(*analysisDialog, analysis::DrawTable);
    QVERIFY(analysisDialog->drawTable());
    QVERIFY2(problems(*analysisDialog->drawTable()).isEmpty(),
             qPrintable(problems(*analysisDialog->drawTable()).join(u"; "_s)));
    analysisDialog->drawTable()->close();
    tsumugi::test::click(*analysisDialog, analysis::Charts);
    QVERIFY(analysisDialog->charts());
    QVERIFY2(problems(*analysisDialog->charts()).isEmpty(),
             qPrintable(problems(*analysisDialog->charts()).join(u"; "_s)));
    analysisDialog->charts()->close();
    tsumugi::test::click(*analysisDialog, analysis::Close);

    // The modal windows, and the back-test window beside 数字予想.
    for (int command : tsumugi::test::ModalWindowCommands) {
        QStringList found{u"not opened"_s};
        app.onNextDialog([&found, command](QDialog& dialog) {
            found = problems(dialog);
            if (command == cmd::NumberPrediction) {
                tsumugi::test::click(dialog, tsumugi::ui::ids::backtest::OpenButton);
                QWidget* backtest = tsumugi::test::shownWindow(tsumugi::ui::ids::dlg::Backtest);
                if (!backtest)
                    found << u"no back-test window"_s;
                else
                    found << problems(*backtest);
            }
            dialog.reject();
        });
        app.trigger(command);
        QVERIFY2(found.isEmpty(), qPrintable(u"%1: %2"_s.arg(command).arg(found.join(u", "_s))));
    }
    // 削減オプション before a reduced generation, 軸数字設定 before an axis extraction.
    app.tick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    app.put(form::ReductionLevel, u"1"_s);
    QStringList found{u"not opened"_s};
    app.onNextDialog([&found](QDialog& dialog) {
        found = problems(dialog);
        dialog.reject();
    });
    app.click(form::Create);
    app.view().jobs().waitForDone();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
    app.put(form::ReductionLevel, u"0"_s);
    app.generate();
    found = QStringList{u"not opened"_s};
    app.onNextDialog([&found](QDialog& dialog) {
        found = problems(dialog);
        dialog.reject();
    });
    app.click(form::AxisExtract);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u"; "_s)));
}

void TestFonts::ticksAndFocusStandOut_data() {
    QTest::addColumn<QString>("display");
    QTest::newRow("usual colours") << u"HighContrast=0\n"_s;
    QTest::newRow("high contrast") << u"HighContrast=1\n"_s;
}

void TestFonts::ticksAndFocusStandOut() {
    QFETCH(QString, display);
    auto appOwner = startWith(display);
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    auto* seven = app.ctl<QPushButton>(form::FirstNumber + 6);
    auto* eight = app.ctl<QPushButton>(form::FirstNumber + 7);
    app.tick({7});
    QVERIFY(QTest::qWaitForWindowActive(&app.frame()));
    const QPoint inside(seven->width() / 2, 6);
    const QColor unticked = eight->grab().toImage().pixelColor(inside);
    const QColor ticked = seven->grab().toImage().pixelColor(inside);
    // What surrounds a button: the panel a few pixels outside it.
    const QImage form = app.view().grab().toImage();
    const QColor panel = form.pixelColor(seven->mapTo(&app.view(), QPoint(-3, seven->height() / 2)));
    if (display.contains(u"=1"_s))
        QCOMPARE(panel, QColor(Qt::black));
    QVERIFY2(contrast(ticked, unticked) >= 3.0, qPrintable(ticked.name() + u' ' + unticked.name()));

    // The focus frame against the panel outside and the fill inside, ticked or not.
    for (QPushButton* button : {seven, eight}) {
        const QColor fill = button->grab().toImage().pixelColor(inside);
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        const QColor ring = button->grab().toImage().pixelColor(QPoint(1, button->height() / 2));
        QVERIFY2(contrast(ring, panel) >= 3.0, qPrintable(ring.name() + u' ' + panel.name()));
        QVERIFY2(contrast(ring, fill) >= 3.0, qPrintable(ring.name() + u' ' + fill.name()));
    }
}

void TestFonts::menuBarGivesTheFocusBack() {
    auto appOwner = startWith(QString());
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    QVERIFY(QTest::qWaitForWindowActive(&app.frame()));
    auto* create = app.ctl<QPushButton>(form::Create);
    create->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), create);
    QTest::keyClick(create, Qt::Key_Alt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), create);
    QVERIFY(!app.frame().menuBar()->hasFocus());
    // The bar given the focus some other way than its keys: Escape gives it back too.
    app.frame().menuBar()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(app.frame().menuBar()->hasFocus());
    QTest::keyClick(app.frame().menuBar(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), create);
    // Alt and a menu's letter, then Escape twice: the menu closes, then the bar lets go.
    QTest::keyClick(create, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), create);
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"

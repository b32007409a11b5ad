// Large fonts, a small screen and high contrast: with the font half as large again every
// text and column heading fits its control, every column of the lists of 買い目の分析 and
// 収支 is in view and every window fits the screen; in both themes every field, check box
// and radio button shows its frame and its state, and the focus shows, measured on the
// rendered windows; the menu bar gives the focus back after Alt, Escape.
#include "drawdb/database.h"
#include "ledger/ledger_store.h"
#include "support/colour_contrast.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/analysis/analysis_charts.h"
#include "ui/analysis/analysis_dialog.h"
#include "ui/analysis/draw_table_dialog.h"
#include "ui/analysis/list_analysis_window.h"
#include "ui/database/popularity_refit_window.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/ledger/ledger_commands.h"
#include "ui/ledger/ledger_window.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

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
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        text = combo->currentText();
        if (text.isEmpty() || combo->isEditable())
            return -1;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = text;
        return combo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
            .width();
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

// Columns of a list that lie, whole or in part, outside its view: seen only by scrolling.
QStringList columnsOutOfView(QWidget& window) {
    QStringList out;
    for (QTableView* list : window.findChildren<QTableView*>()) {
        if (!list->isVisibleTo(&window) || !list->model())
            continue;
        const QHeaderView* header = list->horizontalHeader();
        const int room = list->viewport()->width();
        for (int c = 0; c < header->count(); ++c) {
            const int left = header->sectionViewportPosition(c);
            const int right = left + header->sectionSize(c);
            if (!header->isSectionHidden(c) && (left < 0 || right > room))
                out << u"column %1 out of view (%2 > %3)"_s
                           .arg(list->model()->headerData(c, Qt::Horizontal).toString())
                           .arg(right)
                           .arg(room);
        }
    }
    return out;
}

// Every window of the program in turn, each handed to check as it shows: the main window,
// データ分析 with its draw table and charts, the modal windows and the back-test window,
// 削減オプション, 軸数字設定, 買い目の分析 page by page, 収支 with an entry, and
// 人気度モデルの再計算.
QStringList walkWindows(CAppHarness& app, const std::function<QStringList(QWidget&)>& checkOnly) {
    // Each window as checked, beside the screenshots, for a look at it.
    const QString out = qEnvironmentVariable("TSUMUGI_SCREENSHOT");
    int shown = 0;
    const auto check = [&](QWidget& window) {
        if (!out.isEmpty())
            window.grab().save(
                QFileInfo(out).absolutePath() +
                u"/walk-%1-%2.png"_s.arg(++shown, 2, 10, QLatin1Char('0')).arg(window.objectName()));
        return checkOnly(window);
    };
    QStringList found;
    const auto add = [&found](const QString& where, const QStringList& seen) {
        for (const QString& problem : seen)
            found << where + u": "_s + problem;
    };
    // The ledger and the popularity model go to the test's folder.
    const fs::path folder = app.folder().toStdString();
    app.view().setDataFolders({folder, {}, folder});
    add(u"main window"_s, check(app.frame()));

    app.trigger(cmd::Analysis);
    auto* analysisDialog = app.view().analysisDialog();
    if (!analysisDialog || !QTest::qWaitForWindowExposed(analysisDialog))
        return found << u"no analysis window"_s;
    tsumugi::test::setText(*analysisDialog, analysis::StartDrawEdit, u"1"_s);
    tsumugi::test::click(*analysisDialog, analysis::Analyze);
    analysisDialog->jobs().waitForDone();
    add(u"analysis"_s, check(*analysisDialog));
    tsumugi::test::click(*analysisDialog, analysis::DrawTable);
    if (QWidget* table = analysisDialog->drawTable()) {
        add(u"draw table"_s, check(*table));
        table->close();
    }
    tsumugi::test::click(*analysisDialog, analysis::Charts);
    if (QWidget* charts = analysisDialog->charts()) {
        add(u"charts"_s, check(*charts));
        charts->close();
    }
    tsumugi::test::click(*analysisDialog, analysis::Close);

    for (int command : tsumugi::test::ModalWindowCommands) {
        QStringList seen{u"not opened"_s};
        app.onNextDialog([&seen, &check, command](QDialog& dialog) {
            seen = check(dialog);
            if (command == cmd::NumberPrediction) {
                tsumugi::test::click(dialog, tsumugi::ui::ids::backtest::OpenButton);
                if (QWidget* backtest = tsumugi::test::shownWindow(tsumugi::ui::ids::dlg::Backtest))
                    seen << check(*backtest);
                else
                    seen << u"no back-test window"_s;
            }
            dialog.reject();
        });
        app.trigger(command);
        add(u"window %1"_s.arg(command), seen);
    }
    // 削減オプション before a reduced generation, 軸数字設定 before an axis extraction.
    app.tick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    app.put(form::ReductionLevel, u"1"_s);
    QStringList seen{u"not opened"_s};
    app.onNextDialog([&seen, &check](QDialog& dialog) {
        seen = check(dialog);
        dialog.reject();
    });
    app.click(form::Create);
    app.view().jobs().waitForDone();
    add(u"reduction options"_s, seen);
    app.put(form::ReductionLevel, u"0"_s);
    app.generate();
    seen = QStringList{u"not opened"_s};
    app.onNextDialog([&seen, &check](QDialog& dialog) {
        seen = check(dialog);
        dialog.reject();
    });
    app.click(form::AxisExtract);
    add(u"axis numbers"_s, seen);

    // 買い目の分析 of the list just made, page by page.
    app.trigger(cmd::ListAnalysis);
    auto* listAnalysis = qobject_cast<tsumugi::ui::CListAnalysisWindow*>(
        tsumugi::test::shownWindow(tsumugi::ui::ids::dlg::ListAnalysis));
    if (!listAnalysis)
        return found << u"no list analysis window"_s;
    listAnalysis->waitForRun();
    auto* pages = child<QTabWidget>(*listAnalysis, tsumugi::ui::ids::listAnalysis::Pages);
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        add(u"list analysis, page %1"_s.arg(page + 1), check(*listAnalysis));
    }
    listAnalysis->close();

    // 収支 with a judged entry of large amounts.
    {
        auto store = tsumugi::LedgerStore::open(app.view().ledgerPath());
        if (!store.ok())
            return found << u"no ledger"_s;
        tsumugi::LedgerEntry entry;
        entry.drawNumber = 1850;
        entry.documentPath = "/purchases/2024-spring.tsg";
        entry.documentName = "2024-spring.tsg";
        entry.tickets = 1000;
        entry.continuation = 1;
        entry.cost = 200000;
        entry.judged = true;
        entry.winners = {1, 0, 0, 2, 30};
        entry.amounts = {200000000, 0, 0, 18000, 30000};
        entry.won = 200048000;
        entry.recordedAt = "2024-03-14 20:00:00";
        if (!store->add({entry}, false).ok())
            return found << u"the entry was not recorded"_s;
    }
    app.trigger(cmd::Ledger);
    QWidget* ledger = app.frame().ledger()->window();
    if (!ledger)
        return found << u"no ledger window"_s;
    // As the player sees it: once the window has laid out what it read after showing.
    QCoreApplication::processEvents();
    add(u"ledger"_s, check(*ledger));
    ledger->close();

    app.trigger(cmd::PopularityRefit);
    auto* refit = qobject_cast<tsumugi::ui::CPopularityRefitWindow*>(
        tsumugi::test::shownWindow(tsumugi::ui::ids::dlg::PopularityRefit));
    if (!refit)
        return found << u"no popularity refit window"_s;
    refit->waitForRun();
    add(u"popularity refit"_s, check(*refit));
    refit->close();
    return found;
}

// The colour most pixels have on the outline two pixels outside rect: what a control sits on.
QColor surroundingColour(const QImage& shot, const QRect& rect) {
    std::map<QRgb, int> counts;
    const QRect around = rect.adjusted(-2, -2, 2, 2);
    const auto count = [&](int x, int y) {
        if (shot.rect().contains(x, y))
            ++counts[shot.pixel(x, y)];
    };
    for (int x = around.left(); x <= around.right(); ++x) {
        count(x, around.top());
        count(x, around.bottom());
    }
    for (int y = around.top(); y <= around.bottom(); ++y) {
        count(around.left(), y);
        count(around.right(), y);
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor::fromRgb(most->first);
}

// How plainly the frame of rect stands out from around: across the middle of each side, the
// strongest of its three outer pixels; the weakest side counts, as a frame shows only if
// every side does.
double frameContrast(const QImage& shot, const QRect& rect, const QColor& around) {
    const QPoint centre = rect.center();
    const QPoint sides[4][2] = {{QPoint(rect.left(), centre.y()), QPoint(1, 0)},
                                {QPoint(rect.right(), centre.y()), QPoint(-1, 0)},
                                {QPoint(centre.x(), rect.top()), QPoint(0, 1)},
                                {QPoint(centre.x(), rect.bottom()), QPoint(0, -1)}};
    double weakest = 21;
    for (const auto& [edge, inward] : sides) {
        double strongest = 1;
        for (int i = 0; i < 3; ++i)
            if (shot.rect().contains(edge + i * inward))
                strongest = std::max(strongest, contrast(shot.pixelColor(edge + i * inward), around));
        weakest = std::min(weakest, strongest);
    }
    return weakest;
}

// The indicator of a check box or radio button as it shows with the given state.
QImage indicatorShot(QAbstractButton* button, const QRect& indicator, bool on) {
    const bool was = button->isChecked();
    const bool autoExclusive = button->autoExclusive();
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    const QSignalBlocker quiet(button);
    // Out of its group for a moment, so that only this button changes.
    if (group)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(on);
    const QImage shot = button->grab(indicator).toImage();
    button->setChecked(was);
    button->setAutoExclusive(autoExclusive);
    if (group)
        group->setExclusive(exclusive);
    return shot;
}

double strongestChange(const QImage& a, const QImage& b) {
    double strongest = 1;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            strongest = std::max(strongest, contrast(a.pixelColor(x, y), b.pixelColor(x, y)));
    return strongest;
}

QString nameOf(const QWidget* w) {
    return u"%1 %2"_s.arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Every field (line edit, spin box, combo box) whose frame, and every check box or radio
// button whose box or state, is below 3:1 in the rendered window.
QStringList faintFrames(QWidget& window) {
    QStringList faint;
    const QImage shot = window.grab().toImage();
    const auto measure = [&](const QWidget* w, const QRect& local, const QString& what) {
        const QRect rect(w->mapTo(&window, local.topLeft()), local.size());
        const QColor around = surroundingColour(shot, rect);
        if (const double ratio = frameContrast(shot, rect, around); ratio < 3.0)
            faint << u"%1 %2 on %3 (%4)"_s.arg(what, nameOf(w), around.name()).arg(ratio, 0, 'f', 2);
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->window() != &window)
            continue;
        const bool inComposite =
            qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget());
        if ((qobject_cast<QLineEdit*>(w) && !inComposite) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w)) {
            measure(w, w->rect(), u"frame of"_s);
            continue;
        }
        const bool radio = qobject_cast<QRadioButton*>(w);
        if (!radio && !qobject_cast<QCheckBox*>(w))
            continue;
        auto* button = static_cast<QAbstractButton*>(w);
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        measure(button, indicator, u"box of"_s);
        // A disabled box may be dimmed; an enabled one shows its tick plainly.
        if (!button->isEnabled())
            continue;
        const double ticked =
            strongestChange(indicatorShot(button, indicator, false), indicatorShot(button, indicator, true));
        if (ticked < 3.0)
            faint << u"tick of %1 (%2)"_s.arg(nameOf(w)).arg(ticked, 0, 'f', 2);
    }
    return faint;
}

// How many pixels of area change at 3:1 or more when widget takes the focus from
// elsewhere, the focus given as a click or an opening window gives it, not by Tab.
int pixelsChangedByFocus(QWidget* widget, QWidget* elsewhere, QRect area = {}) {
    if (area.isNull())
        area = widget->rect();
    elsewhere->setFocus(Qt::OtherFocusReason);
    if (!QTest::qWaitFor([elsewhere] { return elsewhere->hasFocus(); }))
        return -1;
    const QImage before = widget->grab(area).toImage();
    widget->setFocus(Qt::OtherFocusReason);
    if (!QTest::qWaitFor([widget] { return widget->hasFocus(); }))
        return -1;
    const QImage after = widget->grab(area).toImage();
    // The pictures, for a look at them, beside the screenshots.
    if (const QString out = qEnvironmentVariable("TSUMUGI_SCREENSHOT"); !out.isEmpty()) {
        const QString stem = QFileInfo(out).absolutePath() + u"/focus-"_s + widget->objectName();
        before.save(stem + u"-without.png"_s);
        after.save(stem + u"-with.png"_s);
    }
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += contrast(before.pixelColor(x, y), after.pixelColor(x, y)) >= 3.0;
    return changed;
}

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void largeFontFitsEveryText();
    void everyFieldAndBoxShowsItsFrame_data();
    void everyFieldAndBoxShowsItsFrame();
    void focusShowsWithoutTab_data();
    void focusShowsWithoutTab();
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

    // Every window; the lists of 買い目の分析 and 収支 show all their columns without scrolling.
    const QString listAnalysis = tsumugi::test::dlgName(tsumugi::ui::ids::dlg::ListAnalysis);
    const QString ledger = tsumugi::test::dlgName(tsumugi::ui::ids::dlg::Ledger);
    const QStringList found = walkWindows(app, [&](QWidget& window) {
        QStringList seen = problems(window);
        if (window.objectName() == listAnalysis || window.objectName() == ledger)
            seen << columnsOutOfView(window);
        return seen;
    });
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u"\n"_s)));
}

void TestFonts::everyFieldAndBoxShowsItsFrame_data() {
    QTest::addColumn<QString>("display");
    QTest::newRow("usual colours") << u"HighContrast=0\n"_s;
    QTest::newRow("high contrast") << u"HighContrast=1\n"_s;
}

void TestFonts::everyFieldAndBoxShowsItsFrame() {
    QFETCH(QString, display);
    auto appOwner = startWith(display);
    QVERIFY(appOwner->started());
    const QStringList faint = walkWindows(*appOwner, faintFrames);
    for (const QString& line : faint)
        qInfo("%s", qPrintable(line));
    QVERIFY2(faint.isEmpty(), qPrintable(u"%1 faint, listed above"_s.arg(faint.size())));
}

void TestFonts::focusShowsWithoutTab_data() {
    ticksAndFocusStandOut_data();
}

// The focus changes at least a frame's worth of pixels (as many as the control is wide and
// high) at 3:1 or more, in windows that have not seen Tab.
void TestFonts::focusShowsWithoutTab() {
    QFETCH(QString, display);
    auto appOwner = startWith(display);
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    QVERIFY(QTest::qWaitForWindowActive(&app.frame()));
    QStringList faint;
    const auto expectShown = [&faint](const QString& what, QWidget* widget, QWidget* elsewhere,
                                      QRect area = {}) {
        if (area.isNull())
            area = widget->rect();
        const int changed = pixelsChangedByFocus(widget, elsewhere, area);
        if (changed < area.width() + area.height())
            faint << u"%1: %2 pixels of %3x%4"_s.arg(what).arg(changed).arg(area.width()).arg(area.height());
    };
    // The form: a ticked number with the focus differs from one without, as an unticked does.
    auto* seven = app.ctl<QPushButton>(form::FirstNumber + 6);
    auto* eight = app.ctl<QPushButton>(form::FirstNumber + 7);
    app.tick({7});
    expectShown(u"ticked number"_s, seven, eight);
    expectShown(u"unticked number"_s, eight, seven);
    expectShown(u"check box"_s, app.ctl<QCheckBox>(form::AddMode), eight);
    expectShown(u"radio button"_s, app.ctl<QRadioButton>(form::ModeX6), eight);
    expectShown(u"field"_s, app.edit(form::DrawNumber), eight);
    expectShown(u"button"_s, app.ctl<QPushButton>(form::Create), eight);

    // データ分析: its first focus shows before any Tab, and 分析 with the focus does not look
    // like 終了, the default button, without it.
    app.trigger(cmd::Analysis);
    auto* dialog = app.view().analysisDialog();
    QVERIFY(dialog);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QVERIFY(!dialog->testAttribute(Qt::WA_KeyboardFocusChange));
    QWidget* first = dialog->focusWidget();
    QVERIFY(first);
    auto* startEdit = child<QLineEdit>(*dialog, analysis::StartDrawEdit);
    auto* analyze = child<QPushButton>(*dialog, analysis::Analyze);
    auto* close = child<QPushButton>(*dialog, analysis::Close);
    expectShown(u"first focus "_s + first->objectName(), first,
                first == startEdit ? static_cast<QWidget*>(analyze) : startEdit);
    expectShown(u"field of the analysis"_s, startEdit, analyze);
    startEdit->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(startEdit->hasFocus());
    QVERIFY(close->isDefault());
    const QImage byDefault = close->grab().toImage();
    const QImage plain = analyze->grab().toImage();
    expectShown(u"分析"_s, analyze, startEdit);
    const QImage focused = analyze->grab().toImage();
    QCOMPARE(focused.size(), byDefault.size());
    // Where the focus shows on 分析, the default 終了 looks otherwise.
    int unlike = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            unlike += contrast(plain.pixelColor(x, y), focused.pixelColor(x, y)) >= 3.0 &&
                      contrast(byDefault.pixelColor(x, y), focused.pixelColor(x, y)) >= 3.0;
    if (unlike < focused.width() + focused.height())
        faint << u"focused 分析 like the default 終了: %1 pixels differ"_s.arg(unlike);
    tsumugi::test::click(*dialog, analysis::Close);

    // 収支: the focused page tab of its charts.
    app.view().setDataFolders(
        {fs::path(app.folder().toStdString()), {}, fs::path(app.folder().toStdString())});
    app.trigger(cmd::Ledger);
    QWidget* ledger = app.frame().ledger()->window();
    QVERIFY(ledger);
    ledger->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ledger));
    QTabBar* tabs = child<QTabWidget>(*ledger, tsumugi::ui::ids::ledger::Charts)->tabBar();
    expectShown(u"page tab"_s, tabs, child<QPushButton>(*ledger, tsumugi::ui::ids::ledger::Close),
                tabs->tabRect(tabs->currentIndex()));
    ledger->close();
    for (const QString& line : faint)
        qInfo("%s", qPrintable(line));
    QVERIFY2(faint.isEmpty(), qPrintable(u"%1 faint, listed above"_s.arg(faint.size())));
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

// データ分析: the analysis dialog on the sample database, its list, sort, exports, the
// table of drawn numbers and what closing it tells the main form.
#include "common/files.h"
#include "common/sjis.h"
#include "support/ui_harness.h"
#include "ui/analysis/analysis_charts.h"
#include "ui/analysis/analysis_dialog.h"
#include "ui/analysis/draw_table_dialog.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/value_exchange.h"

#include <QAbstractItemModel>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using tsumugi::test::CAppHarness;
using AnalysisDialog = tsumugi::ui::CAnalysisDialog;
using Table = tsumugi::ui::CDrawTableDialog;
using Charts = tsumugi::ui::CAnalysisChartsDialog;
using namespace tsumugi::ui::ids;
using tsumugi::test::dlgName;

namespace {

// The application with the shipped sample database in its start folder.
struct AnalysisApp : CAppHarness {
    // Copies the shipped sample database into the harness folder before any command is triggered.
    // The damaged-database test relies on this order: it replaces the copied file after
    // construction and only then opens the dialog. The empty handlers leave the three prediction
    // commands with nothing to do when triggered, so the tests can check only whether they are
    // enabled.
    AnalysisApp() {
        QFile::copy(QStringLiteral(TSUMUGI_SOURCE_DIR "/data/Zazo6DB.dat"),
                    folder() + QStringLiteral("/Zazo6DB.dat"));
        // Prediction commands come with their own dialogs; a handler shows their state.
        for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
            frame().setCommandHandler(command, [] {});
    }
    // Returns the dialog the view currently holds. It stops the whole run with qFatal instead of
    // returning null, so callers can use the reference directly; it is only meaningful after
    // cmd::Analysis has been triggered.
    AnalysisDialog& dialog() {
        AnalysisDialog* d = view().analysisDialog();
        if (!d)
            qFatal("no analysis dialog");
        return *d;
    }
    // Looks a control up by the object name "ctl" followed by its numeric id. If the control is
    // missing or has a different widget type, findChild yields null and the run stops, so a wrong
    // T fails loudly rather than crashing later.
    template <class T> T* dctl(int id) {
        T* w = dialog().findChild<T*>(QStringLiteral("ctl%1").arg(id));
        if (!w)
            qFatal("no control %d", id);
        return w;
    }
    QPushButton* button(int id) { return dctl<QPushButton>(id); }
    // Gives the model behind a table-view control, which is what the row, column and header checks
    // read.
    QAbstractItemModel* list(int id) { return dctl<QTableView>(id)->model(); }
    // Reads the display text of one cell. An index outside the model is invalid, so its data is a
    // null QVariant and this returns an empty string rather than failing.
    QString cell(int listId, int row, int column) {
        return list(listId)->index(row, column).data().toString();
    }
    // Collects one column of the analysis list from top to bottom as the model reports it; the
    // sort and export tests rely on this order following a header click.
    QStringList column(int c) {
        QStringList v;
        for (int r = 0; r < list(analysis::AnalysisList)->rowCount(); ++r)
            v << cell(analysis::AnalysisList, r, c);
        return v;
    }
    // Types the start draw, clicks 分析 and then blocks on the dialog's job runner, so the list,
    // store and charts hold the finished results when this returns.
    void analyze(const QString& startDraw) {
        dctl<QLineEdit>(analysis::StartDrawEdit)->setText(startDraw);
        QTest::mouseClick(button(analysis::Analyze), Qt::LeftButton);
        dialog().jobs().waitForDone();
    }
    // Decodes an exported file from CP932 and demands CRLF line ends including a final one; any
    // other ending yields an empty list so the size checks fail. The trailing CRLF is dropped
    // before splitting so no empty last element appears: "a\r\nb\r\n" gives ["a","b"].
    QStringList fileLines(const QString& path) {
        const std::string bytes = tsumugi::readFileBytes(path.toStdString());
        QString text = QString::fromStdString(tsumugi::cp932ToUtf8(bytes));
        if (!text.endsWith(QStringLiteral("\r\n")))
            return {};
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
};

} // namespace

// Each slot builds its own AnalysisApp, so every test starts from a fresh copy of the sample
// database and a newly opened dialog.
class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    void opensOnceWithTheStoredDraws();
    void analysisRunsOnTheWorker();
    void sortSharesOneDirection();
    void exportsWriteTheListAsShown();
    void startDrawNotStoredKeepsTheShownList();
    void drawTableOpensAndCloses();
    void closingEnablesPrediction();
    void chartsFollowTheAnalysis();
    void damagedDatabaseIsNamedInTheStateLine();
};

void TestAnalysis::opensOnceWithTheStoredDraws() {
    AnalysisApp app;
    QVERIFY(app.enabled(cmd::Analysis));
    app.trigger(cmd::Analysis);
    AnalysisDialog& d = app.dialog();
    QVERIFY(d.isVisible());
    QCOMPARE(d.objectName(), dlgName(dlg::Analysis));
    QCOMPARE(d.windowTitle(), QStringLiteral("データ分析"));
    QCOMPARE(d.palette().color(QPalette::Window), QColor(255, 255, 153));
    // The sample holds 2099 draws, so the last row is 2098, and column 7 of the draw list is the
    // bonus number.
    QCOMPARE(app.list(analysis::DrawList)->rowCount(), 2099);
    QCOMPARE(app.cell(analysis::DrawList, 0, 0), QStringLiteral("1"));
    QCOMPARE(app.cell(analysis::DrawList, 0, 1), QStringLiteral("02"));
    QCOMPARE(app.cell(analysis::DrawList, 2098, 7), QStringLiteral("43"));
    QCOMPARE(app.list(analysis::DrawList)->headerData(7, Qt::Horizontal).toString(), QStringLiteral("B数字"));
    // Before any analysis the list already has one row per number, 01 to 43. The count column (2)
    // is empty, while column 13 repeats the number, so row 42 shows "43".
    QCOMPARE(app.list(analysis::AnalysisList)->rowCount(), 43);
    QCOMPARE(app.dctl<QLabel>(analysis::State)->text(), QString());
    QCOMPARE(app.list(analysis::AnalysisList)->columnCount(), 14);
    QCOMPARE(app.cell(analysis::AnalysisList, 42, 13), QStringLiteral("43"));
    QCOMPARE(app.cell(analysis::AnalysisList, 42, 2), QString());
    QCOMPARE(app.dctl<QTableView>(analysis::AnalysisList)->columnWidth(8), 130);
    // Both exports stay disabled until there are results to write.
    QVERIFY(!app.button(analysis::CsvExport)->isEnabled());
    QVERIFY(!app.button(analysis::TextExport)->isEnabled());
    QCOMPARE(app.dctl<tsumugi::ui::CUpDown>(analysis::StartDrawSpin)->maximum(), 2080);
    QCOMPARE(app.dctl<QLineEdit>(analysis::StartDrawEdit)->text(), QStringLiteral("1"));

    // A second command brings the same window forward.
    d.showMinimized();
    app.trigger(cmd::Analysis);
    QCOMPARE(app.view().analysisDialog(), &d);
    QVERIFY(!d.isMinimized());
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows += w->objectName() == dlgName(dlg::Analysis) && w->isVisible();
    QCOMPARE(windows, 1);
}

void TestAnalysis::analysisRunsOnTheWorker() {
    AnalysisApp app;
    app.trigger(cmd::Analysis);
    app.dctl<QLineEdit>(analysis::StartDrawEdit)->setText(QStringLiteral("1"));
    QTest::mouseClick(app.button(analysis::Analyze), Qt::LeftButton);
    // Busy until the completion: neither 分析 nor 終了, and the window stays.
    QVERIFY(app.dialog().isRunning());
    QVERIFY(!app.button(analysis::Analyze)->isEnabled());
    QVERIFY(!app.button(analysis::Close)->isEnabled());
    // reject() is the path Escape and the close box take; while a job runs it must be refused, so
    // the window is still visible afterwards.
    app.dialog().reject();
    QVERIFY(app.dialog().isVisible());
    app.dialog().jobs().waitForDone();

    // After the job finishes, the buttons come back, the CSV export becomes available and the
    // progress bar returns to 0.
    QVERIFY(app.button(analysis::Analyze)->isEnabled());
    QVERIFY(app.button(analysis::Close)->isEnabled());
    QVERIFY(app.button(analysis::CsvExport)->isEnabled());
    QCOMPARE(app.dctl<QProgressBar>(analysis::Progress)->value(), 0);
    QStringList row;
    for (int c = 0; c < 14; ++c)
        row << app.cell(analysis::AnalysisList, 0, c);
    // The full row for number 01 from draw 1, with fields joined by '|'. Its count of 289 must
    // also be what the dialog's store keeps in m_count[0], which ties the shown list to the stored
    // results.
    QCOMPARE(row.join(QLatin1Char('|')),
             QStringLiteral("01||289|13.77|7.28|36|12.46|37　　35　　14|2098||42|2.00|45.98|01"));
    QCOMPARE(app.dialog().store().m_count[0], 289);
    QVERIFY(app.messages.shown.empty());
}

// Clicking a header sorts by that column, but the direction belongs to the list, not the column.
// The first click sorts ascending, a click on another column flips it to descending, and the next
// click flips it back to ascending.
void TestAnalysis::sortSharesOneDirection() {
    AnalysisApp app;
    app.trigger(cmd::Analysis);
    app.analyze(QStringLiteral("1"));
    QHeaderView* header = app.dctl<QTableView>(analysis::AnalysisList)->horizontalHeader();
    auto numbers = [&](int c) {
        QList<double> v;
        for (const QString& t : app.column(c))
            v << t.toDouble();
        return v;
    };
    emit header->sectionClicked(2); // 出現回数: ascending
    const QList<double> counts = numbers(2);
    QVERIFY(std::is_sorted(counts.begin(), counts.end()));
    // A strict first < last rules out a column whose values are all equal, which would pass
    // is_sorted without proving anything.
    QVERIFY(counts.first() < counts.last());
    emit header->sectionClicked(4); // 周期 next: descending
    const QList<double> cycles = numbers(4);
    // Texts 0.01 apart can compare equal (binary floating point) and keep their order.
    for (qsizetype i = 1; i < cycles.size(); ++i)
        QVERIFY2(cycles[i] <= cycles[i - 1] + 0.01 + 1e-9, qPrintable(QString::number(i)));
    // The tolerance accepts pairs such as 7.29 after 7.28, since 7.29 <= 7.28 + 0.01 + 1e-9, while
    // the end points still prove the order is descending.
    QVERIFY(cycles.first() > cycles.last());
    emit header->sectionClicked(0); // ascending again
    // Sorting ascending by number brings back the order 01 to 43.
    QCOMPARE(app.column(0).first(), QStringLiteral("01"));
    QCOMPARE(app.column(0).last(), QStringLiteral("43"));
}

void TestAnalysis::exportsWriteTheListAsShown() {
    AnalysisApp app;
    app.trigger(cmd::Analysis);
    // Two clicks on the count column give a descending order: the first click sorts ascending and
    // the second flips it. The export must then keep this shown order rather than the order by
    // number.
    app.analyze(QStringLiteral("100"));
    emit app.dctl<QTableView>(analysis::AnalysisList)->horizontalHeader()->sectionClicked(2);
    emit app.dctl<QTableView>(analysis::AnalysisList)->horizontalHeader()->sectionClicked(2); // descending
    const QStringList shown = app.column(0);

    const QString csv = app.folder() + QStringLiteral("/a.csv");
    // The harness's file-dialog stub takes one queued name per export. With no name queued the
    // click counts as cancelled, which the check further down relies on.
    app.files.names.push_back(csv);
    QTest::mouseClick(app.button(analysis::CsvExport), Qt::LeftButton);
    QCOMPARE(app.files.lastFilter, QStringLiteral("CSVファイル(*.csv)"));
    QCOMPARE(app.files.lastSuffix, QStringLiteral("csv"));
    const QStringList csvLines = app.fileLines(csv);
    // The 44 lines are one header line plus 43 number rows. Row i+1 starts with the number shown
    // at position i, so the file follows the current sort.
    QCOMPARE(csvLines.size(), 44);
    for (int i = 0; i < 43; ++i)
        QCOMPARE(csvLines[i + 1].section(QLatin1Char(','), 0, 0), shown[i]);
    QCOMPARE(csvLines[1].section(QLatin1Char(','), 2, 2), app.cell(analysis::AnalysisList, 0, 2));

    // The report's title takes the start draw now in the field.
    app.dctl<QLineEdit>(analysis::StartDrawEdit)->setText(QStringLiteral("5"));
    const QString txt = app.folder() + QStringLiteral("/a.txt");
    app.files.names.push_back(txt);
    QTest::mouseClick(app.button(analysis::TextExport), Qt::LeftButton);
    QCOMPARE(app.files.lastFilter, QStringLiteral("テキストファイル(*.txt)"));
    const QStringList text = app.fileLines(txt);
    QCOMPARE(text.size(), 93);
    QCOMPARE(text[0], QStringLiteral("第5回から現在までのデータの分析結果"));
    QCOMPARE(text[4].left(2), shown[0]);
    QCOMPARE(text[50].left(2), shown[0]);

    // Cancelled: nothing; a folder that is not there: the warning, and no file.
    QTest::mouseClick(app.button(analysis::CsvExport), Qt::LeftButton);
    QVERIFY(app.messages.shown.empty());
    // A file name inside a folder that does not exist makes the write fail. The user gets one
    // warning box, and no partial file is left behind.
    const QString bad = app.folder() + QStringLiteral("/missing/b.csv");
    app.files.names.push_back(bad);
    QTest::mouseClick(app.button(analysis::CsvExport), Qt::LeftButton);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("エラーが発生しました。")});
    QCOMPARE(app.messages.shown[0].icon, tsumugi::ui::CMessageBoxes::Icon::Warning);
    QVERIFY(!QFile::exists(bad));
}

// 2100 lies beyond the last stored draw (2099), so no job starts and a plain message box explains
// why. The list keeps the counts from the draw-2000 run while the store's m_count is all zeros,
// and the CSV export stays enabled.
void TestAnalysis::startDrawNotStoredKeepsTheShownList() {
    AnalysisApp app;
    app.trigger(cmd::Analysis);
    app.analyze(QStringLiteral("2000"));
    const QStringList counts = app.column(2);
    app.dctl<QLineEdit>(analysis::StartDrawEdit)->setText(QStringLiteral("2100"));
    QTest::mouseClick(app.button(analysis::Analyze), Qt::LeftButton);
    QVERIFY(!app.dialog().isRunning());
    QCOMPARE(app.messages.texts(),
             QStringList{QStringLiteral("指定した開催回のデータが見つかりませんでした。")});
    QCOMPARE(app.messages.shown[0].icon, tsumugi::ui::CMessageBoxes::Icon::Plain);
    QCOMPARE(app.column(2), counts);
    QCOMPARE(app.dialog().store().m_count, std::vector<std::int32_t>(43, 0));
    QVERIFY(app.button(analysis::CsvExport)->isEnabled());
}

// The draw table opens as its own window, and its button stays disabled while it is open, so only
// one table can exist at a time.
void TestAnalysis::drawTableOpensAndCloses() {
    AnalysisApp app;
    app.trigger(cmd::Analysis);
    QTest::mouseClick(app.button(analysis::DrawTable), Qt::LeftButton);
    Table* table = app.dialog().drawTable();
    QVERIFY(table);
    QVERIFY(table->isVisible());
    QCOMPARE(table->objectName(), dlgName(dlg::DrawTable));
    QCOMPARE(table->windowTitle(), QStringLiteral("出目表"));
    QVERIFY(table->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(!app.button(analysis::DrawTable)->isEnabled());
    QAbstractItemModel* m = table->list()->model();
    QCOMPARE(m->rowCount(), 2099);
    // The table has 44 columns: column 0, then one column per number, so column 1 is headed "01".
    QCOMPARE(m->columnCount(), 44);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("01"));
    // Draw 1: 02 08 10 13 27 30, bonus 39.
    QStringList marked;
    // For each number column with a mark, this builds the column number followed by the mark. Draw
    // 1 yields "2●" for a main number and "39B" for its bonus.
    for (int c = 1; c < 44; ++c)
        if (!m->index(0, c).data().toString().isEmpty())
            marked << QStringLiteral("%1%2").arg(c).arg(m->index(0, c).data().toString());
    QCOMPARE(marked.join(QLatin1Char(' ')), QStringLiteral("2● 8● 10● 13● 27● 30● 39B"));
    // It opens at the latest draw.
    QVERIFY(QTest::qWaitForWindowExposed(table));
    QVERIFY(table->list()->viewport()->rect().contains(table->list()->visualRect(m->index(2098, 0))));
    // The list follows the window's size.
    table->resize(900, 500);
    // The list keeps an 8-pixel margin on the right and bottom. QRect::right() is x + width - 1,
    // hence 900 - 8 - 1.
    QCOMPARE(table->list()->geometry().right(), 900 - 8 - 1);
    QCOMPARE(table->list()->geometry().bottom(), 500 - 8 - 1);

    QTest::keyClick(table, Qt::Key_Escape);
    // QTRY polls because the dialog's pointer to the table may not clear within the key event
    // itself. Once it clears, the button is enabled again.
    QTRY_VERIFY(!app.dialog().drawTable());
    QVERIFY(app.button(analysis::DrawTable)->isEnabled());

    // Closing the analysis dialog takes an open table with it.
    QTest::mouseClick(app.button(analysis::DrawTable), Qt::LeftButton);
    QVERIFY(app.dialog().drawTable());
    QTest::mouseClick(app.button(analysis::Close), Qt::LeftButton);
    QTRY_VERIFY(!app.dialog().drawTable());
}

void TestAnalysis::closingEnablesPrediction() {
    AnalysisApp app;
    app.trigger(cmd::Analysis);
    QTest::mouseClick(app.button(analysis::Close), Qt::LeftButton);
    QVERIFY(!app.dialog().isVisible());
    // Closing without having analysed leaves the prediction commands disabled.
    QVERIFY(!app.enabled(cmd::NumberPrediction)); // no analysis yet

    app.trigger(cmd::Analysis);
    app.analyze(QStringLiteral("1500"));
    // Finishing an analysis is not enough; the view only learns of it when the window closes, here
    // through Escape, which is accepted now that nothing runs.
    QVERIFY(!app.enabled(cmd::NumberPrediction)); // only once the window has closed
    QTest::keyClick(&app.dialog(), Qt::Key_Escape);
    QVERIFY(!app.dialog().isVisible());
    QVERIFY(app.view().analysisAvailable());
    for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
        QVERIFY(app.enabled(command));

    // Opening again shows the last results at once.
    app.trigger(cmd::Analysis);
    // Reopening shows the stored counts straight away, matching m_count, and keeps the start draw
    // of the last run.
    QCOMPARE(app.cell(analysis::AnalysisList, 0, 2), QString::number(app.dialog().store().m_count[0]));
    QVERIFY(!app.cell(analysis::AnalysisList, 0, 2).isEmpty());
    QVERIFY(app.button(analysis::CsvExport)->isEnabled());
    QCOMPARE(app.dctl<QLineEdit>(analysis::StartDrawEdit)->text(), QStringLiteral("1500"));
    QTest::mouseClick(app.button(analysis::Close), Qt::LeftButton);

    // After the database changed, the flag is cleared and the results are not shown.
    app.view().setAnalysisAvailable(false);
    app.trigger(cmd::Analysis);
    QVERIFY(app.cell(analysis::AnalysisList, 0, 2).isEmpty());
    QVERIFY(!app.button(analysis::CsvExport)->isEnabled());
    app.dialog().close();
    QVERIFY(!app.view().analysisAvailable());
    QVERIFY(!app.enabled(cmd::NumberPrediction));
}

namespace {

// Gathers the values of bar set `set` from every bar series in the chart, in series order, and
// returns an empty list if the chart has no bar series. Each bar series must have at least set + 1
// sets, or at() fails.
QList<qreal> barValues(QChartView* view, int set = 0) {
    QList<qreal> values;
    for (QAbstractSeries* series : view->chart()->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series))
            for (int i = 0; i < bars->barSets().at(set)->count(); ++i)
                values << bars->barSets().at(set)->at(i);
    return values;
}

// Returns the first set of the first bar series, or null when the chart has none.
QBarSet* firstBarSet(QChartView* view) {
    for (QAbstractSeries* series : view->chart()->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series))
            return bars->barSets().at(0);
    return nullptr;
}

// Returns the first line series, or null when the chart has none.
QLineSeries* firstLine(QChartView* view) {
    for (QAbstractSeries* series : view->chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(series))
            return line;
    return nullptr;
}

} // namespace

void TestAnalysis::chartsFollowTheAnalysis() {
    AnalysisApp app;
    app.trigger(cmd::Analysis);
    // The charts button needs analysis results, so it is disabled until the first run.
    QVERIFY(!app.button(analysis::Charts)->isEnabled()); // nothing analysed yet
    app.analyze(QStringLiteral("1"));
    QVERIFY(app.button(analysis::Charts)->isEnabled());
    QTest::mouseClick(app.button(analysis::Charts), Qt::LeftButton);
    Charts* charts = app.dialog().charts();
    QVERIFY(charts);
    QVERIFY(charts->isVisible());

    // (a) the counts the list shows, and the count expected by chance.
    QList<qreal> shownCounts;
    for (const QString& t : app.column(2))
        shownCounts << t.toDouble();
    // The list is unsorted here, so the bars and the count column share the order 01 to 43.
    QCOMPARE(barValues(charts->chartView(Charts::CountChart)), shownCounts);
    QLineSeries* expected = firstLine(charts->chartView(Charts::CountChart));
    QVERIFY(expected);
    // The expected-by-chance line is draws × 6 / 43. From draw 1 that is 2099 × 6 / 43 ≈ 292.88;
    // from draw 2000 the 100 draws give about 13.95.
    QCOMPARE(expected->at(0).y(), 2099 * 6.0 / 43.0);

    // Selecting number 07 in the list highlights its bar and shows its gaps.
    QTableView* list = app.dctl<QTableView>(analysis::AnalysisList);
    // Because the list is unsorted, row 6 is number 07. Making it current selects bar 6 and no
    // other, and it retitles the gap chart with 07's mean cycle from column 4.
    list->setCurrentIndex(list->model()->index(6, 0));
    QCOMPARE(charts->selectedNumber(), 7);
    QVERIFY(firstBarSet(charts->chartView(Charts::CountChart))->isBarSelected(6));
    QVERIFY(!firstBarSet(charts->chartView(Charts::CountChart))->isBarSelected(5));
    QChartView* gaps = charts->chartView(Charts::GapChart);
    QVERIFY(gaps->chart()->title().startsWith(QStringLiteral("07 の出現間隔（平均周期 ") +
                                              app.cell(analysis::AnalysisList, 6, 4)));
    qreal gapTotal = 0;
    for (qreal v : barValues(gaps))
        gapTotal += v;
    // The gap chart's bars count gaps, and n appearances leave n - 1 gaps between them; for
    // example, 5 appearances give bars totalling 4.
    QCOMPARE(gapTotal,
             app.cell(analysis::AnalysisList, 6, 2).toDouble() - 1); // one gap fewer than appearances

    // (c) the current gap beside the mean cycle, from the last draws shown.
    const QList<qreal> current = barValues(charts->chartView(Charts::CurrentGapChart), 0);
    const QList<qreal> cycles = barValues(charts->chartView(Charts::CurrentGapChart), 1);
    QCOMPARE(current.size(), 43);
    QCOMPARE(current[0], 2099 - app.cell(analysis::AnalysisList, 0, 8).toDouble());
    // The list shows the cycle rounded to two decimals, so the chart's value may differ from it by
    // up to 0.005.
    QVERIFY(qAbs(cycles[0] - app.cell(analysis::AnalysisList, 0, 4).toDouble()) < 0.005 + 1e-9);

    // A new analysis redraws them.
    app.analyze(QStringLiteral("2000"));
    shownCounts.clear();
    for (const QString& t : app.column(2))
        shownCounts << t.toDouble();
    QCOMPARE(barValues(charts->chartView(Charts::CountChart)), shownCounts);
    QCOMPARE(firstLine(charts->chartView(Charts::CountChart))->at(0).y(), 100 * 6.0 / 43.0);

    // Each chart saves as PNG; a failed save warns.
    const QString png = app.folder() + QStringLiteral("/gaps.png");
    // savePng saves the chart on the current tab, and the picture has that chart view's size. A
    // name inside a missing folder makes the save fail and raises the shared error box.
    charts->tabs()->setCurrentIndex(Charts::GapChart);
    app.files.names.push_back(png);
    QTest::mouseClick(charts->findChild<QPushButton*>(QStringLiteral("savePng")), Qt::LeftButton);
    QCOMPARE(app.files.lastSuffix, QStringLiteral("png"));
    QImage saved(png);
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), charts->chartView(Charts::GapChart)->size());
    QVERIFY(app.messages.shown.empty());
    app.files.names.push_back(app.folder() + QStringLiteral("/missing/x.png"));
    QTest::mouseClick(charts->findChild<QPushButton*>(QStringLiteral("savePng")), Qt::LeftButton);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("エラーが発生しました。")});

    // The pictures for the README, when the screenshot script asks for them.
    const QString out = qEnvironmentVariable("TSUMUGI_SCREENSHOT");
    // This runs only when the screenshot script sets the variable. Only the folder of the given
    // path is used; it is created if needed and receives the dialog, the three chart tabs and the
    // draw table.
    if (!out.isEmpty()) {
        const QString folder = QFileInfo(out).absolutePath();
        QDir().mkpath(folder);
        QVERIFY(app.dialog().grab().save(folder + QStringLiteral("/analysis.png")));
        for (int c = 0; c < 3; ++c) {
            charts->tabs()->setCurrentIndex(c);
            QVERIFY(charts->grab().save(folder + QStringLiteral("/charts%1.png").arg(c + 1)));
        }
        QTest::mouseClick(app.button(analysis::DrawTable), Qt::LeftButton);
        QVERIFY(app.dialog().drawTable()->grab().save(folder + QStringLiteral("/draw_table.png")));
    }

    // Closing the dialog closes the charts too.
    QTest::mouseClick(app.button(analysis::Close), Qt::LeftButton);
    // The charts window goes with the dialog; QTRY polls in case the pointer clears after the
    // click returns.
    QTRY_VERIFY(!app.dialog().charts());
}

// The sample cut at 30,000 bytes lists what was read; the state line names the file and
// stays after an analysis, whose figures rest on that file.
void TestAnalysis::damagedDatabaseIsNamedInTheStateLine() {
    // The copied database is replaced by its first 30,000 bytes before the dialog opens, so the
    // dialog reads a truncated file.
    AnalysisApp app;
    const QString file = app.folder() + QStringLiteral("/Zazo6DB.dat");
    const std::string bytes = tsumugi::readFileBytes(file.toStdString());
    QFile::remove(file);
    QFile cut(file);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.data(), 30000);
    cut.close();
    app.trigger(cmd::Analysis);
    const QString warning =
        file + QStringLiteral(": データベースファイルを正しく読み込めませんでした（ファイルが途中で"
                              "終わっています）。上書きしないよう保存しません。");
    // The state line names the full path followed by the read error. It stays the same after an
    // analysis, because those figures come from the truncated file.
    QCOMPARE(app.dctl<QLabel>(analysis::State)->text(), warning);
    app.analyze(QStringLiteral("1"));
    QCOMPARE(app.dctl<QLabel>(analysis::State)->text(), warning);
    app.dialog().close();
}

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"

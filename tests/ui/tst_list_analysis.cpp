// 買い目の分析 on a list of the sample draws' numbers: the figures of the core run in the
// tables, summary and charts, the CSV export, and stopping a long run.
#include "analysis/analysis_export.h"
#include "common/files.h"
#include "coverage/analysis_csv.h"
#include "coverage/coverage_texts.h"
#include "coverage/prize_table.h"
#include "drawdb/database.h"
#include "patterns/generation.h"
#include "popularity/popularity_fit.h"
#include "popularity/popularity_model.h"
#include "results/results_record.h"
#include "support/chart_axes_check.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/analysis/list_analysis_window.h"
#include "ui/kit/ids.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tsumugi;
namespace fs = std::filesystem;
using namespace tsumugi::ui::ids;
using tsumugi::test::child;

namespace {

// A start folder holding the sample database, gone with the test.
struct Folder {
    // Named after the process id, so two test processes running at once never share one folder.
    fs::path path;
    // Removes anything left by an earlier run with the same id before copying. The database is
    // copied under the name the program looks for, so the window finds it in this start folder.
    Folder() {
        path = fs::temp_directory_path() / ("tsumugi_list_analysis_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        fs::copy_file(fs::path(TSUMUGI_SOURCE_DIR) / "data" / "Zazo6DB.dat", path / DrawDatabaseFileName);
        fs::copy_file(fs::path(TSUMUGI_SOURCE_DIR) / "data" / "popularity-model.txt",
                      path / "popularity-model.txt");
    }
    // Removes the whole folder, including the CSV and results store that some slots write into it.
    ~Folder() { fs::remove_all(path); }
};

// Both the window and the direct core calls in the slots take this same list, so the tests compare
// the two runs rather than fixed figures.
PatternList wheelOfEight() {
    PatternList list;
    expandCombinations({4, 9, 13, 21, 27, 32, 38, 40}, 8, list);
    return list;
}

} // namespace

// Most slots install a message recorder first and install nullptr again at the end, so a slot's
// boxes are recorded instead of shown.
class TestListAnalysis : public QObject {
    Q_OBJECT
private slots:
    void showsTheCoreFigures();
    void stopsALongRun();
    void openedFromThePatternPaneMenu();
    void damagedDatabaseLeadsTheSummary();
    void returnFollowsTheCarryover();
    void thePlayersResultsCount();
};

// Runs the window from draw 2000 on, then runs analyseCoverage and judgeHistory directly on the
// same list and folder, and compares the window's cells with those results one by one.
void TestListAnalysis::showsTheCoreFigures() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    Folder folder;
    const PatternList list = wheelOfEight();
    ui::CListAnalysisWindow window(list, {folder.path, {}, {}});
    window.show();
    // Set before startRun so the run starts at draw 2000; the direct judgeHistory call below uses
    // the same range, {2000, nullopt}.
    child<QLineEdit>(window, listAnalysis::FromDraw)->setText(QStringLiteral("2000"));
    window.startRun();
    // Waits for the run to finish; without this the tables could still be empty when they are
    // read.
    window.waitForRun();
    QVERIFY(messages.shown.empty());
    QVERIFY(window.coverage() && window.history());

    // The core's own progress counter and stop flag; keepRunning stays true, so the direct runs
    // always finish.
    std::atomic<int> progress{0};
    const std::atomic<bool> keepRunning{true};
    const Outcome<CoverageReport> coverage = analyseCoverage(list, {}, progress, keepRunning);
    QVERIFY(coverage.ok());
    auto* table = child<QTableWidget>(window, listAnalysis::CoverageTable);
    // One row per coverage line: column 1 holds its subset count, and columns 2 to 2+m hold
    // best[0..m].
    QCOMPARE(table->rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        const CoverageLine& line = coverage->lines[static_cast<std::size_t>(row)];
        QCOMPARE(table->item(row, 1)->text(), QString::number(line.subsets));
        for (int k = 0; k <= line.m; ++k)
            QCOMPARE(table->item(row, 2 + k)->text(),
                     QString::number(line.best[static_cast<std::size_t>(k)]));
    }
    auto* chances = child<QTableWidget>(window, listAnalysis::ChancesTable);
    // Five outcome rows, then a sixth for chances.any.
    QCOMPARE(chances->rowCount(), 6);
    for (int r = 0; r < 5; ++r)
        QCOMPARE(chances->item(r, 1)->text(),
                 QString::number(coverage->chances.outcomes[static_cast<std::size_t>(r)]));
    QCOMPARE(chances->item(5, 1)->text(), QString::number(coverage->chances.any));
    // Each chance as odds: 1 in the outcomes over those that give it, grouped, or with
    // three significant digits below 1 in 100.
    for (int r = 0; r < 6; ++r) {
        // Rows 0 to 4 take their outcome count, and row 5 takes the count for any win.
        const std::int64_t count =
            r < 5 ? coverage->chances.outcomes[static_cast<std::size_t>(r)] : coverage->chances.any;
        // A count of zero shows a plain 0 instead of odds, so nothing is divided by zero.
        if (count == 0) {
            QCOMPARE(chances->item(r, 2)->text(), QStringLiteral("0"));
            continue;
        }
        // For example, outcomes over count giving 1234.4 shows "1 / 1,234", rounded and grouped,
        // while 12.345 shows "1 / 12.3".
        const double oneIn = static_cast<double>(PossibleOutcomes) / static_cast<double>(count);
        const QString expected = oneIn >= 100
                                     ? QLocale(QLocale::Japanese).toString(qlonglong(std::llround(oneIn)))
                                     : QString::number(oneIn, 'g', 3);
        QCOMPARE(chances->item(r, 2)->text(), QStringLiteral("1 / ") + expected);
    }
    // Row 0's odds must be at least 100, so they come out grouped with a comma, never in the
    // exponent form 'g' would give for a large value.
    QVERIFY(!chances->item(0, 2)->text().contains(QLatin1Char('e')));
    QVERIFY(chances->item(0, 2)->text().contains(QLatin1Char(',')));
    // A finished run shows its bar full.
    QCOMPARE(child<QProgressBar>(window, listAnalysis::Progress)->value(), 100);
    // Five bars, one per outcome; the chart has no bar for the any-win row.
    auto* bars = child<QChartView>(window, listAnalysis::ChancesChart)->chart()->findChild<QBarSet*>();
    QVERIFY(bars);
    QCOMPARE(bars->count(), 5);

    // Draws 2000 to 2099 of the sample, the last 14 without prizes.
    CDrawDatabase db;
    // An empty refusal means the whole sample loaded, the same file the window read.
    QVERIFY(!loadDrawDatabaseFile(db, folder.path / DrawDatabaseFileName).refusal);
    // The prize table comes from the shipped record alone, with an empty store path, matching the
    // window's folders, which name no player folder.
    const Outcome<HistoryReport> history =
        judgeHistory(list, db, prizeTableOf(loadResultsRecord({folder.path, {}, {}}, {})),
                     {2000, std::nullopt}, progress, keepRunning);
    QVERIFY(history.ok());
    auto* draws = child<QTableWidget>(window, listAnalysis::HistoryTable);
    // One row per draw from 2000 to 2099.
    QCOMPARE(draws->rowCount(), 100);
    for (int row = 0; row < 100; ++row) {
        const HistoryDraw& d = history->draws[static_cast<std::size_t>(row)];
        QCOMPARE(draws->item(row, 0)->text(), QString::number(d.draw));
        QCOMPARE(draws->item(row, 6)->text(), QString::number(d.winners[4]));
    }
    // Draw 2099 is one of the 14 draws without prizes, so its won column reads 不明.
    QCOMPARE(draws->item(99, 7)->text(), QStringLiteral("不明"));
    const QString summary = child<QLabel>(window, listAnalysis::Summary)->text();
    QVERIFY2(summary.contains(QStringLiteral("回数：100回")), qPrintable(summary));
    QVERIFY2(summary.contains(QLocale(QLocale::Japanese).toString(qlonglong(history->totals.cost)) +
                              QStringLiteral("円")),
             qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("当選金額の分からない回：14回")), qPrintable(summary));
    // Where the prizes come from: here the shipped record alone.
    QVERIFY2(summary.contains(QStringLiteral("抽選結果の記録：第2099回まで（当選金額が不明な回：14回）")),
             qPrintable(summary));
    // The list's popularity, from the model in the start folder.
    const Outcome<PopularityModel> model = readPopularityModel(folder.path / "popularity-model.txt");
    QVERIFY(model.ok());
    // Computed from the same model file the window reads from its start folder.
    const ListPopularity popularity = summarizeListPopularity(*model, list);
    QVERIFY2(
        summary.contains(QStringLiteral("リスト平均 ") + QString::number(popularity.meanPopularity, 'f', 2)),
        qPrintable(summary));
    // Series 0 is the running balance, one point per judged draw.
    const auto series = child<QChartView>(window, listAnalysis::BalanceChart)->chart()->series();
    QCOMPARE(series.size(), 2);
    QCOMPARE(static_cast<QLineSeries*>(series[0])->count(), 100);
    // The running balance ends at the totals' balance.
    QCOMPARE(static_cast<QLineSeries*>(series[0])->points().back().y(),
             static_cast<double>(history->totals.balance));
    QCOMPARE(test::axisFaults(*child<QChartView>(window, listAnalysis::BalanceChart)->chart()),
             QStringList());
    // The charts are no Tab stops: the tables beside them hold their figures.
    for (int id : {listAnalysis::BalanceChart, listAnalysis::ChancesChart})
        QCOMPARE(child<QChartView>(window, id)->focusPolicy(), Qt::NoFocus);

    // The export: both parts, Shift_JIS with CR LF.
    const fs::path csv = folder.path / "analysis.csv";
    // The stub returns the queued path instead of asking the user. It is installed only around the
    // click.
    test::CFileDialogStub files;
    ui::CFileDialogs::install(&files);
    files.names.push_back(QString::fromStdU16String(csv.u16string()));
    test::click(window, listAnalysis::CsvExport);
    ui::CFileDialogs::install(nullptr);
    // The stub records the filter and suffix the window asked the dialog for.
    QCOMPARE(files.lastFilter, QStringLiteral("CSVファイル(*.csv)"));
    QCOMPARE(files.lastSuffix, QStringLiteral("csv"));
    std::ifstream in(csv, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The expected bytes are built from the direct core results, so the file must equal the core's
    // CSV lines, encoded.
    QCOMPARE(bytes, analysisExportBytes(listAnalysisCsvLines(&*coverage, &*history)));
    QVERIFY(bytes.find("\r\n") != std::string::npos);
    ui::CMessageBoxes::install(nullptr);
}

// Every subset of 43 numbers takes a while: 停止 ends the run with its message.
void TestListAnalysis::stopsALongRun() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    Folder folder;
    PatternList list;
    // first runs from 1 to 38, so the tickets are 1–6 up to 38–43 and all 43 numbers appear.
    for (int first = 1; first <= 38; ++first)
        list.emplace_back(first, first + 1, first + 2, first + 3, first + 4, first + 5);
    ui::CListAnalysisWindow window(list, {folder.path, {}, {}});
    window.show();
    window.startRun();
    // Stopped right after starting, before the run can finish; waitForRun then returns once it has
    // ended.
    window.stop();
    window.waitForRun();
    // A stopped run leaves no coverage result and an empty table, and shows exactly one box, the
    // Stopped text.
    QVERIFY(!window.coverage());
    QCOMPARE(messages.shown.size(), std::size_t{1});
    QCOMPARE(messages.shown[0].text, QString::fromUtf8(coverage_text::Stopped));
    QCOMPARE(child<QTableWidget>(window, listAnalysis::CoverageTable)->rowCount(), 0);
    ui::CMessageBoxes::install(nullptr);
}

// The pane's pop-up offers the command once there is a list; the window works on a copy.
void TestListAnalysis::openedFromThePatternPaneMenu() {
    test::CAppHarness app;
    app.tick({3, 8, 14, 22, 29, 35, 41});
    app.generate();
    // A copy of the document's tickets, taken before the window opens, to compare with what the
    // window analyses.
    const PatternList list = app.doc().m_patterns;
    QCOMPARE(list.size(), std::size_t{7});
    auto* pane = app.ctl<QPlainTextEdit>(form::Pane);
    bool enabled = false;
    // The context menu runs its own event loop inside sendEvent, so these checks are queued with a
    // zero timer and run while the menu is open.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* analyse = menu->findChild<QAction*>(test::ctlName(cmd::ListAnalysis));
        QVERIFY(analyse);
        // The state is read before the menu closes; the action is triggered after closing, which
        // opens the analysis window.
        enabled = analyse->isEnabled();
        menu->close();
        analyse->trigger();
    });
    const QPoint inPane = pane->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inPane, pane->mapToGlobal(inPane));
    QApplication::sendEvent(pane->viewport(), &event);
    QVERIFY(enabled);
    auto* window = qobject_cast<ui::CListAnalysisWindow*>(test::shownWindow(dlg::ListAnalysis));
    QVERIFY(window);
    window->waitForRun();
    QVERIFY(window->coverage());
    // The window analyses exactly the seven numbers that were ticked.
    QCOMPARE(window->coverage()->numbers, (NumberList{3, 8, 14, 22, 29, 35, 41}));
    // Seven tickets of seven numbers: every six of them is a ticket.
    QCOMPARE(window->coverage()->lines[0].best[6], std::int64_t{7});
    window->close();
}

// The sample cut at 30,000 bytes: the draws are judged as far as they were read, and the
// summary's first line says the totals rest on a damaged file.
void TestListAnalysis::damagedDatabaseLeadsTheSummary() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    Folder folder;
    const fs::path file = folder.path / DrawDatabaseFileName;
    // The intact bytes, read before either window runs; they are later cut to 30,000.
    std::string bytes = readFileBytes(file);
    {
        // The first window, on the intact file, must not name the database in its summary. It is
        // destroyed at the end of the block, before the file is rewritten.
        ui::CListAnalysisWindow window(wheelOfEight(), {folder.path, {}, {}});
        window.show();
        window.startRun();
        window.waitForRun();
        QVERIFY(
            !child<QLabel>(window, listAnalysis::Summary)->text().contains(QStringLiteral("Zazo6DB.dat")));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, 30000);
    ui::CListAnalysisWindow window(wheelOfEight(), {folder.path, {}, {}});
    window.show();
    window.startRun();
    window.waitForRun();
    // The damage appears only in the summary, never as a box, and the history is still produced.
    QVERIFY(messages.shown.empty());
    QVERIFY(window.history());
    const QString summary = child<QLabel>(window, listAnalysis::Summary)->text();
    const QString warning =
        QString::fromStdString(file.string()) +
        QStringLiteral(
            ": データベースファイルを正しく読み込めませんでした（ファイルが途中で終わっています）。"
            "上書きしないよう保存しません。");
    // The warning must be the summary's first line, followed by a line break.
    QVERIFY2(summary.startsWith(warning + QLatin1Char('\n')), qPrintable(summary));
    ui::CMessageBoxes::install(nullptr);
}

// The expected return for a draw with the carry-over in the field: at first the record's last
// one; the figures are the core's from the record, and the window says they are below the price.
void TestListAnalysis::returnFollowsTheCarryover() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    Folder folder;
    ::setenv("XDG_DATA_HOME", (folder.path / "home").c_str(), 1);
    const PatternList list = wheelOfEight();
    const DataFolders folders{folder.path, {}, {}};
    ui::CListAnalysisWindow window(list, folders);
    window.show();
    const Outcome<PopularityModel> model = readPopularityModel(folder.path / "popularity-model.txt");
    QVERIFY(model.ok());
    // The returns the record paid, worked out by the core; 2085 is the last draw they cover.
    const popfit::HistoryReturns paid =
        popfit::historyReturns(popfit::historyFromRecord(loadResultsRecord(folders)));
    QCOMPARE(paid.lastDraw, 2085);

    auto* carryover = child<QLineEdit>(window, listAnalysis::Carryover);
    // The field has an accessible name and takes Tab focus, so it can be reached without a mouse.
    QVERIFY(!carryover->accessibleName().isEmpty());
    QVERIFY(carryover->focusPolicy() & Qt::TabFocus);
    QCOMPARE(carryover->text(), QStringLiteral("131403738"));
    // The core's figure for a given carry-over, against which the window's figure is checked.
    const auto expectedFor = [&](double yen) {
        return popfit::summarizeListPopularity(*model, paid, list, yen);
    };
    const auto check = [&](double yen) {
        const ListPopularity expected = expectedFor(yen);
        QCOMPARE(window.listReturn().expectedReturn, expected.expectedReturn);
        QCOMPARE(window.listReturn().plainReturn, expected.plainReturn);
        const QString text = child<QLabel>(window, listAnalysis::Return)->text();
        QVERIFY2(text.contains(QString::number(expected.expectedReturn, 'f', 1) + QStringLiteral("円")),
                 qPrintable(text));
        // With each carry-over tried here, the expected return stays below the 200-yen price, so
        // the window's note must appear.
        QVERIFY2(text.contains(QStringLiteral("購入額 200円を下回ります")), qPrintable(text));
    };
    check(131403738.0);

    // Typed in, the figure follows after a pause.
    const auto type = [&](const QString& text, double yen) {
        // Select all plus Backspace clears the field. QTRY then waits up to 5000 ms, because the
        // figure follows only after a pause.
        carryover->selectAll();
        QTest::keyClick(carryover, Qt::Key_Backspace);
        QTest::keyClicks(carryover, text);
        QTRY_COMPARE_WITH_TIMEOUT(window.listReturn().expectedReturn, expectedFor(yen).expectedReturn, 5000);
    };
    type(QStringLiteral("0"), 0.0);
    check(0.0);
    const ListPopularity none = expectedFor(0.0);
    // An average ticket without a carry-over: what the record paid per ticket.
    QCOMPARE(QString::number(none.plainReturn, 'f', 2), QStringLiteral("90.44"));
    type(QStringLiteral("1000000000"), 1e9);
    check(1e9);
    // Enter shows the figure at once and leaves the window open, its run not started again.
    carryover->selectAll();
    QTest::keyClicks(carryover, QStringLiteral("500000000"));
    QTest::keyClick(carryover, Qt::Key_Return);
    // Compared at once, without QTRY: Return must not wait for the pause.
    QCOMPARE(window.listReturn().expectedReturn, expectedFor(5e8).expectedReturn);
    QVERIFY(window.isVisible());
    QVERIFY(!window.isRunning());
    const ListPopularity carried = expectedFor(1e9);
    QVERIFY(carried.expectedReturn > none.expectedReturn);
    QVERIFY(carried.plainReturn > none.plainReturn);
    QVERIFY(messages.shown.empty());
    ui::CMessageBoxes::install(nullptr);
}

// Prizes the player's store holds for a draw past the shipped ones count in the history, and
// the summary says how many draws still lack them.
void TestListAnalysis::thePlayersResultsCount() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    Folder folder;
    const fs::path store = folder.path / ResultsStoreFileName;
    // Draw 2090 is copied from the record, given winners and prizes, and merged into the player's
    // store in the start folder.
    ResultsRecord record = loadResultsRecord({folder.path, {}, {}}, store);
    DrawResult late = *record.find(2090);
    late.winners = {1, 8, 300, 15000, 250000};
    late.prizes = {300000000, 9000000, 300000, 7000, 1000};
    QVERIFY(mergeIntoStore(store, record, {late}).ok());

    // The third folder points at the store's folder, so the window reads the player's store. The
    // ticket 2 3 6 9 24 36 wins 1等 in draw 2090.
    ui::CListAnalysisWindow window({Pattern(2, 3, 6, 9, 24, 36)}, {folder.path, {}, folder.path});
    window.show();
    child<QLineEdit>(window, listAnalysis::FromDraw)->setText(QStringLiteral("2089"));
    child<QLineEdit>(window, listAnalysis::ToDraw)->setText(QStringLiteral("2091"));
    window.startRun();
    window.waitForRun();
    QVERIFY(messages.shown.empty());
    QVERIFY(window.history());
    QCOMPARE(window.history()->draws.size(), std::size_t{3});
    // Row 1 is draw 2090; its winnings equal the merged 1等 prize, 300,000,000.
    QCOMPARE(window.history()->draws[1].won, std::int64_t{300000000});
    // Draws 2089 and 2091 still lack prizes, while 2090 now has them; the record's count of draws
    // without prizes drops from 14 to 13.
    QCOMPARE(window.history()->totals.drawsWithoutPrizes, std::int64_t{2});
    auto* draws = child<QTableWidget>(window, listAnalysis::HistoryTable);
    QCOMPARE(draws->item(1, 7)->text(), QLocale(QLocale::Japanese).toString(qlonglong(300000000)));
    const QString summary = child<QLabel>(window, listAnalysis::Summary)->text();
    QVERIFY2(summary.contains(QStringLiteral("抽選結果の記録：第2099回まで（当選金額が不明な回：13回）")),
             qPrintable(summary));
    ui::CMessageBoxes::install(nullptr);
}

// Creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestListAnalysis)
#include "tst_list_analysis.moc"

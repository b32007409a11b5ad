// The 検証 window opened from the two prediction dialogs on the analysed sample store: the
// figures of the core run beside the table, summary and chart, the CSV export, its checks,
// and stopping, by its button and by closing the window.
#include "analysis/analysis_export.h"
#include "analysis/statistics.h"
#include "common/files.h"
#include "predict/backtest.h"
#include "predict/predict_texts.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/kit/font_units.h"
#include "ui/predict/backtest_window.h"
#include "ui/predict/number_prediction_dialog.h"
#include "ui/predict/pattern_prediction_dialog.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>

using namespace tsumugi;
namespace fs = std::filesystem;
using namespace tsumugi::ui::ids;
using tsumugi::test::child;
using tsumugi::test::click;
using tsumugi::test::dlgName;
using tsumugi::test::setText;

namespace {

const CDrawDatabase& analysedStore() {
    return test::analysedSampleStore(1500);
}

} // namespace

class TestBacktest : public QObject {
    Q_OBJECT
private slots:
    void numberWindowShowsTheCoreFigures();
    void windowChecksItsFields();
    void patternWindowStopsAtOnce();
    void closingTheWindowStopsTheRun();
    void damagedDatabaseLeadsTheSummary();
};

void TestBacktest::numberWindowShowsTheCoreFigures() {
    // A recorder stands in for the message boxes so that every message the dialog and window show
    // can be checked in messages.shown; the final install(nullptr) removes it again.
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    // analysedStore() returns the same shared sample store for every test; each dialog is built on
    // it.
    ui::CNumberPredictionDialog dialog(analysedStore());
    dialog.show();
    child<QCheckBox>(dialog, predict::ExcludePrevious)->setChecked(true);
    child<QCheckBox>(dialog, predict::CycleMethod)->setChecked(true);
    // Opening starts a run at once with the proposed fields, which is why waitForRun is called
    // below without clicking 検証.
    click(dialog, backtest::OpenButton);
    ui::CBacktestWindow* window = dialog.backtestWindow();
    QVERIFY(window);
    QCOMPARE(window->objectName(), dlgName(dlg::Backtest));
    QCOMPARE(window->windowTitle(), QStringLiteral("検証"));
    // The proposal: the analysis's start draw, the last 100 draws, the 10 best numbers.
    QCOMPARE(child<QLineEdit>(*window, backtest::StartDraw)->text(), QStringLiteral("1500"));
    QCOMPARE(child<QLineEdit>(*window, backtest::LastDraws)->text(), QStringLiteral("100"));
    QCOMPARE(child<QLineEdit>(*window, backtest::Top)->text(), QStringLiteral("10"));
    // Blocks until the background run finishes and its results fill the table, summary and chart;
    // the checks below read them only after this.
    window->waitForRun();
    QVERIFY(messages.shown.empty());
    // 検証 and 停止, CSV出力 and 閉じる: a little apart.
    const ui::CFontUnits units(window->font());
    const auto button = [window](int id) { return child<QPushButton>(*window, id); };
    for (auto [left, right] :
         {std::pair{backtest::Run, backtest::Stop}, std::pair{backtest::CsvExport, button::Cancel}}) {
        // The gap is the right button's left edge minus the left button's right edge, and it must
        // be at least six horizontal font units; the message names the two button ids when it
        // fails.
        QVERIFY2(button(right)->x() - (button(left)->x() + button(left)->width()) >= units.x(6),
                 qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    }
    QCOMPARE(child<QChartView>(*window, backtest::Chart)->focusPolicy(), Qt::NoFocus);

    // The same figures as the core run with the seed the window used.
    const BacktestRequest& request = window->request();
    // The window builds its request from the dialog's check boxes, so the two ticked options are
    // set and the unticked elimination method is not.
    QVERIFY(request.options.m_excludePrevious && request.options.m_cycleMethod);
    QVERIFY(!request.options.m_eliminationMethod);
    std::atomic<int> progress{0};
    // keepRunning stays true and nothing reads progress afterwards, so this core run goes through
    // all the requested draws.
    const std::atomic<bool> keepRunning{true};
    // It is given the window's own request, seed included, so its results must match the window's
    // rows exactly.
    const BacktestResult core = runBacktest(analysedStore(), request, progress, keepRunning);
    QCOMPARE(core.draws.size(), std::size_t{100});

    auto* table = child<QTableWidget>(*window, backtest::Table);
    QCOMPARE(table->rowCount(), 100);
    for (int row = 0; row < 100; ++row) {
        const BacktestDraw& d = core.draws[static_cast<std::size_t>(row)];
        // Columns 0 to 2 hold the draw number, the hit count and the hit numbers joined with
        // commas, one row per core draw and in the same order.
        QCOMPARE(table->item(row, 0)->text(), QString::number(d.drawNumber));
        QCOMPARE(table->item(row, 1)->text(), QString::number(d.hits));
        QCOMPARE(table->item(row, 2)->text(), QString::fromStdString(joinNumbers(d.hitNumbers, ',')));
    }
    // The first of the last 100 draws is draw 2000, so the rows run from 2000 to 2099.
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2000"));
    const QString summary = child<QLabel>(*window, backtest::Summary)->text();
    // In words, not the command line's "mean=… baseline=…".
    QVERIFY2(summary.startsWith(QStringLiteral("平均的中数（1回あたり）：%1　偶然の期待値：1.395\n")
                                    .arg(QString::fromStdString(formatDecimal(core.summary.hits.mean, 3)))),
             qPrintable(summary));
    QVERIFY(!summary.contains(QStringLiteral("mean=")) && !summary.contains(QStringLiteral("baseline")));
    // The hits test line from predict_text is part of the summary as well.
    QVERIFY(summary.contains(QString::fromUtf8(predict_text::HitsTest)));
    QVERIFY(summary.contains(QStringLiteral("検証した回数：100回　ボーナス数字の的中：")));
    const QString options = child<QLabel>(*window, backtest::Options)->text();
    QVERIFY(options.contains(QStringLiteral("分析開始回：第1500回")));
    QVERIFY(options.contains(QStringLiteral("前回の数字は除外する：あり")));
    QVERIFY(options.contains(QStringLiteral("周期予想法：あり")));

    // The chart: the running mean ends at the mean, the chance line at the baseline.
    QChart* chart = window->chartView()->chart();
    QCOMPARE(chart->series().size(), 2);
    // Series 0 is the running mean of hits and series 1 is the chance line, in that order.
    auto* mean = qobject_cast<QLineSeries*>(chart->series()[0]);
    auto* chance = qobject_cast<QLineSeries*>(chart->series()[1]);
    QVERIFY(mean && chance);
    QCOMPARE(mean->count(), 100);
    QCOMPARE(mean->at(0).x(), 2000.0);
    // After one draw the running mean is just that draw's hit count.
    QCOMPARE(mean->at(0).y(), double(core.draws[0].hits));
    // After all 100 draws the running mean equals the overall mean; the small tolerance allows for
    // floating-point rounding.
    QVERIFY(std::abs(mean->at(99).y() - core.summary.hits.mean) < 1e-9);
    // The chance baseline for 10 picks is 10 × 6 / 43 = 60/43 ≈ 1.395, the same value the summary
    // prints as 偶然の期待値.
    QVERIFY(std::abs(chance->at(99).y() - 60.0 / 43) < 1e-9);

    // The export: the core's lines in Shift_JIS with CR LF.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("検証.csv"));
    test::CFileDialogStub files;
    ui::CFileDialogs::install(&files);
    // The stub hands this queued path to the save dialog in place of the user's choice; it also
    // records the filter and suffix it was asked for.
    files.names.push_back(path);
    click(*window, backtest::CsvExport);
    ui::CFileDialogs::install(nullptr);
    QCOMPARE(files.lastFilter, QStringLiteral("CSVファイル(*.csv)"));
    QCOMPARE(files.lastSuffix, QStringLiteral("csv"));
    const std::string bytes = readFileBytes(fs::path(path.toStdU16String()));
    QCOMPARE(bytes, analysisExportBytes(backtestCsvLines(request, core)));
    QVERIFY(messages.shown.empty());
    ui::CMessageBoxes::install(nullptr);
}

void TestBacktest::windowChecksItsFields() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    // The window is built directly on its own copy of the store with a default request, so only
    // the fields set below decide each run.
    ui::CBacktestWindow window(std::make_shared<const CDrawDatabase>(analysedStore()), {});
    struct Case {
        QString start, last, top, message;
    };
    const QList<Case> cases = {
        {QStringLiteral("1500"), QStringLiteral("0"), QStringLiteral("10"),
         QStringLiteral("検証する回数を決めてください。")},
        {QStringLiteral("1500"), QStringLiteral("600"), QStringLiteral("10"),
         QStringLiteral("検証できるのは開始回より後の599回までです。")},
        {QStringLiteral("9999"), QStringLiteral("5"), QStringLiteral("10"),
         QStringLiteral("指定した開催回のデータが見つかりませんでした。")},
        {QStringLiteral("1500"), QStringLiteral("5"), QStringLiteral("44"),
         QStringLiteral("入力されたデータは正しくありません。")},
    };
    // Each invalid case must refuse to start a run and show exactly one message: 0 draws, 600
    // draws where only 599 follow draw 1500, a start draw that is not in the store, and a top of
    // 44 when there are only 43 numbers.
    for (const Case& c : cases) {
        // Messages are cleared before each case so that the check sees only that case's message.
        messages.clear();
        child<QLineEdit>(window, backtest::StartDraw)->setText(c.start);
        child<QLineEdit>(window, backtest::LastDraws)->setText(c.last);
        child<QLineEdit>(window, backtest::Top)->setText(c.top);
        click(window, backtest::Run);
        QVERIFY(!window.isRunning());
        QCOMPARE(messages.texts(), QStringList{c.message});
    }
    // A fitting request runs: five draws, all 43 numbers counted, six hits each.
    messages.clear();
    child<QLineEdit>(window, backtest::LastDraws)->setText(QStringLiteral("5"));
    // A top of 43 picks every number, so each draw hits all six and the chance baseline is 43 × 6
    // / 43 = 6.
    child<QLineEdit>(window, backtest::Top)->setText(QStringLiteral("43"));
    click(window, backtest::Run);
    window.waitForRun();
    QVERIFY(messages.shown.empty());
    QCOMPARE(child<QTableWidget>(window, backtest::Table)->rowCount(), 5);
    QCOMPARE(child<QTableWidget>(window, backtest::Table)->item(4, 1)->text(), QStringLiteral("6"));
    QVERIFY(child<QLabel>(window, backtest::Summary)
                ->text()
                .startsWith(QStringLiteral("平均的中数（1回あたり）：6.000　偶然の期待値：6.000")));
    ui::CMessageBoxes::install(nullptr);
}

// Without template files (two boxes, as the pattern dialog shows them) every draw is a
// long pattern run: 停止 ends it at once with the draws done so far.
void TestBacktest::patternWindowStopsAtOnce() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    QTemporaryDir empty;
    // The templates folder is an empty temporary directory, so both template files fail to open
    // and a pattern run has no templates to use.
    ui::CPatternPredictionDialog dialog(analysedStore(), fs::path(empty.path().toStdWString()));
    dialog.show();
    child<QLineEdit>(dialog, predict::PredictCount)->setText(QStringLiteral("5"));
    click(dialog, backtest::OpenButton);
    ui::CBacktestWindow* window = dialog.backtestWindow();
    QVERIFY(window);
    QCOMPARE(messages.texts(),
             (QStringList{QStringLiteral("ファイルオープン失敗"), QStringLiteral("ファイルオープン失敗")}));
    // The run is still going right after opening because a draw without templates takes a long
    // time.
    QVERIFY(window->isRunning());
    QVERIFY(window->request().patterns);
    // The request carries the pattern count typed into the dialog.
    QCOMPARE(window->request().patternCount, 5);
    // A pattern request lays out six table columns.
    QCOMPARE(child<QTableWidget>(*window, backtest::Table)->columnCount(), 6);
    // The run is given time to finish some draws before 停止 is pressed.
    QTest::qWait(300);
    QElapsedTimer timer;
    timer.start();
    click(*window, backtest::Stop);
    window->waitForRun();
    // Stop followed by the wait must finish within one second, not at the end of the current long
    // draw.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(window->result().stopped);
    // Fewer than the proposed 100 draws were finished, and the table shows exactly the draws done
    // so far.
    QVERIFY(window->result().draws.size() < 100);
    QCOMPARE(child<QTableWidget>(*window, backtest::Table)->rowCount(), int(window->result().draws.size()));
    QVERIFY(
        child<QLabel>(*window, backtest::Summary)->text().endsWith(QString::fromUtf8(predict_text::Stopped)));
    // Once stopped, 検証 is enabled again so that a new run can start.
    QVERIFY(child<QPushButton>(*window, backtest::Run)->isEnabled());
    ui::CMessageBoxes::install(nullptr);
}

void TestBacktest::closingTheWindowStopsTheRun() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    QTemporaryDir empty;
    ui::CPatternPredictionDialog dialog(analysedStore(), fs::path(empty.path().toStdWString()));
    dialog.show();
    click(dialog, backtest::OpenButton);
    // QPointer becomes null when the window is deleted, which lets the check below see the
    // deletion on close.
    QPointer<ui::CBacktestWindow> window = dialog.backtestWindow();
    QVERIFY(window && window->isRunning());
    QTest::qWait(200);
    QElapsedTimer timer;
    timer.start();
    // Closing must stop the run and return within one second.
    window->close();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    // By this point the window is either already deleted or has stopped running.
    QVERIFY(!window || !window->isRunning());
    QTRY_VERIFY(window.isNull()); // deleted on close
    ui::CMessageBoxes::install(nullptr);
}

// The store of a damaged database reaches the window through the dialog: the summary says
// first that its figures rest on what could be read.
void TestBacktest::damagedDatabaseLeadsTheSummary() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    // The copy means the read warning set below does not touch the shared sample store used by the
    // other tests.
    CDrawDatabase damaged = analysedStore();
    damaged.m_readWarning = "/tmp/Zazo6DB.dat: damaged";
    ui::CNumberPredictionDialog dialog(damaged);
    dialog.show();
    click(dialog, backtest::OpenButton);
    ui::CBacktestWindow* window = dialog.backtestWindow();
    QVERIFY(window);
    window->waitForRun();
    const QString summary = child<QLabel>(*window, backtest::Summary)->text();
    // The warning is the first line of the summary, before the figures.
    QVERIFY2(summary.startsWith(QStringLiteral("/tmp/Zazo6DB.dat: damaged\n")), qPrintable(summary));
    window->close();
    ui::CMessageBoxes::install(nullptr);
}

QTEST_MAIN(TestBacktest)
#include "tst_backtest.moc"

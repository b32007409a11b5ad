// The form's jobs work on copies of their inputs: whatever the user presses while one
// runs, the document ends as the job left it. Also the judgement asked for while a
// download runs, and the count before reduction carried across documents in add mode.
#include "support/ui_harness.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#define TSUMUGI_FIXTURES_DIR TSUMUGI_SOURCE_DIR "/tests/fixtures"
#include "../unit/support/http_test_server.h"
#include "../unit/support/loto6_pages.h"
#include "judge/judge_input.h"
#include "judge/judgement.h"
#include "patterns/document.h"

using namespace tsumugi::ui::ids;
using namespace Qt::Literals::StringLiterals;
using tsumugi::test::CAppHarness;
using tsumugi::test::ctlName;
using tsumugi::test::HttpReply;
using tsumugi::test::HttpTestServer;

namespace {

std::vector<int> firstNumbers(int count) {
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers.push_back(n);
    return numbers;
}

// Presses every push button of the form that is enabled at this moment: number
// buttons, Random, whatever the busy state left on.
int pressEverythingEnabled(CAppHarness& app) {
    int pressed = 0;
    for (QPushButton* button : app.view().findChildren<QPushButton*>()) {
        if (button->isEnabled() && button->isVisible()) {
            button->click();
            ++pressed;
        }
    }
    return pressed;
}

void startGeneration(CAppHarness& app) {
    app.onNextDialog([](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(ctlName(button::Ok)), Qt::LeftButton);
    });
    app.click(form::Create);
}

} // namespace

class TestJobs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tsumugi::test::clearProxyEnvironment(); }
    void controlsPressedDuringAJudgementLeaveItsResult();
    void controlsPressedDuringAGenerationLeaveItsList();
    void controlsPressedDuringAnExtractionLeaveItsList();
    void judgementAskedForDuringADownloadFollowsIt();
    void addModeCountCarriesAcrossDocuments();
    void guaranteeLabelOnlyWhileTheListKeepsIt();
    void runnerShowsItsJobUntilTheCallback();
    void runnerHandsTheResultBackMoved();
    void closingEndsAJobThatCanStopAndWaitsForOneThatCannot();
    void runnerGoingAwayStopsTheJobAndDropsItsResult();
    void formGoingAwayUnderAGenerationDropsIt();
};

void TestJobs::controlsPressedDuringAJudgementLeaveItsResult() {
    CAppHarness app;
    app.tick(firstNumbers(20));
    app.generate();
    QCOMPARE(app.doc().m_patterns.size(), std::size_t{38760});
    const QStringList winning = {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"07"_s};
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, winning[i]);
    app.put(form::Bonus, QStringLiteral("06"));

    app.click(form::Judge);
    QVERIFY(app.view().jobs().isRunning());
    QVERIFY(!app.ctl<QPushButton>(form::ResultReset)->isEnabled());
    app.click(form::ResultReset);
    pressEverythingEnabled(app);
    app.view().jobs().waitForDone();

    // The ranks are the judgement of the list as it was when the job started.
    tsumugi::NumberList expected;
    std::atomic<int> progress{0};
    const tsumugi::WinnerCounts counts = tsumugi::judgePatterns(
        app.doc().m_patterns, tsumugi::winningFromTexts({"01", "02", "03", "04", "05", "07"}, "06"), expected,
        progress);
    QCOMPARE(app.doc().m_prizeRanks, expected);
    QCOMPARE(app.doc().m_winnerCount, counts);
    QCOMPARE(app.doc().m_winningNumberText[5], std::string("07"));
}

void TestJobs::controlsPressedDuringAGenerationLeaveItsList() {
    CAppHarness app;
    app.tick(firstNumbers(20));
    startGeneration(app);
    QVERIFY(app.view().jobs().isRunning());
    QVERIFY(!app.ctl<QPushButton>(form::ResultReset)->isEnabled());
    QVERIFY(pressEverythingEnabled(app) > 0); // number buttons and Random stay on
    app.view().jobs().waitForDone();
    QCOMPARE(app.doc().m_patterns.size(), std::size_t{38760});
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("38760"));
    QCOMPARE(app.doc().m_patterns.front(), tsumugi::Pattern(1, 2, 3, 4, 5, 6));
    QCOMPARE(app.doc().m_patterns.back(), tsumugi::Pattern(15, 16, 17, 18, 19, 20));
}

void TestJobs::controlsPressedDuringAnExtractionLeaveItsList() {
    CAppHarness app;
    app.tick(firstNumbers(20));
    app.generate();
    const tsumugi::PatternList before = app.doc().m_patterns;
    app.put(form::ExtractCount, QStringLiteral("30000"));
    app.click(form::Extract);
    pressEverythingEnabled(app);
    app.view().jobs().waitForDone();
    const tsumugi::PatternList& after = app.doc().m_patterns;
    QCOMPARE(after.size(), std::size_t{30000});
    // Removal keeps the order: the survivors are an ordered subsequence of the old list.
    std::size_t at = 0;
    for (const tsumugi::Pattern& p : after) {
        while (at < before.size() && !(before[at] == p))
            ++at;
        QVERIFY(at < before.size());
        ++at;
    }
}

void TestJobs::judgementAskedForDuringADownloadFollowsIt() {
    // The page comes after a pause, long enough to press 結果判定 meanwhile.
    HttpTestServer server([](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        static const auto draws = tsumugi::test::loadPublishedDraws();
        return HttpReply{200, tsumugi::test::monthPage(draws, 2003, 10), HttpReply::Mode::Complete, {}};
    });
    CAppHarness app;
    QDir().mkpath(app.folder() + QStringLiteral("/config"));
    QFile ini(app.folder() + QStringLiteral("/config/tsumugi.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Download]\nHost=" + QByteArray::fromStdString(server.hostSetting()) + "\n");
    ini.close();

    app.tick({5, 6, 7, 18, 22, 27, 41});
    app.generate();
    app.type(form::DrawNumber, QStringLiteral("155"));
    app.trigger(cmd::DownloadResults);
    QCOMPARE(app.text(form::State), QStringLiteral("接続中"));
    app.click(form::Judge);
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), QStringLiteral("結果判定終了"), 20000);
    QCOMPARE(app.text(form::FirstWinners), QStringLiteral("1"));
    QCOMPARE(app.doc().m_prizeRanks.size(), std::size_t{7});
    QVERIFY(app.messages.shown.empty());
}

void TestJobs::addModeCountCarriesAcrossDocuments() {
    CAppHarness app;
    app.tick(firstNumbers(7));
    app.generate();
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("7"));

    app.trigger(cmd::FileNew);
    app.tick(firstNumbers(8));
    app.put(form::SelectCount, QStringLiteral("8"));
    app.click(form::AddMode);
    QVERIFY(app.ctl<QCheckBox>(form::AddMode)->isChecked());
    app.generate();
    // 7 from the first document's run, then C(8,6) = 28 more.
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("35"));
    QCOMPARE(app.doc().m_countBefore, 35);
}

void TestJobs::guaranteeLabelOnlyWhileTheListKeepsIt() {
    CAppHarness app;
    auto* label = app.view().findChild<QLabel*>(QStringLiteral("templateGuarantee"));
    QVERIFY(label);
    app.tick(firstNumbers(10));
    app.put(form::ReductionLevel, QStringLiteral("2"));
    app.generate();
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("6個的中時4個一致保証"));

    app.put(form::DeleteNumber, QStringLiteral("1"));
    app.click(form::Delete);
    QVERIFY(!label->isVisible());

    app.generate();
    QVERIFY(label->isVisible());
    app.put(form::ExtractCount, QStringLiteral("2")); // a level-2 list of ten numbers has three or more
    app.click(form::Extract);
    app.view().jobs().waitForDone();
    QVERIFY2(!label->isVisible(), qPrintable(app.messages.texts().join(u'|') + u' ' + app.text(form::State)));

    // An exclusion rule that removes tickets: no claim.
    app.generate([](QDialog& options) {
        for (QCheckBox* box : options.findChildren<QCheckBox*>())
            box->setChecked(true);
    });
    QVERIFY(!label->isVisible());
}

// The runner on its own: the controls are off and the stop button on only while the job
// runs, the stop button reaches the job's flag, and the callback finds the window as it
// was before the job, free to start the next one.
void TestJobs::runnerShowsItsJobUntilTheCallback() {
    QWidget window;
    auto* run = new QPushButton(&window);
    auto* stop = new QPushButton(&window);
    auto* bar = new QProgressBar(&window);
    tsumugi::ui::CJobRunner runner;
    runner.setControls({run});
    runner.setProgressBar(bar);
    runner.setStopButton(stop, true);
    QVERIFY(!stop->isEnabled());

    std::vector<bool> inCallback; // run on, stop on, busy
    int secondDone = 0;
    bool stoppedByTheButton = false;
    runner.start(
        [&runner, &stoppedByTheButton] {
            QElapsedTimer clock;
            clock.start();
            while (runner.keepRunning() && clock.elapsed() < 5000)
                std::this_thread::yield();
            stoppedByTheButton = !runner.keepRunning();
        },
        [&] {
            inCallback = {run->isEnabled(), stop->isEnabled(), runner.isBusy()};
            runner.start([] {}, [&secondDone] { ++secondDone; });
        },
        40);
    QVERIFY(runner.isBusy());
    QVERIFY(!run->isEnabled());
    QVERIFY(stop->isEnabled());
    QCOMPARE(bar->value(), 40);
    stop->click();
    runner.waitForDone();
    QVERIFY(stoppedByTheButton);
    QCOMPARE(inCallback, (std::vector<bool>{true, false, false}));
    QCOMPARE(secondDone, 1);
    QVERIFY(run->isEnabled());
    QVERIFY(!stop->isEnabled());
    QCOMPARE(bar->value(), 0);
}

// What the job returns reaches the callback on the GUI thread, moved: a result that can
// only be moved gets through.
void TestJobs::runnerHandsTheResultBackMoved() {
    tsumugi::ui::CJobRunner runner;
    std::thread::id worker;
    std::thread::id callback;
    int got = 0;
    runner.start(
        [&worker] {
            worker = std::this_thread::get_id();
            return std::make_unique<int>(42);
        },
        [&](std::unique_ptr<int> result) {
            callback = std::this_thread::get_id();
            got = result ? *result : -1;
        });
    runner.waitForDone();
    QCOMPARE(got, 42);
    QVERIFY(worker != std::this_thread::get_id());
    QCOMPARE(callback, std::this_thread::get_id());
}

// Closing a window under a job: a job that can stop is stopped and its result shown
// before the close goes on, with no event loop; one that cannot stop keeps the window
// until it has ended. The hop back of the ended job, still queued, touches nothing
// after: not the next job's result.
void TestJobs::closingEndsAJobThatCanStopAndWaitsForOneThatCannot() {
    using tsumugi::ui::CJobRunner;
    const auto untilStopped = [](CJobRunner& runner) {
        return [&runner] {
            QElapsedTimer clock;
            clock.start();
            while (runner.keepRunning() && clock.elapsed() < 5000)
                std::this_thread::yield();
            return !runner.keepRunning();
        };
    };
    CJobRunner stoppable;
    stoppable.setStoppable();
    std::vector<bool> results;
    stoppable.start(untilStopped(stoppable), [&results](bool stopped) { results.push_back(stopped); });
    QVERIFY(stoppable.endForClose());
    QCOMPARE(results, std::vector<bool>{true});
    QVERIFY(!stoppable.isRunning());
    QVERIFY(!stoppable.isBusy());

    std::atomic<bool> release{false};
    stoppable.start(
        [&release] {
            while (!release)
                std::this_thread::yield();
            return false;
        },
        [&results](bool stopped) { results.push_back(stopped); });
    QCoreApplication::processEvents(); // the first job's hop back arrives now
    QVERIFY(stoppable.isRunning());
    QCOMPARE(results.size(), std::size_t{1});
    release = true;
    stoppable.waitForDone();
    QCOMPARE(results, (std::vector<bool>{true, false}));

    CJobRunner unstoppable;
    bool done = false;
    unstoppable.start(untilStopped(unstoppable), [&done](bool) { done = true; });
    QVERIFY(!unstoppable.endForClose());
    QVERIFY(unstoppable.isRunning());
    QVERIFY(unstoppable.keepRunning()); // not asked to stop
    unstoppable.requestStop();
    unstoppable.waitForDone();
    QVERIFY(done);
    QVERIFY(unstoppable.endForClose());
}

// A runner that goes away under its job stops it and joins it in its destructor without
// running the event loop, and its callback never runs: the window it would show the
// result in is gone.
void TestJobs::runnerGoingAwayStopsTheJobAndDropsItsResult() {
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    bool called = false;
    bool queuedRan = false;
    {
        tsumugi::ui::CJobRunner runner;
        runner.start(
            [&runner, &started, &sawStop] {
                started = true;
                QElapsedTimer clock;
                clock.start();
                while (runner.keepRunning() && clock.elapsed() < 5000)
                    std::this_thread::yield();
                sawStop = !runner.keepRunning();
                return 1;
            },
            [&called](int) { called = true; });
        while (!started)
            std::this_thread::yield();
        QTimer::singleShot(0, [&queuedRan] { queuedRan = true; });
    }
    QVERIFY(sawStop);
    QVERIFY(!queuedRan); // no event loop ran in the destructor
    QCoreApplication::processEvents();
    QVERIFY(queuedRan);
    QVERIFY(!called);
}

// The form going away under its generation neither waits for the job nor runs the event
// loop: the list is dropped, and the document keeps what it had.
void TestJobs::formGoingAwayUnderAGenerationDropsIt() {
    tsumugi::test::CMessageRecorder messages;
    tsumugi::ui::CMessageBoxes::install(&messages);
    tsumugi::CDocument doc;
    auto view = std::make_unique<tsumugi::ui::CMainForm>(doc);
    view->show();
    for (int n = 1; n <= 20; ++n)
        QTest::mouseClick(view->findChild<QPushButton*>(ctlName(form::FirstNumber + n - 1)), Qt::LeftButton);
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            QTest::mouseClick(dialog->findChild<QPushButton*>(ctlName(button::Ok)), Qt::LeftButton);
    });
    QTest::mouseClick(view->findChild<QPushButton*>(ctlName(form::Create)), Qt::LeftButton);
    QVERIFY(view->jobs().isRunning());
    bool queuedRan = false;
    QTimer::singleShot(0, [&queuedRan] { queuedRan = true; });
    view.reset();
    QVERIFY(!queuedRan);
    QCoreApplication::processEvents();
    QVERIFY(doc.m_patterns.empty());
    QVERIFY(messages.shown.empty());
    tsumugi::ui::CMessageBoxes::install(nullptr);
}

QTEST_MAIN(TestJobs)
#include "tst_jobs.moc"

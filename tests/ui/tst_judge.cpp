// 結果判定 and 抽選結果のダウンロード through the main form: the checks in their order,
// the judgement job and its completion, and the download from a results server that the
// test runs on 127.0.0.1, followed by the judgement.
#include "drawdb/drawdb_texts.h"
#include "support/ui_harness.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>
#include <cstdlib>

// Defined before the two support headers below are included, because a macro only takes effect for
// the text that follows its definition.
#define TSUMUGI_FIXTURES_DIR TSUMUGI_SOURCE_DIR "/tests/fixtures"
#include "../unit/support/http_test_server.h"
#include "../unit/support/loto6_pages.h"
#include "drawdb/download.h"
#include "results/results_record.h"
#include "results/results_texts.h"

using namespace Qt::Literals::StringLiterals;
using tsumugi::test::CAppHarness;
using tsumugi::test::CMessageRecorder;
using tsumugi::test::HttpReply;
using tsumugi::test::HttpTestServer;
using tsumugi::test::paneLines;
using namespace tsumugi::ui::ids;

namespace {

// The texts the form's State field shows. Every check compares them exactly, so they must match
// the form's strings character for character.
const QString Connecting = QStringLiteral("接続中");
const QString Downloaded = QStringLiteral("ダウンロード完了");
const QString DownloadFailed = QStringLiteral("ダウンロード失敗");
const QString Judged = QStringLiteral("結果判定終了");

// The results host for the program, in its own INI file.
void setResultsHost(CAppHarness& app, const QString& host) {
    // The INI goes under the harness's own folder, so each test's settings live with its own
    // harness. QVERIFY inside this void helper returns only from the helper; the failure is still
    // recorded, but the calling test goes on.
    QDir().mkpath(app.folder() + QStringLiteral("/config"));
    QFile ini(app.folder() + QStringLiteral("/config/tsumugi.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // With an empty host the file is still created and truncated, then left empty, so there is no
    // Download section at all. The no-host tests rely on that.
    if (!host.isEmpty())
        ini.write("[Download]\nHost=" + host.toUtf8() + "\nTotalTimeout=30\n");
}

// The page of the month holding 第155回 (2003-10-02: 05 06 07 18 22 27, bonus 41),
// whatever month is asked for, so the test does not depend on today's date.
HttpReply pageWith155(const std::string&) {
    // Loaded on the first request and reused for every later one, whichever path the form asks
    // for.
    static const auto draws = tsumugi::test::loadPublishedDraws();
    // The same October page answers any month, so the first page the form fetches already holds
    // draw 155.
    return {200, tsumugi::test::monthPage(draws, 2003, 10), HttpReply::Mode::Complete, {}};
}

QString currentMonthPage() {
    // The first of the paths for the current local year and month. The download tests use it to
    // check that the form asks for this month's page first.
    return QString::fromStdString(tsumugi::monthPagePaths(tsumugi::currentLocalYearMonth()).front());
}

QStringList mainFields(CAppHarness& app) {
    // Reads the six main number fields, whose ids run consecutively from FirstWinning.
    QStringList texts;
    for (int id = form::FirstWinning; id <= form::FirstWinning + 5; ++id)
        texts << app.text(id);
    return texts;
}

QStringList countFields(CAppHarness& app) {
    // Reads the five winner-count fields, one per rank from 1 to 5, whose ids are consecutive.
    QStringList texts;
    for (int id = form::FirstWinners; id <= form::FirstWinners + 4; ++id)
        texts << app.text(id);
    return texts;
}

void putNumbers(CAppHarness& app, const QStringList& main, const QString& bonus) {
    // QStringList::value returns an empty string past the end of the list, so a list shorter than
    // six leaves the rest of the fields blank.
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, main.value(i));
    app.put(form::Bonus, bonus);
}

} // namespace

// Each slot builds its own CAppHarness, so no form, document or INI file carries over from one
// test function to the next.
class TestJudge : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void judgesTypedNumbersAndShowsWinnersByRank();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void emptyPatternListIsRefused();
    void drawNumberAloneDownloadsThenJudges();
    void aDrawTheRecordHoldsNeedsNoDownload();
    void menuDownloadFillsTheFieldsWithoutJudging();
    void downloadAddsToTheResultsRecordOrSaysWhyNot();
    void downloadRefusalsAndAFlagThatDoesNotLinger();
    void drawNotFoundAndNetworkFailures();
    void secondDownloadWhileOneRunsIsIgnored();
};

// Runs once before all the test functions, so every download in this file runs with the proxy
// environment already cleared.
void TestJudge::initTestCase() {
    tsumugi::test::clearProxyEnvironment();
}

void TestJudge::judgesTypedNumbersAndShowsWinnersByRank() {
    CAppHarness app;
    // Seven ticked numbers give C(7,6) = 7 patterns. The one without 43 is 03 09 14 22 31 40.
    app.tick({3, 9, 14, 22, 31, 40, 43});
    app.generate();
    // One prize is typed with commas and one without. The 2等 amount of 60,000,000 below shows that
    // both are read as numbers.
    app.type(form::FirstPrize, QStringLiteral("200,000,000"));
    app.type(form::FirstPrize + 1, QStringLiteral("10000000"));
    app.type(form::DrawNumber, QStringLiteral("99"));
    // The numbers go in unsorted, and one without a leading zero. The document keeps them as
    // typed: its first winning text is "40".
    putNumbers(app,
               {QStringLiteral("40"), QStringLiteral("03"), QStringLiteral("9"), QStringLiteral("14"),
                QStringLiteral("22"), QStringLiteral("31")},
               QStringLiteral("43"));

    // The judgement runs as a job, so the buttons are checked before waitForDone, while it is
    // still running.
    app.click(form::Judge);
    // The six buttons stay disabled until the completion has run.
    for (int id : {form::Judge, form::Create, form::Reset, form::Extract, form::Delete, form::AxisExtract})
        QVERIFY2(!app.ctl<QPushButton>(id)->isEnabled(), qPrintable(QString::number(id)));
    app.view().jobs().waitForDone();

    // The pattern without 43 matches all six numbers, giving 1等. Each of the other six holds 43,
    // the bonus, and five of the winning numbers, giving 2等. Hence 1 and 6; the total is
    // 200,000,000 + 6 × 10,000,000 = 260,000,000.
    QCOMPARE(countFields(app), (QStringList{u"1"_s, u"6"_s, u"0"_s, u"0"_s, u"0"_s}));
    QCOMPARE(app.text(form::FirstAmount), QStringLiteral("200,000,000"));
    QCOMPARE(app.text(form::FirstAmount + 1), QStringLiteral("60,000,000"));
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("260,000,000"));
    QCOMPARE(app.text(form::State), Judged);
    QVERIFY(app.ctl<QRadioButton>(form::PaneResult)->isChecked());
    for (int id : {form::Judge, form::Create, form::Reset, form::Extract, form::Delete, form::AxisExtract})
        QVERIFY2(app.ctl<QPushButton>(id)->isEnabled(), qPrintable(QString::number(id)));

    const QStringList lines = paneLines(app.view());
    // The pane opens with an empty line and the rank header. Each hit is listed with a five-digit
    // serial and bracketed two-digit numbers.
    QCOMPARE(lines.mid(0, 3), (QStringList{u""_s, u"<1等>"_s, u"00001:  [03] [09] [14] [22] [31] [40] "_s}));
    QCOMPARE(lines.at(4), QStringLiteral("<2等>"));
    QCOMPARE(lines.at(5), QStringLiteral("00002:  [03] [09] [14] [22] [31] [43] "));
    // A rank with no hits ends the pane with なし under its header.
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{u"<5等>"_s, u"なし"_s}));

    const tsumugi::CDocument& doc = app.doc();
    // One rank per pattern, in list order: the first pattern is the 1等 one, and the other six are
    // 2等.
    QCOMPARE(doc.m_prizeRanks, (tsumugi::NumberList{1, 2, 2, 2, 2, 2, 2}));
    QCOMPARE(doc.m_winnerCount, (std::array<std::int32_t, 5>{1, 6, 0, 0, 0}));
    QCOMPARE(doc.m_winningNumberText[0], std::string("40"));
    QCOMPARE(doc.m_bonusNumberText, std::string("43"));
    QCOMPARE(doc.m_drawNumberText, std::string("99"));
    // Index 5 holds the total, one past the five per-rank amounts.
    QCOMPARE(doc.m_winAmountText[5], std::string("260,000,000"));
    QVERIFY(doc.isModified());
    QVERIFY(app.messages.shown.empty());
}

void TestJudge::checksInTheirOrder_data() {
    QTest::addColumn<QString>("draw");
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("message");
    // The range message and the repeat message. Which one appears shows which check failed first.
    const QString range = QStringLiteral("数字が正しく入力されていません。");
    const QString repeat = QStringLiteral("入力された数字に重複があります。");
    QTest::newRow("repeated main") << u""_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"5"_s}
                                   << u"7"_s << repeat;
    QTest::newRow("bonus among the main")
        << u""_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s} << u"6"_s << repeat;
    QTest::newRow("bonus 0") << u""_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s} << u"0"_s
                             << range;
    QTest::newRow("bonus missing") << u""_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}
                                   << u""_s << range;
    // 44 is both out of range and repeated. The range message wins, so ranges are checked before
    // repeats.
    QTest::newRow("range before repeats")
        << u""_s << QStringList{u"44"_s, u"44"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s} << u"7"_s << range;
    // With a main field filled, the typed numbers are judged instead of downloading draw 155, and
    // the blank fields fail the range check.
    QTest::newRow("draw and one main field: judged, not downloaded")
        << u"155"_s << QStringList{u"1"_s, u""_s, u""_s, u""_s, u""_s, u""_s} << u""_s << range;
}

void TestJudge::checksInTheirOrder() {
    QFETCH(QString, draw);
    QFETCH(QStringList, main);
    QFETCH(QString, bonus);
    QFETCH(QString, message);
    CAppHarness app;
    app.tick({3, 9, 14, 22, 31, 40, 43});
    app.generate();
    app.put(form::DrawNumber, draw);
    putNumbers(app, main, bonus);
    app.click(form::Judge);
    QCOMPARE(app.messages.texts(), QStringList{message});
    // Every refused row shows exactly one warning, no job starts, and the state stays as the
    // generation left it.
    QCOMPARE(app.messages.shown.front().icon, CMessageRecorder::Icon::Warning);
    QVERIFY(!app.view().jobs().isRunning());
    QVERIFY(app.doc().m_prizeRanks.empty());
    QVERIFY(app.ctl<QPushButton>(form::Judge)->isEnabled());
    QCOMPARE(app.text(form::State), QStringLiteral("パターン作成終了"));
    // A repeat is found after the texts went into the document; a range error before.
    const bool copied = message.startsWith(QStringLiteral("入力された数字"));
    // Example: the "bonus 0" row fails the range check with bonus "0", so the document's bonus
    // text must differ from "0". The "bonus among the main" row fails on a repeat, so its "6" must
    // already be in the document.
    QCOMPARE(app.doc().m_bonusNumberText == bonus.toStdString(), copied || bonus.isEmpty());
}

void TestJudge::emptyPatternListIsRefused() {
    CAppHarness app;
    // The button is disabled without patterns; the handler refuses all the same.
    QVERIFY(!app.ctl<QPushButton>(form::Judge)->isEnabled());
    // Enabled by hand only to reach the handler's own check for an empty list.
    app.ctl<QPushButton>(form::Judge)->setEnabled(true);
    putNumbers(app, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}, QStringLiteral("7"));
    app.click(form::Judge);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("パターンを作成してください。")});
}

void TestJudge::drawNumberAloneDownloadsThenJudges() {
    HttpTestServer server(pageWith155);
    CAppHarness app;
    // The harness's record stops at 154, so draw 155 has to come from the server. The next test
    // gets the same draw without one.
    app.recordUpTo(154);
    setResultsHost(app, QString::fromStdString(server.hostSetting()));
    app.tick({5, 6, 7, 18, 22, 27, 41});
    app.generate();
    app.type(form::DrawNumber, QStringLiteral("155"));
    app.put(form::Bonus, QStringLiteral("12")); // the bonus field does not stop the download

    app.click(form::Judge);
    QCOMPARE(app.text(form::State), Connecting);
    // The typed bonus is cleared as soon as the download starts, before any reply arrives.
    QCOMPARE(app.text(form::Bonus), QString());
    // QTRY polls while the event loop runs, letting the download and the judgement that follows it
    // complete.
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), Judged, 20000);

    QCOMPARE(mainFields(app), (QStringList{u"05"_s, u"06"_s, u"07"_s, u"18"_s, u"22"_s, u"27"_s}));
    QCOMPARE(app.text(form::Bonus), QStringLiteral("41"));
    QCOMPARE(app.text(form::FirstPrize), QStringLiteral("42,285,800"));
    QCOMPARE(app.text(form::FirstPrize + 4), QStringLiteral("1,000"));
    QCOMPARE(countFields(app), (QStringList{u"1"_s, u"6"_s, u"0"_s, u"0"_s, u"0"_s}));
    // The 2等 prize of 17,564,700 times 6 winners gives 105,388,200. Adding the 1等 prize of
    // 42,285,800 gives the total of 147,674,000.
    QCOMPARE(app.text(form::FirstAmount + 1), QStringLiteral("105,388,200"));
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("147,674,000"));
    QVERIFY(app.ctl<QRadioButton>(form::PaneResult)->isChecked());
    QCOMPARE(paneLines(app.view()).at(2), QStringLiteral("00001:  [05] [06] [07] [18] [22] [27] "));
    QCOMPARE(app.doc().m_winningNumberText[5], std::string("27"));
    QCOMPARE(app.doc().m_prizeAmountText[1], std::string("17,564,700"));
    QCOMPARE(app.doc().m_drawNumberText, std::string("155"));
    QVERIFY(app.messages.shown.empty());

    // A single request, for the current month's page, is enough because that page already holds
    // draw 155.
    const auto paths = server.paths();
    QCOMPARE(paths.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(paths.front()), currentMonthPage());
    QCOMPARE(server.userAgents().front(), std::string("DidevoRA"));
}

// With no results host at all: the record's numbers and prizes (該当なし where nobody won)
// fill the fields; a prize typed for the judgement stands, and a document judged for another
// draw takes the new draw's prizes.
void TestJudge::aDrawTheRecordHoldsNeedsNoDownload() {
    CAppHarness app;
    // The empty INI leaves no host, so the numbers and prizes can only come from the record.
    setResultsHost(app, QString());
    app.tick({5, 6, 7, 18, 22, 27, 41});
    app.generate();
    app.type(form::DrawNumber, QStringLiteral("155"));
    app.type(form::FirstPrize + 1, QStringLiteral("1"));
    app.click(form::Judge);
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), Judged, 20000);
    QCOMPARE(mainFields(app), (QStringList{u"05"_s, u"06"_s, u"07"_s, u"18"_s, u"22"_s, u"27"_s}));
    QCOMPARE(app.text(form::Bonus), QStringLiteral("41"));
    QCOMPARE(app.text(form::FirstPrize), QStringLiteral("42,285,800"));
    QCOMPARE(app.text(form::FirstPrize + 1), QStringLiteral("1"));
    QCOMPARE(countFields(app), (QStringList{u"1"_s, u"6"_s, u"0"_s, u"0"_s, u"0"_s}));
    // The typed 2等 prize of 1 stands over the record's: 42,285,800 + 6 × 1 = 42,285,806.
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("42,285,806"));
    QCOMPARE(app.doc().m_prizeAmountText[0], std::string("42,285,800"));
    QVERIFY(app.messages.shown.empty());

    // 第131回 (06 30 33 34 40 43, bonus 01): nobody won 1等.
    app.type(form::DrawNumber, QStringLiteral("131"));
    // The main fields are cleared because a filled main field would make Judge use the typed
    // numbers instead of looking up draw 131.
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, QString());
    app.click(form::Judge);
    // The draw text changes before the judgement ends, so the test waits for the job as well
    // before it reads the fields.
    QTRY_COMPARE_WITH_TIMEOUT(app.doc().m_drawNumberText, std::string("131"), 20000);
    app.view().jobs().waitForDone();
    QCOMPARE(mainFields(app), (QStringList{u"06"_s, u"30"_s, u"33"_s, u"34"_s, u"40"_s, u"43"_s}));
    QCOMPARE(app.text(form::FirstPrize), QStringLiteral("該当なし"));
    // The 1 typed earlier is replaced by draw 131's prize, because the document had been judged
    // for another draw.
    QCOMPARE(app.text(form::FirstPrize + 1), QStringLiteral("57,762,100"));
    QVERIFY(app.messages.shown.empty());
}

void TestJudge::menuDownloadFillsTheFieldsWithoutJudging() {
    HttpTestServer server(pageWith155);
    CAppHarness app;
    setResultsHost(app, QString::fromStdString(server.hostSetting()));
    app.tick({5, 6, 7, 18, 22, 27, 41});
    app.generate();
    app.type(form::DrawNumber, QStringLiteral("155"));
    putNumbers(app, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}, QStringLiteral("7"));

    // A menu download only fills the fields. The winner counts stay at zero and no ranks are made
    // until Judge is pressed.
    app.trigger(cmd::DownloadResults);
    // The old numbers go at once; no control is disabled.
    QCOMPARE(mainFields(app), (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}));
    QCOMPARE(app.text(form::State), Connecting);
    QVERIFY(app.ctl<QPushButton>(form::Judge)->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), Downloaded, 20000);
    QCOMPARE(mainFields(app), (QStringList{u"05"_s, u"06"_s, u"07"_s, u"18"_s, u"22"_s, u"27"_s}));
    QCOMPARE(app.text(form::FirstPrize + 2), QStringLiteral("431,500"));
    QCOMPARE(countFields(app), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}));
    QVERIFY(app.doc().m_prizeRanks.empty());

    // Now judged with the downloaded numbers, as typed ones.
    app.click(form::Judge);
    app.view().jobs().waitForDone();
    QCOMPARE(countFields(app), (QStringList{u"1"_s, u"6"_s, u"0"_s, u"0"_s, u"0"_s}));
}

void TestJudge::downloadAddsToTheResultsRecordOrSaysWhyNot() {
    // 第2100回 is not in the shipped record; this page's 第156回 is not the published one.
    std::vector<tsumugi::test::PublishedDraw> draws{tsumugi::test::drawsPastTheShippedPrizes()[1]};
    draws[0].prizes[0].clear();
    // A copy with the same numbers under draw 156, which the record already holds with other
    // numbers.
    draws.push_back(draws[0]);
    draws[1].draw = 156;
    const std::string page = tsumugi::test::monthPage(draws, 2026, 5);
    HttpTestServer server([&page](const std::string&) {
        return HttpReply{200, page, HttpReply::Mode::Complete, {}};
    });
    CAppHarness app;
    setResultsHost(app, QString::fromStdString(server.hostSetting()));
    // The record the download writes to, in the harness folder rather than the shipped one.
    const std::filesystem::path store = std::filesystem::path(app.folder().toStdString()) / "data" /
                                        "Tsumugi" / tsumugi::ResultsStoreFileName;

    app.type(form::DrawNumber, QStringLiteral("2100"));
    app.trigger(cmd::DownloadResults);
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), Downloaded, 20000);
    QVERIFY(app.messages.shown.empty());
    const tsumugi::ResultsRecord recorded = tsumugi::loadResultsRecord({}, store);
    QVERIFY(recorded.find(2100));
    QCOMPARE(
        QString::fromStdString(tsumugi::resultsListLine(*recorded.find(2100))),
        u"2100 2026-05-11 02,09,17,23,31,43 bonus=05 winners=0,?,?,?,? prizes=0,10000000,500000,9000,1000 "
        u"carryover=?"_s);

    // The form takes what the page says, as always; the record keeps its own and says so.
    app.type(form::DrawNumber, QStringLiteral("156"));
    app.trigger(cmd::DownloadResults);
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), Downloaded, 20000);
    QCOMPARE(mainFields(app), (QStringList{u"02"_s, u"09"_s, u"17"_s, u"23"_s, u"31"_s, u"43"_s}));
    QCOMPARE(app.messages.texts(),
             QStringList{QString::fromStdString(
                 tsumugi::results_text::downloadConflictText(156, tsumugi::results_text::OtherNumbers))});
    QCOMPARE(app.messages.shown.front().icon, CMessageRecorder::Icon::Warning);
    // The stored entry for 156 still equals the shipped one, loaded with an empty path, even
    // though the form shows the page's numbers.
    QCOMPARE(tsumugi::loadResultsRecord({}, store).find(156)->numbers,
             tsumugi::loadResultsRecord({}, {}).find(156)->numbers);
}

void TestJudge::downloadRefusalsAndAFlagThatDoesNotLinger() {
    HttpTestServer server(pageWith155);
    CAppHarness app;
    setResultsHost(app, QString::fromStdString(server.hostSetting()));
    app.tick({5, 6, 7, 18, 22, 27, 41});
    app.generate();

    app.trigger(cmd::DownloadResults);
    // A menu download with no draw number is refused before any request is made.
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("開催回を入力してください。")});
    app.messages.clear();
    app.type(form::DrawNumber, QStringLiteral("0"));
    app.click(form::Judge); // 結果判定 would download first, but draw 0 is refused
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("入力された値は正しくありません。")});
    QCOMPARE(app.messages.shown.front().icon, CMessageRecorder::Icon::Warning);
    // Neither refusal sent anything to the server.
    QVERIFY(server.paths().empty());

    // A later download from the menu is not followed by a judgement.
    app.messages.clear();
    app.type(form::DrawNumber, QStringLiteral("155"));
    app.trigger(cmd::DownloadResults);
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), Downloaded, 20000);
    // The short wait gives a judgement from the refused Judge click the chance to run. The state
    // stays at Downloaded, so none does.
    QTest::qWait(50);
    QCOMPARE(app.text(form::State), Downloaded);
    QVERIFY(app.doc().m_prizeRanks.empty());
    QVERIFY(app.messages.shown.empty());
}

void TestJudge::drawNotFoundAndNetworkFailures() {
    {
        HttpTestServer server([](const std::string&) { return HttpReply::notFound(); });
        CAppHarness app;
        app.recordUpTo(154);
        setResultsHost(app, QString::fromStdString(server.hostSetting()));
        app.tick({5, 6, 7, 18, 22, 27, 41});
        app.generate();
        app.type(form::DrawNumber, QStringLiteral("155"));
        app.click(form::Judge);
        QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), DownloadFailed, 20000);
        // One request per month, from the current month back through the previous year. For
        // example, month 5 gives 5 + 12 = 17 requests.
        QCOMPARE(server.paths().size(), std::size_t(tsumugi::currentLocalYearMonth().month + 12));
        QCOMPARE(mainFields(app), (QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}));
        QCOMPARE(app.text(form::FirstPrize), QString());
        QVERIFY(app.doc().m_prizeRanks.empty());
        // A draw that is not found is reported only in the State field, with no message box and no
        // fields filled.
        QVERIFY(app.messages.shown.empty());
    }
    {
        // Nothing listens on the port: the library's text in a plain box.
        int port = 0;
        {
            // The probe takes a port and releases it when it is destroyed at the closing brace.
            // The test then expects nothing to be listening on it.
            HttpTestServer probe([](const std::string&) { return HttpReply::notFound(); });
            port = probe.port();
        }
        CAppHarness app;
        setResultsHost(app, QStringLiteral("127.0.0.1:%1").arg(port));
        app.type(form::DrawNumber, QStringLiteral("155"));
        app.trigger(cmd::DownloadResults);
        QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), DownloadFailed, 20000);
        QCOMPARE(app.messages.shown.size(), std::size_t{1});
        // The network library's own text appears in a box with the plain icon, not the warning
        // one.
        QCOMPARE(app.messages.shown.front().icon, CMessageRecorder::Icon::Plain);
        QVERIFY(!app.messages.shown.front().text.isEmpty());
    }
    {
        // No host set: the message names the setting.
        CAppHarness app;
        // No Download section, so the download fails with the text that names the missing setting.
        setResultsHost(app, QString());
        app.type(form::DrawNumber, QStringLiteral("155"));
        app.trigger(cmd::DownloadResults);
        QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), DownloadFailed, 20000);
        QCOMPARE(app.messages.texts(), QStringList{QString::fromUtf8(tsumugi::drawdb_text::NoHost)});
    }
}

void TestJudge::secondDownloadWhileOneRunsIsIgnored() {
    // In Stall mode the server accepts the request but never finishes the reply, so the first
    // download stays at Connecting.
    HttpTestServer server([](const std::string&) { return HttpReply{200, "", HttpReply::Mode::Stall, {}}; });
    QElapsedTimer closing;
    {
        CAppHarness app;
        setResultsHost(app, QString::fromStdString(server.hostSetting()));
        app.type(form::DrawNumber, QStringLiteral("155"));
        app.trigger(cmd::DownloadResults);
        // Waits until the first request has reached the server before trying the two further
        // downloads.
        QTRY_COMPARE_WITH_TIMEOUT(server.paths().size(), std::size_t{1}, 5000);
        app.trigger(cmd::DownloadResults);
        app.type(form::DrawNumber, QStringLiteral("156"));
        app.trigger(cmd::DownloadResults);
        QTest::qWait(300);
        // Neither later download, not even the one for another draw, sent a request or showed a
        // message.
        QCOMPARE(server.paths().size(), std::size_t{1});
        QCOMPARE(app.text(form::State), Connecting);
        QVERIFY(app.messages.shown.empty());
        // Times only the harness destructor at the closing brace, with the download still stalled.
        closing.start();
    }
    // The window went away under a stalled download without waiting out its timeout.
    QVERIFY(closing.elapsed() < 10000);
}

QTEST_MAIN(TestJudge)
#include "tst_judge.moc"

// 収支 in the program: 収支に記録 before and after the judgement, the question before a
// replacement, the window's entries, year filter, totals, charts, delete and export, and a
// ledger file that is not ours.
#include "common/files.h"
#include "common/sjis.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"
#include "results/results_record.h"
#include "support/chart_axes_check.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/ledger/ledger_commands.h"
#include "ui/ledger/ledger_window.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableView>
#include <fstream>

using namespace Qt::Literals::StringLiterals;
using tsumugi::test::CAppHarness;
using namespace tsumugi::ui::ids;
namespace fs = std::filesystem;

namespace {

fs::path folderOf(CAppHarness& app) {
    return fs::path(app.folder().toStdString());
}

// The ledger goes beside the user's data, here the test's own folder.
void useFolderForLedger(CAppHarness& app) {
    app.view().setDataFolders({folderOf(app), {}, folderOf(app)});
}

std::vector<tsumugi::LedgerEntry> storedEntries(CAppHarness& app) {
    auto store =
        tsumugi::LedgerStore::open(app.view().ledgerPath(), tsumugi::LedgerStore::Open::ExistingOnly);
    if (!store.ok())
        return {};
    auto entries = store->entries();
    return entries.ok() ? *entries : std::vector<tsumugi::LedgerEntry>{};
}

// Seven numbers: the seven tickets of every six of them, saved as week.tsg.
void savedWeek(CAppHarness& app) {
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    app.files.names.push_back(app.folder() + u"/week.tsg"_s);
    app.trigger(cmd::FileSave);
}

} // namespace

class TestLedger : public QObject {
    Q_OBJECT
private slots:
    void recordsBeforeAndAfterTheJudgement();
    void theWindowShowsFiltersDeletesAndExports();
    void aForeignLedgerIsReportedAndKept();
    void aWinWithoutPrizesIsNotKnownAndTheExportKeepsTheLedger();
    void anEntryWaitingForPrizesIsCompletedOnOpening();
};

void TestLedger::recordsBeforeAndAfterTheJudgement() {
    CAppHarness app;
    QVERIFY(app.started());
    useFolderForLedger(app);
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    // An unsaved document has no file to be known by.
    app.click(form::RecordLedger);
    QCOMPARE(app.messages.texts(), QStringList{u"収支に記録するには、先に文書を保存してください。"_s});
    app.messages.clear();
    app.files.names.push_back(app.folder() + u"/week.tsg"_s);
    app.trigger(cmd::FileSave);

    // Bought for 第1900回, not drawn yet.
    app.put(form::DrawNumber, u"1900"_s);
    app.click(form::RecordLedger);
    QCOMPARE(app.messages.texts(), QStringList{u"収支に記録しました。"_s});
    auto entries = storedEntries(app);
    QCOMPARE(entries.size(), 1u);
    QCOMPARE(entries[0].drawNumber, std::int64_t{1900});
    QVERIFY(!entries[0].judged);
    QCOMPARE(entries[0].cost, std::int64_t{1400});
    QCOMPARE(QString::fromStdString(entries[0].documentPath), app.folder() + u"/week.tsg"_s);

    // Judged: two 3等 and five 4等; recording completes the waiting entry without a question.
    const QStringList main{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"8"_s};
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, main[i]);
    app.put(form::Bonus, u"9"_s);
    app.type(form::FirstPrize + 2, u"500000"_s);
    app.type(form::FirstPrize + 3, u"9000"_s);
    app.messages.clear();
    app.click(form::Judge);
    app.view().jobs().waitForDone();
    app.click(form::RecordLedger);
    QCOMPARE(app.messages.questions, QStringList());
    QCOMPARE(app.messages.texts(), QStringList{u"収支に記録しました。"_s});
    entries = storedEntries(app);
    QCOMPARE(entries.size(), 1u);
    QVERIFY(entries[0].judged);
    QCOMPARE(entries[0].won, std::int64_t{1045000});
    QCOMPARE(entries[0].winners[2], std::int64_t{2});
    QCOMPARE(entries[0].winners[3], std::int64_t{5});

    // Again: asked first; No keeps the entry as it was, Yes replaces it in place.
    app.messages.clear();
    app.type(form::FirstPrize + 3, u"8000"_s);
    app.click(form::RecordLedger);
    QCOMPARE(app.messages.questions,
             QStringList{u"第1900回の week.tsg はすでに記録されています。\n置き換えますか？"_s});
    QCOMPARE(storedEntries(app)[0].won, std::int64_t{1045000});
    app.messages.clear();
    app.messages.answers.push_back(QMessageBox::Yes);
    app.click(form::RecordLedger);
    entries = storedEntries(app);
    QCOMPARE(entries.size(), 1u);
    QCOMPARE(entries[0].won, std::int64_t{1040000});
}

void TestLedger::theWindowShowsFiltersDeletesAndExports() {
    CAppHarness app;
    QVERIFY(app.started());
    useFolderForLedger(app);
    savedWeek(app);
    app.put(form::DrawNumber, u"1900"_s);
    app.click(form::RecordLedger);
    // Another program (tsumugi-cli) records meanwhile: an older judged purchase.
    {
        auto store = tsumugi::LedgerStore::open(app.view().ledgerPath());
        QVERIFY(store.ok());
        tsumugi::LedgerEntry old;
        old.drawNumber = 1500;
        old.documentPath = "/old/2020.tsg";
        old.documentName = "2020.tsg";
        old.tickets = 10;
        old.cost = 2000;
        old.judged = true;
        old.winners = {0, 0, 0, 0, 1};
        old.amounts = {0, 0, 0, 0, 1000};
        old.won = 1000;
        old.recordedAt = "2020-07-03 20:00:00";
        QVERIFY(store->add({old}, false).ok());
    }
    app.messages.clear();

    QVERIFY(app.enabled(cmd::Ledger));
    app.trigger(cmd::Ledger);
    tsumugi::ui::CLedgerWindow* window = app.frame().ledger()->window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->shownEntries().size(), 2u);
    QCOMPARE(window->summary().spent, std::int64_t{3400});
    QCOMPARE(window->summary().won, std::int64_t{1000});
    auto* totals = window->findChild<QLabel*>(tsumugi::test::ctlName(ledger::Totals));
    QVERIFY2(totals->text().contains(u"2件　購入額 3,400円　当選金額 1,000円　収支 -2,400円　回収率 29.4%"_s),
             qPrintable(totals->text()));
    QVERIFY(totals->text().contains(u"（未判定 1件）"_s));
    QVERIFY(totals->text().contains(u"最高当選：第1500回 2020.tsg 5等 1,000円"_s));

    // The running balance, point by point; the months' spending.
    auto* balance = qobject_cast<QLineSeries*>(window->balanceChart()->series().value(0));
    QVERIFY(balance);
    QCOMPARE(balance->points(), (QList<QPointF>{{1500, -1000}, {1900, -2400}}));
    auto* bars = qobject_cast<QBarSeries*>(window->monthChart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->barSets().value(0)->count(), 2);
    QCOMPARE(bars->barSets().value(0)->at(0), 2000.0);
    QCOMPARE(bars->barSets().value(0)->at(1), 1400.0);
    // Round ticks, none read twice, and 円 never on its side.
    QCOMPARE(tsumugi::test::axisFaults(*window->balanceChart()), QStringList());
    QCOMPARE(tsumugi::test::axisFaults(*window->monthChart()), QStringList());
    QVERIFY(balance->name().contains(u"円"_s));
    // The charts are no Tab stops: the list beside them holds the entries they are drawn from.
    for (QChartView* view : window->findChildren<QChartView*>())
        QCOMPARE(view->focusPolicy(), Qt::NoFocus);

    // Sorted by a column as the user clicks it: by cost, the larger first.
    auto* table = window->findChild<QTableView*>(tsumugi::test::ctlName(ledger::List));
    table->sortByColumn(6, Qt::DescendingOrder);
    QCOMPARE(table->model()->index(0, 3).data().toString(), u"2020.tsg"_s);
    table->sortByColumn(6, Qt::AscendingOrder);
    QCOMPARE(table->model()->index(0, 3).data().toString(), u"week.tsg"_s);

    // One year only: the year's entries and totals.
    auto* years = window->findChild<QComboBox*>(tsumugi::test::ctlName(ledger::Year));
    QCOMPARE(years->count(), 3);
    window->showYear(2020);
    QCOMPARE(window->shownEntries().size(), 1u);
    // One draw: its axis is not one number printed five times.
    QCOMPARE(tsumugi::test::axisFaults(*window->balanceChart()), QStringList());
    QCOMPARE(window->summary().spent, std::int64_t{2000});
    QCOMPARE(table->model()->rowCount(), 1);

    // The export writes what is shown, in Shift_JIS with CR LF.
    app.files.names.push_back(app.folder() + u"/収支.csv"_s);
    tsumugi::test::click(*window, ledger::CsvExport);
    const std::string csv = tsumugi::readFileBytes(folderOf(app) / "収支.csv");
    QCOMPARE(csv, tsumugi::utf8ToCp932(tsumugi::ledgerCsv(window->shownEntries())));
    QVERIFY(csv.find("\r\n") != std::string::npos);

    // Delete asks first; No keeps the entry, Yes removes it from the file.
    window->showYear(0);
    table->selectRow(0);
    tsumugi::test::click(*window, ledger::Delete);
    QCOMPARE(app.messages.questions.size(), 1);
    QVERIFY(app.messages.questions[0].endsWith(u"の記録を削除しますか？"_s));
    QCOMPARE(storedEntries(app).size(), 2u);
    app.messages.answers.push_back(QMessageBox::Yes);
    table->selectRow(0);
    tsumugi::test::click(*window, ledger::Delete);
    QCOMPARE(storedEntries(app).size(), 1u);
    QCOMPARE(window->shownEntries().size(), 1u);
}

void TestLedger::aForeignLedgerIsReportedAndKept() {
    CAppHarness app;
    QVERIFY(app.started());
    useFolderForLedger(app);
    const fs::path path = app.view().ledgerPath();
    std::ofstream(path, std::ios::binary) << "my own notes, not a ledger\n";
    const std::string before = tsumugi::readFileBytes(path);
    const QString message =
        QString::fromStdString(tsumugi::ledger_text::notALedgerText(path.filename().string()));

    app.trigger(cmd::Ledger);
    QCOMPARE(app.messages.texts(), QStringList{message});
    tsumugi::ui::CLedgerWindow* window = app.frame().ledger()->window();
    QVERIFY(window->shownEntries().empty());
    QVERIFY(!window->findChild<QPushButton*>(tsumugi::test::ctlName(ledger::CsvExport))->isEnabled());
    window->close();

    savedWeek(app);
    app.put(form::DrawNumber, u"12"_s);
    app.messages.clear();
    app.click(form::RecordLedger);
    QCOMPARE(app.messages.texts(), QStringList{message});
    QCOMPARE(tsumugi::readFileBytes(path), before);
}

// Judged against typed numbers without prizes for a draw whose prizes the results record
// lacks: the row says 未確定, the totals count it, and the best win is that row's rank. The
// export refuses the ledger itself.
void TestLedger::aWinWithoutPrizesIsNotKnownAndTheExportKeepsTheLedger() {
    CAppHarness app;
    QVERIFY(app.started());
    useFolderForLedger(app);
    savedWeek(app);
    app.put(form::DrawNumber, u"2090"_s);
    const QStringList main{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"8"_s};
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, main[i]);
    app.put(form::Bonus, u"9"_s);
    app.click(form::Judge);
    app.view().jobs().waitForDone();
    app.messages.clear();
    app.click(form::RecordLedger);
    QCOMPARE(app.messages.texts(), QStringList{u"収支に記録しました。"_s});
    const auto entries = storedEntries(app);
    QCOMPARE(entries.size(), 1u);
    QVERIFY(entries[0].judged);
    QVERIFY(!entries[0].won.has_value());
    QCOMPARE(entries[0].winners[2], std::int64_t{2});

    app.trigger(cmd::Ledger);
    tsumugi::ui::CLedgerWindow* window = app.frame().ledger()->window();
    QVERIFY(window);
    auto* table = window->findChild<QTableView*>(tsumugi::test::ctlName(ledger::List));
    QCOMPARE(table->model()->index(0, 7).data().toString(), u"未確定"_s);
    QCOMPARE(table->model()->index(0, 8).data().toString(), u"3等"_s);
    auto* totals = window->findChild<QLabel*>(tsumugi::test::ctlName(ledger::Totals));
    QVERIFY2(totals->text().contains(u"（当選金額未確定 1件）"_s), qPrintable(totals->text()));
    QVERIFY2(totals->text().contains(u"最高当選：第2090回 week.tsg 3等 未確定"_s),
             qPrintable(totals->text()));

    const fs::path ledgerPath = app.view().ledgerPath();
    const std::string before = tsumugi::readFileBytes(ledgerPath);
    app.messages.clear();
    app.files.names.push_back(QString::fromStdString(ledgerPath.string()));
    tsumugi::test::click(*window, ledger::CsvExport);
    QCOMPARE(app.messages.texts(),
             QStringList{QString::fromStdString(tsumugi::ledger_text::exportOverStoreText(
                 ledgerPath.filename().string(), tsumugi::ledger_text::TheLedger))});
    QCOMPARE(tsumugi::readFileBytes(ledgerPath), before);
}

// Draw 2090 judged from the record, which has its numbers but not yet its prizes: the entry
// waits. Once the player's results store has the prizes, opening the window completes it,
// in the file too, and the window says where its amounts come from.
void TestLedger::anEntryWaitingForPrizesIsCompletedOnOpening() {
    CAppHarness app;
    QVERIFY(app.started());
    useFolderForLedger(app);
    app.tick({2, 3, 6, 9, 24, 36, 5}); // one 1等 and six 2等
    app.generate();
    app.files.names.push_back(app.folder() + u"/late.tsg"_s);
    app.trigger(cmd::FileSave);
    app.type(form::DrawNumber, u"2090"_s);
    app.click(form::Judge);
    app.view().jobs().waitForDone();
    QCOMPARE(app.text(form::FirstWinning), u"02"_s);
    app.messages.clear();
    app.click(form::RecordLedger);
    QCOMPARE(app.messages.texts(), QStringList{u"収支に記録しました。"_s});
    QCOMPARE(storedEntries(app).size(), 1u);
    QVERIFY(storedEntries(app)[0].waitsForPrizes());
    QCOMPARE(storedEntries(app)[0].drawDate, std::string("2026-04-02"));

    const fs::path store = folderOf(app) / tsumugi::ResultsStoreFileName;
    tsumugi::ResultsRecord record = tsumugi::loadResultsRecord({folderOf(app), {}, {}}, store);
    tsumugi::DrawResult late = *record.find(2090);
    late.winners = {1, 8, 300, 15000, 250000};
    late.prizes = {300000000, 9000000, 300000, 7000, 1000};
    QVERIFY(tsumugi::mergeIntoStore(store, record, {late}).ok());

    app.messages.clear();
    app.trigger(cmd::Ledger);
    tsumugi::ui::CLedgerWindow* window = app.frame().ledger()->window();
    QCOMPARE(window->shownEntries().size(), 1u);
    QVERIFY2(app.messages.shown.empty(), qPrintable(app.messages.texts().join(u'|')));
    QCOMPARE(window->shownEntries()[0].won, std::optional<std::int64_t>(354000000));
    QCOMPARE(storedEntries(app)[0].won, std::optional<std::int64_t>(354000000));
    const QString source = window->findChild<QLabel*>(tsumugi::test::ctlName(ledger::ResultsSource))->text();
    QCOMPARE(source, u"抽選結果の記録：第2099回まで（当選金額が不明な回：13回）"_s);
    window->close();
}

QTEST_MAIN(TestLedger)
#include "tst_ledger.moc"

// データベースの管理 (dialog 147, command 148): the list, 追加 and 変更 with their messages,
// DL and 自動更新 against a results server the test runs on 127.0.0.1, closing during a
// download, CSV取込, the main form's flags, and the results-server setting (command 171).
#include "support/ui_harness.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>
#include <atomic>
#include <fstream>

// Defined before the test-support includes that follow it. The path is joined by adjacent
// string-literal concatenation, so TSUMUGI_SOURCE_DIR has to expand to a string literal.
#define TSUMUGI_FIXTURES_DIR TSUMUGI_SOURCE_DIR "/tests/fixtures"
#include "../unit/support/http_test_server.h"
#include "../unit/support/loto6_pages.h"
#include "common/files.h"
#include "drawdb/download.h"
#include "drawdb/drawdb_texts.h"
#include "results/results_record.h"
#include "results/results_texts.h"
#include "ui/app/settings_store.h"
#include "ui/database/database_dialog.h"
#include "ui/database/results_host_dialog.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ids.h"

using namespace Qt::Literals::StringLiterals;
using tsumugi::CDrawDatabase;
using tsumugi::DrawRecord;
using tsumugi::test::CAppHarness;
using tsumugi::test::CMessageRecorder;
using tsumugi::test::HttpReply;
using tsumugi::test::HttpTestServer;
using tsumugi::ui::CDatabaseDialog;
using namespace tsumugi::ui::ids;
using tsumugi::test::ctlName;
using tsumugi::test::dlgName;

namespace {

// Turns the UTF-8 message constants (plain char pointers) into QString, so that they can be
// compared with the texts the message recorder captured.
QString t(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The draw database sits directly in the harness's folder, under the library's file name. Every
// dialog built below is given this path, and storeOnDisk reads it back.
std::filesystem::path databaseIn(CAppHarness& app) {
    return std::filesystem::path(app.folder().toStdString()) / tsumugi::DrawDatabaseFileName;
}

// The seventh value becomes the bonus and the first six the main numbers. With the defaults,
// draw("77") is draw 77 with mains 01 to 06 and bonus 07.
DrawRecord draw(const std::string& number,
                std::array<const char*, 7> v = {"01", "02", "03", "04", "05", "06", "07"}) {
    return {number, {v[0], v[1], v[2], v[3], v[4], v[5]}, v[6]};
}

// Saves the draws in exactly the order given, each with the default numbers. A failed QVERIFY here
// returns only from this helper, so the calling test goes on after the failure is recorded.
void writeStore(CAppHarness& app, const std::vector<std::string>& numbers) {
    CDrawDatabase db;
    for (const std::string& n : numbers)
        db.append(draw(n));
    QVERIFY(tsumugi::saveDrawDatabaseFile(db, databaseIn(app)).ok());
}

// Draw numbers first to last inclusive, written in decimal with no padding: (1, 3) stores "1",
// "2", "3". If first is greater than last, the store written is empty.
void writeDraws(CAppHarness& app, int first, int last) {
    std::vector<std::string> numbers;
    for (int d = first; d <= last; ++d)
        numbers.push_back(std::to_string(d));
    writeStore(app, numbers);
}

// Reads the file freshly and separately from any open dialog's list, so comparisons on it show
// what was actually written to disk. The load's result is not checked here.
CDrawDatabase storeOnDisk(CAppHarness& app) {
    CDrawDatabase db;
    tsumugi::loadDrawDatabaseFile(db, databaseIn(app));
    return db;
}

// Truncates and rewrites config/tsumugi.ini with a single [Download] Host= line. An empty host
// writes "Host=" and nothing after it, which is the case noHostRefusesBeforeAnyRequest uses.
void setResultsHost(CAppHarness& app, const std::string& host) {
    QDir().mkpath(app.folder() + u"/config"_s);
    QFile ini(app.folder() + u"/config/tsumugi.ini"_s);
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Download]\nHost=" + QByteArray::fromStdString(host) + "\n");
}

// The dialog's controls by id.
template <class T> T* control(QDialog& dialog, int id) {
    // Looks the widget up by the object name that controlName gives the id. A missing control
    // calls qFatal, which ends the whole test run at once.
    T* widget = dialog.findChild<T*>(tsumugi::ui::controlName(id));
    if (!widget)
        qFatal("no control %d", id);
    return widget;
}
QLineEdit* edit(QDialog& d, int id) {
    return control<QLineEdit>(d, id);
}
void press(QDialog& d, int id) {
    // QAbstractButton::click does nothing on a disabled button, so pressing a disabled command is
    // a no-op. The refusal test depends on this.
    control<QPushButton>(d, id)->click();
}
QStringList fields(QDialog& d) {
    // The draw number, then the six main numbers at consecutive ids from FirstMainNumber, then the
    // bonus: eight texts in the same order that fill takes.
    QStringList texts{edit(d, db::DrawNumber)->text()};
    for (int i = 0; i < 6; ++i)
        texts << edit(d, db::FirstMainNumber + i)->text();
    texts << edit(d, db::Bonus)->text();
    return texts;
}
void fill(QDialog& d, const QStringList& eight) {
    // QStringList::value returns an empty string past the end of the list, so a short list clears
    // the rest. fill(d, {"124"}) sets the draw number and empties the seven number fields.
    edit(d, db::DrawNumber)->setText(eight.value(0));
    for (int i = 0; i < 6; ++i)
        edit(d, db::FirstMainNumber + i)->setText(eight.value(1 + i));
    edit(d, db::Bonus)->setText(eight.value(7));
}
QStringList listRow(QDialog& d, int row) {
    // Display text of the first eight columns: draw number, six main numbers, bonus.
    auto* list = control<QTableView>(d, db::DrawList);
    QStringList texts;
    for (int c = 0; c < 8; ++c)
        texts << list->model()->index(row, c).data().toString();
    return texts;
}
int listRows(QDialog& d) {
    return control<QTableView>(d, db::DrawList)->model()->rowCount();
}
bool commandsEnabled(QDialog& d) {
    // All five commands must be enabled. Close is not among them; tests check it separately.
    for (int id : {db::Add, db::Change, db::Download, db::AutoUpdate, db::CsvImport})
        if (!control<QPushButton>(d, id)->isEnabled())
            return false;
    return true;
}
bool commandsDisabled(QDialog& d) {
    // All five must be disabled. This is not the negation of commandsEnabled: a mix of enabled and
    // disabled makes both helpers return false.
    for (int id : {db::Add, db::Change, db::Download, db::AutoUpdate, db::CsvImport})
        if (control<QPushButton>(d, id)->isEnabled())
            return false;
    return true;
}

// Draws 121 to 123 on every month's page, so the test does not depend on today's date;
// their numbers come from the draw number.
std::vector<tsumugi::test::PublishedDraw> pageDraws() {
    std::vector<tsumugi::test::PublishedDraw> draws;
    // The dates run from 1 to 3 October 2003 (day is d minus 120). The sixth main number is d
    // minus 100, giving 21, 22 and 23, so each draw can be told apart from its numbers.
    for (int d = 121; d <= 123; ++d) {
        tsumugi::test::PublishedDraw p;
        p.draw = d;
        p.year = 2003;
        p.month = 10;
        p.day = d - 120;
        p.main = {1, 2, 3, 4, 5, d - 100};
        p.bonus = 43;
        draws.push_back(p);
    }
    return draws;
}
HttpReply anyMonth(const std::string&) {
    // Every request path gets the same October 2003 page. Whichever month the code asks for, it
    // finds draws 121 to 123 and none after them.
    return {200, tsumugi::test::monthPage(pageDraws(), 2003, 10), HttpReply::Mode::Complete, {}};
}
QStringList fetched(int d) {
    // The fields or row expected once draw d is fetched. fetched(123) gives "123", "01" to "05",
    // "23", "43".
    return {QString::number(d),       u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s,
            QString::number(d - 100), u"43"_s};
}
// The pages' draws are not the published ones the results record holds: it says so, once
// for all the draws of one download.
QString leftOutOfTheRecord(std::initializer_list<int> draws) {
    // One conflict text per draw, in the order given, joined by newlines into the single message
    // that one download shows.
    QStringList texts;
    for (int d : draws)
        texts << QString::fromStdString(
            tsumugi::results_text::downloadConflictText(d, tsumugi::results_text::OtherNumbers));
    return texts.join(u'\n');
}
std::filesystem::path resultsStoreIn(CAppHarness& app) {
    // The player's results store, under data/Tsumugi in the harness folder. The download test
    // asserts that it does not exist when the pages' numbers conflict with the record.
    return std::filesystem::path(app.folder().toStdString()) / "data" / "Tsumugi" /
           tsumugi::ResultsStoreFileName;
}
// The record's columns of a row: date, 1等 to 5等, carry-over.
QStringList recordColumns(QDialog& d, int row) {
    // Columns 8 to 14, after the eight draw columns that listRow reads.
    auto* list = control<QTableView>(d, db::DrawList);
    QStringList texts;
    for (int c = 8; c < 15; ++c)
        texts << list->model()->index(row, c).data().toString();
    return texts;
}

// Handles the next modal dialog; a failed check inside the handler still closes it, so the
// test fails instead of hanging.
void onNextDialog(CAppHarness& app, const std::function<void(QDialog&)>& handler) {
    // QTest check macros return from the handler when they fail, which leaves the modal dialog
    // open. Rejecting it here lets the modal loop end. The visibility check keeps a dialog the
    // handler already closed from being rejected a second time.
    app.onNextDialog([handler](QDialog& dialog) {
        handler(dialog);
        if (dialog.isVisible())
            dialog.reject();
    });
}

int searchPages() {
    // The number of month pages the autoupdate test expects for a draw that is never found: this
    // year's months so far plus twelve. In May that is 5 + 12 = 17.
    return tsumugi::currentLocalYearMonth().month + 12;
}

} // namespace

// Each private slot is one test. QTEST_MAIN runs them in declaration order, after initTestCase.
class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensWithTheSampleDatabaseAndTheFormsDraw();
    void proposesTheNextDrawNumber();
    void addInOrderWithItsChecks();
    void changeTheSelectedRow();
    void addedAndChangedRowsStaySelectedInTwoDigits();
    void tabFollowsTheFieldsAsADrawIsRead();
    void downloadFillsTheFieldsOnly();
    void downloadsFillTheRecordAndItsColumns();
    void autoUpdateAddsTheMissingDraws();
    void autoUpdateAfterANetworkFailureKeepsWhatWasFetched();
    void autoUpdateThatFetchedNothingForAFailureFails();
    void refusesToSaveOverAFileItCouldNotReadCleanly();
    void noHostRefusesBeforeAnyRequest();
    void closingDuringAutoUpdateStopsAndKeepsTheDraws();
    void csvImportAddsAndReports();
    void savedChangeClearsTheFormsFlagsOnlyThroughClose();
    void resultsHostIsSetFromTheSettingsMenu();
};

// Runs once, before any test function, so its effect covers every download test below.
void TestDatabase::initTestCase() {
    tsumugi::test::clearProxyEnvironment();
}

void TestDatabase::opensWithTheSampleDatabaseAndTheFormsDraw() {
    CAppHarness app;
    // The sample database shipped with the source. The row counts, texts and record columns
    // checked below all come from it.
    QVERIFY(QFile::copy(QStringLiteral(TSUMUGI_SOURCE_DIR "/data/Zazo6DB.dat"),
                        QString::fromStdString(databaseIn(app).string())));
    // These main-form values are what the dialog should show in its entry fields when it opens,
    // instead of a proposed next draw number.
    app.put(form::DrawNumber, u"2100"_s);
    const QStringList winning{u"03"_s, u"11"_s, u"19"_s, u"24"_s, u"35"_s, u"40"_s};
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, winning[i]);
    app.put(form::Bonus, u"08"_s);

    bool seen = false;
    // Runs inside the modal loop started by app.trigger below. The flag proves the dialog really
    // opened.
    onNextDialog(app, [&](QDialog& dialog) {
        seen = true;
        QCOMPARE(dialog.objectName(), dlgName(dlg::Database));
        QCOMPARE(dialog.windowTitle(), u"データベースの管理"_s);
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 255, 153));
        auto* list = control<QTableView>(dialog, db::DrawList);
        QCOMPARE(list->model()->rowCount(), 2099);
        QCOMPARE(list->model()->columnCount(), 15);
        const QStringList headers{u"開催回"_s, u"本数字"_s, QString(),  QString(), QString(),
                                  QString(),   QString(),   u"B数字"_s, u"日付"_s, u"1等"_s,
                                  u"2等"_s,    u"3等"_s,    u"4等"_s,   u"5等"_s,  u"キャリーオーバー"_s};
        // Expected pixel width of each of the 15 columns, in header order.
        const int widths[] = {55, 55, 30, 30, 30, 30, 30, 55, 78, 86, 76, 66, 56, 50, 104};
        for (int c = 0; c < 15; ++c) {
            QCOMPARE(list->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
            QCOMPARE(list->columnWidth(c), widths[c]);
            // Row 5 is sampled; every column there must be right-aligned.
            const auto align = list->model()->index(5, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            QVERIFY(align & Qt::AlignRight);
        }
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(list->showGrid());
        QVERIFY(!list->isSortingEnabled());
        QCOMPARE(listRow(dialog, 0),
                 (QStringList{u"1"_s, u"02"_s, u"08"_s, u"10"_s, u"13"_s, u"27"_s, u"30"_s, u"39"_s}));
        // Row 2098 is the last of the 2099 rows.
        QCOMPARE(listRow(dialog, 2098).first(), u"2099"_s);
        // Beside each draw, the shipped record: 第84回 paid more for 2等 than for 1等; nobody
        // won 1等 in 第131回; 第2099回's prizes are not known yet, shown as nothing at all.
        QCOMPARE(recordColumns(dialog, 83), (QStringList{u"2002-05-16"_s, u"15,692,300"_s, u"30,011,300"_s,
                                                         u"370,300"_s, u"8,400"_s, u"1,000"_s, u"0"_s}));
        QCOMPARE(recordColumns(dialog, 130),
                 (QStringList{u"2003-04-17"_s, u"該当なし"_s, u"57,762,100"_s, u"1,188,200"_s, u"19,900"_s,
                              u"1,000"_s, u"481,310,551"_s}));
        QCOMPARE(recordColumns(dialog, 2098), (QStringList{u"2026-05-04"_s} + QStringList(6)));
        // A screen reader hears each cell by its column, and the whole row with the record.
        const QModelIndex unknown = list->model()->index(2098, 9);
        QCOMPARE(unknown.data(Qt::AccessibleTextRole).toString(), u"1等 不明"_s);
        QCOMPARE(list->model()->index(130, 9).data(Qt::AccessibleTextRole).toString(), u"1等 該当なし"_s);
        const QString row131 = list->model()->index(130, 0).data(Qt::AccessibleDescriptionRole).toString();
        QVERIFY2(row131.startsWith(u"開催回 131 本数字 06"_s), qPrintable(row131));
        QVERIFY2(
            row131.endsWith(u"日付 2003-04-17 1等 該当なし 2等 57,762,100円 3等 1,188,200円 4等 19,900円 "
                            u"5等 1,000円 キャリーオーバー 481,310,551円"_s),
            qPrintable(row131));
        QCOMPARE(control<QLabel>(dialog, db::RecordState)->text(),
                 u"抽選結果の記録: 第2099回まで（当選金額が不明な回: 14）"_s);
        // The form's draw fills the entry fields.
        QCOMPARE(fields(dialog), QStringList{u"2100"_s} + winning + QStringList{u"08"_s});
        // It opens at the latest draw.
        QVERIFY(list->viewport()->rect().contains(list->visualRect(list->model()->index(2098, 0))));
        // Selecting a row copies it into the fields.
        list->selectRow(2098);
        QCOMPARE(fields(dialog),
                 (QStringList{u"2099"_s, u"19"_s, u"21"_s, u"34"_s, u"36"_s, u"39"_s, u"42"_s, u"43"_s}));
        press(dialog, db::Close);
    });
    // Blocks until the handler above has closed the dialog.
    app.trigger(cmd::Database);
    QVERIFY(seen);
    // Opening and closing must show no message box at all.
    QVERIFY(app.messages.shown.empty());
}

void TestDatabase::proposesTheNextDrawNumber() {
    CAppHarness app;
    {
        // An empty store proposes 1; opening makes no file, the first 追加 does.
        CDatabaseDialog dialog(databaseIn(app), {});
        QCOMPARE(edit(dialog, db::DrawNumber)->text(), u"1"_s);
        QVERIFY(!std::filesystem::exists(databaseIn(app)));
        QCOMPARE(listRows(dialog), 0);
    }
    writeStore(app, {"101", "250"});
    CDatabaseDialog dialog(databaseIn(app), {});
    // The next draw number is one more than 250 here: 251.
    QCOMPARE(edit(dialog, db::DrawNumber)->text(), u"251"_s);
    // A draw passed in from the form replaces the proposal, even when the number is below the
    // stored ones.
    CDatabaseDialog typed(databaseIn(app), draw("77"));
    QCOMPARE(edit(typed, db::DrawNumber)->text(), u"77"_s);
}

void TestDatabase::addInOrderWithItsChecks() {
    CAppHarness app;
    writeStore(app, {"101", "102", "110"});
    CDatabaseDialog dialog(databaseIn(app), {});

    // Four refusals, in order: a draw number already stored, a main number of 0, a bonus of 44,
    // and a bonus equal to a main number. Each must leave the list at three rows.
    const struct {
        QStringList entry;
        const char* message;
    } refusals[] = {
        {{u"102"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s},
         tsumugi::drawdb_text::DuplicateDraw},
        {{u"105"_s, u"0"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s},
         tsumugi::drawdb_text::BadNumbers},
        {{u"105"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"44"_s},
         tsumugi::drawdb_text::BadNumbers},
        {{u"105"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"6"_s},
         tsumugi::drawdb_text::DuplicateNumbers},
    };
    for (const auto& r : refusals) {
        app.messages.clear();
        fill(dialog, r.entry);
        press(dialog, db::Add);
        QCOMPARE(app.messages.texts(), QStringList{t(r.message)});
        QCOMPARE(app.messages.shown.front().icon, CMessageRecorder::Icon::Warning);
        QCOMPARE(fields(dialog), r.entry); // the fields keep what was typed
        QCOMPARE(listRows(dialog), 3);
    }
    // None of the refused entries marked the dialog as changed.
    QVERIFY(!dialog.modified());

    app.messages.clear();
    const QStringList added{u"105"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s, u"16"_s, u"17"_s};
    fill(dialog, added);
    press(dialog, db::Add);
    QVERIFY(app.messages.shown.empty());
    // 105 is inserted between 102 and 110, at row 2, not appended at the end.
    QCOMPARE(listRow(dialog, 2), added);
    QCOMPARE(fields(dialog), QStringList(8));
    QVERIFY(dialog.modified());
    // Saved at once.
    const CDrawDatabase saved = storeOnDisk(app);
    QCOMPARE(saved.m_drawNumbers, (std::vector<std::string>{"101", "102", "105", "110"}));

    // 0102 is another text than 102: accepted, after it.
    fill(dialog, {u"0102"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s});
    press(dialog, db::Add);
    QCOMPARE(listRow(dialog, 2).first(), u"0102"_s);
    // 101, 0102, 102, 105 and 110 make five saved draws.
    QCOMPARE(storeOnDisk(app).size(), 5u);
}

void TestDatabase::changeTheSelectedRow() {
    CAppHarness app;
    writeStore(app, {"101", "102", "110"});
    CDatabaseDialog dialog(databaseIn(app), {});
    // The entry also has a main number of 0, yet only SelectRow is shown, so the missing selection
    // is reported before any number check.
    fill(dialog, {u"103"_s, u"0"_s});
    press(dialog, db::Change);
    QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::SelectRow)});

    auto* list = control<QTableView>(dialog, db::DrawList);
    // Selecting a row copies it into the fields, padded to two digits.
    list->selectRow(1);
    QCOMPARE(fields(dialog),
             (QStringList{u"102"_s, u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s}));
    // Another row's number is refused; the row's own is not.
    app.messages.clear();
    edit(dialog, db::DrawNumber)->setText(u"110"_s);
    press(dialog, db::Change);
    QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::DuplicateDraw)});
    app.messages.clear();
    edit(dialog, db::DrawNumber)->setText(u"102"_s);
    edit(dialog, db::Bonus)->setText(u"43"_s);
    press(dialog, db::Change);
    QVERIFY(app.messages.shown.empty());
    QCOMPARE(listRow(dialog, 1).last(), u"43"_s);
    QCOMPARE(storeOnDisk(app).row(1).bonusNumber, "43");
    QCOMPARE(fields(dialog), QStringList(8));
    QVERIFY(dialog.modified());

    // A changed number stays where the row was.
    list->selectRow(0);
    edit(dialog, db::DrawNumber)->setText(u"200"_s);
    press(dialog, db::Change);
    // Changing the first row to 200 does not re-sort: the file keeps 200 first.
    QCOMPARE(storeOnDisk(app).m_drawNumbers, (std::vector<std::string>{"200", "102", "110"}));
}

// One-digit numbers are stored as "05", as the analysis reads them; the row added or changed
// is selected and scrolled into view, with the fields emptied for the next draw.
void TestDatabase::addedAndChangedRowsStaySelectedInTwoDigits() {
    CAppHarness app;
    writeDraws(app, 1, 300);
    // Three hundred draws make the list taller than its viewport, so visibility checks depend on
    // scrolling.
    CDatabaseDialog dialog(databaseIn(app), {});
    dialog.show();
    // The list must be laid out and shown before visualRect and the viewport rectangle mean
    // anything.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = control<QTableView>(dialog, db::DrawList);
    // True only when exactly this one row is selected and its first cell is inside the viewport.
    const auto shownAndSelected = [&](int row) {
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        return selected.size() == 1 && selected.front().row() == row &&
               list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)));
    };

    // The usual case: the next draw, at the end of a list scrolled to its end. The status
    // line says what was added.
    fill(dialog, {u"301"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s});
    press(dialog, db::Add);
    QVERIFY(app.messages.shown.empty());
    QCOMPARE(listRows(dialog), 301);
    QVERIFY(shownAndSelected(300));
    QCOMPARE(control<QLabel>(dialog, db::State)->text(), u"第301回を追加しました。"_s);
    // ... and tells a screen reader the same.
    QWidget* notice = tsumugi::ui::announcer(&dialog);
    QVERIFY(notice);
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name),
             u"第301回を追加しました。"_s);

    // Scrolling to the top first means row 150 is out of view before the add, so the check proves
    // the dialog scrolled to it.
    list->scrollToTop();
    // 0150 goes after 150, in the middle of the list.
    fill(dialog, {u"0150"_s, u"5"_s, u"1"_s, u"12"_s, u"3"_s, u"43"_s, u"9"_s, u"7"_s});
    press(dialog, db::Add);
    QVERIFY(app.messages.shown.empty());
    // One-digit entries are padded: "5" becomes "05", "1" becomes "01", "9" becomes "09".
    QCOMPARE(listRow(dialog, 150),
             (QStringList{u"0150"_s, u"05"_s, u"01"_s, u"12"_s, u"03"_s, u"43"_s, u"09"_s, u"07"_s}));
    QCOMPARE(storeOnDisk(app).row(150).mainNumbers[0], "05");
    QVERIFY(shownAndSelected(150));
    QCOMPARE(control<QLabel>(dialog, db::State)->text(), u"第0150回を追加しました。"_s);
    QCOMPARE(fields(dialog), QStringList(8));

    list->scrollToBottom();
    // Selecting row 20 copies it into the fields. The bonus is then edited, and scrolling to the
    // bottom again moves the row out of view before Change.
    list->selectRow(20);
    edit(dialog, db::Bonus)->setText(u"8"_s);
    list->scrollToBottom();
    press(dialog, db::Change);
    QVERIFY(app.messages.shown.empty());
    QCOMPARE(listRow(dialog, 20).last(), u"08"_s);
    QVERIFY(shownAndSelected(20));
    // Row 20 holds draw 21, because the list started at draw 1.
    QCOMPARE(control<QLabel>(dialog, db::State)->text(), u"第21回を変更しました。"_s);
    QCOMPARE(fields(dialog), QStringList(8));
    // Pressing the selected row again takes it into the fields.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(20, 0)).center());
    QCOMPARE(fields(dialog).first(), u"21"_s);
}

// Tab goes from the list through 第_回, the six 本数字 and ボーナス (as on the main form),
// then down the buttons on the right.
void TestDatabase::tabFollowsTheFieldsAsADrawIsRead() {
    CAppHarness app;
    writeDraws(app, 1, 3);
    CDatabaseDialog dialog(databaseIn(app), {});
    dialog.show();
    dialog.activateWindow();
    // The window must be active for QApplication::focusWidget to follow the key presses.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    control<QTableView>(dialog, db::DrawList)->setFocus();
    QStringList order;
    // Fourteen tabs: the draw number, six main numbers, the bonus and six buttons.
    for (int i = 0; i < 14; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QStringList expected{ctlName(db::DrawNumber)};
    for (int i = 0; i < 6; ++i)
        expected << ctlName(db::FirstMainNumber + i);
    expected << ctlName(db::Bonus);
    for (int id : {db::Add, db::Change, db::Download, db::AutoUpdate, db::CsvImport, db::Close})
        expected << ctlName(id);
    QCOMPARE(order, expected);
}

void TestDatabase::downloadFillsTheFieldsOnly() {
    HttpTestServer server(anyMonth);
    CAppHarness app;
    setResultsHost(app, server.hostSetting());
    writeDraws(app, 1, 120);
    CDatabaseDialog dialog(databaseIn(app), {});

    // An empty draw number must be refused before any request reaches the server.
    fill(dialog, {QString()});
    press(dialog, db::Download);
    QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::EnterDrawNumber)});
    QVERIFY(server.paths().empty());

    app.messages.clear();
    fill(dialog, {u"122"_s, u"9"_s, u"9"_s, u"9"_s, u"9"_s, u"9"_s, u"9"_s, u"9"_s});
    press(dialog, db::Download);
    // While the download runs, only Close stays usable, and every field except the draw number is
    // emptied.
    QVERIFY(commandsDisabled(dialog));
    QVERIFY(control<QPushButton>(dialog, db::Close)->isEnabled());
    QCOMPARE(fields(dialog), (QStringList{u"122"_s} + QStringList(7)));
    // Waits for the background download to finish before any result is checked.
    dialog.waitForRun();
    QCOMPARE(fields(dialog), fetched(122));
    // The fields take the page's numbers; the record keeps the published ones, and says so.
    QCOMPARE(app.messages.texts(),
             (QStringList{t(tsumugi::drawdb_text::DownloadDone), leftOutOfTheRecord({122})}));
    QCOMPARE(app.messages.shown.front().icon, CMessageRecorder::Icon::Information);
    QCOMPARE(app.messages.shown.back().icon, CMessageRecorder::Icon::Warning);
    // The page conflicts with the record, so no results store is created.
    QVERIFY(!std::filesystem::exists(resultsStoreIn(app)));
    QVERIFY(commandsEnabled(dialog));
    // DL only fills the fields: the list, the file and the modified flag are all left as they
    // were.
    QCOMPARE(listRows(dialog), 120);
    QCOMPARE(storeOnDisk(app).size(), 120u);
    QVERIFY(!dialog.modified());

    app.messages.clear();
    // 124 is not on any page the server returns, so the download fails with a warning and the
    // commands come back on.
    fill(dialog, {u"124"_s});
    press(dialog, db::Download);
    dialog.waitForRun();
    QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::DownloadFailed)});
    QCOMPARE(app.messages.shown.front().icon, CMessageRecorder::Icon::Warning);
    QVERIFY(commandsEnabled(dialog));
}

void TestDatabase::downloadsFillTheRecordAndItsColumns() {
    // Draw 2086 is in the shipped record without prizes, 2100 not at all; every month's
    // page holds both.
    const std::vector<tsumugi::test::PublishedDraw> draws = tsumugi::test::drawsPastTheShippedPrizes();
    // The March and May pages are joined into one body, served for every path.
    const std::string page =
        tsumugi::test::monthPage(draws, 2026, 3) + tsumugi::test::monthPage(draws, 2026, 5);
    HttpTestServer server([&page](const std::string&) {
        return HttpReply{200, page, HttpReply::Mode::Complete, {}};
    });
    CAppHarness app;
    setResultsHost(app, server.hostSetting());
    // The stored draws' numbers do not matter here; the record columns come from the record, not
    // from this file.
    writeDraws(app, 1, 2099);
    CDatabaseDialog dialog(databaseIn(app), {});
    auto* state = control<QLabel>(dialog, db::RecordState);
    QCOMPARE(state->text(), u"抽選結果の記録: 第2099回まで（当選金額が不明な回: 14）"_s);
    QCOMPARE(recordColumns(dialog, 2085), (QStringList{u"2026-03-19"_s} + QStringList(6)));

    // DL: the fields as always; the record takes the page's prizes and the row shows them.
    control<QTableView>(dialog, db::DrawList)->selectRow(2085);
    press(dialog, db::Download);
    dialog.waitForRun();
    QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::DownloadDone)});
    QCOMPARE(recordColumns(dialog, 2085), (QStringList{u"2026-03-19"_s, u"該当なし"_s, u"12,345,600"_s,
                                                       u"456,700"_s, u"7,800"_s, u"1,000"_s, QString()}));
    // Filling draw 2086's prizes lowers the unknown count from 14 to 13.
    QCOMPARE(state->text(), u"抽選結果の記録: 第2099回まで（当選金額が不明な回: 13）"_s);
    QVERIFY(!dialog.modified());

    // 自動更新: the new draw comes with its record.
    app.messages.clear();
    press(dialog, db::AutoUpdate);
    dialog.waitForRun();
    QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::UpdateDone)});
    QCOMPARE(listRows(dialog), 2100);
    QCOMPARE(recordColumns(dialog, 2099), (QStringList{u"2026-05-11"_s, u"300,000,000"_s, u"10,000,000"_s,
                                                       u"500,000"_s, u"9,000"_s, u"1,000"_s, QString()}));
    // The new draw comes with its prizes, so the unknown count stays at 13 while the range grows
    // to 2100.
    QCOMPARE(state->text(), u"抽選結果の記録: 第2100回まで（当選金額が不明な回: 13）"_s);

    // Both are in the player's store, which a dialog opened afresh reads.
    const tsumugi::ResultsRecord stored = tsumugi::loadResultsRecord({}, resultsStoreIn(app));
    QVERIFY(stored.find(2100) && stored.find(2100)->prizesKnown());
    QVERIFY(stored.find(2086) && stored.find(2086)->prizesKnown());
    // A new dialog reads the saved results store and shows the same columns.
    CDatabaseDialog again(databaseIn(app), {});
    QCOMPARE(recordColumns(again, 2099), recordColumns(dialog, 2099));
}

void TestDatabase::autoUpdateAddsTheMissingDraws() {
    HttpTestServer server(anyMonth);
    CAppHarness app;
    setResultsHost(app, server.hostSetting());
    writeDraws(app, 1, 120);
    CDatabaseDialog dialog(databaseIn(app), {});
    press(dialog, db::AutoUpdate);
    QVERIFY(commandsDisabled(dialog));
    // The draw number field shows the first draw searched for, one past the stored 120.
    QCOMPARE(edit(dialog, db::DrawNumber)->text(), u"121"_s);
    dialog.waitForRun();

    QCOMPARE(app.messages.texts(),
             (QStringList{t(tsumugi::drawdb_text::UpdateDone), leftOutOfTheRecord({121, 122, 123})}));
    QCOMPARE(app.messages.shown.front().icon, CMessageRecorder::Icon::Information);
    QCOMPARE(listRows(dialog), 123);
    for (int d = 121; d <= 123; ++d)
        QCOMPARE(listRow(dialog, d - 1), fetched(d));
    // The three fetched draws are saved at once: 120 + 3 = 123.
    QCOMPARE(storeOnDisk(app).size(), 123u);
    QCOMPARE(fields(dialog), QStringList(8));
    QVERIFY(commandsEnabled(dialog));
    QVERIFY(dialog.modified());
    // One page for each draw found, every page for the missing 124.
    QCOMPARE(static_cast<int>(server.paths().size()), 3 + searchPages());
}

void TestDatabase::autoUpdateAfterANetworkFailureKeepsWhatWasFetched() {
    std::atomic<int> requests{0};
    // The second request gets a body cut short of its declared length. Every other request gets
    // the normal page, so draw 121 is found first.
    HttpTestServer server([&requests](const std::string& path) {
        if (++requests == 2)
            return HttpReply{200, std::string(1000, 'x'), HttpReply::Mode::CutWithLength, {}};
        return anyMonth(path);
    });
    CAppHarness app;
    setResultsHost(app, server.hostSetting());
    writeDraws(app, 91, 120);
    CDatabaseDialog dialog(databaseIn(app), {});
    press(dialog, db::AutoUpdate);
    dialog.waitForRun();
    // Three messages: the network error in plain words, then UpdateDone, then the conflict for 121
    // alone.
    QCOMPARE(app.messages.shown.size(), std::size_t{3});
    QCOMPARE(app.messages.shown[0].icon, CMessageRecorder::Icon::Plain);
    QVERIFY(!app.messages.shown[0].text.isEmpty());
    QCOMPARE(app.messages.shown[1].text, t(tsumugi::drawdb_text::UpdateDone));
    QCOMPARE(app.messages.shown[2].text, leftOutOfTheRecord({121}));
    QCOMPARE(storeOnDisk(app).m_drawNumbers.back(), "121");
    // Draws 91 to 120 are 30 rows, plus the fetched 121 makes 31.
    QCOMPARE(listRows(dialog), 31);
}

void TestDatabase::autoUpdateThatFetchedNothingForAFailureFails() {
    std::string host;
    {
        HttpTestServer gone(anyMonth);
        host = gone.hostSetting();
    }
    CAppHarness app;
    setResultsHost(app, host);
    writeDraws(app, 91, 120);
    CDatabaseDialog dialog(databaseIn(app), {});
    press(dialog, db::AutoUpdate);
    dialog.waitForRun();
    // Two messages only: the network's own text, then DownloadFailed as a warning. With nothing
    // fetched, nothing is marked as changed.
    QCOMPARE(app.messages.shown.size(), std::size_t{2});
    QCOMPARE(app.messages.shown[0].icon, CMessageRecorder::Icon::Plain); // the network's words
    QCOMPARE(app.messages.shown[1].icon, CMessageRecorder::Icon::Warning);
    QCOMPARE(app.messages.shown[1].text, t(tsumugi::drawdb_text::DownloadFailed));
    QVERIFY(!dialog.modified());
    QVERIFY(commandsEnabled(dialog));
}

void TestDatabase::refusesToSaveOverAFileItCouldNotReadCleanly() {
    CAppHarness app;
    const std::filesystem::path path = databaseIn(app);
    // True when the four saving commands are disabled and Download, which only fills the fields,
    // is still enabled.
    auto savingCommandsOff = [](QDialog& d) {
        for (int id : {db::Add, db::Change, db::AutoUpdate, db::CsvImport})
            if (control<QPushButton>(d, id)->isEnabled())
                return false;
        return control<QPushButton>(d, db::Download)->isEnabled();
    };
    {
        // A cut file: what was read is listed, the state says why nothing is saved.
        writeStore(app, {"101", "102"});
        const std::string whole = tsumugi::readFileBytes(path);
        // Dropping the last three bytes leaves a file that stops partway.
        const std::string cut = whole.substr(0, whole.size() - 3);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;
        CDatabaseDialog dialog(path, {});
        const QString refusal =
            t("データベースファイルを正しく読み込めませんでした（ファイルが途中で終わっています）。"
              "上書きしないよう保存しません。");
        QCOMPARE(app.messages.texts(), QStringList{refusal});
        QCOMPARE(control<QLabel>(dialog, db::State)->text(), refusal);
        QCOMPARE(listRows(dialog), 2);
        QVERIFY(savingCommandsOff(dialog));
        fill(dialog, {u"103"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s});
        // Add is disabled, so this press does nothing. Even after accept, the file's bytes are
        // exactly the cut ones.
        press(dialog, db::Add);
        dialog.accept();
        QVERIFY(!dialog.modified());
        QCOMPARE(tsumugi::readFileBytes(path), cut);
    }
    {
        // A file that cannot be read at all (a folder stands at its path); it becomes a
        // readable database while the dialog is open, and still nothing is saved over it.
        app.messages.clear();
        std::filesystem::remove(path);
        // A directory at the file's path cannot be opened as a file.
        std::filesystem::create_directory(path);
        CDatabaseDialog dialog(path, {});
        QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::FileOpenFailed)});
        QCOMPARE(control<QLabel>(dialog, db::State)->text(), t(tsumugi::drawdb_text::NotReadRefusal));
        QCOMPARE(listRows(dialog), 0);
        QVERIFY(savingCommandsOff(dialog));
        std::filesystem::remove(path);
        // Replacing the folder with a valid file while the dialog is open does not enable saving:
        // every press below still leaves the bytes unchanged.
        writeDraws(app, 1, 50);
        const std::string stored = tsumugi::readFileBytes(path);
        fill(dialog, {u"51"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s});
        for (int id : {db::Add, db::Change, db::AutoUpdate, db::CsvImport})
            press(dialog, id);
        QCOMPARE(tsumugi::readFileBytes(path), stored);
    }
}

void TestDatabase::noHostRefusesBeforeAnyRequest() {
    CAppHarness app;
    // An empty Host= line. Both commands must refuse before any download starts.
    setResultsHost(app, "");
    CDatabaseDialog dialog(databaseIn(app), draw("5"));
    press(dialog, db::Download);
    press(dialog, db::AutoUpdate);
    const QString noHost = t(tsumugi::drawdb_text::NoHost);
    QCOMPARE(app.messages.texts(), (QStringList{noHost, noHost}));
    QVERIFY(noHost.contains(u"結果ページの取得先"_s));
    QVERIFY(!dialog.isRunning());
    QVERIFY(commandsEnabled(dialog));
}

void TestDatabase::closingDuringAutoUpdateStopsAndKeepsTheDraws() {
    // 121 is found at once; the search for 122 stalls.
    std::atomic<int> requests{0};
    // The first request finds 121. Every later one stalls, so the search for 122 never completes
    // on its own.
    HttpTestServer server([&requests](const std::string& path) {
        if (++requests >= 2)
            return HttpReply{200, "", HttpReply::Mode::Stall, {}};
        return anyMonth(path);
    });
    CAppHarness app;
    setResultsHost(app, server.hostSetting());
    writeDraws(app, 91, 120);
    CDatabaseDialog dialog(databaseIn(app), {});
    dialog.show();
    press(dialog, db::AutoUpdate);
    // Waits up to five seconds for the second, stalling request, which shows the search for 122 is
    // under way.
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.paths().size()), 2, 5000);

    QElapsedTimer closing;
    closing.start();
    press(dialog, db::Close);
    // Close must stop the stalled run within ten seconds, not wait for it.
    QVERIFY(closing.elapsed() < 10000);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isRunning());
    QVERIFY(dialog.modified());
    // Closing keeps draw 121 on disk and shows no message.
    QCOMPARE(storeOnDisk(app).m_drawNumbers.back(), "121");
    QVERIFY(app.messages.shown.empty());
}

void TestDatabase::csvImportAddsAndReports() {
    CAppHarness app;
    writeStore(app, {"3"});
    const QString csv = app.folder() + u"/draws.csv"_s;
    {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("draw,date,n1,n2,n3,n4,n5,n6,bonus\r\n1,2000-10-05,2,8,10,13,27,30,39\r\n"
                "2,2000-10-12,1,9,16,20,21,43,44\r\n");
    }
    CDatabaseDialog dialog(databaseIn(app), {});
    // The harness's file prompt answers with this queued name.
    app.files.names.push_back(csv);
    press(dialog, db::CsvImport);
    QCOMPARE(app.files.lastCaption, u"CSV取込"_s);
    QCOMPARE(app.messages.shown.size(), std::size_t{1});
    QCOMPARE(app.messages.shown[0].icon, CMessageRecorder::Icon::Information);
    QCOMPARE(app.messages.shown[0].text,
             u"1 件追加しました。\n取り込めなかった行: 1 件\n3 行目: 1 から 43 の範囲にない数字があります"_s);
    QCOMPARE(listRow(dialog, 0).first(), u"1"_s);
    // The imported draw 1 goes before the stored 3, both in the list and on disk.
    QCOMPARE(storeOnDisk(app).m_drawNumbers, (std::vector<std::string>{"1", "3"}));
    QVERIFY(dialog.modified());

    // A file that cannot be read changes nothing.
    app.messages.clear();
    app.files.names.push_back(app.folder() + u"/missing.csv"_s);
    press(dialog, db::CsvImport);
    QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::FileOpenFailed)});
    QCOMPARE(listRows(dialog), 2);
    // Cancelled: nothing happens.
    app.messages.clear();
    // No name is queued for this press, and nothing must change or be reported.
    press(dialog, db::CsvImport);
    QVERIFY(app.messages.shown.empty());
}

void TestDatabase::savedChangeClearsTheFormsFlagsOnlyThroughClose() {
    CAppHarness app;
    writeStore(app, {"1"});
    // Sets both of the main form's flags before each run, so every run starts from the same state.
    // `change` adds a draw; `viaClose` chooses the Close button over a reject.
    const auto run = [&app](bool change, bool viaClose) {
        app.view().setAnalysisAvailable(true);
        app.view().prediction().setHasLastPrediction(true);
        onNextDialog(app, [change, viaClose](QDialog& dialog) {
            if (change) {
                fill(dialog, {QString(), u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s});
                // The next free number: with draws 1 and 2 stored, it is 3.
                edit(dialog, db::DrawNumber)->setText(QString::number(listRows(dialog) + 1));
                press(dialog, db::Add);
            }
            if (viaClose)
                press(dialog, db::Close);
            else
                dialog.reject(); // Escape or the close box
        });
        app.trigger(cmd::Database);
    };
    run(false, true);
    QVERIFY(app.view().analysisAvailable());
    QVERIFY(app.view().prediction().hasLastPrediction());
    // The draw is saved even though the dialog was rejected, but the flags stay set.
    run(true, false);
    QVERIFY(app.view().analysisAvailable());
    QVERIFY(app.view().prediction().hasLastPrediction());
    QCOMPARE(storeOnDisk(app).size(), 2u);
    // Only a saved change followed by Close clears both flags.
    run(true, true);
    QVERIFY(!app.view().analysisAvailable());
    QVERIFY(!app.view().prediction().hasLastPrediction());
    QCOMPARE(storeOnDisk(app).size(), 3u);
}

void TestDatabase::resultsHostIsSetFromTheSettingsMenu() {
    HttpTestServer server([](const std::string&) {
        // Static, so the published draws are loaded once and reused by every request.
        static const auto draws = tsumugi::test::loadPublishedDraws();
        return HttpReply{200, tsumugi::test::monthPage(draws, 2003, 10), HttpReply::Mode::Complete, {}};
    });
    CAppHarness app;
    setResultsHost(app, "");

    // The command sits in 設定(&O) after 印刷設定.
    QMenu* settingsMenu = nullptr;
    for (QAction* top : app.frame().menuBar()->actions())
        if (top->text() == u"設定(&O)"_s)
            settingsMenu = top->menu();
    QVERIFY(settingsMenu);
    // Two actions: the command must be the second one.
    QCOMPARE(settingsMenu->actions().size(), 2);
    QCOMPARE(settingsMenu->actions().at(1), app.frame().action(cmd::ResultsHost));
    QCOMPARE(settingsMenu->actions().at(1)->text(), u"結果ページの取得先(&H)..."_s);

    const QString host = QString::fromStdString(server.hostSetting());
    int shown = 0;
    std::function<void(QDialog&)> answer = [&](QDialog& dialog) {
        ++shown;
        QCOMPARE(dialog.objectName(), dlgName(dlg::ResultsHost));
        auto* field = edit(dialog, resultsHost::Host);
        // A port out of range is refused and the dialog stays.
        field->setText(u"127.0.0.1:99999"_s);
        press(dialog, button::Ok);
        QVERIFY(dialog.isVisible());
        QCOMPARE(app.messages.texts(), QStringList{t(tsumugi::drawdb_text::BadHostEntry)});
        // Surrounding spaces are accepted. The saved value compares equal to the untrimmed host,
        // so they are dropped.
        field->setText(u" "_s + host + u" "_s);
        press(dialog, button::Ok);
    };
    onNextDialog(app, answer);
    app.trigger(cmd::ResultsHost);
    // One showing only: the first OK kept the dialog open and the second closed it.
    QCOMPARE(shown, 1);
    tsumugi::ui::CSettingsStore settings(tsumugi::ui::CSettingsStore::defaultPath());
    QCOMPARE(QString::fromStdString(settings.readString("Download", "Host", "")), host);

    // The form's download now goes there.
    app.messages.clear();
    app.type(form::DrawNumber, u"155"_s);
    app.trigger(cmd::DownloadResults);
    // Waits up to twenty seconds for the main form's download against the newly set host.
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), u"ダウンロード完了"_s, 20000);
    QCOMPARE(app.text(form::FirstWinning), u"05"_s);
    QVERIFY(!server.paths().empty());

    // Reopened, the dialog shows the setting; Cancel keeps it.
    onNextDialog(app, [&](QDialog& dialog) {
        QCOMPARE(edit(dialog, resultsHost::Host)->text(), host);
        edit(dialog, resultsHost::Host)->setText(u"other.example"_s);
        // Cancel discards the typed value; the stored host is unchanged.
        press(dialog, button::Cancel);
    });
    app.trigger(cmd::ResultsHost);
    QCOMPARE(QString::fromStdString(settings.readString("Download", "Host", "")), host);
}

// Creates the application and runs the slots in order. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDatabase)
#include "tst_database.moc"

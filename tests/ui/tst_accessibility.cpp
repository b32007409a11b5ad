// The program by keyboard alone and through a screen reader's eyes: a week done with
// keys only (no mouse), the focus kept across jobs, the lists one Tab stop each, the
// shortcuts, and every window's focusable controls named for assistive technology.
#include "drawdb/database.h"
#include "support/colour_contrast.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/analysis/analysis_charts.h"
#include "ui/analysis/analysis_dialog.h"
#include "ui/analysis/draw_table_dialog.h"
#include "ui/analysis/list_analysis_window.h"
#include "ui/app/shortcuts.h"
#include "ui/database/popularity_refit_window.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/value_exchange.h"
#include "ui/ledger/ledger_commands.h"
#include "ui/ledger/ledger_window.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <cmath>
#include <filesystem>
#include <set>

using namespace Qt::Literals::StringLiterals;
using tsumugi::CDrawDatabase;
using tsumugi::test::CAppHarness;
using tsumugi::test::child;
using tsumugi::test::contrast;
namespace fs = std::filesystem;
namespace cmd = tsumugi::ui::ids::cmd;
namespace form = tsumugi::ui::ids::form;
namespace db = tsumugi::ui::ids::db;
namespace analysis = tsumugi::ui::ids::analysis;
namespace reduction = tsumugi::ui::ids::reduction;

namespace {

const fs::path SourceDir = TSUMUGI_SOURCE_DIR;
constexpr std::size_t StoredDraws = 154;
const std::vector<int> Twelve{2, 5, 6, 7, 13, 18, 22, 27, 30, 35, 41, 43};

// The start folder: the shipped templates and the first 154 draws of the sample store.
std::unique_ptr<CAppHarness> startApp() {
    auto app = std::make_unique<CAppHarness>();
    if (!app->started())
        return app;
    const fs::path folder = app->folder().toStdString();
    fs::copy_file(SourceDir / "data" / "Zazo6PA.dat", folder / "Zazo6PA.dat");
    fs::copy_file(SourceDir / "data" / "popularity-model.txt", folder / "popularity-model.txt");
    CDrawDatabase shipped;
    tsumugi::loadDrawDatabaseFile(shipped, SourceDir / "data" / tsumugi::DrawDatabaseFileName);
    CDrawDatabase start;
    for (std::size_t i = 0; i < StoredDraws; ++i)
        start.append(shipped.row(i));
    if (!tsumugi::saveDrawDatabaseFile(start, folder / tsumugi::DrawDatabaseFileName))
        qFatal("the test database could not be written");
    app->frame().activateWindow();
    return app;
}

QWidget* focused() {
    return QApplication::focusWidget();
}

QString describe(const QWidget* w) {
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(),
                                             QString::fromLatin1(w->metaObject()->className()))
             : u"nothing"_s;
}

// Presses Tab until target has the focus; false when it is not reached within limit.
bool tabTo(QWidget* target, int limit = 120) {
    for (int i = 0; i < limit && focused() != target; ++i) {
        if (!focused())
            return false;
        QTest::keyClick(focused(), Qt::Key_Tab);
    }
    if (focused() != target)
        qWarning("Tab did not reach %s; the focus is on %s", qPrintable(describe(target)),
                 qPrintable(describe(focused())));
    return focused() == target;
}

void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = focused();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, static_cast<Qt::Key>(k), modifiers);
}

// From the focused number to number n by the arrows, as the grid is drawn: columns of ten,
// Right and Left a column over, Down and Up a row.
bool arrowTo(const std::function<QPushButton*(int)>& number, int n) {
    for (int step = 0; step < 20; ++step) {
        auto* at = qobject_cast<QPushButton*>(focused());
        if (!at)
            return false;
        const int here = at->text().toInt();
        if (here == n)
            return true;
        const int column = (here - 1) / 10, row = (here - 1) % 10;
        const int targetColumn = (n - 1) / 10, targetRow = (n - 1) % 10;
        // The row first where this column has it (the last column is short).
        const bool rowHere = column * 10 + targetRow + 1 <= 43;
        if (row != targetRow && (rowHere || column == targetColumn))
            key(row < targetRow ? Qt::Key_Down : Qt::Key_Up);
        else
            key(column < targetColumn ? Qt::Key_Right : Qt::Key_Left);
    }
    return focused() == number(n);
}

// Types into the focused field, replacing what it holds.
void typeHere(const QString& text) {
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    QTest::keyClicks(focused(), text);
}

// Back in window after a dialog closed, as a window manager activates it again.
bool backTo(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

// Runs handler on the next modal dialog once it has the focus; a failed check inside
// still closes the dialog, so the test fails instead of hanging.
void onNextDialog(CAppHarness& app, const std::function<void(QDialog&)>& handler) {
    app.onNextDialog([handler](QDialog& dialog) {
        const auto closeAnyway = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        // As a window manager does with a dialog it shows.
        dialog.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        handler(dialog);
    });
}

// A scroll area's viewport is part of the area, which carries the name.
bool isViewport(const QWidget* w) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// Every focusable control under iface must have a name; the lists' cells are left to
// the lists (their names come from the model).
void collectUnnamed(QAccessibleInterface* iface, QStringList& unnamed, std::set<QObject*>& seen) {
    if (!iface || !iface->isValid())
        return;
    const QAccessible::State state = iface->state();
    QObject* object = iface->object();
    if (object && !seen.insert(object).second)
        return;
    auto* widget = qobject_cast<QWidget*>(object);
    if (state.focusable && !state.invisible && widget && widget->isVisible() && !isViewport(widget) &&
        widget->focusPolicy() != Qt::NoFocus) {
        const QString name = iface->text(QAccessible::Name).trimmed();
        const QString value = iface->text(QAccessible::Value).trimmed();
        QString text;
        if (QAccessibleTextInterface* t = iface->textInterface())
            text = t->text(0, t->characterCount()).trimmed();
        const bool field = iface->role() == QAccessible::ComboBox || iface->role() == QAccessible::SpinBox ||
                           iface->role() == QAccessible::EditableText;
        if (name.isEmpty())
            unnamed << describe(widget);
        else if (field && ((!value.isEmpty() && name == value) || (!text.isEmpty() && name == text)))
            unnamed << describe(widget) + u" named after its value "_s + name;
        // A combo box's current item is read as its value and, as Orca reads it, its text.
        if (auto* box = qobject_cast<QComboBox*>(widget); box && !box->isEditable()) {
            QAccessibleTextInterface* t = iface->textInterface();
            if (value != box->currentText() || !t || t->text(0, t->characterCount()) != box->currentText())
                unnamed << describe(widget) + u" reads no current item "_s + box->currentText();
        }
        // An edit an up-down steps is a spin button with its value and range.
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (tsumugi::ui::CUpDown* upDown = edit ? tsumugi::ui::CUpDown::of(edit) : nullptr) {
            QAccessibleValueInterface* v = iface->valueInterface();
            if (iface->role() != QAccessible::SpinBox || !v || !iface->textInterface())
                unnamed << describe(widget) + u" is no spin button with a value and a text"_s;
            else if (v->minimumValue() != upDown->minimum() || v->maximumValue() != upDown->maximum() ||
                     v->minimumStepSize() != 1 ||
                     (!edit->text().isEmpty() && v->currentValue() != QVariant(edit->text().toInt())))
                unnamed << describe(widget) + u" value %1 in %2..%3"_s.arg(v->currentValue().toString(),
                                                                           v->minimumValue().toString(),
                                                                           v->maximumValue().toString());
        }
    }
    // A tab list says what its pages are, not which one is shown; its tabs are read.
    if (iface->role() == QAccessible::PageTabList) {
        auto* bar = qobject_cast<QTabBar*>(object);
        const QString name = iface->text(QAccessible::Name).trimmed();
        QStringList tabs;
        for (int i = 0; bar && i < bar->count(); ++i) {
            QAccessibleInterface* tab = iface->child(i);
            tabs << (tab && tab->role() == QAccessible::PageTab ? tab->text(QAccessible::Name) : u"?"_s);
            if (tab && tab->parent() && tab->parent()->object() != object)
                tabs.last() += u" (of another parent)"_s;
        }
        QStringList shown;
        for (int i = 0; bar && i < bar->count(); ++i)
            shown << bar->tabText(i).remove(u'&');
        if (name.isEmpty() || shown.contains(name))
            unnamed << describe(qobject_cast<QWidget*>(object)) + u" tab list named "_s + name;
        if (tabs != shown)
            unnamed << describe(qobject_cast<QWidget*>(object)) + u" tabs read "_s + tabs.join(u'/');
    }
    // Every column header of a table says what the column holds.
    if (QAccessibleTableInterface* table = iface->tableInterface()) {
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* cell = iface->child(i);
            if (!cell || cell->role() == QAccessible::Cell)
                break;
            if (cell->role() == QAccessible::ColumnHeader &&
                cell->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << describe(widget) + u" column header %1"_s.arg(i);
        }
        (void)table;
    }
    if (qobject_cast<QAbstractItemView*>(object))
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed, seen);
}

QStringList unnamedControls(QWidget& window) {
    QStringList unnamed;
    std::set<QObject*> seen;
    collectUnnamed(QAccessible::queryAccessibleInterface(&window), unnamed, seen);
    // The widgets themselves too, in case the tree leaves one out.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || seen.count(w) || w->window() != &window)
            continue;
        if (isViewport(w))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (iface && iface->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << describe(w);
    }
    return unnamed;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void aWeekByKeyboardAlone();
    void everyWindowNamesItsControls();
    void numberButtonsSayTheirStateAndStandOut();
    void numberGridIsOneTabStopWalkedAsDrawn();
    void judgementButtonsTabLeftToRight();
    void finishedJobsAndThePaneAreHeard();
    void spinFieldsStepAndSayTheirValue();
    void shortcutsAreNamedOnceAndClashWithNoStandardKey();
};

void TestAccessibility::aWeekByKeyboardAlone() {
    auto appOwner = startApp();
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    QVERIFY(QTest::qWaitForWindowActive(&app.frame()));
    const auto number = [&app](int n) { return app.ctl<QPushButton>(form::FirstNumber + n - 1); };

    // The focus is on the form from the start, on number 1.
    QCOMPARE(focused(), number(1));
    for (int n : Twelve) {
        QVERIFY2(arrowTo(number, n), qPrintable(describe(focused())));
        key(Qt::Key_Space);
    }
    QCOMPARE(app.ticked(), Twelve);
    QCOMPARE(app.text(form::SelectCount), u"12"_s);
    QCOMPARE(number(5)->accessibleName(), u"5 選択"_s);
    QCOMPARE(number(4)->accessibleName(), u"4 未選択"_s);

    // パターン作成 with reduction level 1 and the rule against two consecutive pairs, all
    // from the keyboard; the focus comes back to the button.
    QVERIFY(tabTo(app.edit(form::ReductionLevel)));
    typeHere(u"1"_s);
    QPushButton* create = app.ctl<QPushButton>(form::Create);
    QVERIFY(tabTo(create));
    bool asked = false;
    onNextDialog(app, [&asked](QDialog& dialog) {
        QVERIFY(tabTo(child<QCheckBox>(dialog, reduction::ConsecutiveCheck)));
        key(Qt::Key_Space);
        QVERIFY(tabTo(child<QLineEdit>(dialog, reduction::ConsecutiveEdit)));
        typeHere(u"2"_s);
        asked = true;
        key(Qt::Key_Return); // the default button, OK
    });
    key(Qt::Key_Space);
    app.view().jobs().waitForDone();
    QVERIFY(asked);
    QVERIFY(backTo(app.frame()));
    QCOMPARE(app.text(form::State), u"パターン作成終了"_s);
    QVERIFY(app.doc().m_patterns.size() > 20);
    QCOMPARE(focused(), create);

    // 抽出 by its key from the count field: the focus stays in the field.
    QLineEdit* extractCount = app.edit(form::ExtractCount);
    QVERIFY(tabTo(extractCount));
    typeHere(u"20"_s);
    key(Qt::Key_F4);
    app.view().jobs().waitForDone();
    QCOMPARE(app.doc().m_patterns.size(), 20u);
    QCOMPARE(app.text(form::State), u"20口抽出完了"_s);
    QCOMPARE(focused(), extractCount);

    // The draw and its numbers, in the order they stand: 第_回, 本数字 1 to 6, ボーナス.
    QVERIFY(tabTo(app.edit(form::DrawNumber)));
    typeHere(u"155"_s);
    for (const char* text : {"05", "06", "07", "18", "22", "27"}) {
        key(Qt::Key_Tab);
        typeHere(QString::fromLatin1(text));
    }
    key(Qt::Key_Tab);
    QCOMPARE(focused(), app.edit(form::Bonus));
    typeHere(u"41"_s);
    QCOMPARE(app.text(form::FirstWinning + 5), u"27"_s);

    // 結果判定 by Enter (the focused button is the default one); the focus stays on it, so
    // Space then judges again and ticks nothing.
    QPushButton* judge = app.ctl<QPushButton>(form::Judge);
    QVERIFY(tabTo(judge));
    key(Qt::Key_Return);
    QTRY_COMPARE(app.text(form::State), u"結果判定終了"_s);
    app.view().jobs().waitForDone();
    QCOMPARE(focused(), judge);
    key(Qt::Key_Space);
    app.view().jobs().waitForDone();
    QCOMPARE(app.ticked(), Twelve);
    QCOMPARE(focused(), judge);
    // The result fields are reached by Tab too.
    QVERIFY(tabTo(app.edit(form::TotalAmount)));
    QVERIFY(tabTo(app.edit(form::State)));

    // データベースの管理: the fields come filled from the form; passing the list by Tab
    // changes nothing; 追加 stores the draw; a row the user picks fills the fields.
    bool added = false;
    onNextDialog(app, [&](QDialog& dialog) {
        auto* list = child<QTableView>(dialog, db::DrawList);
        QLineEdit* draw = child<QLineEdit>(dialog, db::DrawNumber);
        QCOMPARE(draw->text(), u"155"_s);
        QVERIFY(tabTo(list));
        key(Qt::Key_Tab);
        QVERIFY(focused() != list);
        QCOMPARE(draw->text(), u"155"_s);
        QCOMPARE(child<QLineEdit>(dialog, db::FirstMainNumber)->text(), u"05"_s);
        QCOMPARE(child<QLineEdit>(dialog, db::Bonus)->text(), u"41"_s);
        QVERIFY(tabTo(child<QPushButton>(dialog, db::Add)));
        key(Qt::Key_Space);
        QCOMPARE(app.messages.texts(), QStringList());
        QCOMPARE(list->model()->rowCount(), static_cast<int>(StoredDraws) + 1);
        QVERIFY(tabTo(list));
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Space);
        QCOMPARE(draw->text(), u"155"_s);
        key(Qt::Key_Up);
        QCOMPARE(draw->text(), u"154"_s);
        added = true;
        QVERIFY(tabTo(child<QPushButton>(dialog, db::Close)));
        key(Qt::Key_Space);
    });
    key(Qt::Key_F9);
    QVERIFY(added);
    QVERIFY(backTo(app.frame()));
    CDrawDatabase stored;
    tsumugi::loadDrawDatabaseFile(stored,
                                  fs::path(app.folder().toStdString()) / tsumugi::DrawDatabaseFileName);
    QCOMPARE(stored.size(), StoredDraws + 1);
    QCOMPARE(stored.row(StoredDraws).bonusNumber, std::string("41"));

    // データ分析: its lists are passed by Tab to reach 分析; Escape closes it.
    key(Qt::Key_F12);
    tsumugi::ui::CAnalysisDialog* dialog = app.view().analysisDialog();
    QVERIFY(dialog);
    QVERIFY(backTo(*dialog));
    QVERIFY(tabTo(child<QLineEdit>(*dialog, analysis::StartDrawEdit)));
    typeHere(u"1"_s);
    QPushButton* analyze = child<QPushButton>(*dialog, analysis::Analyze);
    QVERIFY(tabTo(analyze));
    key(Qt::Key_Space);
    dialog->jobs().waitForDone();
    QCOMPARE(child<QTableView>(*dialog, analysis::AnalysisList)->model()->rowCount(), 43);
    QCOMPARE(focused(), analyze);
    QVERIFY(tabTo(child<QPushButton>(*dialog, analysis::CsvExport)));
    key(Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QVERIFY(app.view().analysisAvailable());

    // Saved with Ctrl+S.
    QVERIFY(backTo(app.frame()));
    app.files.names.push_back(app.folder() + u"/week.tsg"_s);
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!app.doc().isModified());
    QVERIFY(QFileInfo::exists(app.folder() + u"/week.tsg"_s));
    QCOMPARE(app.messages.texts(), QStringList());
}

void TestAccessibility::everyWindowNamesItsControls() {
    auto appOwner = startApp();
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    QCOMPARE(unnamedControls(app.frame()).join(u", "_s), QString());

    // The analysis window, its draw table and then the prediction dialogs it opens up.
    app.trigger(cmd::Analysis);
    auto* analysisDialog = app.view().analysisDialog();
    QVERIFY(analysisDialog);
    tsumugi::test::setText(*analysisDialog, analysis::StartDrawEdit, u"1"_s);
    tsumugi::test::click(*analysisDialog, analysis::Analyze);
    analysisDialog->jobs().waitForDone();
    QCOMPARE(unnamedControls(*analysisDialog).join(u", "_s), QString());
    tsumugi::test::click(*analysisDialog, analysis::DrawTable);
    QVERIFY(analysisDialog->drawTable());
    QCOMPARE(unnamedControls(*analysisDialog->drawTable()), QStringList());
    // A cell of the draw table says what it means.
    auto* table = child<QTableView>(*analysisDialog->drawTable(), tsumugi::ui::ids::drawTable::List);
    const QModelIndex first = table->model()->index(0, 0);
    QCOMPARE(first.data(Qt::AccessibleTextRole).toString(), u"第1回"_s);
    int mainColumn = 0;
    for (int c = 1; c <= 43 && !mainColumn; ++c)
        if (table->model()->index(0, c).data().toString() == u"●"_s)
            mainColumn = c;
    QVERIFY(mainColumn > 0);
    QCOMPARE(table->model()->index(0, mainColumn).data(Qt::AccessibleTextRole).toString(),
             u"第1回 %1 本数字"_s.arg(mainColumn, 2, 10, QLatin1Char('0')));
    analysisDialog->drawTable()->close();
    tsumugi::test::click(*analysisDialog, analysis::Charts);
    QVERIFY(analysisDialog->charts());
    QCOMPARE(unnamedControls(*analysisDialog->charts()).join(u", "_s), QString());
    // The charts themselves are no Tab stops: the list and the draw table hold their figures.
    for (QChartView* view : analysisDialog->charts()->findChildren<QChartView*>())
        QCOMPARE(view->focusPolicy(), Qt::NoFocus);
    analysisDialog->charts()->close();
    tsumugi::test::click(*analysisDialog, analysis::Close);

    // The modal windows, each as its command opens it.
    for (int command : tsumugi::test::ModalWindowCommands) {
        QStringList unnamed{u"not opened"_s};
        onNextDialog(app, [&unnamed, command](QDialog& dialog) {
            unnamed = unnamedControls(dialog);
            // 検証... opens the back-test window beside 数字予想.
            if (command == cmd::NumberPrediction) {
                tsumugi::test::click(dialog, tsumugi::ui::ids::backtest::OpenButton);
                QWidget* backtest = tsumugi::test::shownWindow(tsumugi::ui::ids::dlg::Backtest);
                if (!backtest)
                    unnamed << u"no back-test window"_s;
                else
                    unnamed << unnamedControls(*backtest);
            }
            dialog.reject();
        });
        app.trigger(command);
        QVERIFY2(unnamed.isEmpty(), qPrintable(u"%1: %2"_s.arg(command).arg(unnamed.join(u", "_s))));
    }
    // 収支, with its ledger in the test's folder.
    app.view().setDataFolders(
        {fs::path(app.folder().toStdString()), {}, fs::path(app.folder().toStdString())});
    app.trigger(cmd::Ledger);
    QVERIFY(app.frame().ledger()->window());
    QWidget* ledger = app.frame().ledger()->window();
    QCOMPARE(unnamedControls(*ledger).join(u", "_s), QString());
    // The totals and the file's state: named for what they are, their figures read after.
    for (int id : {tsumugi::ui::ids::ledger::Totals, tsumugi::ui::ids::ledger::Status}) {
        auto* label = child<QLabel>(*ledger, id);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        QVERIFY(!label->text().isEmpty());
        QVERIFY(iface->text(QAccessible::Name) != label->text());
        QCOMPARE(iface->text(QAccessible::Description), label->text());
    }
    ledger->close();
    QCOMPARE(app.messages.texts(), QStringList());

    // 削減オプション before a reduced generation, 軸数字設定 before an axis extraction.
    app.tick(Twelve);
    app.put(form::ReductionLevel, u"1"_s);
    QStringList unnamed{u"not opened"_s};
    onNextDialog(app, [&unnamed](QDialog& dialog) {
        unnamed = unnamedControls(dialog);
        dialog.reject();
    });
    app.click(form::Create);
    app.view().jobs().waitForDone();
    QCOMPARE(unnamed.join(u", "_s), QString());
    app.put(form::ReductionLevel, u"0"_s);
    app.generate();
    unnamed = QStringList{u"not opened"_s};
    onNextDialog(app, [&unnamed](QDialog& dialog) {
        unnamed = unnamedControls(dialog);
        dialog.reject();
    });
    app.click(form::AxisExtract);
    QCOMPARE(unnamed.join(u", "_s), QString());

    // 買い目の分析 opens beside the form on its list.
    app.trigger(cmd::ListAnalysis);
    auto* listAnalysis = qobject_cast<tsumugi::ui::CListAnalysisWindow*>(
        tsumugi::test::shownWindow(tsumugi::ui::ids::dlg::ListAnalysis));
    QVERIFY(listAnalysis);
    listAnalysis->waitForRun();
    QCOMPARE(unnamedControls(*listAnalysis).join(u", "_s), QString());
    listAnalysis->close();

    // 人気度モデルの再計算, saving into the test's folder.
    app.trigger(cmd::PopularityRefit);
    auto* refit = qobject_cast<tsumugi::ui::CPopularityRefitWindow*>(
        tsumugi::test::shownWindow(tsumugi::ui::ids::dlg::PopularityRefit));
    QVERIFY(refit);
    refit->waitForRun();
    QCOMPARE(unnamedControls(*refit).join(u", "_s), QString());
    QCOMPARE(app.messages.texts(), QStringList());
    refit->close();
}

void TestAccessibility::numberButtonsSayTheirStateAndStandOut() {
    auto appOwner = startApp();
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    auto* seven = app.ctl<QPushButton>(form::FirstNumber + 6);
    auto* eight = app.ctl<QPushButton>(form::FirstNumber + 7);
    app.tick({7});
    QCOMPARE(seven->accessibleName(), u"7 選択"_s);
    QCOMPARE(eight->accessibleName(), u"8 未選択"_s);
    // Ticked and unticked differ at a glance: their fills at least 3:1 apart (the measure
    // gives black on white 21:1 and the grey #767676 on white 4.54:1).
    QVERIFY(std::abs(contrast(Qt::black, Qt::white) - 21.0) < 1e-9);
    QVERIFY(std::abs(contrast(QColor(0x76, 0x76, 0x76), Qt::white) - 4.54) < 0.005);
    const QImage ticked = seven->grab().toImage();
    const QImage unticked = eight->grab().toImage();
    const QPoint inside(5, seven->height() / 2);
    QVERIFY2(
        contrast(ticked.pixelColor(inside), unticked.pixelColor(inside)) >= 3.0,
        qPrintable(u"%1 %2"_s.arg(ticked.pixelColor(inside).name(), unticked.pixelColor(inside).name())));
    // A file opened or a reset shows the names too.
    app.click(form::Reset);
    QCOMPARE(seven->accessibleName(), u"7 未選択"_s);

    // The state field's changes are announced: its description follows the text (the
    // reader is told of that change and of the value's).
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    QAccessibleInterface* state = QAccessible::queryAccessibleInterface(app.edit(form::State));
    QCOMPARE(state->text(QAccessible::Name), u"状態"_s);
    QCOMPARE(state->text(QAccessible::Description), u"パターン作成終了"_s);
}

// The 43 numbers are one Tab stop; the arrows move as the grid is drawn (columns of ten),
// Up and Down run on from one column into the next, and an edge stops the focus.
void TestAccessibility::numberGridIsOneTabStopWalkedAsDrawn() {
    auto appOwner = startApp();
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    QVERIFY(QTest::qWaitForWindowActive(&app.frame()));
    const auto number = [&app](int n) { return app.ctl<QPushButton>(form::FirstNumber + n - 1); };
    QCOMPARE(focused(), number(1));

    const struct {
        int from;
        Qt::Key key;
        int to;
    } moves[] = {
        {9, Qt::Key_Right, 19},  {19, Qt::Key_Left, 9},   {9, Qt::Key_Down, 10},   {10, Qt::Key_Down, 11},
        {11, Qt::Key_Up, 10},    {1, Qt::Key_Up, 1},      {1, Qt::Key_Left, 1},    {43, Qt::Key_Down, 43},
        {43, Qt::Key_Right, 43}, {35, Qt::Key_Right, 35}, {33, Qt::Key_Right, 43}, {43, Qt::Key_Left, 33},
        {27, Qt::Key_End, 43},   {27, Qt::Key_Home, 1},
    };
    for (const auto& m : moves) {
        number(m.from)->setFocus(Qt::MouseFocusReason);
        key(m.key);
        QVERIFY2(
            focused() == number(m.to),
            qPrintable(u"%1 %2 -> %3, at %4"_s.arg(m.from).arg(m.key).arg(m.to).arg(describe(focused()))));
    }

    // Space ticks the focused number; its name says so.
    number(9)->setFocus(Qt::MouseFocusReason);
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    QCOMPARE(app.ticked(), std::vector<int>{19});
    QCOMPARE(number(19)->accessibleName(), u"19 選択"_s);

    // One Tab stop: Tab leaves the grid for ランダム, Shift+Tab comes back to 19.
    key(Qt::Key_Tab);
    QCOMPARE(focused(), app.ctl<QPushButton>(form::Random));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), number(19));
    int numberStops = 0;
    for (int n = 1; n <= 43; ++n)
        numberStops += (number(n)->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    QCOMPARE(numberStops, 1);
}

// The row under the judgement: 収支に記録 (leftmost), 結果判定, リセット, in that order.
void TestAccessibility::judgementButtonsTabLeftToRight() {
    auto appOwner = startApp();
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    QVERIFY(QTest::qWaitForWindowActive(&app.frame()));
    app.tick({1, 2, 3, 4, 5, 6});
    app.generate();
    QVERIFY(backTo(app.frame()));
    app.edit(form::TotalAmount)->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        order << focused()->objectName();
    }
    QCOMPARE(order,
             (QStringList{tsumugi::test::ctlName(form::RecordLedger), tsumugi::test::ctlName(form::Judge),
                          tsumugi::test::ctlName(form::ResultReset)}));
}

// What a screen reader is told: every notification shown, with the name its accessible
// interface gives. The offscreen platform has no accessibility bridge, so Qt drops its
// accessibility events there (QAccessible::isActive() stays false); the widget's Show is
// what the bridge turns into the "showing" change Orca speaks.
class CNotifications : public QObject {
public:
    QStringList messages;
    CNotifications() { qApp->installEventFilter(this); }
    ~CNotifications() override { qApp->removeEventFilter(this); }
    QString last() const { return messages.isEmpty() ? QString() : messages.last(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(watched);
            if (iface && iface->role() == QAccessible::Notification)
                messages << iface->text(QAccessible::Name);
        }
        return false;
    }
};

void TestAccessibility::finishedJobsAndThePaneAreHeard() {
    auto appOwner = startApp();
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    CNotifications heard;

    // パターン作成: the number of patterns made, whatever has the focus.
    app.tick(Twelve);
    app.generate();
    QCOMPARE(app.doc().m_patterns.size(), 924u);
    QTRY_COMPARE(heard.last(), u"パターン作成終了。924通り"_s);
    // A figure is read whole: its text is one run of attributes wherever a reader asks.
    QAccessibleTextInterface* count =
        QAccessible::queryAccessibleInterface(app.edit(form::CountBefore))->textInterface();
    QVERIFY(count);
    QCOMPARE(count->text(0, count->characterCount()), u"924"_s);
    for (int offset : {0, 2, 3}) {
        int start = -1;
        int end = -1;
        count->attributes(offset, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 3));
    }
    QWidget* notice = tsumugi::ui::announcer(&app.frame());
    QVERIFY(notice);
    QAccessibleInterface* noticeIface = QAccessible::queryAccessibleInterface(notice);
    QCOMPARE(noticeIface->role(), QAccessible::Notification);
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);

    // The pane: a caret the keys move one ticket a line, each read through the text
    // interface; the ticket reached is told with its popularity.
    auto* pane = app.ctl<QPlainTextEdit>(form::Pane);
    QVERIFY(pane->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    app.frame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&app.frame()));
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(pane)->textInterface();
    QVERIFY(text);
    const QStringList lines = pane->toPlainText().split(QLatin1Char('\n'));
    for (int line = 1; line <= 3; ++line) {
        QTest::keyClick(pane, Qt::Key_Down);
        int start = 0;
        int end = 0;
        const QString atCaret =
            text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
        QCOMPARE(atCaret.trimmed(), lines.at(line).trimmed());
        QTRY_VERIFY2(heard.last().startsWith(lines.at(line) + u"。%1番の人気度 "_s.arg(line + 1)),
                     qPrintable(heard.last()));
    }
    // Along the line the caret moves without telling the ticket again.
    const qsizetype told = heard.messages.size();
    QTest::keyClick(pane, Qt::Key_Right);
    QTest::qWait(500);
    QCOMPARE(heard.messages.size(), told);

    // 抽出: the count kept.
    app.put(form::ExtractCount, u"20"_s);
    app.click(form::Extract);
    app.view().jobs().waitForDone();
    QTRY_COMPARE(heard.last(), u"20口抽出完了"_s);

    // 結果判定 on numbers typed: the winners by rank and the total.
    app.put(form::DrawNumber, u"155"_s);
    const QStringList winning{u"02"_s, u"05"_s, u"06"_s, u"07"_s, u"13"_s, u"18"_s};
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, winning.at(i));
    app.put(form::Bonus, u"22"_s);
    app.click(form::Judge);
    QTRY_COMPARE(app.text(form::State), u"結果判定終了"_s);
    app.view().jobs().waitForDone();
    QStringList ranks;
    for (int k = 0; k < 5; ++k)
        ranks << u"%1等 %2口"_s.arg(k + 1).arg(app.text(form::FirstWinners + k));
    const QString total = app.text(form::TotalAmount);
    QVERIFY(!total.isEmpty());
    QTRY_COMPARE(heard.last(), u"結果判定終了。%1、当選金額の合計 %2"_s.arg(
                                   ranks.join(u"、"_s), total.back().isDigit() ? total + u"円"_s : total));

    // An analysis done, told in its own window.
    app.trigger(cmd::Analysis);
    auto* analysisDialog = app.view().analysisDialog();
    QVERIFY(analysisDialog);
    tsumugi::test::setText(*analysisDialog, analysis::StartDrawEdit, u"1"_s);
    tsumugi::test::click(*analysisDialog, analysis::Analyze);
    analysisDialog->jobs().waitForDone();
    QTRY_COMPARE(heard.last(), u"分析終了。%1回分の抽選を分析しました"_s.arg(StoredDraws));
    QVERIFY(tsumugi::ui::announcer(analysisDialog));
    tsumugi::test::click(*analysisDialog, analysis::Close);
    QCOMPARE(app.messages.texts(), QStringList());
}

// An edit with an up-down is a spin button: Up steps its value; a value set through the
// reader stays in the range. (The value change Orca speaks is seen in scripts/orca-tour.sh:
// the offscreen platform sends no accessibility events.)
void TestAccessibility::spinFieldsStepAndSayTheirValue() {
    auto appOwner = startApp();
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    QLineEdit* level = app.edit(form::ReductionLevel);
    tsumugi::ui::CUpDown* upDown = tsumugi::ui::CUpDown::of(level);
    QVERIFY(upDown);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(level);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QAccessibleValueInterface* value = iface->valueInterface();
    QVERIFY(value);
    app.put(form::ReductionLevel, u"0"_s);
    QCOMPARE(value->currentValue(), QVariant(0));

    level->setFocus();
    QTest::keyClick(level, Qt::Key_Up);
    QCOMPARE(level->text(), u"1"_s);
    QCOMPARE(value->currentValue(), QVariant(1));

    value->setCurrentValue(upDown->maximum() + 5);
    QCOMPARE(level->text(), QString::number(upDown->maximum()));
    value->setCurrentValue(upDown->minimum() - 5);
    QCOMPARE(level->text(), QString::number(upDown->minimum()));
    // Its text is still read and edited as an edit's.
    QVERIFY(iface->textInterface());
    QVERIFY(iface->editableTextInterface());
    iface->editableTextInterface()->replaceText(0, 1, u"2"_s);
    QCOMPARE(level->text(), u"2"_s);
    QCOMPARE(iface->textInterface()->text(0, 1), u"2"_s);
}

void TestAccessibility::shortcutsAreNamedOnceAndClashWithNoStandardKey() {
    auto appOwner = startApp();
    QVERIFY(appOwner->started());
    CAppHarness& app = *appOwner;
    std::set<QKeySequence> standard;
    for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k)
        for (const QKeySequence& s : QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(k)))
            standard.insert(s);
    std::set<QKeySequence> used;
    for (auto table : {tsumugi::ui::commandShortcuts(), tsumugi::ui::formButtonShortcuts()})
        for (const tsumugi::ui::Shortcut& s : table) {
            const QKeySequence key(s.key);
            // The standard print key serves the mark-sheet print, which is printing.
            if (s.id != cmd::MarkSheetPrint)
                QVERIFY2(!standard.count(key), qPrintable(key.toString()));
            QVERIFY2(used.insert(key).second, qPrintable(key.toString()));
        }
    // Shown in the menus (the action's key) and in the tooltips.
    for (const tsumugi::ui::Shortcut& s : tsumugi::ui::commandShortcuts()) {
        QAction* action = app.frame().action(s.id);
        QCOMPARE(action->shortcut(), QKeySequence(s.key));
        QVERIFY2(action->toolTip().contains(QKeySequence(s.key).toString(QKeySequence::NativeText)),
                 qPrintable(action->toolTip()));
    }
    for (const tsumugi::ui::Shortcut& s : tsumugi::ui::formButtonShortcuts()) {
        auto* button = app.ctl<QPushButton>(s.id);
        QVERIFY2(button->toolTip().contains(QKeySequence(s.key).toString(QKeySequence::NativeText)),
                 qPrintable(button->toolTip()));
    }
    QCOMPARE(app.frame().action(cmd::MarkSheetPreview)->text(), u"マークシート印刷プレビュー(&V)"_s);
    // The form's reset key resets: the ticks go.
    app.tick({1, 2});
    QVERIFY(QTest::qWaitForWindowActive(&app.frame()));
    QTest::keyClick(&app.frame(), Qt::Key_F8);
    QVERIFY(app.ticked().empty());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

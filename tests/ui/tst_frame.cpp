// The frame around the form: menus, toolbar, status bar, fixed size, About box.
#include "support/ui_harness.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

using tsumugi::test::CAppHarness;
using namespace tsumugi::ui::ids;
using tsumugi::test::ctlName;

// Each slot builds its own harness. The last slot uses staleCommands after every step.
class TestFrame : public QObject {
    Q_OBJECT
private slots:
    void menuBarHoldsEveryCommand();
    void toolbarAndPrompts();
    void commandsOfLaterPartsStayDisabled();
    void printAndExportFollowTheirTexts();
    void windowHasAFixedSize();
    void statusBarShowsReadyAndIndicators();
    void aboutBoxNamesTheProgram();
    void failedSaveKeepsTheDocumentModified();
    void commandStatesFollowEachChange();
};

namespace {

// The commands whose states the frame shows now but its rules no longer give: after a
// change, nothing may wait for a later update.
QStringList staleCommands(CAppHarness& app) {
    // Each action whose name has the ctl prefix is recorded together with its current enabled
    // state. The two lists stay aligned by index for the comparison after updateActions.
    QList<QAction*> actions;
    std::vector<bool> shown;
    for (QAction* a : app.frame().findChildren<QAction*>())
        if (a->objectName().startsWith(QStringLiteral("ctl"))) {
            actions.push_back(a);
            shown.push_back(a->isEnabled());
        }
    // updateActions recomputes every command's state. Any action whose state changes now had not
    // been brought up to date by the step before.
    app.frame().updateActions();
    QStringList stale;
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions[i]->isEnabled() != shown[static_cast<std::size_t>(i)])
            stale << actions[i]->objectName();
    return stale;
}

} // namespace

// The five top menus are checked in order, then the visible items of the first menu with
// separators written as a dash. Hidden items are skipped, so only what the user sees is compared.
// A few shortcuts and texts are checked by command.
void TestFrame::menuBarHoldsEveryCommand() {
    CAppHarness app;
    QStringList titles;
    for (QAction* menu : app.frame().menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles, (QStringList{QStringLiteral("ファイル(&F)"), QStringLiteral("データベース(&B)"),
                                  QStringLiteral("ダウンロード(&D)"), QStringLiteral("設定(&O)"),
                                  QStringLiteral("ヘルプ(&H)")}));
    const QMenu* file = app.frame().menuBar()->actions().first()->menu();
    QStringList items;
    for (QAction* a : file->actions())
        if (a->isVisible())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items,
             (QStringList{QStringLiteral("新規作成\tCtrl+N(&N)"), QStringLiteral("開く...\tCtrl+O(&O)"),
                          QStringLiteral("上書き保存\tCtrl+S(&S)"), QStringLiteral("名前を付けて保存(&A)..."),
                          QStringLiteral("-"), QStringLiteral("印刷(&P)"),
                          QStringLiteral("テキストファイルに出力(&T)"), QStringLiteral("-"),
                          QStringLiteral("最近使ったファイル"), QStringLiteral("-"),
                          QStringLiteral("アプリケーションの終了(&X)")}));
    QCOMPARE(app.frame().action(cmd::FileNew)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(app.frame().action(cmd::FileSave)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(app.frame().action(cmd::PredictionExtraction)->text(),
             QStringLiteral("予想データによる抽出(&S)"));
    QCOMPARE(app.frame().action(cmd::AppAbout)->text(), QStringLiteral("バージョン情報 Tsumugi(&A)..."));
}

// Toolbar actions are compared by their object names without the three-character ctl prefix, which
// leaves the command number. A 0 in the expected list is turned into a dash to match a separator.
void TestFrame::toolbarAndPrompts() {
    CAppHarness app;
    auto* bar = app.frame().findChild<QToolBar*>(QStringLiteral("toolbar128"));
    QVERIFY(bar);
    QStringList order;
    for (QAction* a : bar->actions())
        order << (a->isSeparator() ? QStringLiteral("-") : a->objectName().mid(3));
    QStringList expected;
    for (int command : {cmd::FileNew, cmd::FileOpen, cmd::FileSave, 0, cmd::Database, cmd::Analysis,
                        cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction, cmd::Ledger,
                        0, cmd::DownloadResults, 0, cmd::MarkSheetPrint, cmd::AppAbout})
        expected << (command == 0 ? QStringLiteral("-") : QString::number(command));
    QCOMPARE(order, expected);
    // The icons are 16 by 15 pixels and the bar can be moved.
    QCOMPARE(bar->iconSize(), QSize(16, 15));
    QVERIFY(bar->isMovable());
    QCOMPARE(app.frame().action(cmd::Analysis)->statusTip(), QStringLiteral("データ分析"));
    // The tooltip's text, then the command's key.
    QCOMPARE(app.frame().action(cmd::Analysis)->toolTip(), QStringLiteral("データの分析 (F12)"));
    QCOMPARE(app.frame().action(cmd::AppAbout)->statusTip(),
             QStringLiteral("プログラム情報、バージョン、著作権を表示します。"));
    QCOMPARE(app.frame().action(cmd::AppAbout)->toolTip(), QStringLiteral("バージョン情報"));
}

// A fresh frame enables the file, exit and about commands and keeps Save off until there is a
// change. The prediction commands need both a handler and the analysis flag before they turn on.
void TestFrame::commandsOfLaterPartsStayDisabled() {
    CAppHarness app;
    // Prediction needs a completed analysis first.
    for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
        QVERIFY2(!app.enabled(command), qPrintable(QString::number(command)));
    for (int command : {cmd::FileNew, cmd::FileOpen, cmd::FileSaveAs, cmd::AppExit, cmd::AppAbout})
        QVERIFY2(app.enabled(command), qPrintable(QString::number(command)));
    QVERIFY(!app.enabled(cmd::FileSave)); // nothing changed yet
    // Once they exist, they follow the analysis flag.
    for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
        app.frame().setCommandHandler(command, [] {});
    QVERIFY(!app.enabled(cmd::NumberPrediction));
    app.view().setAnalysisAvailable(true);
    for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
        QVERIFY2(app.enabled(command), qPrintable(QString::number(command)));
}

// All five print and export commands start disabled. After generation only the pattern-list ones
// turn on, while the result ones stay off because no result text exists. A disabled command never
// reaches its handler, so the counter ends at 1.
void TestFrame::printAndExportFollowTheirTexts() {
    CAppHarness app;
    // The print and export commands come later; give them handlers to see their rules.
    int printed = 0;
    for (int command : {cmd::MarkSheetPrint, cmd::PrintPatternList, cmd::PrintResult, cmd::ExportPatternList,
                        cmd::ExportResult})
        app.frame().setCommandHandler(command, [&printed] { ++printed; });
    for (int command : {cmd::MarkSheetPrint, cmd::PrintPatternList, cmd::PrintResult, cmd::ExportPatternList,
                        cmd::ExportResult})
        QVERIFY2(!app.enabled(command), qPrintable(QString::number(command)));
    app.tick({1, 2, 3, 4, 5, 6});
    app.generate();
    for (int command : {cmd::MarkSheetPrint, cmd::PrintPatternList, cmd::ExportPatternList})
        QVERIFY2(app.enabled(command), qPrintable(QString::number(command)));
    QVERIFY(!app.enabled(cmd::PrintResult));
    QVERIFY(!app.enabled(cmd::ExportResult));
    app.trigger(cmd::PrintPatternList);
    app.trigger(cmd::PrintResult); // disabled: not carried out
    // Only PrintPatternList reached a handler.
    QCOMPARE(printed, 1);
}

// The fixed size shows as equal minimum and maximum sizes and no maximize button. The form itself
// is 707 by 502 and the frame stays under 800 pixels wide.
void TestFrame::windowHasAFixedSize() {
    CAppHarness app;
    QVERIFY(!(app.frame().windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(app.frame().minimumSize(), app.frame().maximumSize());
    QCOMPARE(app.view().size(), QSize(707, 502));
    QVERIFY(app.frame().width() < 800);
}

// The labels are found by object name: readyText, plus indicatorCAP, indicatorNUM and
// indicatorSCRL, each showing its own short name.
void TestFrame::statusBarShowsReadyAndIndicators() {
    CAppHarness app;
    auto* ready = app.frame().statusBar()->findChild<QLabel*>(QStringLiteral("readyText"));
    QVERIFY(ready);
    QCOMPARE(ready->text(), QStringLiteral("レディ"));
    for (const char* name : {"CAP", "NUM", "SCRL"}) {
        auto* indicator =
            app.frame().statusBar()->findChild<QLabel*>(QStringLiteral("indicator") + QLatin1String(name));
        QVERIFY(indicator);
        QCOMPARE(indicator->text(), QLatin1String(name));
    }
}

// The handler passed to onNextDialog reads the version label of the next dialog and accepts the
// dialog so the trigger can return. Only the prefix is compared, so the version number itself may
// vary.
void TestFrame::aboutBoxNamesTheProgram() {
    CAppHarness app;
    QString version;
    app.onNextDialog([&](QDialog& dialog) {
        version = dialog.findChild<QLabel*>(ctlName(about::Version))->text();
        dialog.accept();
    });
    app.trigger(cmd::AppAbout);
    QVERIFY2(version.startsWith(QStringLiteral("Tsumugi バージョン ")), qPrintable(version));
}

// The path pushed to app.files.names is the one Save As uses, as the message shows. Its folder
// does not exist, so the save fails with one path message, the document stays modified and the
// title stays untitled.
void TestFrame::failedSaveKeepsTheDocumentModified() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6});
    app.generate();
    app.files.names.push_back(QStringLiteral("/nonexistent/folder/x.tsg"));
    app.trigger(cmd::FileSaveAs);
    QCOMPARE(app.messages.texts(),
             QStringList{QStringLiteral("/nonexistent/folder/x.tsg のパスが正しくありません。")});
    QVERIFY(app.doc().isModified());
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("無題 - Tsumugi"));
}

// The commands follow the document, the jobs and the analysis as each changes, through
// the form's own paths, with no update asked for in between.
void TestFrame::commandStatesFollowEachChange() {
    // Handlers are given first so the print, export and prediction commands have rules that can
    // change. Without a handler the prediction commands stay off, as the earlier slot shows.
    CAppHarness app;
    for (int command :
         {cmd::MarkSheetPrint, cmd::PrintPatternList, cmd::PrintResult, cmd::ExportPatternList,
          cmd::ExportResult, cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
        app.frame().setCommandHandler(command, [] {});
    // expectCurrent puts the step's name and every stale command into the failure text, so a
    // failure shows where the frame fell behind.
    const auto expectCurrent = [&app](const char* step) {
        const QStringList stale = staleCommands(app);
        QVERIFY2(stale.isEmpty(),
                 qPrintable(QString::fromLatin1(step) + QStringLiteral(": ") + stale.join(QLatin1Char(' '))));
    };

    expectCurrent("start");
    app.prepareJudgedList();
    QVERIFY(app.doc().isModified() && !app.doc().m_resultText.empty());
    expectCurrent("generated and judged");
    // Saving into the harness folder succeeds and clears the modified flag.
    app.files.names.push_back(app.folder() + QStringLiteral("/week.tsg"));
    app.trigger(cmd::FileSaveAs);
    QVERIFY(!app.doc().isModified());
    expectCurrent("saved");
    // A Delete with 1 in DeleteNumber changes the document again through the form's own path.
    app.put(form::DeleteNumber, QStringLiteral("1"));
    app.click(form::Delete);
    QVERIFY(app.doc().isModified());
    expectCurrent("deleted");
    app.view().setAnalysisAvailable(true);
    expectCurrent("analysed");
    app.click(form::Reset);
    QVERIFY(app.doc().m_patterns.empty());
    expectCurrent("reset");
    // The No answer is queued for the question FileNew asks while the document is modified after
    // Reset. The new document then starts unmodified.
    app.messages.answers.push_back(QMessageBox::No);
    app.trigger(cmd::FileNew);
    QVERIFY(!app.doc().isModified());
    expectCurrent("new");
}

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"

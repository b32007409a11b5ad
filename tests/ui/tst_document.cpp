// The document commands through the frame: new, open, save, save as, recent files, the
// save prompt, the command line and dropped files.
#include "patterns/docfile.h"
#include "support/ui_harness.h"
#include "ui/app/document_controller.h"
#include "ui/app/settings_store.h"
#include "ui/kit/ids.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <fstream>
#include <sys/stat.h>

using tsumugi::test::CAppHarness;
using tsumugi::test::paneLines;
using namespace tsumugi::ui::ids;

namespace {

// A document file written by the core, with a stored pane text that is not what the
// patterns would render, so a test can tell the stored text from a fresh rendering.
QString writeDocumentFile(const QString& path, int mode, int setCount) {
    tsumugi::CDocument doc;
    doc.m_patterns = {tsumugi::Pattern(1, 2, 3, 4, 5, 6), tsumugi::Pattern(7, 8, 9, 10, 11, 12)};
    doc.m_patternText = "stored line one\r\nstored line two\r\n";
    doc.m_generationMode = mode;
    doc.m_setCount = setCount;
    doc.m_selectCount = 12;
    doc.m_groupSelectCount = 12;
    doc.m_countBefore = 2;
    doc.m_countAfter = 2;
    doc.m_drawNumberText = "1157";
    // All twelve numbers 1 to 12 are ticked (indices 0 to 11), matching m_selectCount of 12, so an
    // opened file shows twelve ticks.
    for (std::size_t i = 0; i < 12; ++i)
        doc.m_numberChecked[i] = 1;
    // Binary mode keeps the CRLF line ends of the stored text as written. The stream closes when
    // the function returns, so the file is complete before the caller opens it.
    std::ofstream out(path.toStdString(), std::ios::binary);
    tsumugi::writeDocument(doc, out);
    return path;
}

} // namespace

// Each private slot is a QtTest test function. QTEST_MAIN runs them in declaration order, each
// with its own harness.
class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void newDocumentTakesPrintSettingsFromTheProfile();
    void saveAndOpenRoundTripRestoresX6();
    void openShowsStoredPaneTextAndXto6SetCountOne();
    void openShowsTheGuaranteeTheListKeeps();
    void fileDialogsFilterInJapanese();
    void cancelAtTheSavePromptKeepsTheDocument();
    void yesAtThePromptSavesFirst();
    void commandLinePathIsOpened();
    void missingCommandLineFileEndsStartUp();
    void unreadableCommandLineFileShowsTheWindow();
    void sameFileIsReadAgainFromDisk();
    void damagedFileLeavesANewDocument();
    void recentFilesKeepFourMostRecentFirst();
    void droppedFileIsOpened();
};

void TestDocument::newDocumentTakesPrintSettingsFromTheProfile() {
    // The callback is given the config folder, and the values it writes to tsumugi.ini are the
    // ones the start-up document shows. PS/PPX, PS/PTY and PS/NKU come back as offsetX 12,
    // sheetOrientation 1 and unitCount 5.
    CAppHarness app({}, [](const QString& config) {
        QSettings ini(config + QStringLiteral("/tsumugi.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PS/PPX"), 12);
        ini.setValue(QStringLiteral("PS/PTY"), 1);
        ini.setValue(QStringLiteral("PS/NKU"), 5);
    });
    const tsumugi::PrintSettings& ps = app.doc().m_printSettings;
    QCOMPARE(ps.offsetX, 12);
    QCOMPARE(ps.sheetOrientation, 1);
    QCOMPARE(ps.unitCount, 5);
    QCOMPARE(ps.continuationCount, 2); // absent: its default
    QCOMPARE(ps.printIndex, 1);
    QVERIFY(!app.doc().isModified());
    // A new document is unmodified and titled 無題 ("untitled").
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("無題 - Tsumugi"));

    // Every new document reads them again.
    app.doc().m_printSettings.offsetX = 99;
    // offsetX was changed to 99 only in memory. FileNew must reload the profile rather than keep
    // the current settings, so it reads 12 again.
    app.trigger(cmd::FileNew);
    QCOMPARE(app.doc().m_printSettings.offsetX, 12);
}

void TestDocument::saveAndOpenRoundTripRestoresX6() {
    CAppHarness app;
    // Build an X6 document: twelve even numbers ticked, set count 3 and a generated pane. The draw
    // number is typed after generating, so it is part of the saved state too.
    app.click(form::ModeX6);
    app.tick({2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24});
    app.put(form::SetCount, QStringLiteral("3"));
    app.generate();
    app.type(form::DrawNumber, QStringLiteral("2050"));
    const QString pane = app.view().paneText();
    const QString path = QDir(app.folder()).filePath(QStringLiteral("week.tsg"));

    app.files.names.push_back(path);
    app.trigger(cmd::FileSaveAs);
    // lastSuggested records the name offered to the dialog. An untitled document offers 無題.tsg.
    QCOMPARE(app.files.lastSuggested, QStringLiteral("無題.tsg"));
    QVERIFY(QFile::exists(path));
    QVERIFY(!app.doc().isModified());
    // Save is disabled once the document has just been saved and is unmodified.
    QVERIFY(!app.enabled(cmd::FileSave));
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("week.tsg - Tsumugi"));

    // messages.answers queues the reply to the next question box. No here means the changes are
    // dropped without saving.
    app.messages.answers.push_back(QMessageBox::No);
    app.click(form::Reset); // Reset: modified
    app.trigger(cmd::FileNew);
    // The prompt names the file, because the document now has the title week.tsg.
    QCOMPARE(app.messages.questions, QStringList{QStringLiteral("week.tsg への変更を保存しますか?")});
    // After FileNew the form is back at its defaults: Xto6 mode, set count 1 and an empty pane.
    QVERIFY(app.ctl<QRadioButton>(form::ModeXto6)->isChecked());
    QCOMPARE(app.text(form::SetCount), QStringLiteral("1"));
    QVERIFY(app.view().paneText().isEmpty());

    app.files.names.push_back(path);
    app.trigger(cmd::FileOpen);
    QVERIFY(app.ctl<QRadioButton>(form::ModeX6)->isChecked());
    // Opening restores the X6 mode, with its group select field enabled and showing 12.
    QVERIFY(app.edit(form::GroupSelectCount)->isEnabled());
    QCOMPARE(app.text(form::SetCount), QStringLiteral("3"));
    QCOMPARE(app.text(form::GroupSelectCount), QStringLiteral("12"));
    QCOMPARE(app.text(form::DrawNumber), QStringLiteral("2050"));
    QCOMPARE(app.ticked(), (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}));
    // The pane matches the text from before saving, and CountAfter equals the number of pane
    // lines.
    QCOMPARE(app.view().paneText(), pane);
    QCOMPARE(app.text(form::CountAfter), QString::number(paneLines(app.view()).size()));
    QVERIFY(app.ctl<QPushButton>(form::Judge)->isEnabled());
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("week.tsg - Tsumugi"));
    // messages.shown holds plain message boxes, kept apart from questions. A clean open shows
    // none.
    QVERIFY(app.messages.shown.empty());
}

void TestDocument::openShowsStoredPaneTextAndXto6SetCountOne() {
    QTemporaryDir dir;
    const QString path = writeDocumentFile(dir.filePath(QStringLiteral("xto6.tsg")), 0, 5);
    CAppHarness app({path});
    QVERIFY(app.started());
    QCOMPARE(paneLines(app.view()),
             (QStringList{QStringLiteral("stored line one"), QStringLiteral("stored line two")}));
    QVERIFY(app.ctl<QRadioButton>(form::ModeXto6)->isChecked());
    // The file holds set count 5, but the field shows 1 because the file is in mode 0 (Xto6).
    QCOMPARE(app.text(form::SetCount), QStringLiteral("1"));
    QCOMPARE(app.text(form::SelectCount), QStringLiteral("12"));
    // A list with twelve numbers ticked: the state a made list leaves; at level 0 no
    // guarantee line.
    QCOMPARE(app.text(form::State), QStringLiteral("パターン作成終了"));
    QVERIFY(!app.frame().findChild<QLabel*>(QStringLiteral("templateGuarantee"))->isVisible());
}

// A reduced list opens with its guarantee line, as after making it; a judged one says so.
void TestDocument::openShowsTheGuaranteeTheListKeeps() {
    QTemporaryDir dir;
    tsumugi::CDocument doc;
    // Two patterns that differ only in their last number. The stored text uses the pane's own line
    // format.
    doc.m_patterns = {tsumugi::Pattern(1, 2, 3, 4, 5, 6), tsumugi::Pattern(1, 2, 3, 4, 5, 7)};
    doc.m_patternText =
        "00001:  [01] [02] [03] [04] [05] [06] \r\n00002:  [01] [02] [03] [04] [05] [07] \r\n";
    // Reduction level 1 with seven ticked numbers opens with the guarantee label 6個的中時5個一致保証.
    doc.m_reductionLevel = 1;
    doc.m_selectCount = 7;
    for (std::size_t i = 0; i < 7; ++i)
        doc.m_numberChecked[i] = 1;
    // One prize rank per pattern marks the list as judged, so the state reads 結果判定終了.
    doc.m_prizeRanks = {0, 0};
    const QString path = dir.filePath(QStringLiteral("reduced.tsg"));
    {
        // The inner scope closes the stream, so the file is flushed before the harness reads it.
        std::ofstream out(path.toStdString(), std::ios::binary);
        tsumugi::writeDocument(doc, out);
    }
    CAppHarness app({path});
    QVERIFY(app.started());
    QCOMPARE(app.ticked(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    auto* label = app.frame().findChild<QLabel*>(QStringLiteral("templateGuarantee"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("6個的中時5個一致保証"));
    QCOMPARE(app.text(form::State), QStringLiteral("結果判定終了"));
}

void TestDocument::cancelAtTheSavePromptKeepsTheDocument() {
    CAppHarness app;
    // Seven ticked numbers make C(7,6) = 7 patterns, the count checked below.
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    const QString pane = app.view().paneText();
    // Cancel at the prompt stops FileNew: the pane, the patterns and the modified flag all stay.
    app.messages.answers.push_back(QMessageBox::Cancel);
    app.trigger(cmd::FileNew);
    QCOMPARE(app.messages.questions, QStringList{QStringLiteral("無題 への変更を保存しますか?")});
    QCOMPARE(app.view().paneText(), pane);
    QCOMPARE(app.doc().m_patterns.size(), 7u);
    QVERIFY(app.doc().isModified());

    // Opening and closing ask the same and stop the same.
    app.files.names.push_back(QStringLiteral("/nonexistent/never-read.tsg"));
    // Cancel stops the open too, so the seven patterns are still there afterwards.
    app.messages.answers.push_back(QMessageBox::Cancel);
    app.trigger(cmd::FileOpen);
    QCOMPARE(app.doc().m_patterns.size(), 7u);
    app.messages.answers.push_back(QMessageBox::Cancel);
    // close() returns false when the close is refused at the prompt.
    QVERIFY(!app.frame().close());
    // Three prompts in all: one each for new, open and close.
    QCOMPARE(app.messages.questions.size(), 3);
    QVERIFY(app.messages.shown.empty());
}

void TestDocument::yesAtThePromptSavesFirst() {
    CAppHarness app;
    // Six ticked numbers make exactly one pattern, the count checked in the saved file.
    app.tick({1, 2, 3, 4, 5, 6});
    app.generate();
    const QString path = QDir(app.folder()).filePath(QStringLiteral("kept.tsg"));
    // Yes saves first. The untitled document has no path, so the save dialog takes the queued
    // path, and only then is the new document made.
    app.messages.answers.push_back(QMessageBox::Yes);
    app.files.names.push_back(path);
    app.trigger(cmd::FileNew);
    QVERIFY(QFile::exists(path));
    QVERIFY(app.doc().m_patterns.empty());
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("無題 - Tsumugi"));
    // The saved file holds the six-number pattern.
    tsumugi::CDocument saved;
    // The file is read back through the core loader, apart from the UI.
    QVERIFY(tsumugi::loadDocumentFile(saved, path.toStdString(), {}).ok());
    QCOMPARE(saved.m_patterns.size(), 1u);
}

void TestDocument::commandLinePathIsOpened() {
    QTemporaryDir dir;
    // Mode 1 opens as X6, so the stored set count 4 is shown, not forced to 1.
    const QString path = writeDocumentFile(dir.filePath(QStringLiteral("x6.tsg")), 1, 4);
    CAppHarness app({path});
    QVERIFY(app.started());
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("x6.tsg - Tsumugi"));
    QVERIFY(app.ctl<QRadioButton>(form::ModeX6)->isChecked());
    QCOMPARE(app.text(form::SetCount), QStringLiteral("4"));
    QCOMPARE(app.text(form::DrawNumber), QStringLiteral("1157"));
    // Opening a file leaves the document unmodified.
    QVERIFY(!app.doc().isModified());
}

void TestDocument::missingCommandLineFileEndsStartUp() {
    const QString path = QStringLiteral("/nonexistent/folder/none.tsg");
    CAppHarness app({path});
    // A missing file named at start stops start-up after a single message that names the file.
    QVERIFY(!app.started());
    QCOMPARE(app.messages.texts().size(), 1);
    QVERIFY(app.messages.texts().first().contains(QStringLiteral("none.tsg")));
}

// A FIFO or a device named at start is reported at once, and the window comes up with
// a new document: nothing waits for a writer or reads without end.
void TestDocument::unreadableCommandLineFileShowsTheWindow() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.tsg"));
    // mkfifo returns 0 on success. Mode 0600 lets only the owner read and write the pipe.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A named pipe and /dev/zero, each with a fresh harness. Both must be refused as not regular
    // files before any read.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        CAppHarness app({path});
        QVERIFY(app.started());
        QCOMPARE(app.messages.texts(),
                 QStringList{path + QStringLiteral(" は通常のファイルではないため読み込めません。")});
        QVERIFY(app.frame().isVisible());
        QCOMPARE(app.frame().windowTitle(), QStringLiteral("無題 - Tsumugi"));
        QCOMPARE(app.doc().m_patterns.size(), 0u);
    }
}

void TestDocument::sameFileIsReadAgainFromDisk() {
    QTemporaryDir dir;
    const QString path = writeDocumentFile(dir.filePath(QStringLiteral("same.tsg")), 1, 4);
    CAppHarness app({path});
    QCOMPARE(app.text(form::SetCount), QStringLiteral("4"));
    // The same path is rewritten with set count 9. Opening it again must read the disk and show 9,
    // not keep the open document's 4.
    writeDocumentFile(path, 1, 9); // changed on disk behind the program's back
    app.files.names.push_back(path);
    app.trigger(cmd::FileOpen);
    QCOMPARE(app.text(form::SetCount), QStringLiteral("9"));
}

void TestDocument::damagedFileLeavesANewDocument() {
    QTemporaryDir dir;
    const QString good = writeDocumentFile(dir.filePath(QStringLiteral("good.tsg")), 1, 4);
    const QString bad = dir.filePath(QStringLiteral("bad.tsg"));
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Thirty bytes of 0x01, which the loader rejects as an unexpected file format.
        file.write(QByteArray(30, '\x01'));
    }
    // The good file is opened first, so the test can see the damaged open replace it with an
    // untitled, empty document.
    CAppHarness app({good});
    app.files.names.push_back(bad);
    app.trigger(cmd::FileOpen);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("予期しないファイル形式です。")});
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("無題 - Tsumugi"));
    QVERIFY(app.view().paneText().isEmpty());
    QVERIFY(app.doc().m_patterns.empty());

    // A file that cannot be opened at all leaves the document as it was.
    app.files.names.push_back(good);
    app.trigger(cmd::FileOpen);
    // The message from the first failed open is cleared, so the count below covers only gone.tsg.
    app.messages.clear();
    // gone.tsg is never written, so it cannot be opened. The good document with its two patterns
    // and its title stays.
    app.files.names.push_back(dir.filePath(QStringLiteral("gone.tsg")));
    app.trigger(cmd::FileOpen);
    QCOMPARE(app.messages.texts().size(), 1);
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("good.tsg - Tsumugi"));
    QCOMPARE(app.doc().m_patterns.size(), 2u);
}

void TestDocument::recentFilesKeepFourMostRecentFirst() {
    QTemporaryDir dir;
    QStringList paths;
    // Files f1 to f5 each hold a set count equal to their index, so the SetCount field shows which
    // file was opened.
    for (int i = 1; i <= 5; ++i)
        paths << writeDocumentFile(dir.filePath(QStringLiteral("f%1.tsg").arg(i)), 1, i);
    CAppHarness app;
    // With no recent files yet, the first recent entry is hidden.
    QVERIFY(!app.frame().action(cmd::RecentFirst)->isVisible());
    for (const QString& path : paths) {
        app.files.names.push_back(path);
        app.trigger(cmd::FileOpen);
    }
    // Reopening f3 moves it to the front instead of adding it twice. With four entries kept, the
    // oldest (f1) drops out, leaving f3, f5, f4, f2.
    app.files.names.push_back(paths[2]);
    app.trigger(cmd::FileOpen);
    const QStringList recent = app.frame().documents()->recentFiles();
    QCOMPARE(recent, (QStringList{paths[2], paths[4], paths[3], paths[1]}));
    QVERIFY(app.frame().action(cmd::RecentFirst + 3)->isVisible());
    // Each menu entry is "&n " followed by the full path, so its number is the keyboard
    // accelerator.
    QCOMPARE(app.frame().action(cmd::RecentFirst)->text(), QStringLiteral("&1 ") + paths[2]);
    app.trigger(cmd::RecentFirst + 1); // f5
    // Set count 5 shows that the second entry opened f5.
    QCOMPARE(app.text(form::SetCount), QStringLiteral("5"));
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("f5.tsg - Tsumugi"));
}

void TestDocument::droppedFileIsOpened() {
    QTemporaryDir dir;
    const QString path = writeDocumentFile(dir.filePath(QStringLiteral("dropped.tsg")), 1, 7);
    CAppHarness app;
    QMimeData data;
    // The file arrives both as a local file URL and as plain text.
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path); // file managers offer the path as text too
    // Dropped onto a field of the form: the window takes it, the field does not.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(app.frame().acceptDrops());
    // sendEvent delivers the events synchronously, so their results can be checked straight after.
    QApplication::sendEvent(app.edit(form::DrawNumber), &enter);
    QVERIFY(enter.isAccepted());
    QApplication::sendEvent(app.edit(form::DrawNumber), &drop);
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("dropped.tsg - Tsumugi"));
    QCOMPARE(app.text(form::SetCount), QStringLiteral("7"));
    // DrawNumber shows the file's 1157, not the dropped path text, so the field did not take the
    // drop.
    QCOMPARE(app.text(form::DrawNumber), QStringLiteral("1157"));
}

// The open and save dialogs as the program shows them (not the test's stand-in).
void TestDocument::fileDialogsFilterInJapanese() {
    CAppHarness app;
    tsumugi::ui::CFileDialogs::install(nullptr);
    const auto restore = qScopeGuard([&app] { tsumugi::ui::CFileDialogs::install(&app.files); });
    const QStringList expected{QStringLiteral("Tsumugi ファイル (*.tsg)"),
                               QStringLiteral("すべてのファイル (*.*)")};
    for (bool save : {true, false}) {
        // If no QFileDialog appears, "no dialog" remains and the comparison fails.
        QStringList filters{QStringLiteral("no dialog")};
        // The callback runs on the next dialog shown. Rejecting it lets the modal call return.
        app.onNextDialog([&filters](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog))
                filters = files->nameFilters();
            dialog.reject();
        });
        const QString chosen =
            save ? tsumugi::ui::CFileDialogs::current().saveFileName(&app.frame(), QString())
                 : tsumugi::ui::CFileDialogs::current().openFileName(&app.frame());
        // A rejected dialog yields an empty file name.
        QVERIFY(chosen.isEmpty());
        QCOMPARE(filters, expected);
    }
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"

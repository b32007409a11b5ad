// Generation driven through the main form: ticks, the options dialog, the real worker,
// the rendered pane and the busy state.
#include "support/ui_harness.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QtEndian>

using tsumugi::test::CAppHarness;
using tsumugi::test::paneLines;
using namespace tsumugi::ui::ids;
using tsumugi::test::ctlName;

namespace {

// A template file whose level-1 list for n = 7 holds the two patterns given and
// every other list is empty.
void writeTemplateFile(const QString& path, const std::vector<std::array<int, 6>>& level1n7) {
    // The file holds 45 lists in order, one for each of levels 1 to 3 and 15 sizes under the index
    // formula on the filled line. Each list is a 16-bit count followed by six 32-bit values per
    // pattern, all little-endian.
    QByteArray bytes;
    for (int list = 0; list < 45; ++list) {
        const bool filled = list == 1; // (level 1 - 1) * 15 + (7 - 6)
        const auto count = static_cast<quint16>(filled ? level1n7.size() : 0);
        // The count is written low byte first, then high byte.
        bytes.append(static_cast<char>(count & 0xFF)).append(static_cast<char>(count >> 8));
        if (!filled)
            continue;
        for (const auto& pattern : level1n7)
            for (int value : pattern) {
                // qToLittleEndian makes each value's bytes low-first whatever the host's byte
                // order.
                const qint32 le = qToLittleEndian<qint32>(value);
                bytes.append(reinterpret_cast<const char*>(&le), 4);
            }
    }
    QFile file(path);
    // On failure QVERIFY returns from this void helper, so nothing is written through an unopened
    // file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Generation runs on a real worker. Tests either use generate, which ends with the result shown,
// or click Create and wait on the job runner themselves.
class TestGeneration : public QObject {
    Q_OBJECT
private slots:
    void sevenNumbersRenderAllCombinations();
    void twentyNumbersFillThePaneWhileTheWindowStaysLive();
    void busyStateLocksDocumentCommandsAndClose();
    void wrongCountsAreRefused_data();
    void wrongCountsAreRefused();
    void optionsDialogRefusesOutOfRangeAndCancelChangesNothing();
    void exclusionRulesReachTheJob();
    void x6WithSetsShowsFinalCountTwice();
    void x6WithNoSetsEmptiesTheList();
    void templateGuaranteeShownAndCleared();
    void missingTemplateFileIsReportedAndGenerationGoesOn();
    void shippedTemplatesAreUsedFromTheStartFolder();
};

// Seven ticks give 7 patterns, one for each six-number choice of the seven. They are listed from
// the lowest six to the highest six, with a five-digit line number and two-digit numbers.
void TestGeneration::sevenNumbersRenderAllCombinations() {
    CAppHarness app;
    app.tick({3, 9, 14, 22, 31, 40, 43});
    QCOMPARE(app.text(form::SelectCount), QStringLiteral("7"));
    app.generate();

    const QStringList lines = paneLines(app.view());
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.first(), QStringLiteral("00001:  [03] [09] [14] [22] [31] [40] "));
    QCOMPARE(lines.last(), QStringLiteral("00007:  [09] [14] [22] [31] [40] [43] "));
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("7"));
    QCOMPARE(app.text(form::CountAfter), QStringLiteral("7"));
    QCOMPARE(app.text(form::State), QStringLiteral("パターン作成終了"));
    QVERIFY(app.ctl<QRadioButton>(form::PaneBuy)->isChecked());
    // Once the job ends the progress bar is back at 0.
    QCOMPARE(app.ctl<QProgressBar>(form::Progress)->value(), 0);
    for (int id : {form::Create, form::Reset, form::Judge, form::Extract, form::Delete, form::AxisExtract})
        QVERIFY2(app.ctl<QPushButton>(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(app.doc().isModified());
    QVERIFY(app.enabled(cmd::FileSave));
    QVERIFY(app.messages.shown.empty());
    // The document took the form's state when the job started.
    QCOMPARE(app.doc().m_selectCount, 7);
    // Index 2 of m_numberChecked holds 1, matching number 3 among the ticks.
    QCOMPARE(app.doc().m_numberChecked[2], 1);
    QCOMPARE(app.doc().m_patterns.size(), 7u);
}

// Twenty numbers give 38760 patterns, the last being 15 to 20. The options dialog is answered with
// OK through onNextDialog. The form is checked for busy straight after the click, before the test
// waits for the worker.
void TestGeneration::twentyNumbersFillThePaneWhileTheWindowStaysLive() {
    CAppHarness app;
    std::vector<int> numbers;
    for (int n = 1; n <= 20; ++n)
        numbers.push_back(n);
    app.tick(numbers);
    app.onNextDialog([](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(ctlName(button::Ok)), Qt::LeftButton);
    });
    app.click(form::Create);
    // The click has returned with the job still on its worker: the form is busy, not frozen.
    QVERIFY(app.view().isBusy());
    QCOMPARE(app.text(form::State), QStringLiteral("パターン作成中"));
    // After waitForDone the pane holds the full list, so the counts and lines can be read.
    app.view().jobs().waitForDone();

    const QStringList lines = paneLines(app.view());
    QCOMPARE(lines.size(), 38760);
    QCOMPARE(lines.last(), QStringLiteral("38760:  [15] [16] [17] [18] [19] [20] "));
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("38760"));
    QCOMPARE(app.text(form::CountAfter), QStringLiteral("38760"));
}

// While the job runs, the form buttons and the file commands are disabled, About stays enabled,
// and close is refused with the window still shown. After the job, New and Save are enabled again.
void TestGeneration::busyStateLocksDocumentCommandsAndClose() {
    CAppHarness app;
    std::vector<int> numbers;
    for (int n = 1; n <= 16; ++n)
        numbers.push_back(n);
    app.tick(numbers);
    app.put(form::ReductionLevel, QStringLiteral("2"));
    app.onNextDialog([](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(ctlName(button::Ok)), Qt::LeftButton);
    });
    app.click(form::Create);
    QVERIFY(app.view().isBusy());
    for (int id : {form::Create, form::Reset, form::Judge, form::Extract, form::Delete, form::AxisExtract})
        QVERIFY2(!app.ctl<QPushButton>(id)->isEnabled(), qPrintable(QString::number(id)));
    for (int command : {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FileSaveAs})
        QVERIFY2(!app.enabled(command), qPrintable(QString::number(command)));
    QVERIFY(app.enabled(cmd::AppAbout));
    // While the form is busy, close() returns false and the frame stays visible.
    QVERIFY(!app.frame().close());
    QVERIFY(app.frame().isVisible());
    app.view().jobs().waitForDone();
    QVERIFY(!app.view().isBusy());
    QVERIFY(app.enabled(cmd::FileNew));
    QVERIFY(app.enabled(cmd::FileSave));
}

// Each row gives a mode, a count, the second field (ReductionLevel in Xto6, SetCount in X/6), a
// tick count and the expected message. The cases are counts outside 6 to 20, level 4, 101 sets,
// and ticks that differ from the count.
void TestGeneration::wrongCountsAreRefused_data() {
    QTest::addColumn<bool>("x6");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("message");
    const QString bad = QStringLiteral("入力された値は正しくありません。");
    QTest::newRow("Xto6 five") << false << "5"
                               << "0" << 5 << bad;
    QTest::newRow("Xto6 twenty-one") << false << "21"
                                     << "0" << 21 << bad;
    QTest::newRow("Xto6 level 4") << false << "8"
                                  << "4" << 8 << QStringLiteral("0 から 3 までの整数を入力してください。");
    QTest::newRow("X/6 set 101") << true << "12"
                                 << "101" << 12 << bad;
    QTest::newRow("Xto6 ticks differ") << false << "8"
                                       << "0" << 7 << QStringLiteral("8個の数字を選択してください。");
    QTest::newRow("X/6 ticks differ") << true << "13"
                                      << "1" << 12 << QStringLiteral("13個の数字を選択してください。");
}

void TestGeneration::wrongCountsAreRefused() {
    QFETCH(bool, x6);
    QFETCH(QString, count);
    QFETCH(QString, second);
    QFETCH(int, ticks);
    QFETCH(QString, message);
    CAppHarness app;
    std::vector<int> numbers;
    for (int n = 1; n <= ticks; ++n)
        numbers.push_back(n);
    app.tick(numbers);
    if (x6)
        app.click(form::ModeX6);
    app.put(x6 ? form::GroupSelectCount : form::SelectCount, count);
    app.put(x6 ? form::SetCount : form::ReductionLevel, second);
    // Messages from ticking are cleared so that only Create's refusal is searched for.
    app.messages.clear();
    bool dialogOpened = false;
    // If the options dialog does open, the handler records it and rejects it, so a wrong row fails
    // instead of hanging.
    app.onNextDialog([&](QDialog& dialog) {
        dialogOpened = true;
        dialog.reject();
    });
    app.click(form::Create);
    // processEvents lets any work queued by the click run before the checks.
    QCoreApplication::processEvents();
    QVERIFY(!dialogOpened);
    // contains() is used, so messages other than the expected one do not fail the row. On failure
    // the full list is printed, joined by bars.
    QVERIFY2(app.messages.texts().contains(message), qPrintable(app.messages.texts().join(QLatin1Char('|'))));
    QVERIFY(!app.view().isBusy());
    QVERIFY(app.doc().m_patterns.empty());
}

// A tens value of 7 is outside 1 to 6, so OK leaves the dialog open and shows a range message.
// Cancel then closes it, the earlier pane stays line for line, and no job starts.
void TestGeneration::optionsDialogRefusesOutOfRangeAndCancelChangesNothing() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    app.messages.clear();
    const QStringList before = paneLines(app.view());

    bool stayedOpen = false;
    app.onNextDialog([&](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("削減オプション"));
        dialog.findChild<QLineEdit*>(ctlName(reduction::TensEdit))->setText(QStringLiteral("7"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(ctlName(button::Ok)), Qt::LeftButton);
        stayedOpen = dialog.isVisible();
        QTest::mouseClick(dialog.findChild<QPushButton*>(ctlName(button::Cancel)), Qt::LeftButton);
    });
    app.click(form::Create);
    QVERIFY(stayedOpen);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("1 から 6 までの整数を入力してください。")});
    QCOMPARE(paneLines(app.view()), before);
    QVERIFY(!app.view().isBusy());
}

void TestGeneration::exclusionRulesReachTheJob() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7});
    // Maximum rule at 6: only the pattern 1..6 has its largest number at most 6.
    app.generate([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>(ctlName(reduction::MaximumCheck))->setChecked(true);
        dialog.findChild<QLineEdit*>(ctlName(reduction::MaximumEdit))->setText(QStringLiteral("6"));
    });
    // CountBefore shows the patterns before exclusion (7) and CountAfter those left (6), which
    // matches the pane's lines.
    QCOMPARE(paneLines(app.view()).size(), 6);
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("7"));
    QCOMPARE(app.text(form::CountAfter), QStringLiteral("6"));
}

// In X/6 the number count is disabled and the group count enabled. Twelve ticks with one set give
// 2 patterns, shown in both count fields.
void TestGeneration::x6WithSetsShowsFinalCountTwice() {
    CAppHarness app;
    app.click(form::ModeX6);
    QVERIFY(!app.edit(form::SelectCount)->isEnabled());
    QVERIFY(app.edit(form::GroupSelectCount)->isEnabled());
    app.tick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    app.put(form::SetCount, QStringLiteral("1"));
    app.generate();
    QCOMPARE(paneLines(app.view()).size(), 2);
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("2"));
    QCOMPARE(app.text(form::CountAfter), QStringLiteral("2"));
}

// A second run in X/6 with 0 sets replaces the seven patterns from the first run with none. It
// shows no message and leaves the pane and both counts empty or zero.
void TestGeneration::x6WithNoSetsEmptiesTheList() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    QCOMPARE(paneLines(app.view()).size(), 7);
    app.click(form::ModeX6);
    app.put(form::SetCount, QStringLiteral("0"));
    app.generate();
    QVERIFY(app.messages.shown.empty());
    QVERIFY(app.doc().m_patterns.empty());
    QVERIFY(app.view().paneText().isEmpty());
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("0"));
    QCOMPARE(app.text(form::CountAfter), QStringLiteral("0"));
}

// The template in the harness folder holds two level-1 patterns for seven numbers. Generating at
// level 1 with seven ticks gives those two lines and shows the guarantee label. Reset hides the
// label, and a later level-0 run leaves it hidden.
void TestGeneration::templateGuaranteeShownAndCleared() {
    CAppHarness app;
    writeTemplateFile(QDir(app.folder()).filePath(QStringLiteral("Zazo6PA.dat")),
                      {{100, 101, 102, 103, 104, 105}, {100, 101, 102, 103, 104, 106}});
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.put(form::ReductionLevel, QStringLiteral("1"));
    app.generate();
    auto* label = app.frame().findChild<QLabel*>(QStringLiteral("templateGuarantee"));
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("6個的中時5個一致保証"));
    QCOMPARE(paneLines(app.view()).size(), 2);
    // The form's own texts stay.
    QCOMPARE(app.text(form::State), QStringLiteral("パターン作成終了"));

    app.click(form::Reset);
    QVERIFY(!label->isVisible());
    // Level 0 uses no template, so the label stays hidden after this run.
    app.put(form::ReductionLevel, QStringLiteral("0"));
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    QVERIFY(!label->isVisible());
}

// This test writes no template file, so level 3 with eight ticks shows exactly one plain file-open
// message and still generates. CountBefore is 28, the number of six-number choices of eight.
void TestGeneration::missingTemplateFileIsReportedAndGenerationGoesOn() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6, 7, 8});
    app.put(form::ReductionLevel, QStringLiteral("3"));
    app.generate();
    QCOMPARE(app.messages.shown.size(), 1u);
    QCOMPARE(app.messages.shown[0].text, QStringLiteral("ファイルオープン失敗"));
    QVERIFY(app.messages.shown[0].icon == tsumugi::ui::CMessageBoxes::Icon::Plain);
    // Level 3 by elimination: no two remaining patterns share three numbers.
    const auto& patterns = app.doc().m_patterns;
    QVERIFY(!patterns.empty());
    // Every pair is checked once, with b always after a.
    for (std::size_t a = 0; a < patterns.size(); ++a)
        for (std::size_t b = a + 1; b < patterns.size(); ++b)
            QVERIFY(tsumugi::CommonCount(patterns[a], patterns[b]) < 3);
    QCOMPARE(paneLines(app.view()).size(), static_cast<qsizetype>(patterns.size()));
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("28"));
}

// The shipped file is loaded directly to learn how many level-2 patterns it gives for 12 numbers.
// It is then copied into the harness folder. Generating with 12 ticks at level 2 must give that
// count out of 924 candidates, with no message.
void TestGeneration::shippedTemplatesAreUsedFromTheStartFolder() {
    const QString shipped = QStringLiteral(TSUMUGI_SOURCE_DIR "/data/Zazo6PA.dat");
    // QSKIP marks the test skipped when the source tree has no such file.
    if (!QFile::exists(shipped))
        QSKIP("no shipped template file");
    tsumugi::PatternTemplateTable table;
    QVERIFY(tsumugi::loadPatternTemplates(shipped.toStdString(), table) == tsumugi::TemplateLoad::Opened);
    const std::size_t expected = table.forLevel(2, 12).size();
    QVERIFY(expected > 0);

    CAppHarness app;
    QVERIFY(QFile::copy(shipped, QDir(app.folder()).filePath(QStringLiteral("Zazo6PA.dat"))));
    const std::vector<int> numbers{3, 7, 12, 18, 21, 25, 29, 33, 36, 38, 41, 43};
    app.tick(numbers);
    app.put(form::ReductionLevel, QStringLiteral("2"));
    app.generate();
    QVERIFY(app.messages.shown.empty());
    QCOMPARE(app.doc().m_patterns.size(), expected);
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("924"));
    QCOMPARE(app.text(form::CountAfter), QString::number(expected));
    // Every number in every pattern must be one of the twelve ticks.
    for (const tsumugi::Pattern& pattern : app.doc().m_patterns)
        for (int i = 0; i < 6; ++i)
            QVERIFY(std::find(numbers.begin(), numbers.end(), pattern[i]) != numbers.end());
    QCOMPARE(app.frame().findChild<QLabel*>(QStringLiteral("templateGuarantee"))->text(),
             QStringLiteral("6個的中時4個一致保証"));
}

QTEST_MAIN(TestGeneration)
#include "tst_generation.moc"

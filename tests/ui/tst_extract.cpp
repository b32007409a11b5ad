// Extraction, axis extraction and deletion driven through the main form: the checks and
// their messages, the axis dialog, the real worker with the busy state, the renumbered
// pane and the result reset after each change of the list.
#include "patterns/render.h"
#include "popularity/popularity_model.h"
#include "popularity/popularity_texts.h"
#include "support/ui_harness.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <set>

using tsumugi::CDocument;
using tsumugi::Pattern;
using tsumugi::PatternList;
using tsumugi::test::CAppHarness;
using tsumugi::test::paneLines;
using namespace tsumugi::ui::ids;
using tsumugi::test::ctlName;
using tsumugi::test::dlgName;

namespace {

// The buttons that must be disabled while a job runs and enabled again once it is done.
const int BusyButtons[] = {form::Create,  form::Reset,  form::Judge,
                           form::Extract, form::Delete, form::AxisExtract};

// Pattern k is (k+1, k+11, k+21, k+31, 41, 42). For example, k = 0 gives 1 11 21 31 41 42. All ten
// patterns differ, and every one holds 41 and 42.
PatternList tenPatterns() {
    PatternList list;
    for (int k = 0; k < 10; ++k)
        list.emplace_back(k + 1, k + 11, k + 21, k + 31, 41, 42);
    return list;
}

// A document holding the patterns, judged: every field the result reset empties is
// filled, in the document and on the form.
void showJudgedDocument(CAppHarness& app, const PatternList& patterns, const std::vector<int>& ticked) {
    CDocument& doc = app.doc();
    doc.m_patterns = patterns;
    doc.m_patternText = tsumugi::renderPatterns(patterns);
    doc.m_countAfter = static_cast<std::int32_t>(patterns.size());
    // Every pattern is ranked 4, consistent with the fourth prize amount 9,000 and a fourth-prize
    // winner count equal to the pattern count.
    doc.m_prizeRanks.assign(patterns.size(), 4);
    doc.m_resultText = "00001:  4等\r\n";
    doc.m_winningNumberText = {"1", "11", "21", "31", "41", "6"};
    doc.m_bonusNumberText = "43";
    doc.m_drawNumberText = "1800";
    doc.m_prizeAmountText = {"", "", "", "9,000", ""};
    doc.m_winnerCount = {0, 0, 0, static_cast<std::int32_t>(patterns.size()), 0};
    // Clear every tick first, then tick the given numbers. Number n sits at index n-1.
    doc.m_numberChecked = {};
    for (int n : ticked)
        doc.m_numberChecked[static_cast<std::size_t>(n - 1)] = 1;
    // showDocument copies the document onto the form before the pane is switched to the result.
    app.view().showDocument();
    // The judged result in the pane, as after 結果判定.
    app.click(form::PaneResult);
    // With the flag cleared, a test can see a change set it, or a refused action leave it clear.
    doc.setModified(false);
}

void expectResultReset(CAppHarness& app) {
    QVERIFY(app.doc().m_prizeRanks.empty());
    QCOMPARE(app.doc().m_resultText, std::string());
    // Six winning number fields start at FirstWinning. The five prize fields and five winner
    // fields follow the same pattern below.
    for (int id = form::FirstWinning; id <= form::FirstWinning + 5; ++id)
        QCOMPARE(app.text(id), QString());
    QCOMPARE(app.text(form::Bonus), QString());
    for (int id = form::FirstPrize; id <= form::FirstPrize + 4; ++id)
        QCOMPARE(app.text(id), QString());
    for (int id = form::FirstWinners; id <= form::FirstWinners + 4; ++id)
        QCOMPARE(app.text(id), QStringLiteral("0"));
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("0"));
    QCOMPARE(app.text(form::DrawNumber), QStringLiteral("1800")); // the draw number stays
    QVERIFY(app.doc().isModified());
    // The pane shows the list, and its switch says so (and the list keeps its marks).
    QVERIFY(app.ctl<QRadioButton>(form::PaneBuy)->isChecked());
    QVERIFY(!app.ctl<QRadioButton>(form::PaneResult)->isChecked());
    // The first line starting "00001:  " shows the pane was renumbered from 1.
    QCOMPARE(paneLines(app.view()).first().left(8), QStringLiteral("00001:  "));
}

// The positions in `original` of the patterns the pane shows, from its lines.
std::vector<int> panePositions(CAppHarness& app, const PatternList& original) {
    // Each pane line is matched against the rendered original by its numbers alone. The result is
    // -1 when nothing matches; if two lines matched, the last one would win.
    const QString rendered = QString::fromStdString(tsumugi::renderPatterns(original));
    const QStringList all = rendered.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::vector<int> positions;
    const QStringList lines = paneLines(app.view());
    for (int i = 0; i < lines.size(); ++i) {
        // Compare the numbers, not the line number in front of them.
        const QString numbers = lines[i].mid(7);
        int at = -1;
        for (int j = 0; j < all.size(); ++j)
            if (all[j].mid(7) == numbers)
                at = j;
        positions.push_back(at);
    }
    return positions;
}

// Builds a QStringList from UTF-8 literals for the data rows.
QStringList strings(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

} // namespace

class TestExtract : public QObject {
    Q_OBJECT
private slots:
    void extractionRunsOnTheWorker_data();
    void extractionRunsOnTheWorker();
    void refusedBeforeAnythingChanges_data();
    void refusedBeforeAnythingChanges();
    void axisDialogChecks_data();
    void axisDialogChecks();
    void axisDialogCancelAndPrefill();
    void axisExtractionKeepsPatternsWithTheAxisNumbers();
    void deletingNumberOneRenumbersThePane();
    void preferUnpopularKeepsTheLeastPopular();
    void preferUnpopularWithoutModelSaysSoAndDrawsAtRandom();
};

void TestExtract::extractionRunsOnTheWorker_data() {
    QTest::addColumn<int>("target");
    // Only the target-6 row checks that the original order is kept; the target-5 row does not
    // check order.
    QTest::newRow("5 of 10, taken at random") << 5;
    QTest::newRow("6 of 10, order kept") << 6;
}

void TestExtract::extractionRunsOnTheWorker() {
    QFETCH(int, target);
    CAppHarness app;
    const PatternList original = tenPatterns();
    showJudgedDocument(app, original, {});
    app.put(form::ExtractCount, QString::number(target));
    app.click(form::Extract);
    // The job's completion is a queued call: until it has run the form is busy.
    QVERIFY(app.view().isBusy());
    // The state text carries the target, for example 5口抽出中 for 5.
    QCOMPARE(app.text(form::State), QStringLiteral("%1口抽出中").arg(target));
    for (int id : BusyButtons)
        QVERIFY2(!app.ctl<QPushButton>(id)->isEnabled(), qPrintable(QString::number(id)));
    // waitForDone blocks until the worker finishes and its queued completion has been applied.
    app.view().jobs().waitForDone();

    QVERIFY(!app.view().isBusy());
    QCOMPARE(app.text(form::State), QStringLiteral("%1口抽出完了").arg(target));
    QCOMPARE(app.text(form::CountAfter), QString::number(target));
    QCOMPARE(app.doc().m_patterns.size(), static_cast<std::size_t>(target));
    // The positions must number exactly the target, all differ and include no -1, so the pane is a
    // subset of the original ten.
    const std::vector<int> positions = panePositions(app, original);
    QCOMPARE(static_cast<int>(positions.size()), target);
    std::set<int> distinct(positions.begin(), positions.end());
    QCOMPARE(static_cast<int>(distinct.size()), target);
    QVERIFY(!distinct.count(-1));
    if (target == 6)
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
    QCOMPARE(paneLines(app.view()).first().left(8), QStringLiteral("00001:  "));
    for (int id : BusyButtons)
        QVERIFY2(app.ctl<QPushButton>(id)->isEnabled(), qPrintable(QString::number(id)));
    // The progress bar is back at 0 after the job.
    QCOMPARE(app.ctl<QProgressBar>(form::Progress)->value(), 0);
    expectResultReset(app);
    QVERIFY(app.messages.shown.empty());
}

void TestExtract::refusedBeforeAnythingChanges_data() {
    QTest::addColumn<int>("patterns");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString create = QStringLiteral("パターンを作成してください。");
    const QString bad = QStringLiteral("入力された数値は正しくありません。");
    const QString fewer = QStringLiteral("作成されたパターン数より少ない口数を入力してください。");
    // Each row gives the pattern count, the button, the value typed and the one warning expected.
    QTest::newRow("extract, no patterns") << 0 << form::Extract << "1" << create;
    QTest::newRow("axis, no patterns") << 0 << form::AxisExtract << "1" << create;
    QTest::newRow("delete, no patterns") << 0 << form::Delete << "1" << create;
    QTest::newRow("extract all 10") << 10 << form::Extract << "10" << fewer;
    QTest::newRow("axis, all 10") << 10 << form::AxisExtract << "10" << fewer;
    QTest::newRow("extract 0") << 10 << form::Extract << "0" << bad;
    QTest::newRow("delete 11 of 10") << 10 << form::Delete << "11" << bad;
    QTest::newRow("delete 0") << 10 << form::Delete << "0" << bad;
}

void TestExtract::refusedBeforeAnythingChanges() {
    QFETCH(int, patterns);
    QFETCH(int, button);
    QFETCH(QString, value);
    QFETCH(QString, message);
    CAppHarness app;
    const PatternList original = tenPatterns();
    // The first `patterns` of the ten are shown, with 1 and 11 ticked.
    showJudgedDocument(app, PatternList(original.begin(), original.begin() + patterns), {1, 11});
    const QStringList before = paneLines(app.view());
    // Delete reads its number from DeleteNumber. Extraction and axis extraction read ExtractCount.
    app.put(button == form::Delete ? form::DeleteNumber : form::ExtractCount, value);
    app.click(button); // no dialog may open: a modal one would block here
    QCOMPARE(app.messages.texts(), QStringList{message});
    QCOMPARE(app.messages.shown.front().icon, tsumugi::ui::CMessageBoxes::Icon::Warning);
    QVERIFY(!app.view().isBusy());
    QCOMPARE(app.doc().m_patterns.size(), static_cast<std::size_t>(patterns));
    QCOMPARE(paneLines(app.view()), before);
    // The prize ranks are still there, so the result was not reset.
    QCOMPARE(app.doc().m_prizeRanks.size(), static_cast<std::size_t>(patterns));
    QVERIFY(!app.doc().isModified());
}

void TestExtract::axisDialogChecks_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("message");
    QTest::newRow("all empty") << strings({"", "", "", "", "", ""})
                               << QStringLiteral("軸数字を指定してください。");
    QTest::newRow("only zeros") << strings({"0", "", "00", "", "", ""})
                                << QStringLiteral("数字が正しく入力されていません。");
    QTest::newRow("all above 43") << strings({"44", "50", "60", "70", "80", "99"})
                                  << QStringLiteral("数字が正しく入力されていません。");
    // 2 is in patterns but was not ticked for the last generation.
    QTest::newRow("not ticked") << strings({"", "11", "", "2", "", ""})
                                << QStringLiteral(
                                       "パターン作成に使用していない数字は軸数字に指定できません。");
    QTest::newRow("above 43 among others")
        << strings({"1", "44", "", "", "", ""})
        << QStringLiteral("パターン作成に使用していない数字は軸数字に指定できません。");
}

void TestExtract::axisDialogChecks() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    CAppHarness app;
    // 1, 11, 21 and 31 are the ticked numbers that the axis check compares against.
    showJudgedDocument(app, tenPatterns(), {1, 11, 21, 31});
    app.put(form::ExtractCount, QStringLiteral("3"));
    bool shown = false;
    // The callback runs while the click is in progress. It records whether the dialog's name and
    // title matched, fills the six boxes and presses OK.
    app.onNextDialog([&](QDialog& dialog) {
        shown = dialog.objectName() == dlgName(dlg::AxisNumbers) &&
                dialog.windowTitle() == QStringLiteral("軸数字設定");
        for (int i = 0; i < 6; ++i) {
            auto* edit = dialog.findChild<QLineEdit*>(ctlName(axis::Boxes[i]));
            QVERIFY(edit);
            // Each box has a validator on input.
            QVERIFY(edit->validator());
            edit->setText(boxes[i]);
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(ctlName(button::Ok)), Qt::LeftButton);
    });
    app.click(form::AxisExtract);
    QVERIFY(shown);
    QCOMPARE(app.messages.texts(), QStringList{message});
    QVERIFY(!app.view().isBusy());
    // A refused axis set changes nothing: ten patterns remain and the document stays unmodified.
    QCOMPARE(app.doc().m_patterns.size(), 10u);
    QVERIFY(!app.doc().isModified());
}

void TestExtract::axisDialogCancelAndPrefill() {
    CAppHarness app;
    showJudgedDocument(app, tenPatterns(), {1, 11});
    // Axis texts stored in the prediction are what the dialog opens prefilled with.
    app.view().prediction().setAxisNumberTexts(
        {QStringLiteral("11"), QString(), QStringLiteral("1"), QString(), QString(), QString()});
    app.put(form::ExtractCount, QStringLiteral("3"));
    QStringList prefilled;
    app.onNextDialog([&](QDialog& dialog) {
        for (int id : axis::Boxes)
            prefilled << dialog.findChild<QLineEdit*>(ctlName(id))->text();
        // 21 is typed into the first box and then cancelled, so the stored first text stays 11.
        dialog.findChild<QLineEdit*>(ctlName(axis::Boxes[0]))->setText(QStringLiteral("21"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(ctlName(button::Cancel)), Qt::LeftButton);
    });
    app.click(form::AxisExtract);
    QCOMPARE(prefilled, (strings({"11", "", "1", "", "", ""})));
    QVERIFY(app.messages.shown.empty());
    QVERIFY(!app.view().isBusy());
    QCOMPARE(app.doc().m_patterns.size(), 10u);
    // What was typed in the dialog is not kept.
    QCOMPARE(app.view().prediction().axisNumberTexts()[0], QStringLiteral("11"));
}

void TestExtract::axisExtractionKeepsPatternsWithTheAxisNumbers() {
    CAppHarness app;
    app.tick({3, 9, 14, 22, 31, 40, 43, 12});
    // Eight ticked numbers give C(8,6) = 28 patterns. Those holding both 3 and 9 pick 4 of the
    // other six numbers: C(6,4) = 15.
    app.generate(); // 28 patterns, 15 of them hold both 3 and 9
    QCOMPARE(app.doc().m_patterns.size(), 28u);
    app.put(form::ExtractCount, QStringLiteral("5"));
    app.onNextDialog([](QDialog& dialog) {
        // The axis numbers go into the second and sixth boxes, so empty boxes between them are
        // allowed.
        dialog.findChild<QLineEdit*>(ctlName(axis::Boxes[1]))->setText(QStringLiteral("9"));
        dialog.findChild<QLineEdit*>(ctlName(axis::Boxes[5]))->setText(QStringLiteral("3"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(ctlName(button::Ok)), Qt::LeftButton);
    });
    app.click(form::AxisExtract);
    QVERIFY(app.view().isBusy());
    QCOMPARE(app.text(form::State), QStringLiteral("5口抽出中"));
    app.view().jobs().waitForDone();
    QCOMPARE(app.text(form::State), QStringLiteral("5口抽出完了"));
    const QStringList lines = paneLines(app.view());
    QCOMPARE(lines.size(), 5);
    for (const QString& line : lines) {
        // Each of the five lines holds both axis numbers, [03] and [09].
        QVERIFY2(line.contains(QStringLiteral("[03]")) && line.contains(QStringLiteral("[09]")),
                 qPrintable(line));
    }
    QVERIFY(app.messages.shown.empty());
}

void TestExtract::deletingNumberOneRenumbersThePane() {
    CAppHarness app;
    const PatternList three = {Pattern(1, 2, 3, 4, 5, 6), Pattern(7, 8, 9, 10, 11, 12),
                               Pattern(43, 14, 15, 16, 17, 18)};
    showJudgedDocument(app, three, {});
    app.put(form::DeleteNumber, QStringLiteral("1"));
    app.click(form::Delete);
    QVERIFY(!app.view().isBusy());
    QCOMPARE(paneLines(app.view()), (QStringList{QStringLiteral("00001:  [07] [08] [09] [10] [11] [12] "),
                                                 QStringLiteral("00002:  [43] [14] [15] [16] [17] [18] ")}));
    QCOMPARE(app.text(form::State), QStringLiteral("1番を削除しました"));
    QCOMPARE(app.text(form::CountAfter), QStringLiteral("2"));
    QCOMPARE(app.doc().m_patterns, (PatternList{three[1], three[2]}));
    expectResultReset(app);
    QVERIFY(app.messages.shown.empty());
}

// 人気の低い買い目を優先: the least popular tickets of the list, by the shipped model,
// least popular first.
void TestExtract::preferUnpopularKeepsTheLeastPopular() {
    CAppHarness app;
    // The model file is copied into the app's folder, where the app can find it.
    QVERIFY(QFile::copy(QStringLiteral(TSUMUGI_SOURCE_DIR "/data/popularity-model.txt"),
                        app.folder() + QStringLiteral("/popularity-model.txt")));
    // The same model is read from the source tree, so the expected list is computed apart from the
    // app.
    const auto model = tsumugi::readPopularityModel(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data" /
                                                    tsumugi::PopularityModelFileName);
    QVERIFY(model.ok());
    const PatternList original = tenPatterns();
    showJudgedDocument(app, original, {});
    app.put(form::ExtractCount, QStringLiteral("4"));
    app.click(form::PreferUnpopular);
    app.click(form::Extract);
    app.view().jobs().waitForDone();
    // The app's list must equal extractLeastPopular's, in the same order.
    const PatternList expected = tsumugi::extractLeastPopular(original, 4, *model);
    QVERIFY(app.doc().m_patterns == expected);
    // Not simply the first four, nor the list's own order.
    QVERIFY(expected != PatternList(original.begin(), original.begin() + 4));
    QCOMPARE(app.text(form::State), QStringLiteral("4口抽出完了"));
    QVERIFY(app.messages.shown.empty());
    expectResultReset(app);
}

// A missing model is said, and 抽出 goes on at random.
void TestExtract::preferUnpopularWithoutModelSaysSoAndDrawsAtRandom() {
    CAppHarness app;
    showJudgedDocument(app, tenPatterns(), {});
    app.put(form::ExtractCount, QStringLiteral("4"));
    app.click(form::PreferUnpopular);
    app.click(form::Extract);
    app.view().jobs().waitForDone();
    // Two texts joined by CRLF in one message; the extraction still yields four patterns.
    QCOMPARE(app.messages.texts(),
             QStringList{QString::fromUtf8(tsumugi::popularity_text::ModelMissing) + QStringLiteral("\r\n") +
                         QString::fromUtf8(tsumugi::popularity_text::ContinueWithout)});
    QCOMPARE(app.doc().m_patterns.size(), 4u);
}

QTEST_MAIN(TestExtract)
#include "tst_extract.moc"

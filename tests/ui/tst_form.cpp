// The main form's own controls: numbers, Random, modes, Reset, the range messages and
// the judgement fields.
#include "support/ui_harness.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/value_exchange.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

using tsumugi::test::CAppHarness;
using tsumugi::test::paneLines;
using namespace tsumugi::ui::ids;

class TestForm : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheInitialValues();
    void upDownStepsWithinItsRange();
    void randomReachesItsTarget_data();
    void randomReachesItsTarget();
    void randomKeepsTheUsersTicks();
    void tickingUpdatesBothCounts();
    void readingStopsAtTheFirstRefusedField();
    void resetClearsTheFormAndKeepsTheDrawNumber();
    void prizeLimits_data();
    void prizeLimits();
    void wonAmountsBeyond32Bits();
    void resultResetKeepsDrawNumber();
    void contextMenuCopiesThePane();
    void paneSwitchShowsPatternsOrResult();
};

// A fresh harness shows the untitled caption, counts of 0, 1 and 1, Xto6 mode checked, and both
// the group count field and Judge disabled. The spin limits are also checked: 20 for the number
// count and 38760 for extraction, which is the number of six-number combinations of 20, as the
// twenty-number generation test lists.
void TestForm::startsWithTheInitialValues() {
    CAppHarness app;
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("無題 - Tsumugi"));
    QCOMPARE(app.text(form::State), QStringLiteral("数字を選択してください"));
    QCOMPARE(app.text(form::SelectCount), QStringLiteral("0"));
    QCOMPARE(app.text(form::SetCount), QStringLiteral("1"));
    QCOMPARE(app.text(form::ExtractCount), QStringLiteral("1"));
    QVERIFY(app.ctl<QRadioButton>(form::ModeXto6)->isChecked());
    QVERIFY(!app.edit(form::GroupSelectCount)->isEnabled());
    QVERIFY(!app.ctl<QPushButton>(form::Judge)->isEnabled());
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("0"));
    auto* spin = app.ctl<tsumugi::ui::CUpDown>(form::SelectCountSpin);
    QVERIFY(spin);
    QCOMPARE(spin->maximum(), 20);
    QCOMPARE(app.ctl<tsumugi::ui::CUpDown>(form::ExtractCountSpin)->maximum(), 38760);
    QCOMPARE(app.ctl<tsumugi::ui::CUpDown>(form::SetCountSpin)->minimum(), 1);
    // Count edits take digits only.
    app.type(form::SelectCount, QStringLiteral("1a2"));
    // Typing 1a2 leaves 12: the letter is dropped and the digits on both sides of it join up.
    QCOMPARE(app.text(form::SelectCount), QStringLiteral("12"));
}

// Clicks near the spin's top edge step it up and clicks near its bottom edge step it down. Five
// steps up end at 3, the top of the 0 to 3 range that the range message names, so clicks past the
// limit change nothing rather than wrapping.
void TestForm::upDownStepsWithinItsRange() {
    CAppHarness app;
    auto* spin = app.ctl<tsumugi::ui::CUpDown>(form::ReductionLevelSpin);
    // The clicks land 3 pixels inside the top and bottom edges, which keeps each click on the up
    // half or the down half of the control.
    const QPoint up(spin->width() / 2, 3);
    const QPoint down(spin->width() / 2, spin->height() - 3);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    QCOMPARE(app.text(form::ReductionLevel), QStringLiteral("3"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, down);
    QCOMPARE(app.text(form::ReductionLevel), QStringLiteral("2"));
    // The arrow keys in the edit step the value just as the spin does, so three Down presses go 2,
    // 1, 0.
    QTest::keyClick(app.edit(form::ReductionLevel), Qt::Key_Down);
    QTest::keyClick(app.edit(form::ReductionLevel), Qt::Key_Down);
    QTest::keyClick(app.edit(form::ReductionLevel), Qt::Key_Down);
    QCOMPARE(app.text(form::ReductionLevel), QStringLiteral("0"));
    // Disabled with its mode: the value stays.
    app.click(form::ModeX6);
    QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    QCOMPARE(app.text(form::ReductionLevel), QStringLiteral("0"));
}

// The rows cover both modes and both ends of the 0 to 43 range. A target of 0 removes all six
// starting ticks, 43 ticks every number, and 9 adds three to the six.
void TestForm::randomReachesItsTarget_data() {
    QTest::addColumn<bool>("x6");
    QTest::addColumn<int>("target");
    QTest::newRow("Xto6 none") << false << 0;
    QTest::newRow("Xto6 all") << false << 43;
    QTest::newRow("X/6 all") << true << 43;
    QTest::newRow("X/6 nine") << true << 9;
}

// Random reads the target from the active mode's count field. It then ticks or unticks numbers
// until exactly that many are ticked, both count fields and both document counts follow, and no
// message is shown.
void TestForm::randomReachesItsTarget() {
    QFETCH(bool, x6);
    QFETCH(int, target);
    CAppHarness app;
    app.tick({1, 5, 9, 20, 33, 40});
    if (x6)
        app.click(form::ModeX6);
    // X/6 disables SelectCount, so in that mode the target is written to GroupSelectCount instead.
    app.put(x6 ? form::GroupSelectCount : form::SelectCount, QString::number(target));
    app.click(form::Random);
    QCOMPARE(static_cast<int>(app.ticked().size()), target);
    QCOMPARE(app.text(form::SelectCount), QString::number(target));
    QCOMPARE(app.text(form::GroupSelectCount), QString::number(target));
    QCOMPARE(app.doc().m_selectCount, target);
    QCOMPARE(app.doc().m_groupSelectCount, target);
    QVERIFY(app.messages.shown.empty());
}

// Random treats the count field as a target. It leaves the ticks alone when they already match,
// adds numbers around the user's own ticks when the target is larger, and refuses a value outside
// 0 to 43 before touching any tick.
void TestForm::randomKeepsTheUsersTicks() {
    CAppHarness app;
    app.tick({4, 17, 30});
    // Already matching: nothing changes.
    app.click(form::Random);
    // The three ticks have already set SelectCount to 3, so Random finds nothing to add or remove.
    QCOMPARE(app.ticked(), (std::vector<int>{4, 17, 30}));
    // Growing keeps the user's own ticks.
    app.put(form::SelectCount, QStringLiteral("12"));
    app.click(form::Random);
    const std::vector<int> after = app.ticked();
    // Nine numbers are added to reach 12. Which ones is random, so only the count and the three
    // kept ticks are checked.
    QCOMPARE(after.size(), 12u);
    for (int n : {4, 17, 30})
        QVERIFY(std::find(after.begin(), after.end(), n) != after.end());
    // Out of range: refused, nothing ticked or unticked.
    app.put(form::SelectCount, QStringLiteral("44"));
    app.click(form::Random);
    // 44 is one past the top of the range, so the ticks still equal the twelve from before and
    // exactly one range message appears.
    QCOMPARE(app.ticked(), after);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("0 から 43 までの整数を入力してください。")});
}

// Each tick or untick sets both SelectCount and GroupSelectCount to the number of ticked numbers,
// in either mode. Switching back to Xto6 enables SelectCount again and disables SetCount.
void TestForm::tickingUpdatesBothCounts() {
    CAppHarness app;
    app.click(form::ModeX6);
    app.tick({3, 8, 13});
    QCOMPARE(app.text(form::SelectCount), QStringLiteral("3"));
    QCOMPARE(app.text(form::GroupSelectCount), QStringLiteral("3"));
    app.click(form::ModeXto6);
    QVERIFY(app.edit(form::SelectCount)->isEnabled());
    QVERIFY(!app.edit(form::SetCount)->isEnabled());
    // Number buttons sit at FirstNumber plus the number minus 1, and clicking an unticked one
    // ticks it, so the count goes from 3 to 4.
    app.click(form::FirstNumber + 42); // number 43
    QCOMPARE(app.text(form::SelectCount), QStringLiteral("4"));
    QCOMPARE(app.text(form::GroupSelectCount), QStringLiteral("4"));
    // Clicking a ticked number unticks it, so the count falls from 4 back to 3.
    app.click(form::FirstNumber + 2); // number 3 off again
    QCOMPARE(app.text(form::GroupSelectCount), QStringLiteral("3"));
}

// Three fields hold bad values, yet a single number click brings only one message. The form reads
// SelectCount first, then ReductionLevel, then GroupSelectCount, and stops at the first field it
// refuses.
void TestForm::readingStopsAtTheFirstRefusedField() {
    CAppHarness app;
    app.put(form::SelectCount, QStringLiteral("50"));
    app.put(form::ReductionLevel, QStringLiteral("9"));
    app.put(form::GroupSelectCount, QStringLiteral("77"));
    app.click(form::FirstNumber);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("0 から 43 までの整数を入力してください。")});
    app.messages.clear();

    // An empty SelectCount gets a different message from an out-of-range one: the plain
    // whole-number request, with no range in it.
    app.put(form::SelectCount, QString());
    app.click(form::FirstNumber + 1);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("整数を入力してください。")});
    app.messages.clear();

    // Reduction level comes next in order.
    app.put(form::SelectCount, QStringLiteral("2"));
    app.put(form::ReductionLevel, QStringLiteral("9"));
    // Now that SelectCount's 2 is accepted, the 9 in ReductionLevel is the first refusal.
    // GroupSelectCount still holds 77 but is never reached.
    app.click(form::FirstNumber + 2);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("0 から 3 までの整数を入力してください。")});
}

// A full X/6 state is built first: twelve ticks, four sets, generated patterns, a prize, a winning
// count and a draw number. After Reset there is no message, and ticks, pane, patterns, prizes and
// winning count are cleared. The mode returns to Xto6, PaneBuy is checked, the counts read 6, 0, 6
// and 1, only the draw number survives, and the document is marked modified.
void TestForm::resetClearsTheFormAndKeepsTheDrawNumber() {
    CAppHarness app;
    app.click(form::ModeX6);
    app.tick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    app.put(form::SetCount, QStringLiteral("4"));
    app.generate();
    app.type(form::DrawNumber, QStringLiteral("1850"));
    app.type(form::FirstPrize + 1, QStringLiteral("12000000"));
    app.put(form::FirstWinning, QStringLiteral("5"));
    // Judge is enabled before Reset, so the later check shows that Reset itself turns it off.
    QVERIFY(app.ctl<QPushButton>(form::Judge)->isEnabled());
    // Messages from the setup steps are cleared here, so the empty check after Reset sees only
    // what Reset itself shows.
    app.messages.clear();

    app.click(form::Reset);
    QVERIFY(app.messages.shown.empty());
    QVERIFY(app.ticked().empty());
    QVERIFY(app.view().paneText().isEmpty());
    QVERIFY(app.doc().m_patterns.empty());
    QVERIFY(!app.ctl<QPushButton>(form::Judge)->isEnabled());
    QVERIFY(app.ctl<QRadioButton>(form::ModeXto6)->isChecked());
    QVERIFY(app.ctl<QRadioButton>(form::PaneBuy)->isChecked());
    QVERIFY(!app.edit(form::SetCount)->isEnabled());
    // Reset leaves 6 in both count fields, not the 0 that a fresh harness shows in SelectCount.
    QCOMPARE(app.text(form::SelectCount), QStringLiteral("6"));
    QCOMPARE(app.text(form::ReductionLevel), QStringLiteral("0"));
    QCOMPARE(app.text(form::GroupSelectCount), QStringLiteral("6"));
    QCOMPARE(app.text(form::SetCount), QStringLiteral("1"));
    QCOMPARE(app.text(form::CountBefore), QStringLiteral("0"));
    QCOMPARE(app.text(form::CountAfter), QStringLiteral("0"));
    QCOMPARE(app.text(form::State), QStringLiteral("数字を選択してください"));
    QCOMPARE(app.text(form::FirstPrize + 1), QString());
    QCOMPARE(app.text(form::FirstWinning), QString());
    QCOMPARE(app.text(form::DrawNumber), QStringLiteral("1850"));
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("0"));
    QCOMPARE(app.view().generationState().candidateTotal, 0);
    QCOMPARE(app.doc().m_generationMode, 0);
    QCOMPARE(app.doc().m_setCount, 1);
    QVERIFY(app.doc().isModified());
}

// The rows probe each rank's ceiling. Rank 1 takes 600,000,000 but not one more, rank 2 takes
// 150,000,000, and rank 3 refuses 10,000,001. Rank 4 takes 1,000,000 but not 1,000,001, and rank 5
// takes 999 but refuses 10,001. Commas are accepted and a decimal point is refused.
void TestForm::prizeLimits_data() {
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("amount"); // one winner of the rank, none of the others
    // A rank won whose prize is left empty has an amount not known, except 5等's fixed one.
    const QString unknown = QStringLiteral("不明");
    QTest::newRow("1等 600,000,000 since 2013") << 1 << "600000000" << true << "600,000,000";
    QTest::newRow("1等 one yen more") << 1 << "600000001" << false << unknown;
    QTest::newRow("2等 at its limit") << 2 << "150,000,000" << true << "150,000,000";
    QTest::newRow("3等 above") << 3 << "10000001" << false << unknown;
    QTest::newRow("4等 with commas") << 4 << "1,000,000" << true << "1,000,000";
    QTest::newRow("4等 one yen more") << 4 << "1000001" << false << unknown;
    // After a refused rank-5 prize the amount still reads 1,000 for its one winner, where the
    // other ranks show the unknown text.
    QTest::newRow("5等 10,001") << 5 << "10,001" << false << "1,000";
    QTest::newRow("5等 999") << 5 << "999" << true << "999";
    QTest::newRow("full stop") << 3 << "1000.5" << false << unknown;
    // An empty prize is accepted but leaves the amount unknown. The test pastes 9 first and then
    // types the field empty, so the field reaches empty through an edit.
    QTest::newRow("empty") << 2 << "" << true << unknown;
}

// The test sets one winner in the row's rank and none elsewhere, shows the document, and pastes
// the prize. An accepted value stays in the field and the document and sets both the amount and
// the total. A refused value brings exactly one warning, empties the field and leaves the
// document's prize text empty.
void TestForm::prizeLimits() {
    QFETCH(int, rank);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, amount);
    CAppHarness app;
    // Ranks are 1-based in the rows but 0-based in the document arrays and in the offsets from
    // FirstPrize and FirstAmount.
    const auto rankIndex = static_cast<std::size_t>(rank - 1);
    app.doc().m_winnerCount = {0, 0, 0, 0, 0};
    app.doc().m_winnerCount[rankIndex] = 1;
    // m_winnerCount is set directly, so showDocument is needed to put those counts on the form
    // before a prize is entered.
    app.view().showDocument();
    app.paste(form::FirstPrize + rank - 1, typed.isEmpty() ? QStringLiteral("9") : typed);
    if (typed.isEmpty())
        app.type(form::FirstPrize + rank - 1, QString());
    if (accepted) {
        QVERIFY(app.messages.shown.empty());
        QCOMPARE(app.text(form::FirstPrize + rank - 1), typed);
        QCOMPARE(app.text(form::FirstAmount + rank - 1), amount);
        // With a single winner in a single rank, the total equals that rank's amount.
        QCOMPARE(app.text(form::TotalAmount), amount);
        QCOMPARE(app.doc().m_prizeAmountText[rankIndex], typed.toStdString());
    } else {
        QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("入力された数値は正しくありません。")});
        QVERIFY(app.messages.shown[0].icon == tsumugi::ui::CMessageBoxes::Icon::Warning);
        QCOMPARE(app.text(form::FirstPrize + rank - 1), QString());
        QCOMPARE(app.text(form::FirstAmount + rank - 1), amount);
        QCOMPARE(app.text(form::TotalAmount), amount);
        QCOMPARE(app.doc().m_prizeAmountText[rankIndex], std::string());
    }
    // Whether the value was accepted or refused, the attempt marks the document modified.
    QVERIFY(app.doc().isModified());
}

// Winner counts of 84 and 1365 at prizes of 10,000,000 and 1,000,000 give 840,000,000 and
// 1,365,000,000. Adding rank 1's 400,000,000 makes a total of 2,605,000,000, which is above the
// 2,147,483,647 that a signed 32-bit integer holds, so the sums have to be carried in a wider type
// to come out right.
void TestForm::wonAmountsBeyond32Bits() {
    CAppHarness app;
    app.doc().m_winnerCount = {1, 0, 84, 1365, 0};
    app.view().showDocument();
    app.type(form::FirstPrize, QStringLiteral("400000000"));
    app.type(form::FirstPrize + 2, QStringLiteral("10000000"));
    app.type(form::FirstPrize + 3, QStringLiteral("1,000,000"));
    QVERIFY(app.messages.shown.empty());
    QCOMPARE(app.text(form::FirstAmount), QStringLiteral("400,000,000"));
    QCOMPARE(app.text(form::FirstAmount + 2), QStringLiteral("840,000,000"));
    QCOMPARE(app.text(form::FirstAmount + 3), QStringLiteral("1,365,000,000"));
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("2,605,000,000"));
    // Index 5 of m_winAmountText, one past the fifth rank, holds the text of the total.
    QCOMPARE(app.doc().m_winAmountText[5], std::string("2,605,000,000"));
}

// ResultReset clears the judgement inputs and output: prizes, bonus, winner counts, total and
// result text. The draw number and a typed but unread extraction count stay as they are, and the
// pane switches to the result view, which is now empty.
void TestForm::resultResetKeepsDrawNumber() {
    CAppHarness app;
    app.doc().m_winnerCount = {0, 0, 2, 0, 0};
    app.doc().m_resultText = "result\r\n";
    app.view().showDocument();
    app.type(form::DrawNumber, QStringLiteral("2099"));
    // Typing the draw number writes it to the document at once, with no command in between.
    QCOMPARE(app.doc().m_drawNumberText, std::string("2099"));
    app.type(form::FirstPrize + 2, QStringLiteral("500000"));
    app.put(form::Bonus, QStringLiteral("8"));
    // Two winners in rank 3 at 500,000 each give a total of 1,000,000.
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("1,000,000"));
    app.put(form::ExtractCount, QStringLiteral("25")); // typed, not yet read by any command
    app.click(form::ResultReset);
    QCOMPARE(app.text(form::ExtractCount), QStringLiteral("25"));
    QCOMPARE(app.text(form::DrawNumber), QStringLiteral("2099"));
    QCOMPARE(app.text(form::FirstPrize + 2), QString());
    QCOMPARE(app.text(form::Bonus), QString());
    QCOMPARE(app.text(form::FirstWinners + 2), QStringLiteral("0"));
    QCOMPARE(app.text(form::TotalAmount), QStringLiteral("0"));
    QVERIFY(app.ctl<QRadioButton>(form::PaneResult)->isChecked());
    QVERIFY(app.doc().m_resultText.empty());
    QVERIFY(app.view().paneText().isEmpty());
}

// The context menu blocks inside its own event loop, so the checks run from a zero-delay timer
// that fires while the menu is open. Copy is disabled because nothing is selected and Select All
// is enabled. Select All, triggered after the menu closes, selects the single generated line.
void TestForm::contextMenuCopiesThePane() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6});
    app.generate();
    auto* pane = app.ctl<QPlainTextEdit>(form::Pane);
    bool copyEnabled = true;
    bool selectAllEnabled = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* copy = menu->findChild<QAction*>(tsumugi::test::ctlName(cmd::Copy));
        QAction* selectAll = menu->findChild<QAction*>(tsumugi::test::ctlName(cmd::SelectAll));
        copyEnabled = copy->isEnabled();
        selectAllEnabled = selectAll->isEnabled();
        menu->close();
        // Select All is triggered after close(), so its effect on the pane can be read once
        // sendEvent has returned.
        selectAll->trigger();
    });
    const QPoint inPane = pane->rect().center();
    // The event goes to the viewport, the widget inside the pane that receives mouse events, at
    // the pane's centre.
    QContextMenuEvent event(QContextMenuEvent::Mouse, inPane, pane->mapToGlobal(inPane));
    QApplication::sendEvent(pane->viewport(), &event);
    QVERIFY(!copyEnabled); // nothing selected yet
    QVERIFY(selectAllEnabled);
    // Six ticks give one pattern, so the selection is that single line without its line ending.
    QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("00001:  [01] [02] [03] [04] [05] [06] "));
}

// The pane shows m_patternText under PaneBuy and m_resultText under PaneResult, each without its
// trailing CR LF. Switching back to PaneBuy brings the pattern text back.
void TestForm::paneSwitchShowsPatternsOrResult() {
    CAppHarness app;
    app.doc().m_patternText = "00001:  [01] [02] [03] [04] [05] [06] \r\n";
    app.doc().m_resultText = "1等: 0口\r\n";
    app.view().showDocument();
    QCOMPARE(app.view().paneText(), QStringLiteral("00001:  [01] [02] [03] [04] [05] [06] "));
    app.click(form::PaneResult);
    QCOMPARE(app.view().paneText(), QStringLiteral("1等: 0口"));
    app.click(form::PaneBuy);
    QCOMPARE(app.view().paneText(), QStringLiteral("00001:  [01] [02] [03] [04] [05] [06] "));
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"

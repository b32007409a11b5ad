// The main form's own controls: numbers, Random, modes, Reset, the range messages and
// the judgement fields.
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "support/ui_harness.h"
#include "ui/job_runner.h"
#include "ui/value_exchange.h"

using tsumugi::test::CAppHarness;
using tsumugi::test::paneLines;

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

void TestForm::startsWithTheInitialValues() {
    CAppHarness app;
    QCOMPARE(app.frame().windowTitle(), QStringLiteral("無題 - Tsumugi"));
    QCOMPARE(app.text(1066), QStringLiteral("数字を選択してください"));
    QCOMPARE(app.text(1049), QStringLiteral("0"));
    QCOMPARE(app.text(1122), QStringLiteral("1"));
    QCOMPARE(app.text(1113), QStringLiteral("1"));
    QVERIFY(app.ctl<QRadioButton>(1118)->isChecked());
    QVERIFY(!app.edit(1053)->isEnabled());
    QVERIFY(!app.ctl<QPushButton>(1074)->isEnabled());
    QCOMPARE(app.text(1092), QStringLiteral("0"));
    auto* spin = app.frame().findChild<tsumugi::ui::CUpDown*>(QStringLiteral("ctl1050"));
    QVERIFY(spin);
    QCOMPARE(spin->maximum(), 20);
    QCOMPARE(app.frame().findChild<tsumugi::ui::CUpDown*>(QStringLiteral("ctl1112"))->maximum(), 38760);
    QCOMPARE(app.frame().findChild<tsumugi::ui::CUpDown*>(QStringLiteral("ctl1057"))->minimum(), 1);
    // Count edits take digits only.
    app.type(1049, QStringLiteral("1a2"));
    QCOMPARE(app.text(1049), QStringLiteral("12"));
}

void TestForm::upDownStepsWithinItsRange() {
    CAppHarness app;
    auto* spin = app.frame().findChild<tsumugi::ui::CUpDown*>(QStringLiteral("ctl1052"));
    const QPoint up(spin->width() / 2, 3);
    const QPoint down(spin->width() / 2, spin->height() - 3);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    QCOMPARE(app.text(1051), QStringLiteral("3"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, down);
    QCOMPARE(app.text(1051), QStringLiteral("2"));
    QTest::keyClick(app.edit(1051), Qt::Key_Down);
    QTest::keyClick(app.edit(1051), Qt::Key_Down);
    QTest::keyClick(app.edit(1051), Qt::Key_Down);
    QCOMPARE(app.text(1051), QStringLiteral("0"));
    // Disabled with its mode: the value stays.
    app.click(1125);
    QTest::mouseClick(spin, Qt::LeftButton, {}, up);
    QCOMPARE(app.text(1051), QStringLiteral("0"));
}

void TestForm::randomReachesItsTarget_data() {
    QTest::addColumn<bool>("x6");
    QTest::addColumn<int>("target");
    QTest::newRow("Xto6 none") << false << 0;
    QTest::newRow("Xto6 all") << false << 43;
    QTest::newRow("X/6 all") << true << 43;
    QTest::newRow("X/6 nine") << true << 9;
}

void TestForm::randomReachesItsTarget() {
    QFETCH(bool, x6);
    QFETCH(int, target);
    CAppHarness app;
    app.tick({1, 5, 9, 20, 33, 40});
    if (x6)
        app.click(1125);
    app.put(x6 ? 1053 : 1049, QString::number(target));
    app.click(1108);
    QCOMPARE(static_cast<int>(app.ticked().size()), target);
    QCOMPARE(app.text(1049), QString::number(target));
    QCOMPARE(app.text(1053), QString::number(target));
    QCOMPARE(app.doc().m_selectCount, target);
    QCOMPARE(app.doc().m_groupSelectCount, target);
    QVERIFY(app.messages.shown.empty());
}

void TestForm::randomKeepsTheUsersTicks() {
    CAppHarness app;
    app.tick({4, 17, 30});
    // Already matching: nothing changes.
    app.click(1108);
    QCOMPARE(app.ticked(), (std::vector<int>{4, 17, 30}));
    // Growing keeps the user's own ticks.
    app.put(1049, QStringLiteral("12"));
    app.click(1108);
    const std::vector<int> after = app.ticked();
    QCOMPARE(after.size(), 12u);
    for (int n : {4, 17, 30})
        QVERIFY(std::find(after.begin(), after.end(), n) != after.end());
    // Out of range: refused, nothing ticked or unticked.
    app.put(1049, QStringLiteral("44"));
    app.click(1108);
    QCOMPARE(app.ticked(), after);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("0 から 43 までの整数を入力してください。")});
}

void TestForm::tickingUpdatesBothCounts() {
    CAppHarness app;
    app.click(1125);
    app.tick({3, 8, 13});
    QCOMPARE(app.text(1049), QStringLiteral("3"));
    QCOMPARE(app.text(1053), QStringLiteral("3"));
    app.click(1118);
    QVERIFY(app.edit(1049)->isEnabled());
    QVERIFY(!app.edit(1122)->isEnabled());
    app.click(1004 + 42); // number 43
    QCOMPARE(app.text(1049), QStringLiteral("4"));
    QCOMPARE(app.text(1053), QStringLiteral("4"));
    app.click(1004 + 2); // number 3 off again
    QCOMPARE(app.text(1053), QStringLiteral("3"));
}

void TestForm::readingStopsAtTheFirstRefusedField() {
    CAppHarness app;
    app.put(1049, QStringLiteral("50"));
    app.put(1051, QStringLiteral("9"));
    app.put(1053, QStringLiteral("77"));
    app.click(1004);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("0 から 43 までの整数を入力してください。")});
    app.messages.clear();

    app.put(1049, QString());
    app.click(1005);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("整数を入力してください。")});
    app.messages.clear();

    // Reduction level comes next in order.
    app.put(1049, QStringLiteral("2"));
    app.put(1051, QStringLiteral("9"));
    app.click(1006);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("0 から 3 までの整数を入力してください。")});
}

void TestForm::resetClearsTheFormAndKeepsTheDrawNumber() {
    CAppHarness app;
    app.click(1125);
    app.tick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    app.put(1122, QStringLiteral("4"));
    app.generate();
    app.type(1076, QStringLiteral("1850"));
    app.type(1078, QStringLiteral("12000000"));
    app.put(1058, QStringLiteral("5"));
    QVERIFY(app.ctl<QPushButton>(1074)->isEnabled());
    app.messages.clear();

    app.click(1003);
    QVERIFY(app.messages.shown.empty());
    QVERIFY(app.ticked().empty());
    QVERIFY(app.view().paneText().isEmpty());
    QVERIFY(app.doc().m_patterns.empty());
    QVERIFY(!app.ctl<QPushButton>(1074)->isEnabled());
    QVERIFY(app.ctl<QRadioButton>(1118)->isChecked());
    QVERIFY(app.ctl<QRadioButton>(1093)->isChecked());
    QVERIFY(!app.edit(1122)->isEnabled());
    QCOMPARE(app.text(1049), QStringLiteral("6"));
    QCOMPARE(app.text(1051), QStringLiteral("0"));
    QCOMPARE(app.text(1053), QStringLiteral("6"));
    QCOMPARE(app.text(1122), QStringLiteral("1"));
    QCOMPARE(app.text(1047), QStringLiteral("0"));
    QCOMPARE(app.text(1048), QStringLiteral("0"));
    QCOMPARE(app.text(1066), QStringLiteral("数字を選択してください"));
    QCOMPARE(app.text(1078), QString());
    QCOMPARE(app.text(1058), QString());
    QCOMPARE(app.text(1076), QStringLiteral("1850"));
    QCOMPARE(app.text(1092), QStringLiteral("0"));
    QCOMPARE(app.view().generationState().candidateTotal, 0);
    QCOMPARE(app.doc().m_generationMode, 0);
    QCOMPARE(app.doc().m_setCount, 1);
    QVERIFY(app.doc().isModified());
}

void TestForm::prizeLimits_data() {
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("amount"); // one winner of the rank
    QTest::newRow("1等 600,000,000 since 2013") << 1 << "600000000" << true << "600,000,000";
    QTest::newRow("1等 one yen more") << 1 << "600000001" << false << "0";
    QTest::newRow("2等 at its limit") << 2 << "150,000,000" << true << "150,000,000";
    QTest::newRow("3等 above") << 3 << "10000001" << false << "0";
    QTest::newRow("4等 with commas") << 4 << "1,000,000" << true << "1,000,000";
    QTest::newRow("4等 one yen more") << 4 << "1000001" << false << "0";
    QTest::newRow("5等 10,001") << 5 << "10,001" << false << "0";
    QTest::newRow("5等 999") << 5 << "999" << true << "999";
    QTest::newRow("full stop") << 3 << "1000.5" << false << "0";
    QTest::newRow("empty") << 2 << "" << true << "0";
}

void TestForm::prizeLimits() {
    QFETCH(int, rank);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, amount);
    CAppHarness app;
    app.doc().m_winnerCount = {1, 1, 1, 1, 1};
    app.view().showDocument();
    app.paste(1076 + rank, typed.isEmpty() ? QStringLiteral("9") : typed);
    if (typed.isEmpty())
        app.type(1076 + rank, QString());
    const auto rankIndex = static_cast<std::size_t>(rank - 1);
    if (accepted) {
        QVERIFY(app.messages.shown.empty());
        QCOMPARE(app.text(1076 + rank), typed);
        QCOMPARE(app.text(1086 + rank), amount);
        QCOMPARE(app.text(1092), amount);
        QCOMPARE(app.doc().m_prizeAmountText[rankIndex], typed.toStdString());
    } else {
        QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("入力された数値は正しくありません。")});
        QVERIFY(app.messages.shown[0].icon == tsumugi::ui::CMessageBoxes::Icon::Warning);
        QCOMPARE(app.text(1076 + rank), QString());
        QCOMPARE(app.text(1086 + rank), amount);
        QCOMPARE(app.doc().m_prizeAmountText[rankIndex], std::string());
    }
    QVERIFY(app.doc().isModified());
}

void TestForm::wonAmountsBeyond32Bits() {
    CAppHarness app;
    app.doc().m_winnerCount = {1, 0, 84, 1365, 0};
    app.view().showDocument();
    app.type(1077, QStringLiteral("400000000"));
    app.type(1079, QStringLiteral("10000000"));
    app.type(1080, QStringLiteral("1,000,000"));
    QVERIFY(app.messages.shown.empty());
    QCOMPARE(app.text(1087), QStringLiteral("400,000,000"));
    QCOMPARE(app.text(1089), QStringLiteral("840,000,000"));
    QCOMPARE(app.text(1090), QStringLiteral("1,365,000,000"));
    QCOMPARE(app.text(1092), QStringLiteral("2,605,000,000"));
    QCOMPARE(app.doc().m_winAmountText[5], std::string("2,605,000,000"));
}

void TestForm::resultResetKeepsDrawNumber() {
    CAppHarness app;
    app.doc().m_winnerCount = {0, 0, 2, 0, 0};
    app.doc().m_resultText = "result\r\n";
    app.view().showDocument();
    app.type(1076, QStringLiteral("2099"));
    QCOMPARE(app.doc().m_drawNumberText, std::string("2099"));
    app.type(1079, QStringLiteral("500000"));
    app.put(1111, QStringLiteral("8"));
    QCOMPARE(app.text(1092), QStringLiteral("1,000,000"));
    app.put(1113, QStringLiteral("25")); // typed, not yet read by any command
    app.click(1075);
    QCOMPARE(app.text(1113), QStringLiteral("25"));
    QCOMPARE(app.text(1076), QStringLiteral("2099"));
    QCOMPARE(app.text(1079), QString());
    QCOMPARE(app.text(1111), QString());
    QCOMPARE(app.text(1084), QStringLiteral("0"));
    QCOMPARE(app.text(1092), QStringLiteral("0"));
    QVERIFY(app.ctl<QRadioButton>(1054)->isChecked());
    QVERIFY(app.doc().m_resultText.empty());
    QVERIFY(app.view().paneText().isEmpty());
}

void TestForm::contextMenuCopiesThePane() {
    CAppHarness app;
    app.tick({1, 2, 3, 4, 5, 6});
    app.generate();
    auto* pane = app.ctl<QPlainTextEdit>(1000);
    bool copyEnabled = true;
    bool selectAllEnabled = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* copy = menu->findChild<QAction*>(QStringLiteral("ctl143"));
        QAction* selectAll = menu->findChild<QAction*>(QStringLiteral("ctl144"));
        copyEnabled = copy->isEnabled();
        selectAllEnabled = selectAll->isEnabled();
        menu->close();
        selectAll->trigger();
    });
    const QPoint inPane = pane->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inPane, pane->mapToGlobal(inPane));
    QApplication::sendEvent(pane->viewport(), &event);
    QVERIFY(!copyEnabled); // nothing selected yet
    QVERIFY(selectAllEnabled);
    QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("00001:  [01] [02] [03] [04] [05] [06] "));
}

void TestForm::paneSwitchShowsPatternsOrResult() {
    CAppHarness app;
    app.doc().m_patternText = "00001:  [01] [02] [03] [04] [05] [06] \r\n";
    app.doc().m_resultText = "1等: 0口\r\n";
    app.view().showDocument();
    QCOMPARE(app.view().paneText(), QStringLiteral("00001:  [01] [02] [03] [04] [05] [06] "));
    app.click(1054);
    QCOMPARE(app.view().paneText(), QStringLiteral("1等: 0口"));
    app.click(1093);
    QCOMPARE(app.view().paneText(), QStringLiteral("00001:  [01] [02] [03] [04] [05] [06] "));
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"

// The three prediction dialogs on the analysed sample store: their checks and messages,
// the runs on their workers, 予想停止, closing under a run, and what 予想を適用して終了 /
// 適用して終了 hand to the main form and the document.
#include "analysis/statistics.h"
#include "common/files.h"
#include "patterns/render.h"
#include "predict/predict_texts.h"
#include "predict/prediction.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/message_boxes.h"
#include "ui/predict/number_prediction_dialog.h"
#include "ui/predict/pattern_prediction_dialog.h"
#include "ui/predict/prediction_extraction_dialog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <map>
#include <random>

using namespace tsumugi;
using tsumugi::test::CAppHarness;
namespace fs = std::filesystem;
using namespace tsumugi::ui::ids;
using tsumugi::test::child;
using tsumugi::test::click;
using tsumugi::test::dlgName;
using tsumugi::test::setText;

namespace {

// Root of the source tree, set at build time; the template .dat files copied into the form's start
// folder in patternPredictionAppliedToTheDocument come from its data folder.
const fs::path SourceDir = TSUMUGI_SOURCE_DIR;

// Every dialog and every form store in these tests is built on this one analysed sample; the
// results it holds end before draw 2100, which is why 2100 is accepted as the next draw and 2099
// is refused as already decided.
const CDrawDatabase& analysedStore() {
    return test::analysedSampleStore(1);
}

// Tallies the non-empty texts of column 1 of the result list by text, so unmarked rows do not
// count: 20 predicted numbers among 43 rows give counts that add up to 20.
std::map<QString, int> markCounts(QWidget& dialog) {
    std::map<QString, int> counts;
    auto* list = child<QTableWidget>(dialog, predict::ResultList);
    for (int row = 0; row < list->rowCount(); ++row)
        if (!list->item(row, 1)->text().isEmpty())
            ++counts[list->item(row, 1)->text()];
    return counts;
}

// Builds count patterns of six distinct numbers from 1 to 43, in shuffled order, not sorted; a
// count of 0 gives an empty list.
PatternList randomPatterns(std::size_t count) {
    // A fixed seed keeps the lists the same on every run, so results such as the 50 and 10
    // extracted patterns can be compared.
    std::mt19937 random(5);
    PatternList list;
    while (list.size() < count) {
        // The array is refilled with 1..43 on each pass, but the engine's state moves on, so each
        // pass shuffles it differently.
        std::array<int, 43> numbers{};
        for (int n = 0; n < 43; ++n)
            numbers[static_cast<std::size_t>(n)] = n + 1;
        std::shuffle(numbers.begin(), numbers.end(), random);
        list.emplace_back(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    }
    return list;
}

// The form with a completed analysis: its store handed to the form, the flag set.
void makeAnalysisAvailable(CAppHarness& app) {
    // The form gets its own shared copy of the store; the flag set next is what enables the three
    // prediction commands, as commandsFollowTheAnalysisFlag checks.
    app.view().prediction().setStore(std::make_shared<const CDrawDatabase>(analysedStore()));
    app.view().setAnalysisAvailable(true);
}

} // namespace

// QtTest runs these private slots in the order they are declared here, not the order they are
// defined below; the _data slot gives applyingOverAJudgedListAsksFirst one row per command.
class TestPredict : public QObject {
    Q_OBJECT
private slots:
    void commandsFollowTheAnalysisFlag();
    void doneBoxIsWideEnoughForItsTitle();
    void numberDialogChecksInOrder();
    void numberDialogMarksAndRemembersThem();
    void numberPredictionAppliedToTheForm();
    void numberListShowsItsRows();
    void patternDialogStopsAtOnce();
    void patternDialogClosedUnderARunStopsIt();
    void patternPredictionAppliedToTheDocument();
    void applyingOverAJudgedListAsksFirst_data();
    void applyingOverAJudgedListAsksFirst();
    void extractionNarrowsTwiceAndApplies();
    void extractionChecks();
    void damagedDatabaseIsSaidBeforeEachDialog();
};

// 予想完了。 is short: the real box still leaves its title room beside the frame's buttons.
void TestPredict::doneBoxIsWideEnoughForItsTitle() {
    CAppHarness app;
    // With no recorder installed a real QMessageBox is shown; the guard puts the harness recorder
    // back when the test returns, including after a failed QVERIFY.
    ui::CMessageBoxes::install(nullptr);
    const auto restore = qScopeGuard([&app] { ui::CMessageBoxes::install(&app.messages); });
    int width = 0, needed = 0;
    // The zero-time timer fires inside the box's modal loop, measures the box and accepts it so
    // informationBox returns; if no modal box is found, needed stays 0 and the check below fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            width = box->width();
            needed =
                box->fontMetrics().horizontalAdvance(box->windowTitle()) + 4 * box->fontMetrics().height();
            box->accept();
        }
    });
    ui::informationBox(&app.frame(), QString::fromUtf8(predict_text::PredictionDone));
    QVERIFY(needed > 0);
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

void TestPredict::commandsFollowTheAnalysisFlag() {
    CAppHarness app;
    QCOMPARE(app.frame().action(cmd::PredictionExtraction)->text(),
             QStringLiteral("予想データによる抽出(&S)"));
    // Without an analysis, all three commands start disabled.
    for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
        QVERIFY(!app.enabled(command));
    makeAnalysisAvailable(app);
    for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
        QVERIFY(app.enabled(command));
    // Clearing the flag disables them again, so the enabled state follows the flag both ways.
    app.view().setAnalysisAvailable(false);
    QVERIFY(!app.enabled(cmd::NumberPrediction));
}

void TestPredict::numberDialogChecksInOrder() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    ui::CNumberPredictionDialog dialog(analysedStore());
    QCOMPARE(dialog.objectName(), dlgName(dlg::NumberPrediction));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("数字予想"));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 255, 153));
    auto* list = child<QTableWidget>(dialog, predict::ResultList);
    // One row per number; before any prediction the rows read "1" and not "01".
    QCOMPARE(list->rowCount(), 43);
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>(dialog, predict::PredictCount)->text(), QStringLiteral("6"));

    struct Case {
        QString target;
        QString count;
        bool excludePrevious;
        QString message;
    };
    // One case for each check, and the recorder must hold that case's single warning, so the
    // checks run in this order and stop at the first that fails.
    const QList<Case> cases = {
        {QString(), QStringLiteral("6"), false, QStringLiteral("今回の開催回を入力してください。")},
        {QStringLiteral("2099"), QStringLiteral("6"), false,
         QStringLiteral("すでに結果が出ています。\r\n現時点でのデータを元に予想しますので\r\n過去の予想は意味"
                        "がありません。")},
        {QStringLiteral("2100"), QStringLiteral("0"), false, QStringLiteral("予想数字数を決めてください。")},
        {QStringLiteral("2100"), QStringLiteral("21"), false,
         QStringLiteral("入力されたデータは正しくありません。")},
        {QStringLiteral("2101"), QStringLiteral("6"), true, QStringLiteral("前回のデータがありません。")},
    };
    for (const Case& c : cases) {
        messages.clear();
        setText(dialog, predict::TargetDraw, c.target);
        setText(dialog, predict::PredictCount, c.count);
        // The box is set on every pass, so only the last case runs with the previous draw
        // excluded.
        child<QCheckBox>(dialog, predict::ExcludePrevious)->setChecked(c.excludePrevious);
        click(dialog, predict::Run);
        // A failed check starts no worker.
        QVERIFY(!dialog.isRunning());
        QCOMPARE(messages.texts(), QStringList{c.message});
        QCOMPARE(messages.shown[0].icon, ui::CMessageBoxes::Icon::Warning);
    }
    QVERIFY(!dialog.hasPrediction());
    ui::CMessageBoxes::install(nullptr);
}

void TestPredict::numberDialogMarksAndRemembersThem() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    NumberList predicted;
    {
        // Scoped so this dialog is destroyed before the remembered prediction is shown in a new
        // one.
        ui::CNumberPredictionDialog dialog(analysedStore());
        dialog.setTargetDrawText(QStringLiteral("2100"));
        setText(dialog, predict::PredictCount, QStringLiteral("20"));
        click(dialog, predict::Run);
        QVERIFY(dialog.isRunning());
        QVERIFY(!child<QPushButton>(dialog, button::Ok)->isEnabled());
        // A reject while the worker runs is ignored and the dialog keeps running.
        dialog.reject(); // refused while the worker runs
        QVERIFY(dialog.isRunning());
        dialog.waitForRun();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("予想完了。")});
        QCOMPARE(messages.shown[0].icon, ui::CMessageBoxes::Icon::Information);
        QVERIFY(child<QPushButton>(dialog, button::Ok)->isEnabled());
        QVERIFY(dialog.hasPrediction());
        predicted = dialog.predictedNumbers();
        QCOMPARE(predicted.size(), 20u);
        // The 20 numbers are marked in bands of 6, 6 and 8; predicted[0], [7] and [19] below land
        // in the first, second and third bands, so the marks follow the prediction's order.
        QCOMPARE(markCounts(dialog), (std::map<QString, int>{{QStringLiteral("本命◎"), 6},
                                                             {QStringLiteral("対抗○"), 6},
                                                             {QStringLiteral("穴▲"), 8}}));
        auto* list = child<QTableWidget>(dialog, predict::ResultList);
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("01"));
        // Rows are numbered from 1, so number n is row n - 1.
        QCOMPARE(list->item(predicted[0] - 1, 1)->text(), QStringLiteral("本命◎"));
        QCOMPARE(list->item(predicted[19] - 1, 1)->text(), QStringLiteral("穴▲"));
    }
    // Reopened with the remembered list: the same marks, rows "01" .. "43".
    ui::CNumberPredictionDialog again(analysedStore());
    // The remembered list reproduces the marks without running the worker.
    again.setRememberedPrediction(predicted, true);
    auto* list = child<QTableWidget>(again, predict::ResultList);
    QCOMPARE(list->item(42, 0)->text(), QStringLiteral("43"));
    QCOMPARE(list->item(predicted[7] - 1, 1)->text(), QStringLiteral("対抗○"));
    QCOMPARE(markCounts(again)[QStringLiteral("穴▲")], 8);
    ui::CMessageBoxes::install(nullptr);
}

// From 数字予想 through 予想を適用して終了: the marks' numbers are ticked on the form, the
// first numbers become the axis numbers and both counts the requested count.
void TestPredict::numberPredictionAppliedToTheForm() {
    CAppHarness app;
    makeAnalysisAvailable(app);
    // These ticks are expected to be replaced: afterwards only the predicted numbers are ticked.
    app.tick({1, 2, 3});
    // A draw already in the store on the form: the dialog proposes the next one instead.
    app.put(form::DrawNumber, QStringLiteral("1800"));
    // Placeholder texts show which of the six axis numbers the apply overwrites.
    app.view().prediction().setAxisNumberTexts({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                QStringLiteral("d"), QStringLiteral("e"),
                                                QStringLiteral("f")});
    NumberList predicted;
    QString target;
    // The callback runs on the dialog that the command opens; trigger returns once it is closed.
    app.onNextDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<ui::CNumberPredictionDialog&>(d);
        target = child<QLineEdit>(dialog, predict::TargetDraw)->text();
        setText(dialog, predict::PredictCount, QStringLiteral("3"));
        click(dialog, predict::Run);
        dialog.waitForRun();
        predicted = dialog.predictedNumbers();
        click(dialog, button::Ok);
    });
    app.trigger(cmd::NumberPrediction);
    QCOMPARE(target, QStringLiteral("2100"));
    QCOMPARE(predicted.size(), 3u);
    std::vector<int> expected(predicted.begin(), predicted.end());
    std::sort(expected.begin(), expected.end());
    // The form ticks the numbers in ascending order, while the axis numbers below keep the
    // prediction's order.
    QCOMPARE(app.ticked(), expected);
    const auto& axis = app.view().prediction().axisNumberTexts();
    for (std::size_t i = 0; i < 3; ++i)
        QCOMPARE(axis[i], QString::number(predicted[i]));
    QCOMPARE(axis[3], QStringLiteral("d")); // fewer than six: the rest keep their values
    QCOMPARE(app.text(form::SelectCount), QStringLiteral("3"));
    QCOMPARE(app.text(form::GroupSelectCount), QStringLiteral("3"));
    QCOMPARE(app.text(predict::TargetDraw), QStringLiteral("2100"));
    QVERIFY(app.view().prediction().hasLastPrediction());
    QCOMPARE(app.view().prediction().lastPrediction(), predicted);

    // キャンセル applies nothing but the prediction is still remembered.
    app.tick({5});
    // The reopened dialog shows the remembered three numbers, all marked 本命◎ because there are
    // fewer than six.
    app.onNextDialog([&](QDialog& d) {
        QCOMPARE(markCounts(d)[QStringLiteral("本命◎")], 3);
        click(d, button::Cancel);
    });
    app.trigger(cmd::NumberPrediction);
    // The tick on 5 survives, so キャンセル applied nothing.
    QCOMPARE(app.ticked(), (std::vector<int>{5}));
    QCOMPARE(app.view().prediction().lastPrediction(), predicted);
}

// In the program's font the list shows most of the 43 numbers, in a dialog that still fits
// a 768-pixel screen.
void TestPredict::numberListShowsItsRows() {
    CAppHarness app;
    ui::CNumberPredictionDialog dialog(analysedStore(), &app.frame());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* list = child<QTableWidget>(dialog, predict::ResultList);
    int shown = 0;
    for (int row = 0; row < list->rowCount(); ++row)
        shown += list->viewport()->rect().contains(list->visualItemRect(list->item(row, 0)));
    QVERIFY2(shown >= 36, qPrintable(QString::number(shown)));
    QVERIFY2(dialog.height() <= 720, qPrintable(QString::number(dialog.height())));
    // The buttons below the list.
    QVERIFY(child<QPushButton>(dialog, button::Ok)->y() > list->geometry().bottom());
}

void TestPredict::patternDialogStopsAtOnce() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    // Without Zazo6PA.dat and Zazo6PYA.dat the run still starts, after two plain ファイルオープン失敗
    // messages.
    QTemporaryDir empty; // no template files
    ui::CPatternPredictionDialog dialog(analysedStore(), empty.path().toStdString());
    QCOMPARE(dialog.objectName(), dlgName(dlg::PatternPrediction));
    dialog.setTargetDrawText(QStringLiteral("2100"));
    setText(dialog, predict::PredictCount, QStringLiteral("100"));
    click(dialog, predict::Run);
    QCOMPARE(messages.texts(),
             (QStringList{QStringLiteral("ファイルオープン失敗"), QStringLiteral("ファイルオープン失敗")}));
    QCOMPARE(messages.shown[0].icon, ui::CMessageBoxes::Icon::Plain);
    QVERIFY(dialog.isRunning());
    QVERIFY(!child<QPushButton>(dialog, predict::Run)->isEnabled());
    QVERIFY(child<QPushButton>(dialog, predict::Stop)->isEnabled());

    QElapsedTimer clock;
    clock.start();
    // Stop is timed from the click to the worker's end: under 100 ms, and the run leaves no text,
    // no result and no further message.
    click(dialog, predict::Stop);
    dialog.waitForRun();
    QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(child<QPlainTextEdit>(dialog, predict::Pane)->toPlainText(), QString());
    QVERIFY(dialog.result().empty());
    QCOMPARE(messages.shown.size(), 2u); // no "予想完了。"
    QVERIFY(child<QPushButton>(dialog, predict::Run)->isEnabled());
    QVERIFY(child<QPushButton>(dialog, button::Ok)->isEnabled());
    // Stopping also returns the animation to its first frame.
    QCOMPARE(dialog.animationFrame(), 0);
    // Pressed with no run, it only resets the animation.
    click(dialog, predict::Stop);
    ui::CMessageBoxes::install(nullptr);
}

void TestPredict::patternDialogClosedUnderARunStopsIt() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    QTemporaryDir empty;
    ui::CPatternPredictionDialog dialog(analysedStore(), empty.path().toStdString());
    dialog.setTargetDrawText(QStringLiteral("2100"));
    dialog.show();
    click(dialog, predict::Run);
    QVERIFY(dialog.isRunning());
    QElapsedTimer clock;
    clock.start();
    // Closing stops the worker synchronously: it is no longer running as soon as close returns.
    dialog.close();
    QVERIFY(!dialog.isRunning());
    QVERIFY(clock.elapsed() < 100);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), PatternList());
    QVERIFY(!messages.texts().contains(QStringLiteral("予想完了。")));
    ui::CMessageBoxes::install(nullptr);
}

void TestPredict::patternPredictionAppliedToTheDocument() {
    CAppHarness app;
    makeAnalysisAvailable(app);
    // The two template files whose absence caused the failures above, so this run can finish.
    for (const char* name : {"Zazo6PA.dat", "Zazo6PYA.dat"})
        fs::copy_file(SourceDir / "data" / name, app.view().startFolder() / name);
    // Three patterns already on the form make the apply ask before replacing them; the queued Yes
    // answers agree.
    app.doc().m_patterns = randomPatterns(3);
    // Applying a pattern prediction clears a remembered number prediction, checked below.
    app.view().prediction().setLastPrediction({1, 2, 3}, true);
    app.tick({7, 8});
    PatternList shown;
    QString pane;
    // The form holds patterns: applying asks first.
    app.messages.answers = {QMessageBox::Yes, QMessageBox::Yes};
    app.onNextDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<ui::CPatternPredictionDialog&>(d);
        setText(dialog, predict::PredictCount, QStringLiteral("5"));
        click(dialog, predict::Run);
        dialog.waitForRun();
        shown = dialog.result();
        pane = child<QPlainTextEdit>(dialog, predict::Pane)->toPlainText();
        click(dialog, button::Ok);
    });
    app.trigger(cmd::PatternPrediction);
    QCOMPARE(app.messages.texts(), QStringList{QStringLiteral("予想完了。")});
    QCOMPARE(shown.size(), 5u);
    // The pane holds one line per pattern.
    QCOMPARE(pane.split(QLatin1Char('\n')).size(), 5);
    QCOMPARE(app.doc().m_patterns, shown);
    QCOMPARE(app.doc().m_patternText, renderPatterns(shown));
    QCOMPARE(app.doc().m_countBefore, 5);
    QCOMPARE(app.doc().m_countAfter, 5);
    QCOMPARE(app.text(form::State), QStringLiteral("パターン作成終了"));
    QVERIFY(app.ctl<QPushButton>(form::Judge)->isEnabled());
    QVERIFY(app.ticked().empty());
    QVERIFY(!app.view().prediction().hasLastPrediction());
    QVERIFY(app.doc().isModified());

    // A stopped run leaves an empty result; applying it empties the list. On a loaded
    // machine the worker can finish before 停止 is pressed, and then its full result
    // stands: such a run is tried again.
    app.onNextDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<ui::CPatternPredictionDialog&>(d);
        // A run that finishes before 停止 keeps its full result, so this tries up to 20 times for a
        // run that was really stopped.
        for (int attempt = 0; attempt < 20; ++attempt) {
            click(dialog, predict::Run);
            click(dialog, predict::Stop);
            dialog.waitForRun();
            if (dialog.result().empty())
                break;
        }
        click(dialog, button::Ok);
    });
    app.trigger(cmd::PatternPrediction);
    QVERIFY(app.doc().m_patterns.empty());
}

void TestPredict::applyingOverAJudgedListAsksFirst_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("数字予想") << cmd::NumberPrediction;
    QTest::newRow("パターン予想") << cmd::PatternPrediction;
}

// A judged list would go with the reset: いいえ keeps the dialog open and キャンセル then
// leaves the document as it was; はい applies.
void TestPredict::applyingOverAJudgedListAsksFirst() {
    QFETCH(int, command);
    CAppHarness app;
    makeAnalysisAvailable(app);
    // Seven ticked numbers, generated, with winning numbers 1 to 6 and bonus 7, then judged: the
    // document now has both patterns and a judgement to lose.
    app.tick({1, 2, 3, 4, 5, 6, 7});
    app.generate();
    for (int i = 0; i < 6; ++i)
        app.put(form::FirstWinning + i, QString::number(i + 1));
    app.put(form::Bonus, QStringLiteral("7"));
    app.click(form::Judge);
    // The judgement runs as a job, so its result is only there after the wait.
    app.view().jobs().waitForDone();
    const PatternList patterns = app.doc().m_patterns;
    const std::string resultText = app.doc().m_resultText;
    const NumberList ranks = app.doc().m_prizeRanks;
    const QStringList pane = test::paneLines(app.view());
    QVERIFY(!resultText.empty() && !ranks.empty());
    app.messages.clear();

    const QString question = QStringLiteral("現在のパターンと判定結果は消去されます。よろしいですか？");
    bool stayedOpen = false;
    // Ok is pressed with no run; with no answer queued, the question gets いいえ and the dialog must
    // stay open.
    app.onNextDialog([&](QDialog& dialog) {
        click(dialog, button::Ok); // answered いいえ
        stayedOpen = dialog.isVisible();
        click(dialog, button::Cancel);
    });
    app.trigger(command);
    QVERIFY(stayedOpen);
    QCOMPARE(app.messages.questions, QStringList{question});
    QCOMPARE(app.doc().m_patterns, patterns);
    QCOMPARE(app.doc().m_resultText, resultText);
    QCOMPARE(app.doc().m_prizeRanks, ranks);
    QCOMPARE(test::paneLines(app.view()), pane);
    // The winning number fields are also untouched after いいえ.
    QCOMPARE(app.text(form::FirstWinning), QStringLiteral("1"));

    app.messages.clear();
    app.messages.answers = {QMessageBox::Yes};
    app.onNextDialog([&](QDialog& dialog) { click(dialog, button::Ok); });
    app.trigger(command);
    QCOMPARE(app.messages.questions, QStringList{question});
    QVERIFY(app.doc().m_resultText.empty());
    QVERIFY(app.doc().m_prizeRanks.empty());
    // はい clears the judgement and empties the winning number fields.
    QCOMPARE(app.text(form::FirstWinning), QString());

    // Nothing left to lose: nothing asked.
    QVERIFY(app.doc().m_patterns.empty());
    app.messages.clear();
    app.onNextDialog([&](QDialog& dialog) { click(dialog, button::Ok); });
    app.trigger(command);
    QVERIFY(app.messages.questions.isEmpty());
}

void TestPredict::extractionNarrowsTwiceAndApplies() {
    CAppHarness app;
    makeAnalysisAvailable(app);
    app.doc().m_patterns = randomPatterns(200);
    // A rank for each pattern and a result text, both expected to be cleared by the apply.
    app.doc().m_prizeRanks.assign(200, 5);
    app.doc().m_resultText = "r\r\n";
    // The dialog's pane, checked below, shows the document's 200 patterns, one per line.
    app.view().showDocument();
    app.tick({4, 9});
    PatternList fifty;
    PatternList ten;
    int spinTop = 0;
    app.onNextDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<ui::CPredictionExtractionDialog&>(d);
        QCOMPARE(dialog.objectName(), dlgName(dlg::PredictionExtraction));
        QCOMPARE(child<QPlainTextEdit>(dialog, predict::Pane)->toPlainText().split(QLatin1Char('\n')).size(),
                 200);
        setText(dialog, predict::PredictCount, QStringLiteral("50"));
        click(dialog, predict::Run);
        dialog.waitForRun();
        fifty = dialog.result();
        // After the first run the 50 results become the input, so the count's top is 49, one below
        // the input size.
        spinTop = dialog.inputCount() - 1;
        setText(dialog, predict::PredictCount, QStringLiteral("10"));
        click(dialog, predict::Run);
        dialog.waitForRun();
        ten = dialog.result();
        click(dialog, button::Ok);
    });
    app.trigger(cmd::PredictionExtraction);
    QCOMPARE(app.messages.texts(), (QStringList{QStringLiteral("抽出完了。"), QStringLiteral("抽出完了。")}));
    QCOMPARE(fifty.size(), 50u);
    QCOMPARE(spinTop, 49);
    // Extracting 10 from the 50 takes their first ten, in order.
    QCOMPARE(ten, PatternList(fifty.begin(), fifty.begin() + 10));
    QCOMPARE(app.doc().m_patterns, ten);
    QCOMPARE(app.text(form::State), QStringLiteral("10口抽出完了"));
    QCOMPARE(app.text(predict::TargetDraw), QStringLiteral("2100"));
    QVERIFY(app.doc().m_prizeRanks.empty());
    QCOMPARE(app.doc().m_resultText, std::string());
    // Extraction does not reset the form, unlike the two prediction dialogs.
    QCOMPARE(app.ticked(), (std::vector<int>{4, 9})); // the form is not reset
    QVERIFY(app.doc().isModified());
}

void TestPredict::extractionChecks() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    // With only one pattern as input, asking for 1 is refused, as the last case shows.
    ui::CPredictionExtractionDialog dialog(analysedStore(), randomPatterns(1));
    struct Case {
        QString target;
        QString count;
        QString message;
    };
    const QList<Case> cases = {
        {QString(), QStringLiteral("1"), QStringLiteral("今回の開催回を入力してください。")},
        {QStringLiteral("2099"), QStringLiteral("1"), QStringLiteral("今回の開催回を入力してください。\r\n")},
        {QStringLiteral("2100"), QStringLiteral("0"), QStringLiteral("抽出パターン数を決めてください。")},
        {QStringLiteral("2100"), QStringLiteral("1"), QStringLiteral("入力されたデータは正しくありません。")},
    };
    for (const Case& c : cases) {
        messages.clear();
        setText(dialog, predict::TargetDraw, c.target);
        setText(dialog, predict::PredictCount, c.count);
        click(dialog, predict::Run);
        QVERIFY(!dialog.isRunning());
        QCOMPARE(messages.texts(), QStringList{c.message});
    }
    ui::CMessageBoxes::install(nullptr);
}

// A store read from a damaged database carries its warning: each prediction command shows
// it before its dialog opens.
void TestPredict::damagedDatabaseIsSaidBeforeEachDialog() {
    CAppHarness app;
    CDrawDatabase damaged = analysedStore();
    // The warning stands in the store itself, so every command that opens a dialog on this store
    // is expected to show it.
    damaged.m_readWarning = "/tmp/Zazo6DB.dat: damaged";
    app.view().prediction().setStore(std::make_shared<const CDrawDatabase>(damaged));
    app.view().setAnalysisAvailable(true);
    for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction}) {
        app.messages.shown.clear();
        bool opened = false;
        app.onNextDialog([&opened](QDialog& d) {
            opened = true;
            // Only the message before the dialog matters here, so the dialog is closed at once.
            d.reject();
        });
        app.trigger(command);
        QVERIFY(opened);
        // Exactly one message, the warning, before each dialog.
        QCOMPARE(app.messages.shown.size(), std::size_t{1});
        QCOMPARE(app.messages.shown[0].text, QStringLiteral("/tmp/Zazo6DB.dat: damaged"));
    }
    // The form's store is cleared at the end, so the damaged copy is not kept after the test.
    app.view().prediction().setStore(nullptr);
}

QTEST_MAIN(TestPredict)
#include "tst_predict.moc"

// A player's week through the real windows and workers, against a results server the
// test runs on 127.0.0.1: twelve numbers ticked, a reduced generation with an exclusion
// rule, 20 tickets extracted, printed on mark sheets and saved; after the draw its number
// typed, the results downloaded and judged, the result report printed; then the database
// brought up to date, the history analysed, numbers and tickets predicted, the prediction
// data narrowing the list, and the document saved and opened again.
//
// With TSUMUGI_SCREENSHOT set (scripts/screenshot.sh), the windows the README shows are
// written beside the file it names.
#include "common/sjis.h"
#include "drawdb/database.h"
#include "drawdb/download.h"
#include "patterns/docfile.h"
#include "patterns/templates.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/analysis/analysis_dialog.h"
#include "ui/database/database_dialog.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"
#include "ui/predict/number_prediction_dialog.h"
#include "ui/predict/pattern_prediction_dialog.h"
#include "ui/predict/predict_dialog_parts.h"
#include "ui/predict/prediction_extraction_dialog.h"
#include "ui/printing/print_commands.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <filesystem>
#include <set>

#define TSUMUGI_FIXTURES_DIR TSUMUGI_SOURCE_DIR "/tests/fixtures"
#include "../unit/support/http_test_server.h"
#include "../unit/support/loto6_pages.h"

using namespace Qt::Literals::StringLiterals;
using tsumugi::CDrawDatabase;
using tsumugi::Pattern;
using tsumugi::PatternList;
using tsumugi::test::CAppHarness;
using tsumugi::test::child;
using tsumugi::test::HttpReply;
using tsumugi::test::HttpTestServer;
using tsumugi::test::paneLines;
using tsumugi::test::PublishedDraw;
namespace fs = std::filesystem;
namespace cmd = tsumugi::ui::ids::cmd;
namespace form = tsumugi::ui::ids::form;
namespace db = tsumugi::ui::ids::db;
namespace predict = tsumugi::ui::ids::predict;
namespace analysis = tsumugi::ui::ids::analysis;
namespace button = tsumugi::ui::ids::button;
using Analysis = tsumugi::ui::CAnalysisDialog;

namespace {

// The database the week starts with holds draws 1 to 154; the server's page holds 155
// to 159 (October 2003), whatever month is asked for, so the test does not depend on
// today's date.
constexpr std::size_t StoredDraws = 154;
constexpr int DrawOfTheWeek = 155;
constexpr int LastServedDraw = 159;

const fs::path SourceDir = TSUMUGI_SOURCE_DIR;

// Six of them are drawn in 第155回 (05 06 07 18 22 27, bonus 41).
const std::vector<int> Twelve{2, 5, 6, 7, 13, 18, 22, 27, 30, 35, 41, 43};

const std::vector<PublishedDraw>& publishedDraws() {
    static const std::vector<PublishedDraw> draws = tsumugi::test::loadPublishedDraws();
    return draws;
}

const PublishedDraw& published(int number) {
    for (const PublishedDraw& d : publishedDraws())
        if (d.draw == number)
            return d;
    qFatal("draw %d not in the fixture", number);
}

HttpReply octoberPage(const std::string&) {
    return {200, tsumugi::test::monthPage(publishedDraws(), 2003, 10), HttpReply::Mode::Complete, {}};
}

// Prints mark sheets into a PDF file and keeps the text files handed to the printer.
class CPrintingToFiles : public tsumugi::ui::CPrinting {
public:
    bool chooseMarkSheetPrinter(QWidget*, QPrinter& printer, int pages, int& first, int& last) override {
        offeredPages = pages;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        first = 1;
        last = pages;
        return true;
    }
    void printTextFile(const QString& path) override {
        printedPaths << path;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            printedBytes << file.readAll();
    }

    QString pdfPath;
    int offeredPages = 0;
    QStringList printedPaths;
    QList<QByteArray> printedBytes;
};

void press(QWidget& dialog, int id) {
    QTest::mouseClick(child<QPushButton>(dialog, id), Qt::LeftButton);
}

void setField(QWidget& dialog, int id, const QString& text) {
    child<QLineEdit>(dialog, id)->setText(text);
}

// Runs handler on the next modal dialog; a failed check inside still closes the dialog,
// so the test fails instead of hanging.
void onNextDialog(CAppHarness& app, const std::function<void(QDialog&)>& handler) {
    app.onNextDialog([handler](QDialog& dialog) {
        const auto closeAnyway = qScopeGuard([&dialog] {
            if (dialog.isVisible())
                dialog.reject();
        });
        handler(dialog);
    });
}

int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

std::string twoDigits(int n) {
    return tsumugi::test::twoDigits(n);
}

QString grouped(long long yen) {
    QString digits = QString::number(yen);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// The prize rank of a ticket against a draw, counted here from the numbers alone.
int rankOf(const Pattern& p, const PublishedDraw& d) {
    int matches = 0;
    bool bonus = false;
    for (int i = 0; i < 6; ++i) {
        matches += std::find(d.main.begin(), d.main.end(), p[i]) != d.main.end() ? 1 : 0;
        bonus = bonus || p[i] == d.bonus;
    }
    switch (matches) {
    case 6:
        return 1;
    case 5:
        return bonus ? 2 : 3;
    case 4:
        return 4;
    case 3:
        return 5;
    default:
        return 0;
    }
}

std::vector<int> sortedNumbers(const Pattern& p) {
    std::vector<int> v;
    for (int i = 0; i < 6; ++i)
        v.push_back(p[i]);
    std::sort(v.begin(), v.end());
    return v;
}

std::set<std::vector<int>> asSet(const PatternList& list) {
    std::set<std::vector<int>> s;
    for (const Pattern& p : list)
        s.insert(sortedNumbers(p));
    return s;
}

int consecutivePairsIn(const Pattern& p) {
    const std::vector<int> v = sortedNumbers(p);
    int pairs = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        pairs += v[i] == v[i - 1] + 1 ? 1 : 0;
    return pairs;
}

CDrawDatabase storeOnDisk(CAppHarness& app) {
    CDrawDatabase store;
    tsumugi::loadDrawDatabaseFile(store,
                                  fs::path(app.folder().toStdString()) / tsumugi::DrawDatabaseFileName);
    return store;
}

// What the form shows and the document holds, to compare after opening the file again.
struct Snapshot {
    PatternList patterns;
    QString pane;
    std::vector<int> ticked;
    QStringList fields;
    tsumugi::PrintSettings printSettings;
};

Snapshot snapshot(CAppHarness& app) {
    Snapshot s;
    s.patterns = app.doc().m_patterns;
    s.pane = app.view().paneText();
    s.ticked = app.ticked();
    for (int id : {form::CountBefore, form::CountAfter, form::SelectCount, form::ReductionLevel,
                   form::DrawNumber, form::Bonus, form::ExtractCount, form::GroupSelectCount, form::SetCount})
        s.fields << app.text(id);
    for (int i = 0; i < 6; ++i)
        s.fields << app.text(form::FirstWinning + i) << app.text(form::FirstAmount + i);
    for (int k = 0; k < 5; ++k)
        s.fields << app.text(form::FirstPrize + k) << app.text(form::FirstWinners + k);
    s.printSettings = app.doc().m_printSettings;
    return s;
}

QString screenshotFolder() {
    const QString out = qEnvironmentVariable("TSUMUGI_SCREENSHOT");
    return out.isEmpty() ? QString() : QFileInfo(out).absolutePath();
}

void saveScreenshot(QWidget& window, const QString& name) {
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(window.grab().save(folder + u'/' + name));
}

} // namespace

class TestTypicalWeek : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aWeekFromTicksToTheNextPrediction();

private:
    // The stages of the week, in their order, on one application.
    void generateReduced();
    void extractPrintAndSave();
    void judgeTheDraw();
    void printTheResult();
    void updateTheDatabase();
    void analyse();
    void predictNumbers();
    void predictPatterns();
    void extractByPrediction();
    void saveAndReopen();

    std::unique_ptr<HttpTestServer> m_server;
    std::unique_ptr<CAppHarness> m_app;
    CPrintingToFiles m_printing;
    QString m_documentPath;
    PatternList m_generated;
    PatternList m_week; // the 20 tickets bought
    CDrawDatabase m_shipped;
    QStringList m_paneBeforeJudgement;
    tsumugi::NumberList m_predicted;
    PatternList m_predictedPatterns;
};

void TestTypicalWeek::initTestCase() {
    tsumugi::test::clearProxyEnvironment();
}

void TestTypicalWeek::init() {
    m_printing = CPrintingToFiles();
    tsumugi::ui::CPrinting::install(&m_printing);
}

void TestTypicalWeek::cleanup() {
    m_app.reset();
    m_server.reset();
    tsumugi::ui::CPrinting::install(nullptr);
}

void TestTypicalWeek::aWeekFromTicksToTheNextPrediction() {
    m_server = std::make_unique<HttpTestServer>(octoberPage);
    const std::string host = m_server->hostSetting();
    m_app = std::make_unique<CAppHarness>(QStringList{}, [&host](const QString& config) {
        QFile ini(config + u"/tsumugi.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Download]\nHost=" + QByteArray::fromStdString(host) + "\nTotalTimeout=30\n");
    });
    QVERIFY(m_app->started());
    CAppHarness& app = *m_app;

    // The start folder: the shipped templates and the first 154 draws of the sample store.
    const fs::path folder = app.folder().toStdString();
    for (const char* name : {"Zazo6PA.dat", "Zazo6PYA.dat"})
        fs::copy_file(SourceDir / "data" / name, folder / name);
    QVERIFY(!tsumugi::loadDrawDatabaseFile(m_shipped, SourceDir / "data" / tsumugi::DrawDatabaseFileName)
                 .refusal);
    CDrawDatabase start;
    for (std::size_t i = 0; i < StoredDraws; ++i)
        start.append(m_shipped.row(i));
    QCOMPARE(start.m_drawNumbers.back(), std::to_string(DrawOfTheWeek - 1));
    QVERIFY(tsumugi::saveDrawDatabaseFile(start, folder / tsumugi::DrawDatabaseFileName).ok());
    // The results record knows those draws only: the week's draw is fetched.
    app.recordUpTo(static_cast<int>(StoredDraws));
    m_printing.pdfPath = app.folder() + u"/sheets.pdf"_s;
    m_documentPath = app.folder() + u"/week.tsg"_s;

    using Stage = void (TestTypicalWeek::*)();
    for (Stage stage : {&TestTypicalWeek::generateReduced, &TestTypicalWeek::extractPrintAndSave,
                        &TestTypicalWeek::judgeTheDraw, &TestTypicalWeek::printTheResult,
                        &TestTypicalWeek::updateTheDatabase, &TestTypicalWeek::analyse,
                        &TestTypicalWeek::predictNumbers, &TestTypicalWeek::predictPatterns,
                        &TestTypicalWeek::extractByPrediction, &TestTypicalWeek::saveAndReopen}) {
        (this->*stage)();
        if (QTest::currentTestFailed())
            return;
    }
}

// Twelve numbers ticked, reduction level 1 from the shipped templates, and the rule that
// drops tickets with two pairs of consecutive numbers.
void TestTypicalWeek::generateReduced() {
    CAppHarness& app = *m_app;
    app.tick(Twelve);
    QCOMPARE(app.text(form::SelectCount), u"12"_s);
    app.type(form::ReductionLevel, u"1"_s);
    bool asked = false;
    app.generate([&asked](QDialog& dialog) {
        asked = dialog.objectName() == u"dlg%1"_s.arg(tsumugi::ui::ids::dlg::ReductionOptions);
        child<QCheckBox>(dialog, 1164)->setChecked(true);
        setField(dialog, 1151, u"2"_s);
    });
    QVERIFY(asked);
    QVERIFY(app.messages.shown.empty());

    m_generated = app.doc().m_patterns;
    QCOMPARE(app.text(form::CountBefore), u"924"_s); // every six of twelve
    QCOMPARE(app.text(form::CountAfter), QString::number(m_generated.size()));
    QCOMPARE(paneLines(app.view()).size(), static_cast<qsizetype>(m_generated.size()));
    // The rule may drop tickets of the level-1 template; the form names the template's
    // guarantee only while none was dropped.
    tsumugi::PatternTemplateTable table;
    QVERIFY(tsumugi::loadPatternTemplates((SourceDir / "data" / "Zazo6PA.dat").string(), table) ==
            tsumugi::TemplateLoad::Opened);
    const std::size_t templateSize = table.forLevel(1, 12).size();
    QVERIFY2(m_generated.size() > 20 && m_generated.size() <= templateSize,
             qPrintable(QString::number(m_generated.size())));
    QCOMPARE(app.frame().findChild<QLabel*>(u"templateGuarantee"_s)->text(),
             m_generated.size() == templateSize ? u"6個的中時5個一致保証"_s : QString());
    QCOMPARE(asSet(m_generated).size(), m_generated.size());
    for (const Pattern& p : m_generated) {
        for (int n : sortedNumbers(p))
            QVERIFY(std::find(Twelve.begin(), Twelve.end(), n) != Twelve.end());
        QVERIFY(consecutivePairsIn(p) < 2);
    }
    QCOMPARE(app.text(form::State), u"パターン作成終了"_s);
}

void TestTypicalWeek::extractPrintAndSave() {
    CAppHarness& app = *m_app;
    app.type(form::ExtractCount, u"20"_s);
    app.click(form::Extract);
    app.view().jobs().waitForDone();
    m_week = app.doc().m_patterns;
    QCOMPARE(m_week.size(), 20u);
    QCOMPARE(app.text(form::CountAfter), u"20"_s);
    QCOMPARE(app.text(form::State), u"20口抽出完了"_s);
    const auto kept = asSet(m_week);
    QCOMPARE(kept.size(), 20u);
    const auto all = asSet(m_generated);
    QVERIFY(std::includes(all.begin(), all.end(), kept.begin(), kept.end()));

    // The preview first: four sheets of five tickets.
    bool previewed = false;
    onNextDialog(app, [&](QDialog& dialog) {
        auto* preview = qobject_cast<tsumugi::ui::CMarkSheetPreview*>(&dialog);
        QVERIFY(preview);
        QCOMPARE(preview->pageCount(), 4);
        previewed = true;
        dialog.resize(760, 720);
        saveScreenshot(dialog, u"marksheet-preview.png"_s);
    });
    app.trigger(cmd::MarkSheetPreview);
    QVERIFY(previewed);

    app.trigger(cmd::MarkSheetPrint);
    QCOMPARE(m_printing.offeredPages, 4);
    QCOMPARE(pdfPages(m_printing.pdfPath), 4);

    app.files.names.push_back(m_documentPath);
    app.trigger(cmd::FileSave);
    QVERIFY(!app.doc().isModified());
    tsumugi::CDocument saved;
    QVERIFY(tsumugi::loadDocumentFile(saved, m_documentPath.toStdString(), {}).ok());
    QCOMPARE(saved.m_patterns, m_week);
    QVERIFY(app.messages.shown.empty());
}

// Only the draw number is typed: the results are fetched, then every ticket judged.
void TestTypicalWeek::judgeTheDraw() {
    CAppHarness& app = *m_app;
    m_paneBeforeJudgement = paneLines(app.view());
    app.type(form::DrawNumber, QString::number(DrawOfTheWeek));
    app.click(form::Judge);
    QTRY_COMPARE_WITH_TIMEOUT(app.text(form::State), u"結果判定終了"_s, 20000);
    app.view().jobs().waitForDone();
    QCOMPARE(m_server->paths().size(), 1u);

    const PublishedDraw& draw = published(DrawOfTheWeek);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(app.text(form::FirstWinning + i), QString::fromStdString(twoDigits(draw.main[i])));
    QCOMPARE(app.text(form::Bonus), QString::fromStdString(twoDigits(draw.bonus)));

    // The winners by rank, counted here from the tickets and the draw.
    std::array<int, 5> winners{};
    std::array<QStringList, 5> lines;
    for (std::size_t i = 0; i < m_week.size(); ++i)
        if (const int rank = rankOf(m_week[i], draw); rank > 0) {
            ++winners[rank - 1];
            lines[rank - 1] << m_paneBeforeJudgement.at(static_cast<qsizetype>(i));
        }
    long long total = 0;
    QStringList expectedPane;
    for (int k = 0; k < 5; ++k) {
        const long long prize = std::stoll(draw.prizes[k]);
        QCOMPARE(app.text(form::FirstPrize + k), grouped(prize));
        QCOMPARE(app.text(form::FirstWinners + k), QString::number(winners[k]));
        QCOMPARE(app.text(form::FirstAmount + k), grouped(prize * winners[k]));
        total += prize * winners[k];
        expectedPane << QString() << u"<%1等>"_s.arg(k + 1)
                     << (lines[k].isEmpty() ? QStringList{u"なし"_s} : lines[k]);
    }
    QCOMPARE(app.text(form::TotalAmount), grouped(total));
    QVERIFY(app.ctl<QRadioButton>(form::PaneResult)->isChecked());
    QCOMPARE(paneLines(app.view()), expectedPane);
    QVERIFY(app.messages.shown.empty());
    if (!screenshotFolder().isEmpty()) {
        // The picture shows the first rank with winners at the top of the pane.
        auto* pane = app.ctl<QPlainTextEdit>(form::Pane);
        for (int k = 0; k < 5; ++k)
            if (winners[k] > 0) {
                pane->verticalScrollBar()->setValue(
                    static_cast<int>(expectedPane.indexOf(u"<%1等>"_s.arg(k + 1))));
                break;
            }
        saveScreenshot(app.frame(), u"judge.png"_s);
    }
}

// 結果印刷: the report goes to the printer through a file in the start folder.
void TestTypicalWeek::printTheResult() {
    CAppHarness& app = *m_app;
    app.trigger(cmd::PrintResult);
    QCOMPARE(m_printing.printedPaths, QStringList{app.folder() + u"/結果.txt"_s});
    const QByteArray& bytes = m_printing.printedBytes.value(0);
    const QString text =
        QString::fromStdString(tsumugi::cp932ToUtf8(std::string_view(bytes.data(), bytes.size())));
    QVERIFY(text.startsWith(u"\r\n第　155　回　　ロト6　　結果\r\n\r\n当選数字：\r\n"
                            u"　本数字：[05] [06] [07] [18] [22] [27]　ボーナス数字：[41]\r\n"_s));
    QVERIFY(text.contains(u"　1等：42,285,800円　×　%1口　＝　%2円\r\n"_s.arg(app.text(form::FirstWinners),
                                                                              app.text(form::FirstAmount))));
    QVERIFY(text.contains(u"　合計：%1円\r\n"_s.arg(app.text(form::TotalAmount))));
    // The winners as the pane lists them.
    QVERIFY(text.endsWith(paneLines(app.view()).join(u"\r\n"_s) + u"\r\n"_s));
    app.trigger(cmd::FileSave);
    QVERIFY(!app.doc().isModified());
}

// データベースの管理 → 自動更新: every draw after the last stored one, from the server.
void TestTypicalWeek::updateTheDatabase() {
    CAppHarness& app = *m_app;
    const std::size_t requestsBefore = m_server->paths().size();
    bool updated = false;
    onNextDialog(app, [&](QDialog& d) {
        auto& dialog = dynamic_cast<tsumugi::ui::CDatabaseDialog&>(d);
        auto* list = child<QTableView>(dialog, db::DrawList);
        QCOMPARE(list->model()->rowCount(), static_cast<int>(StoredDraws));
        press(dialog, db::AutoUpdate);
        dialog.waitForRun();
        QCOMPARE(app.messages.texts(), QStringList{u"更新完了。"_s});
        QCOMPARE(list->model()->rowCount(), LastServedDraw);
        QCOMPARE(list->model()->index(LastServedDraw - 1, 0).data().toString(),
                 QString::number(LastServedDraw));
        if (!screenshotFolder().isEmpty()) {
            list->scrollToBottom();
            saveScreenshot(dialog, u"database.png"_s);
        }
        updated = true;
        press(dialog, db::Close);
    });
    app.trigger(cmd::Database);
    QVERIFY(updated);
    app.messages.clear();

    const CDrawDatabase store = storeOnDisk(app);
    QCOMPARE(store.size(), static_cast<std::size_t>(LastServedDraw));
    for (int n = DrawOfTheWeek; n <= LastServedDraw; ++n) {
        const PublishedDraw& p = published(n);
        const tsumugi::DrawRecord row = store.row(static_cast<std::size_t>(n - 1));
        QCOMPARE(row.drawNumber, std::to_string(n));
        for (std::size_t i = 0; i < 6; ++i)
            QCOMPARE(row.mainNumbers[i], twoDigits(p.main[i]));
        QCOMPARE(row.bonusNumber, twoDigits(p.bonus));
    }
    // The draws before are untouched.
    for (std::size_t i = 0; i < StoredDraws; ++i)
        QCOMPARE(store.row(i), m_shipped.row(i));
    // A page for each draw found, then every page of the search for 第160回.
    const int searched = tsumugi::currentLocalYearMonth().month + 12;
    QCOMPARE(static_cast<int>(m_server->paths().size() - requestsBefore),
             LastServedDraw - DrawOfTheWeek + 1 + searched);
}

// データ分析 → 分析 over every stored draw, then closed: the predictions open up.
void TestTypicalWeek::analyse() {
    CAppHarness& app = *m_app;
    QVERIFY(!app.enabled(cmd::NumberPrediction));
    app.trigger(cmd::Analysis);
    Analysis* dialog = app.view().analysisDialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(child<QTableView>(*dialog, analysis::DrawList)->model()->rowCount(), LastServedDraw);
    setField(*dialog, analysis::StartDrawEdit, u"1"_s);
    press(*dialog, analysis::Analyze);
    dialog->jobs().waitForDone();

    // How often each number came in draws 1 to 159, counted here from the file.
    const CDrawDatabase store = storeOnDisk(app);
    std::array<int, 43> counts{};
    for (std::size_t r = 0; r < store.size(); ++r)
        for (const std::string& n : store.row(r).mainNumbers)
            ++counts[static_cast<std::size_t>(std::stoi(n) - 1)];
    QAbstractItemModel* list = child<QTableView>(*dialog, analysis::AnalysisList)->model();
    QCOMPARE(list->rowCount(), 43);
    for (int row = 0; row < 43; ++row) {
        const int number = list->index(row, 0).data().toInt();
        QCOMPARE(list->index(row, 2).data().toString(), QString::number(counts[number - 1]));
    }
    press(*dialog, analysis::Close);
    QVERIFY(!dialog->isVisible());
    QVERIFY(app.view().analysisAvailable());
    for (int command : {cmd::NumberPrediction, cmd::PatternPrediction, cmd::PredictionExtraction})
        QVERIFY(app.enabled(command));
    QVERIFY(app.messages.shown.empty());
}

// 数字予想 for the next draw: twelve numbers ticked on the form, the first six as axis
// numbers, ready for the next generation.
void TestTypicalWeek::predictNumbers() {
    CAppHarness& app = *m_app;
    const QString next = QString::number(LastServedDraw + 1);
    QString offered;
    onNextDialog(app, [&](QDialog& d) {
        auto& dialog = dynamic_cast<tsumugi::ui::CNumberPredictionDialog&>(d);
        offered = child<QLineEdit>(dialog, predict::TargetDraw)->text();
        setField(dialog, predict::TargetDraw, next);
        setField(dialog, predict::PredictCount, u"12"_s);
        press(dialog, predict::Run);
        dialog.waitForRun();
        m_predicted = dialog.predictedNumbers();
        press(dialog, button::Ok);
    });
    // The judged week is still on the form: applying asks before it resets it.
    app.messages.answers = {QMessageBox::Yes};
    app.trigger(cmd::NumberPrediction);
    QCOMPARE(app.messages.questions,
             QStringList{u"現在のパターンと判定結果は消去されます。よろしいですか？"_s});
    // The form's draw is already in the store: the dialog proposes the one after the latest.
    QCOMPARE(offered, next);
    QCOMPARE(app.messages.texts(), QStringList{u"予想完了。"_s});
    app.messages.clear();
    QCOMPARE(m_predicted.size(), 12u);
    std::vector<int> expected(m_predicted.begin(), m_predicted.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(std::set<int>(expected.begin(), expected.end()).size(), 12u);
    QCOMPARE(app.ticked(), expected);
    QCOMPARE(app.text(form::SelectCount), u"12"_s);
    QCOMPARE(app.text(form::DrawNumber), next);
    QVERIFY(app.doc().m_patterns.empty());

    // Generated from the ticked numbers, the axis dialog offers the first six predicted.
    app.generate();
    QCOMPARE(app.doc().m_patterns.size(), 924u);
    app.put(form::ExtractCount, u"5"_s);
    QStringList axis;
    onNextDialog(app, [&](QDialog& dialog) {
        for (int id : tsumugi::ui::ids::axis::Boxes)
            axis << child<QLineEdit>(dialog, id)->text();
        press(dialog, button::Cancel);
    });
    app.click(form::AxisExtract);
    QStringList firstSix;
    for (std::size_t i = 0; i < 6; ++i)
        firstSix << QString::number(m_predicted[i]);
    QCOMPARE(axis, firstSix);
    QCOMPARE(app.doc().m_patterns.size(), 924u);
    QVERIFY(app.messages.shown.empty());
}

void TestTypicalWeek::predictPatterns() {
    CAppHarness& app = *m_app;
    QString offered;
    onNextDialog(app, [&](QDialog& d) {
        auto& dialog = dynamic_cast<tsumugi::ui::CPatternPredictionDialog&>(d);
        offered = child<QLineEdit>(dialog, predict::TargetDraw)->text();
        setField(dialog, predict::PredictCount, u"10"_s);
        press(dialog, predict::Run);
        dialog.waitForRun();
        m_predictedPatterns = dialog.result();
        saveScreenshot(dialog, u"pattern-prediction.png"_s);
        press(dialog, button::Ok);
    });
    app.messages.answers = {QMessageBox::Yes};
    app.trigger(cmd::PatternPrediction);
    QCOMPARE(app.messages.questions.size(), 1);
    QCOMPARE(offered, QString::number(LastServedDraw + 1));
    QCOMPARE(app.messages.texts(), QStringList{u"予想完了。"_s});
    app.messages.clear();
    QCOMPARE(m_predictedPatterns.size(), 10u);
    for (const Pattern& p : m_predictedPatterns) {
        const std::vector<int> v = sortedNumbers(p);
        QVERIFY(v.front() >= 1 && v.back() <= 43);
        QCOMPARE(std::set<int>(v.begin(), v.end()).size(), 6u);
    }
    QCOMPARE(app.doc().m_patterns, m_predictedPatterns);
    QCOMPARE(paneLines(app.view()).size(), 10);
    QCOMPARE(app.text(form::CountAfter), u"10"_s);
    QVERIFY(app.ticked().empty());
    QVERIFY(app.ctl<QPushButton>(form::Judge)->isEnabled());
}

void TestTypicalWeek::extractByPrediction() {
    CAppHarness& app = *m_app;
    PatternList narrowed;
    onNextDialog(app, [&](QDialog& d) {
        auto& dialog = dynamic_cast<tsumugi::ui::CPredictionExtractionDialog&>(d);
        setField(dialog, predict::PredictCount, u"5"_s);
        press(dialog, predict::Run);
        dialog.waitForRun();
        narrowed = dialog.result();
        press(dialog, button::Ok);
    });
    app.trigger(cmd::PredictionExtraction);
    QCOMPARE(app.messages.texts(), QStringList{u"抽出完了。"_s});
    app.messages.clear();
    QCOMPARE(narrowed.size(), 5u);
    const auto from = asSet(m_predictedPatterns);
    for (const Pattern& p : narrowed)
        QVERIFY(from.count(sortedNumbers(p)));
    QCOMPARE(app.doc().m_patterns, narrowed);
    QCOMPARE(app.text(form::State), u"5口抽出完了"_s);
    QCOMPARE(app.text(form::DrawNumber), QString::number(LastServedDraw + 1));
}

void TestTypicalWeek::saveAndReopen() {
    CAppHarness& app = *m_app;
    QVERIFY(app.doc().isModified());
    const Snapshot before = snapshot(app);
    app.trigger(cmd::FileSave); // to the file of the week, without asking
    QVERIFY(!app.doc().isModified());
    QCOMPARE(app.frame().windowTitle(), u"week.tsg - Tsumugi"_s);

    app.trigger(cmd::FileNew);
    QVERIFY(app.doc().m_patterns.empty());
    QVERIFY(app.view().paneText().isEmpty());
    app.files.names.push_back(m_documentPath);
    app.trigger(cmd::FileOpen);
    const Snapshot after = snapshot(app);
    QCOMPARE(after.patterns, before.patterns);
    QCOMPARE(after.pane, before.pane);
    QCOMPARE(after.ticked, before.ticked);
    QCOMPARE(after.fields, before.fields);
    // The pane mode is the form's, not the document's: an opened file shows its tickets.
    QVERIFY(app.ctl<QRadioButton>(form::PaneBuy)->isChecked());
    QVERIFY(after.printSettings == before.printSettings);
    QCOMPARE(app.frame().windowTitle(), u"week.tsg - Tsumugi"_s);
    QVERIFY(app.messages.shown.empty());
    QVERIFY(app.messages.questions.isEmpty());
}

QTEST_MAIN(TestTypicalWeek)
#include "tst_typical_week.moc"

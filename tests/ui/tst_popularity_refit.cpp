// 人気度モデルの再計算: the fit on the results record shown beside the plain model, saved in the
// user data folder and used from then on; stopping a run saves nothing.
#include "popularity/popularity_fit.h"
#include "popularity/popularity_texts.h"
#include "results/results_record.h"
#include "support/dialog_controls.h"
#include "support/ui_harness.h"
#include "ui/database/popularity_refit_window.h"
#include "ui/kit/ids.h"
#include "ui/mainform/main_form.h"

#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tsumugi;
namespace fs = std::filesystem;
using namespace tsumugi::ui::ids;
using tsumugi::test::child;

namespace {

// A start folder and a user data folder, gone with the test; the player's results store is
// looked for in the folder's own data home.
struct Folders {
    fs::path path;
    DataFolders folders;
    Folders() {
        path = fs::temp_directory_path() / ("tsumugi_popularity_refit_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path / "start");
        ::setenv("XDG_DATA_HOME", (path / "home").c_str(), 1);
        folders = {path / "start", {}, path / "user"};
    }
    ~Folders() { fs::remove_all(path); }
    fs::path saved() const { return folders.user / PopularityModelFileName; }
};

} // namespace

class TestPopularityRefit : public QObject {
    Q_OBJECT
private slots:
    void fitsShowsAndSaves();
    void stopSavesNothing();
    void commandReloadsTheModel();
    void saysWhatOfTheRecordWasNotRead();
};

// On the shipped record the figures are the shipped model's, per rank.
void TestPopularityRefit::fitsShowsAndSaves() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    Folders f;
    ui::CPopularityRefitWindow window(f.folders);
    QSignalSpy saved(&window, &ui::CPopularityRefitWindow::modelSaved);
    window.show();
    window.startRun();
    window.waitForRun();
    QVERIFY(messages.shown.empty());
    QVERIFY(window.build());
    QCOMPARE(saved.count(), 1);
    QCOMPARE(window.savedFile(), f.saved());
    QCOMPARE(popularityModelFile(f.folders), f.saved());
    const Outcome<PopularityModel> model = readPopularityModel(f.saved());
    QVERIFY(model.ok());
    QCOMPARE(model->testFirst, 1501);
    QCOMPARE(model->trainLast, 2085);

    auto* table = child<QTableWidget>(window, popularityRefit::Table);
    QVERIFY(!table->accessibleName().isEmpty());
    QCOMPARE(table->rowCount(), 3);
    const char* expected[3][4] = {
        {"3等", "585", "0.455", "0.347"}, {"4等", "585", "0.536", "0.444"}, {"5等", "585", "0.451", "0.401"}};
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(table->item(row, c)->text(), QString::fromUtf8(expected[row][c]));
    // No model was in use before.
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("－"));
    const QString summary = child<QLabel>(window, popularityRefit::Summary)->text();
    QVERIFY2(summary.contains(QString::fromStdString(f.saved().string())), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("第1501回～第2085回")), qPrintable(summary));

    // A model in the start folder still wins, and the window says so.
    fs::copy_file(f.saved(), f.folders.start / PopularityModelFileName);
    ui::CPopularityRefitWindow again(f.folders);
    again.show();
    again.startRun();
    again.waitForRun();
    QCOMPARE(child<QTableWidget>(again, popularityRefit::Table)->item(1, 4)->text(), QStringLiteral("0.536"));
    const QString note = child<QLabel>(again, popularityRefit::Summary)->text();
    QVERIFY2(note.contains(QStringLiteral("起動フォルダ")), qPrintable(note));
    ui::CMessageBoxes::install(nullptr);
}

void TestPopularityRefit::stopSavesNothing() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    Folders f;
    ui::CPopularityRefitWindow window(f.folders);
    window.show();
    window.startRun();
    window.stop();
    window.waitForRun();
    QVERIFY(!window.build());
    QVERIFY(!fs::exists(f.saved()));
    QCOMPARE(child<QLabel>(window, popularityRefit::Summary)->text(),
             QString::fromUtf8(popularity_text::RefitStopped));
    QCOMPARE(child<QTableWidget>(window, popularityRefit::Table)->rowCount(), 0);
    // 再計算 runs it again, to the end.
    auto* run = child<QPushButton>(window, popularityRefit::Run);
    QVERIFY(run->isEnabled());
    QTest::mouseClick(run, Qt::LeftButton);
    window.waitForRun();
    QVERIFY(window.build());
    QVERIFY(fs::exists(f.saved()));
    ui::CMessageBoxes::install(nullptr);
}

// データベース → 人気度モデルの再計算: the pane's model is read again once the refit is saved.
void TestPopularityRefit::commandReloadsTheModel() {
    test::CAppHarness app;
    Folders f;
    app.view().setDataFolders(f.folders);
    QVERIFY(!app.view().popularityModel());
    // In the データベース menu, with a mnemonic.
    QAction* command = nullptr;
    for (QAction* menu : app.frame().menuBar()->actions())
        if (menu->menu() && menu->text().startsWith(QStringLiteral("データベース")))
            for (QAction* a : menu->menu()->actions())
                if (a->objectName() == test::ctlName(cmd::PopularityRefit))
                    command = a;
    QVERIFY(command);
    QVERIFY(command->text().contains(QStringLiteral("(&")));
    app.trigger(cmd::PopularityRefit);
    auto* window = qobject_cast<ui::CPopularityRefitWindow*>(test::shownWindow(dlg::PopularityRefit));
    QVERIFY(window);
    window->waitForRun();
    QVERIFY(app.messages.shown.empty());
    const std::shared_ptr<const PopularityModel> model = app.view().popularityModel();
    QVERIFY(model);
    QCOMPARE(model->trainLast, 2085);
    window->close();
}

// A player's store that cannot be read: the fit goes on from the shipped table, and the
// summary says so first.
void TestPopularityRefit::saysWhatOfTheRecordWasNotRead() {
    test::CMessageRecorder messages;
    ui::CMessageBoxes::install(&messages);
    Folders f;
    const fs::path store = f.folders.user / ResultsStoreFileName;
    fs::create_directories(store.parent_path());
    std::ofstream(store, std::ios::binary) << "not a store";
    ui::CPopularityRefitWindow window(f.folders);
    window.show();
    window.startRun();
    window.waitForRun();
    QVERIFY(window.build());
    QCOMPARE(window.build()->model.trainLast, 2085);
    const QString summary = child<QLabel>(window, popularityRefit::Summary)->text();
    QVERIFY2(summary.section(QLatin1Char('\n'), 0, 0).contains(QString::fromUtf8(ResultsStoreFileName)),
             qPrintable(summary));
    ui::CMessageBoxes::install(nullptr);
}

QTEST_MAIN(TestPopularityRefit)
#include "tst_popularity_refit.moc"

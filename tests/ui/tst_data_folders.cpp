// The main form started from a folder without data files: the templates an installed
// program ships are read in place and its sample database is used through the user's copy.
#include "common/data_files.h"
#include "patterns/templates.h"
#include "support/ui_harness.h"
#include "ui/database/database_dialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using tsumugi::DataFolders;
using tsumugi::test::CAppHarness;
namespace fs = std::filesystem;
using namespace tsumugi::ui::ids;

namespace {

fs::path pathOf(const QString& text) {
    return fs::path(text.toStdString());
}

// An installed layout: <root>/share/tsumugi with the shipped files named, and the user's
// data folder <root>/data/Tsumugi (not made yet).
struct Installed {
    // Only the shipped folder is created and filled with copies from the source data folder; the
    // user folder is left unmade so the test can see whether the program creates it.
    explicit Installed(const QStringList& files) {
        QDir().mkpath(shipped());
        for (const QString& f : files)
            QFile::copy(QStringLiteral(TSUMUGI_SOURCE_DIR "/data/") + f, shipped() + QStringLiteral("/") + f);
    }
    QString shipped() const { return root.path() + QStringLiteral("/share/tsumugi"); }
    QString user() const { return root.path() + QStringLiteral("/data/Tsumugi"); }
    // The start, shipped and user folders are given in that order.
    DataFolders folders(const QString& start) const {
        return {pathOf(start), pathOf(shipped()), pathOf(user())};
    }

    // The temporary root, and with it both folders, is removed when the Installed object is
    // destroyed.
    QTemporaryDir root;
};

} // namespace

class TestDataFolders : public QObject {
    Q_OBJECT
private slots:
    void generationReadsTheShippedTemplates();
    void databaseDialogWorksOnTheUserCopy();
};

void TestDataFolders::generationReadsTheShippedTemplates() {
    Installed installed({QStringLiteral("Zazo6PA.dat")});
    tsumugi::PatternTemplateTable table;
    QVERIFY(tsumugi::loadPatternTemplates(pathOf(installed.shipped()) / "Zazo6PA.dat", table) ==
            tsumugi::TemplateLoad::Opened);
    // The expected count is the number of templates for reduction level 2 with 12 numbers, which
    // matches the 12 numbers ticked and the level set below.
    const std::size_t expected = table.forLevel(2, 12).size();

    CAppHarness app;
    // The harness folder is the start folder and holds no data files, so the templates can only
    // come from the shipped folder.
    app.view().setDataFolders(installed.folders(app.folder()));
    app.tick({3, 7, 12, 18, 21, 25, 29, 33, 36, 38, 41, 43});
    app.put(form::ReductionLevel, QStringLiteral("2"));
    app.generate();
    QVERIFY(app.messages.shown.empty()); // no "ファイルオープン失敗"
    QCOMPARE(app.doc().m_patterns.size(), expected);
    // The templates are read where they lie and are not copied into the start folder.
    QVERIFY(!QFile::exists(QDir(app.folder()).filePath(QStringLiteral("Zazo6PA.dat"))));
}

void TestDataFolders::databaseDialogWorksOnTheUserCopy() {
    Installed installed({QStringLiteral("Zazo6DB.dat")});
    CAppHarness app;
    app.view().setDataFolders(installed.folders(app.folder()));

    std::size_t draws = 0;
    app.onNextDialog([&draws](QDialog& dialog) {
        // The dialog's store size is recorded and the dialog is then rejected, so the command
        // returns without changes.
        if (auto* db = qobject_cast<tsumugi::ui::CDatabaseDialog*>(&dialog))
            draws = db->store().size();
        dialog.reject();
    });
    app.trigger(cmd::Database);
    // All 2099 draws of the shipped database are read.
    QCOMPARE(draws, std::size_t{2099});
    // The user copy is made in the user folder and not in the start folder.
    QVERIFY(QFile::exists(installed.user() + QStringLiteral("/Zazo6DB.dat")));
    QVERIFY(!QFile::exists(QDir(app.folder()).filePath(QStringLiteral("Zazo6DB.dat"))));
}

QTEST_MAIN(TestDataFolders)
#include "tst_data_folders.moc"

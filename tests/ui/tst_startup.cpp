// Start-up with a large document: every pattern of twenty numbers (38760) in the pane.
// Prints the time from the start of the program to the shown main window and the memory
// in use; scripts/startup.sh runs it for the README's figures.
#include "patterns/docfile.h"
#include "patterns/render.h"
#include "support/ui_harness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using tsumugi::test::CAppHarness;

namespace {

constexpr std::size_t EveryPatternOfTwenty = 38760;

// "VmRSS" or "VmHWM" of this process, in kB; -1 when unknown.
long statusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void largeDocumentOpensAtStart();
};

void TestStartup::largeDocumentOpensAtStart() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("large.tsg"));
    {
        tsumugi::CDocument doc;
        for (int a = 1; a <= 20; ++a)
            for (int b = a + 1; b <= 20; ++b)
                for (int c = b + 1; c <= 20; ++c)
                    for (int d = c + 1; d <= 20; ++d)
                        for (int e = d + 1; e <= 20; ++e)
                            for (int f = e + 1; f <= 20; ++f)
                                doc.m_patterns.emplace_back(a, b, c, d, e, f);
        doc.m_patternText = tsumugi::renderPatterns(doc.m_patterns);
        doc.m_countBefore = doc.m_countAfter = static_cast<std::int32_t>(doc.m_patterns.size());
        QVERIFY(tsumugi::saveDocumentFile(doc, file.toStdString()).ok());
    }
    QCOMPARE(QFileInfo(file).exists(), true);
    const long before = statusKb("VmRSS");

    QElapsedTimer clock;
    clock.start();
    CAppHarness app({file}); // returns once the main window is exposed
    const qint64 shownMs = clock.elapsed();
    QVERIFY(app.started());
    QCOMPARE(app.doc().m_patterns.size(), EveryPatternOfTwenty);
    QCOMPARE(static_cast<std::size_t>(tsumugi::test::paneLines(app.view()).size()), EveryPatternOfTwenty);

    qInfo("startup: shown_ms=%lld rss_before_kb=%ld rss_kb=%ld peak_kb=%ld", shownMs, before,
          statusKb("VmRSS"), statusKb("VmHWM"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

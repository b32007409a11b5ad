/*
 * Drives the real application from tests. The harness swaps in the message and file-dialog
 * recorders and points the config and user data folders at its own temporary folder before the app
 * starts; it undoes all of this when destroyed. Its helpers act as a user would, by clicks, typed
 * or pasted text and number ticks. The helpers that start a job wait for the form's jobs to
 * finish. Dialog handlers are queued before the command that opens the dialog.
 */
#include "support/ui_harness.h"

#include "results/results_record.h"
#include "ui/app/settings_store.h"
#include "ui/kit/ids.h"
#include "ui/kit/job_runner.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QTimer>
#include <filesystem>
#include <fstream>

namespace tsumugi::test {

using namespace ui::ids;

// The recorders are installed before the app exists so any box or dialog shown at start-up is
// caught; a set XDG_DATA_HOME is saved for the destructor to restore.
CAppHarness::CAppHarness(const QStringList& extraArguments,
                         const std::function<void(const QString& configFolder)>& beforeStart) {
    ui::CMessageBoxes::install(&messages);
    ui::CFileDialogs::install(&files);
    const QString config = m_folder.filePath(QStringLiteral("config"));
    ui::CSettingsStore::setConfigFolderOverride(config);
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_folder.filePath(QStringLiteral("data")).toLocal8Bit());
    if (beforeStart) {
        QDir().mkpath(config);
        beforeStart(config);
    }
    m_app = std::make_unique<ui::CTsumugiApp>();
    m_started = m_app->initInstance(QStringList{QStringLiteral("tsumugi")} + extraArguments);
    if (m_started) {
        view().setStartFolder(m_folder.path().toStdString());
        QVERIFY(QTest::qWaitForWindowExposed(&frame()));
    }
}

// Running jobs are waited for before the app is destroyed, and the recorders are uninstalled only
// after it is gone.
CAppHarness::~CAppHarness() {
    if (m_app && m_app->mainFrame())
        view().jobs().waitForDone();
    m_app.reset();
    if (m_oldDataHome)
        qputenv("XDG_DATA_HOME", *m_oldDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
    ui::CMessageBoxes::install(nullptr);
    ui::CFileDialogs::install(nullptr);
}

void CAppHarness::click(int id) {
    auto* button = ctl<QAbstractButton>(id);
    if (button->isCheckable() && !qobject_cast<QPushButton*>(button))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

void CAppHarness::type(int id, const QString& text) {
    QLineEdit* field = edit(id);
    field->setFocus();
    field->selectAll();
    // Backspace on the full selection empties the field, so the text is typed into an empty one.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void CAppHarness::paste(int id, const QString& text) {
    QLineEdit* field = edit(id);
    field->setFocus();
    field->selectAll();
    // Overwrites the system clipboard; Ctrl+V then replaces the selection in one edit.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

std::vector<int> CAppHarness::ticked() {
    std::vector<int> numbers;
    // Button FirstNumber + n − 1 is number n, for n from 1 to 43.
    for (int n = 1; n <= 43; ++n)
        if (ctl<QPushButton>(form::FirstNumber + n - 1)->isChecked())
            numbers.push_back(n);
    return numbers;
}

void CAppHarness::tick(const std::vector<int>& numbers) {
    for (int n = 1; n <= 43; ++n) {
        auto* button = ctl<QPushButton>(form::FirstNumber + n - 1);
        const bool wanted = std::find(numbers.begin(), numbers.end(), n) != numbers.end();
        // Only buttons in the wrong state are clicked; numbers outside 1 to 43 are ignored.
        if (button->isChecked() != wanted)
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

void CAppHarness::onNextDialog(const std::function<void(QDialog&)>& handler) {
    // A zero-delay timer fires once an event loop runs, which a modal dialog's own loop does after
    // it opens, so the handler must be queued before the command that opens it.
    QTimer::singleShot(0, [handler] {
        // Nothing to answer when no dialog opened; the test sees that by its own checks.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            handler(*dialog);
    });
}

void CAppHarness::prepareJudgedList() {
    tick({1, 2, 3, 4, 5, 6, 7});
    generate();
    type(form::DrawNumber, QStringLiteral("1850"));
    for (int i = 0; i < 6; ++i)
        put(form::FirstWinning + i, QString::number(i + 1));
    put(form::Bonus, QStringLiteral("7"));
    click(form::Judge);
    view().jobs().waitForDone();
    messages.clear();
}

void CAppHarness::recordUpTo(int last) {
    const Outcome<std::vector<DrawResult>> shipped = parseResultsTable(builtinResultsTableText());
    // last must lie within the shipped table; its first last draws replace any table file in the
    // folder.
    QVERIFY(shipped.ok() && last >= 1 && static_cast<std::size_t>(last) <= shipped->size());
    const std::vector<DrawResult> kept(shipped->begin(), shipped->begin() + last);
    std::ofstream(std::filesystem::path(folder().toStdString()) / ResultsTableFileName, std::ios::binary)
        << formatResultsTable(kept);
}

void CAppHarness::generate(const std::function<void(QDialog&)>& adjust) {
    onNextDialog([adjust](QDialog& dialog) {
        if (adjust)
            adjust(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>(ctlName(button::Ok)), Qt::LeftButton);
    });
    click(form::Create);
    view().jobs().waitForDone();
}

void CAppHarness::trigger(int command) {
    frame().action(command)->trigger();
}

bool CAppHarness::enabled(int command) {
    return frame().action(command)->isEnabled();
}

QStringList paneLines(ui::CMainForm& view) {
    const QString text = view.paneText();
    // An empty pane gives no lines rather than one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace tsumugi::test

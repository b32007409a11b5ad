#pragma once

#include "ui/app/main_window.h"
#include "ui/app/tsumugi_app.h"
#include "ui/kit/file_dialogs.h"
#include "ui/kit/ids.h"
#include "ui/kit/message_boxes.h"
#include "ui/mainform/main_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace tsumugi::test {

// The objectNames windows and controls are found by: "ctl" or "dlg" and their id
// (src/ui/kit/ids.h).
inline QString ctlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}
inline QString dlgName(int id) {
    return QStringLiteral("dlg%1").arg(id);
}

// The shown top-level window with the given window id; null when none is shown.
inline QWidget* shownWindow(int dlgId) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == dlgName(dlgId))
            return w;
    return nullptr;
}

// The commands that open the program's modal windows, for the tests that walk them all.
inline constexpr int ModalWindowCommands[] = {
    ui::ids::cmd::Database,          ui::ids::cmd::NumberPrediction,
    ui::ids::cmd::PatternPrediction, ui::ids::cmd::PredictionExtraction,
    ui::ids::cmd::PrintSettings,     ui::ids::cmd::ResultsHost,
    ui::ids::cmd::AppAbout};

// Records every message box instead of showing it, and answers the questions from a
// queue (Cancel, or No for a yes/no question, when nothing was queued).
class CMessageRecorder : public ui::CMessageBoxes {
public:
    struct Shown {
        Icon icon;
        QString text;
    };

    void show(QWidget*, Icon icon, const QString& text) override { shown.push_back({icon, text}); }
    QMessageBox::StandardButton askYesNoCancel(QWidget*, const QString& text) override {
        return answer(text, QMessageBox::Cancel);
    }
    // No when nothing was queued.
    QMessageBox::StandardButton askYesNo(QWidget*, const QString& text) override {
        return answer(text, QMessageBox::No);
    }

    QStringList texts() const {
        QStringList all;
        for (const Shown& s : shown)
            all << s.text;
        return all;
    }
    void clear() {
        shown.clear();
        questions.clear();
    }

    std::vector<Shown> shown;
    QStringList questions;
    std::deque<QMessageBox::StandardButton> answers;

private:
    QMessageBox::StandardButton answer(const QString& question, QMessageBox::StandardButton unanswered) {
        questions.push_back(question);
        if (answers.empty())
            return unanswered;
        const auto next = answers.front();
        answers.pop_front();
        return next;
    }
};

// Hands the document commands, exports and imports prepared file names.
class CFileDialogStub : public ui::CFileDialogs {
public:
    QString openFileName(QWidget*) override { return take(); }
    QString saveFileName(QWidget*, const QString& suggested) override {
        lastSuggested = suggested;
        return take();
    }

    QString exportFileName(QWidget*, const QString& caption, const QString& filter,
                           const QString& suffix) override {
        lastCaption = caption;
        lastFilter = filter;
        lastSuffix = suffix;
        return take();
    }
    QString importFileName(QWidget*, const QString& caption, const QString& filter) override {
        lastCaption = caption;
        lastFilter = filter;
        return take();
    }

    std::deque<QString> names;
    QString lastSuggested;
    QString lastCaption;
    QString lastFilter;
    QString lastSuffix;

private:
    QString take() {
        if (names.empty())
            return {};
        QString name = names.front();
        names.pop_front();
        return name;
    }
};

// The real application with its windows, a private config folder and start folder,
// and the message boxes and file dialogs swapped for the recorders above.
class CAppHarness {
public:
    // beforeStart may put files into the config folder before the program starts.
    explicit CAppHarness(const QStringList& extraArguments = {},
                         const std::function<void(const QString& configFolder)>& beforeStart = {});
    ~CAppHarness();

    ui::CMainWindow& frame() { return *m_app->mainFrame(); }
    ui::CMainForm& view() { return *frame().view(); }
    CDocument& doc() { return m_app->document(); }
    bool started() const { return m_started; }
    QString folder() const { return m_folder.path(); }

    template <class T> T* ctl(int id) {
        T* widget = frame().findChild<T*>(ctlName(id));
        if (!widget)
            qFatal("no control %d", id);
        return widget;
    }
    QLineEdit* edit(int id) { return ctl<QLineEdit>(id); }
    QString text(int id) { return edit(id)->text(); }
    // Clicks a button; radio buttons and check boxes on their indicator.
    void click(int id);
    // As the user types: clears the field and types the text key by key.
    void type(int id, const QString& text);
    // As the user pastes: the whole text in one edit.
    void paste(int id, const QString& text);
    // Replaces the field's text without user-edit signals (for fields read on a command).
    void put(int id, const QString& text) { edit(id)->setText(text); }
    // Ticks exactly the numbers given, by clicking.
    void tick(const std::vector<int>& numbers);
    std::vector<int> ticked();
    // Starts a generation and answers the options dialog with OK (optionally after
    // adjusting it); waits until the job has finished.
    void generate(const std::function<void(QDialog&)>& adjust = {});
    // Seven tickets (two mark sheets) judged against the draw 1850: every print command is
    // enabled. The messages shown on the way are cleared.
    void prepareJudgedList();
    // A results table in the start folder that holds draws 1 to last only: 結果判定 of a
    // later draw number alone downloads it.
    void recordUpTo(int last);
    // Arranges for the next modal dialog to be handled by handler (which closes it).
    void onNextDialog(const std::function<void(QDialog&)>& handler);
    void trigger(int command);
    bool enabled(int command);

    CMessageRecorder messages;
    CFileDialogStub files;

private:
    QTemporaryDir m_folder;
    // The user data folder (the player's results record) is the test's own too.
    std::optional<QByteArray> m_oldDataHome;
    std::unique_ptr<ui::CTsumugiApp> m_app;
    bool m_started = false;
};

// The pane's lines.
QStringList paneLines(ui::CMainForm& view);

} // namespace tsumugi::test

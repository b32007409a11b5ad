#pragma once

#include "patterns/document.h"

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace tsumugi::ui {

class CDocumentController;
class CLedgerCommands;
class CSettingsStore;
class CMainForm;

// The main window: fixed size, menu bar, toolbar, status bar, the main form inside. It
// keeps the start folder, the folder of the program's data files.
class CMainWindow : public QMainWindow {
    Q_OBJECT
public:
    CMainWindow(CDocument& doc, CSettingsStore& settings);
    ~CMainWindow() override;

    CMainForm* view() const { return m_view; }
    CDocumentController* documents() const { return m_documents; }
    CLedgerCommands* ledger() const { return m_ledger; }
    const std::filesystem::path& startFolder() const { return m_startFolder; }

    // The action of a menu command, by its number (its objectName is "ctl<number>").
    QAction* action(int command) const;
    // A command stays disabled until something that carries it out is bound to it.
    void setCommandHandler(int command, std::function<void()> handler);
    // Enables and disables the commands by their rules; done whenever the document's
    // controller reports a change.
    void updateActions();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* addCommand(int command, const QString& text, const QString& prompt);
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    void updateRecentFiles();
    void updateTitle();
    void onAbout();
    bool commandEnabled(int command) const;

    CDocument& m_doc;
    CSettingsStore* m_settings = nullptr;
    std::filesystem::path m_startFolder;
    CMainForm* m_view = nullptr;
    CDocumentController* m_documents = nullptr;
    CLedgerCommands* m_ledger = nullptr;
    std::map<int, QAction*> m_actions;
    std::map<int, std::function<void()>> m_handlers;
    std::vector<QAction*> m_recentActions;
    QAction* m_recentPlaceholder = nullptr;
};

} // namespace tsumugi::ui

#pragma once

#include "patterns/document.h"

#include <QStringList>
#include <memory>

class QTranslator;

namespace tsumugi::ui {

class CMainWindow;
class CSettingsStore;

// The application: the profile store, the one document and the main window, and the
// start-up that ties them together and carries out the command line.
class CTsumugiApp {
public:
    CTsumugiApp();
    ~CTsumugiApp();

    // Start-up. arguments are the program's (the first is the program itself); an
    // optional second names a document to open. false when start-up failed.
    bool initInstance(const QStringList& arguments);

    CMainWindow* mainFrame() const { return m_frame.get(); }
    CDocument& document() { return m_doc; }
    CSettingsStore& settings() { return *m_settings; }

private:
    // Qt's own texts (file, print and preview dialogs, standard buttons) in Japanese.
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<CSettingsStore> m_settings;
    CDocument m_doc;
    std::unique_ptr<CMainWindow> m_frame;
};

} // namespace tsumugi::ui

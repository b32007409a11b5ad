#include "ui/app/tsumugi_app.h"

#include "ui/app/document_controller.h"
#include "ui/app/main_window.h"
#include "ui/app/settings_store.h"
#include "ui/app/theme.h"
#include "ui/app/theme_style.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/font_units.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace tsumugi::ui {

CTsumugiApp::CTsumugiApp() = default;

CTsumugiApp::~CTsumugiApp() = default;

bool CTsumugiApp::initInstance(const QStringList& arguments) {
    QApplication::setApplicationName(QStringLiteral("Tsumugi"));
    QApplication::setStyle(new CThemeStyle);
    m_settings = std::make_unique<CSettingsStore>(CSettingsStore::defaultPath());
    // The user's desktop font, enlarged further when the settings ask; every window's
    // controls are placed in units of it.
    QApplication::setFont(programFont(m_settings->readInt(kDisplaySection, kFontScaleKey, 100)));
    applyTheme(*m_settings);
    // The program speaks Japanese whatever the system's language; without Qt's
    // translations installed the dialogs stay in English.
    m_qtTranslator = std::make_unique<QTranslator>();
    if (m_qtTranslator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(m_qtTranslator.get());

    // Fields are named after their labels for screen readers as their windows show.
    static const bool naming = [] {
        installAccessibleFactory();
        qApp->installEventFilter(new CAccessibleNaming(qApp));
        return true;
    }();
    Q_UNUSED(naming);

    m_frame = std::make_unique<CMainWindow>(m_doc, *m_settings);

    CDocumentController* documents = m_frame->documents();
    bool started = arguments.size() > 1 ? documents->openPath(arguments.at(1)) : documents->newDocument();
    // A file that is there but cannot be read as a document (a FIFO, a device, a damaged
    // or huge file) has been reported; the program goes on with a new document. Only a
    // file that is not there ends start-up.
    if (!started && arguments.size() > 1 && QFileInfo::exists(arguments.at(1)))
        started = documents->newDocument();
    if (!started)
        return false;
    m_frame->show();
    return true;
}

} // namespace tsumugi::ui

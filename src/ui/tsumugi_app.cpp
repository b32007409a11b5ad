#include "ui/tsumugi_app.h"

#include "ui/accessibility.h"
#include "ui/document_controller.h"
#include "ui/main_frame.h"
#include "ui/settings_store.h"

#include <QApplication>
#include <QFont>

namespace tsumugi::ui {

CTsumugiApp::CTsumugiApp() = default;

CTsumugiApp::~CTsumugiApp() = default;

bool CTsumugiApp::initInstance(const QStringList& arguments) {
    QApplication::setApplicationName(QStringLiteral("Tsumugi"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A Japanese face for every window; fontconfig falls back when it is missing.
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    // Fields are named after their labels for screen readers as their windows show.
    static const bool naming = [] {
        qApp->installEventFilter(new CAccessibleNaming(qApp));
        return true;
    }();
    Q_UNUSED(naming);

    m_settings = std::make_unique<CSettingsStore>(CSettingsStore::defaultPath());
    m_frame = std::make_unique<CMainFrame>(m_doc, *m_settings);

    CDocumentController* documents = m_frame->documents();
    const bool started =
        arguments.size() > 1 ? documents->openPath(arguments.at(1)) : documents->newDocument();
    if (!started)
        return false;
    m_frame->show();
    return true;
}

} // namespace tsumugi::ui

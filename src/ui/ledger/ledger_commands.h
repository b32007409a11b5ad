#pragma once

#include "patterns/document.h"

#include <QObject>
#include <QPointer>

namespace tsumugi::ui {

class CLedgerWindow;
class CMainWindow;

// 収支に記録 from the judgement area and the command 収支 (menu and toolbar).
class CLedgerCommands : public QObject {
    Q_OBJECT
public:
    CLedgerCommands(CMainWindow& frame, CDocument& doc);

    // Records the document for the draw on the form: judged for that draw, with its wins;
    // otherwise as bought, one entry per draw of its 継続回数. Asks before replacing.
    void record();
    void openWindow();
    CLedgerWindow* window() const;

private:
    CMainWindow& m_frame;
    CDocument& m_doc;
    QPointer<CLedgerWindow> m_window;
};

} // namespace tsumugi::ui

// 管理 (command 148): the database dialog opened from the form with the form's draw.
#include "drawdb/database.h"
#include "ui/database_dialog.h"
#include "ui/tsumugi_view.h"

namespace tsumugi::ui {

void CTsumugiView::openDatabaseDialog() {
    takeValues();
    DrawRecord entry;
    entry.drawNumber = m_drawNumberText.toStdString();
    for (std::size_t i = 0; i < 6; ++i)
        entry.mainNumbers[i] = m_winningNumberText[i].toStdString();
    entry.bonusNumber = m_bonusNumberText.toStdString();

    CLotoDataBaseDlg dialog(databaseFile(m_dataFolders), entry, this);
    dialog.setSettings(m_settings);
    // Only 終了 after a saved change invalidates the analysis and the kept prediction.
    if (dialog.exec() == QDialog::Accepted && dialog.modified()) {
        m_analysisAvailable = false;
        m_hasLastPrediction = false;
        emit commandStateChanged();
    }
}

} // namespace tsumugi::ui

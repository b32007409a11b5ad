// 管理 (ids::cmd::Database): the database dialog opened from the form with the form's draw.
#include "drawdb/database.h"
#include "ui/database/database_dialog.h"
#include "ui/mainform/judgement_controller.h"
#include "ui/mainform/main_form.h"

namespace tsumugi::ui {

void CMainForm::openDatabaseDialog() {
    // The draw the judgement area shows, read from the form first.
    const ReportFields fields = m_judgement->reportFields();
    DrawRecord entry{fields.drawNumberText, fields.winningNumberText, fields.bonusNumberText};

    CDatabaseDialog dialog(databaseFile(m_dataFolders), entry, m_dataFolders, this);
    dialog.setSettings(m_settings);
    // Only 終了 after a saved change invalidates the analysis and the kept prediction.
    if (dialog.exec() == QDialog::Accepted && dialog.modified()) {
        m_prediction.invalidate();
        emit changed();
    }
}

} // namespace tsumugi::ui

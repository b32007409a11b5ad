#include "ui/analysis/analysis_dialog.h"
#include "ui/mainform/main_form.h"

namespace tsumugi::ui {

void CMainForm::openAnalysisDialog() {
    if (!m_analysisDialog)
        m_analysisDialog = std::make_unique<CAnalysisDialog>(this);
    m_analysisDialog->openWindow(databaseFile(m_dataFolders), m_prediction.analysisAvailable());
}

void CMainForm::setAnalysisAvailable(bool available) {
    m_prediction.setAnalysisAvailable(available);
    emit changed();
}

void CMainForm::analysisDialogClosed(bool analysisDone) {
    // The prediction dialogs copy this store (draws and statistics) when they open.
    m_prediction.setStore(analysisDone && m_analysisDialog ? m_analysisDialog->sharedStore() : nullptr);
    setAnalysisAvailable(analysisDone);
}

} // namespace tsumugi::ui

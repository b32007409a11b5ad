#include "ui/analysis_dialog.h"
#include "ui/tsumugi_view.h"

namespace tsumugi::ui {

void CTsumugiView::openAnalysisDialog() {
    if (!m_analysisDialog)
        m_analysisDialog = std::make_unique<CLotoDBAnalysisDlg>(this);
    m_analysisDialog->openWindow(databaseFile(m_dataFolders), m_prediction.analysisAvailable());
}

void CTsumugiView::setAnalysisAvailable(bool available) {
    m_prediction.setAnalysisAvailable(available);
    emit changed();
}

void CTsumugiView::analysisDialogClosed(bool analysisDone) {
    // The prediction dialogs copy this store (draws and statistics) when they open.
    m_prediction.setStore(analysisDone && m_analysisDialog ? m_analysisDialog->sharedStore() : nullptr);
    setAnalysisAvailable(analysisDone);
}

} // namespace tsumugi::ui

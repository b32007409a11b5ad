#include "ui/analysis_dialog.h"
#include "ui/tsumugi_view.h"

namespace tsumugi::ui {

void CTsumugiView::openAnalysisDialog() {
    if (!m_analysisDialog)
        m_analysisDialog = std::make_unique<CLotoDBAnalysisDlg>(this);
    m_analysisDialog->openWindow(databaseFile(m_dataFolders), m_analysisAvailable);
}

void CTsumugiView::analysisDialogClosed(bool analysisDone) {
    setAnalysisAvailable(analysisDone);
    // The prediction dialogs copy this store (draws and statistics) when they open; the
    // dialog object, and so its store, lives as long as the form.
    setAnalysisStore(analysisDone && m_analysisDialog ? &m_analysisDialog->store() : nullptr);
    emit changed();
}

} // namespace tsumugi::ui

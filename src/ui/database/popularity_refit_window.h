#pragma once

#include "common/data_files.h"
#include "popularity/popularity_fit.h"
#include "ui/kit/job_window.h"

#include <filesystem>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tsumugi::ui {

// 人気度モデルの再計算: fits the popularity model again on the results record with the shipped
// method, shows its validation beside the plain model's and the model in use, and saves it in
// the user data folder, where the program takes it from then on. It runs on opening; 中止
// ends a run, 閉じる waits for it.
class CPopularityRefitWindow : public CJobWindow {
    Q_OBJECT
public:
    CPopularityRefitWindow(DataFolders folders, QWidget* parent = nullptr);

    void startRun() override;

    // The fit of the last run that ended, and where it was saved (empty: not saved).
    const std::optional<popfit::Build>& build() const { return m_build; }
    const std::filesystem::path& savedFile() const { return m_saved; }

signals:
    // A new model file is in place: whoever keeps a model reads it again.
    void modelSaved();

private:
    struct RunResult;
    void onFinished(RunResult result);
    void showBuild();

    DataFolders m_folders;
    std::optional<PopularityModel> m_inUse; // the model before the refit, to compare
    std::optional<popfit::Build> m_build;
    std::filesystem::path m_saved;

    QLabel* m_introLabel = nullptr;
    QPushButton* m_runButton = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_summaryLabel = nullptr;
};

// Opens the window, owned by owner, and starts its run.
CPopularityRefitWindow* openPopularityRefitWindow(QWidget* owner, const DataFolders& folders);

} // namespace tsumugi::ui

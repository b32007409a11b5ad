#pragma once

#include "common/data_files.h"
#include "common/random.h"
#include "drawdb/database.h"
#include "form/form_commands.h"
#include "patterns/document.h"
#include "patterns/extraction.h"
#include "patterns/generation.h"
#include "patterns/templates.h"
#include "popularity/popularity_model.h"
#include "ui/mainform/prediction_state.h"

#include <QString>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

namespace tsumugi::ui {

class CJobRunner;
class CJudgementController;
class CJudgementPanel;
class CAnalysisDialog;
class CNumberPanel;
class CPatternPanel;
class CSettingsStore;

// Which list the pattern pane shows.
enum class PaneContent { Patterns, Result };

// Everything the form's controls hold: what the generation reads (shared with
// tsumugi-cli) and the rest of the form. The form maps it to and from its controls in one
// place, takeValues() and showValues().
struct FormState : FormValues {
    int countBefore = 0;
    int countAfter = 0;
    QString stateText;
    PaneContent pane = PaneContent::Patterns;
    int extractCount = 1;
    int deleteNumber = 1;
    bool preferUnpopular = false;
};

// The main form: numbers to tick, generation, the pattern pane and the judgement area.
// It keeps its values in one FormState and exchanges them with the controls both ways; every
// control's objectName is "ctl" + its number. The judgement area's values and commands
// are its CJudgementController's.
class CMainForm : public QWidget {
    Q_OBJECT
public:
    explicit CMainForm(CDocument& doc, QWidget* parent = nullptr);
    ~CMainForm() override;

    // Data files (the templates, the draw database) are opened from here.
    void setStartFolder(const std::filesystem::path& folder) { setDataFolders({folder, {}, {}}); }
    // The start folder, and what an installed program ships for the files it lacks.
    void setDataFolders(const DataFolders& folders) {
        m_dataFolders = folders;
        m_startFolder = folders.start;
        m_popularity.reset();
        m_popularityMessage.clear();
    }
    const std::filesystem::path& startFolder() const { return m_startFolder; }
    const DataFolders& dataFolders() const { return m_dataFolders; }
    // 買い目の分析 of the pattern list (ids::cmd::ListAnalysis), a window of its own over a copy of it.
    void openListAnalysis();
    // The program's settings store, which the download and the database dialog read.
    void setSettings(CSettingsStore* settings);

    // After a new or opened document: copies the document into the form.
    void showDocument();

    // Take the values from the controls (with the range messages); false when a field
    // was refused. Show the values in the controls, with their signals held back.
    bool takeValues();
    void showValues();

    bool isBusy() const;
    CJobRunner& jobs() { return *m_jobs; }
    GenerationState& generationState() { return m_generation; }
    // The text the pattern pane shows, as the user would copy it.
    QString paneText() const;
    // The analysis and the prediction state the prediction commands work from.
    CPredictionState& prediction() { return m_prediction; }
    const CPredictionState& prediction() const { return m_prediction; }
    // The analysis flag, reported through changed() as it enables commands.
    bool analysisAvailable() const { return m_prediction.analysisAvailable(); }
    void setAnalysisAvailable(bool available);
    // 管理 (ids::cmd::Database): データベースの管理 on the database in the start folder.
    void openDatabaseDialog();
    // The popularity model of the data folders, read the first time it is asked for;
    // null when it cannot be used, and then popularityMessage() says why.
    std::shared_ptr<const PopularityModel> popularityModel();
    // Reads the model file again (a refit saved a new one) and marks the pane by it.
    void reloadPopularityModel();
    const std::string& popularityMessage() const { return m_popularityMessage; }
    // The judgement area: its values, 結果判定 and the results download.
    CJudgementController& judgement() { return *m_judgement; }
    // データ分析 (ids::cmd::Analysis): the analysis dialog, one object for the whole run.
    void openAnalysisDialog();
    CAnalysisDialog* analysisDialog() const { return m_analysisDialog.get(); }
    // The analysis dialog's window has closed: its analysis state becomes the form's.
    void analysisDialogClosed(bool analysisDone);
    // main_form_predict.cpp: 数字予想 (ids::cmd::NumberPrediction), パターン予想
    // (ids::cmd::PatternPrediction), 予想データによる抽出 (ids::cmd::PredictionExtraction).
    void predictNumbers();
    void predictPatterns();
    void extractByPrediction();

    // The ledger beside the user's copy of the draw database; empty without a user folder.
    std::filesystem::path ledgerPath() const;

signals:
    // Something the frame's command states depend on may have changed.
    void changed();
    // 収支に記録 was pressed; the frame records, as it knows the document's file.
    void ledgerRecordRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // main_form_layout.cpp: the panels and what their controls do.
    void createControls();

    // main_form_form.cpp
    void onNumberClicked();
    void onRandom();
    void onModeXto6();
    void onModeX6();
    void applyModeSwitch();
    void onReset();
    void onPaneBuy();
    void onPaneResult();
    void setPane(const std::string& text);
    // The document's pattern text in the pane and its count in the form.
    void showPatternList();
    int tickedCount() const;
    // The document's ticks, counts, level and mode into the form.
    void takeFormFromDocument();
    void setSelectionCounts(int count);

    // main_form_generation.cpp
    FormValues formValues() const;
    void onCreatePatterns();
    void onListReady();
    void onGenerationFinished();
    void showTemplateGuarantee(int level);

    // main_form_extract.cpp: extraction, axis extraction and deletion
    void onExtract();
    void onAxisExtract();
    void onDelete();
    void startExtraction(const ExtractionRequest& request,
                         std::shared_ptr<const PopularityModel> unpopular = nullptr);
    // The pane's marks of popular and unpopular tickets, and what it says of the ticket
    // at the cursor.
    void showPopularityMarks();
    void showCursorPopularity();
    void onExtractionFinished(PatternList patterns);

    CDocument& m_doc;
    CSettingsStore* m_settings = nullptr;
    std::filesystem::path m_startFolder;
    DataFolders m_dataFolders;
    GenerationState m_generation;
    GenerationOutcome m_lastOutcome;
    RandomSource m_random;

    // The form's values, as last taken from its controls or set by its commands.
    FormState m_form;
    std::shared_ptr<const PopularityModel> m_popularity;
    std::string m_popularityMessage;
    CPredictionState m_prediction;
    std::unique_ptr<CAnalysisDialog> m_analysisDialog;

    // The form's three panels and their controls.
    CNumberPanel* m_numberPanel = nullptr;
    CPatternPanel* m_patternPanel = nullptr;
    CJudgementPanel* m_judgementPanel = nullptr;

    CJudgementController* m_judgement = nullptr;
    // The form's jobs: generation, extraction and judgement, one at a time. Declared last,
    // so it goes first: the job is stopped and joined, and its result dropped, before any
    // other member goes.
    std::unique_ptr<CJobRunner> m_jobs;
};

} // namespace tsumugi::ui

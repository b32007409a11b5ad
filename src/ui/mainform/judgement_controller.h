#pragma once

#include "common/data_files.h"
#include "judge/judgement.h"
#include "output/text_report.h"
#include "patterns/pattern.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <string>

class QWidget;

namespace tsumugi {
class CDocument;
struct DownloadExchange;
struct JudgementResult;
} // namespace tsumugi

namespace tsumugi::ui {

class CJobRunner;
class CJudgementPanel;
class CSettingsStore;
class CValueReader;

// What the judgement area needs of the form it sits on. The form's values are taken and
// shown as a whole (the judgement fields among them); the state text and the pattern pane
// belong to the form.
struct JudgementFormCalls {
    std::function<void()> takeValues;
    std::function<void()> showValues;
    // Both are values of the form: the next showValues shows them.
    std::function<void(const QString&)> setStateText;
    std::function<void()> chooseResultPane;
    std::function<void(const std::string&)> setPane;
    // Where the results record is read from.
    std::function<DataFolders()> dataFolders;
};

// The judgement area's values and what its controls do: 結果判定 with its job, the prize
// and draw-number edits, 結果リセット, and the results download (which 結果判定 starts
// when only the draw number is given and the results record lacks the draw).
class CJudgementController : public QObject {
    Q_OBJECT
public:
    // form: the main form, parent of the message boxes; jobs: the form's runner, which
    // the judgement shares with generation and extraction.
    CJudgementController(CDocument& doc, CJudgementPanel& panel, CJobRunner& jobs, JudgementFormCalls calls,
                         QWidget* form);

    // The program's settings store, which the download reads its settings from.
    void setSettings(CSettingsStore* settings) { m_settings = settings; }
    // The form's data folders, whose results record a download adds to; read at each
    // download, as the start folder may change.
    void setDataFolders(const DataFolders* folders) { m_dataFolders = folders; }

    // The judgement fields' part of the form's value exchange.
    void takeFields(CValueReader& reader);
    void showFields();
    // After a new or opened document: the fields take the document's values.
    void copyFromDocument();
    // After the core reset the result: the judgement fields and the pane follow it.
    void showResultReset();

    // The draw number as last taken from its field; a prediction sets the next one.
    const QString& drawNumberText() const { return m_drawNumberText; }
    void setDrawNumberText(const QString& text) { m_drawNumberText = text; }

    // 抽選結果のダウンロード (ids::cmd::DownloadResults).
    void downloadResults();
    bool isDownloading() const;
    // The judgement area as the reports use it: the fields are read first.
    ReportFields reportFields();

signals:
    // Something the frame's command states depend on may have changed.
    void changed();

private:
    void onJudge();
    void onPrizeEdited(int rank);
    void onDrawNumberEdited();
    void onResultReset();
    std::array<std::string, PrizeRanks> prizeTexts() const;
    void showWinAmounts();
    // Tells a screen reader the winners by rank and the total.
    void announceJudgement();
    bool startDownload();
    void onDownloadFinished(const DownloadExchange& exchange);
    void startJudgement(const WinningNumbers& winning);
    void onJudgementFinished(JudgementResult result);

    CDocument& m_doc;
    CJudgementPanel& m_panel;
    CJobRunner& m_jobs;
    JudgementFormCalls m_form;
    QWidget* m_formWidget;
    CSettingsStore* m_settings = nullptr;
    const DataFolders* m_dataFolders = nullptr;

    QString m_drawNumberText;
    std::array<QString, TicketNumbers> m_winningNumberText;
    QString m_bonusNumberText;
    std::array<QString, PrizeRanks> m_prizeAmountText;
    // The prizes typed since the fields were last filled (a judgement, a download, a reset
    // or a document): the results record never replaces them.
    std::array<bool, PrizeRanks> m_typedPrizes{};
    std::array<int, PrizeRanks> m_winnerCount{};
    std::array<QString, PrizeRanks + 1> m_winAmountText; // ranks 1 to 5, then the total
    // Set while a download started by 結果判定 is to be followed by the judgement.
    bool m_judgeAfterDownload = false;
    // The download disables nothing, so it has a runner of its own beside the jobs';
    // made on the first download.
    CJobRunner* m_downloads = nullptr;
};

} // namespace tsumugi::ui

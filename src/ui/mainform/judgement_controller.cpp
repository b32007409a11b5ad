#include "ui/mainform/judgement_controller.h"

#include "drawdb/download.h"
#include "drawdb/drawdb_texts.h"
#include "form/form_commands.h"
#include "judge/result_fields.h"
#include "results/results_download.h"
#include "ui/app/settings_store.h"
#include "ui/kit/accessibility.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/job_runner.h"
#include "ui/kit/message_boxes.h"
#include "ui/kit/results_source.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"
#include "ui/mainform/judgement_panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <utility>

namespace tsumugi::ui {

namespace {

struct Texts {
    QString badPrize = qtext(judge_text::BadPrize);
    QString judgeSkipped = qtext(judge_text::JudgeSkipped);
    QString noPatterns = qtext(judge_text::NoPatterns);
    QString judged = qtext(judge_text::Finished);
    QString connecting = qtext(drawdb_text::DownloadConnecting);
    QString downloaded = qtext(drawdb_text::DownloadFinished);
    QString downloadFailed = qtext(drawdb_text::DownloadStateFailed);
};

std::array<std::string, 6> toDoc(const std::array<QString, 6>& texts) {
    std::array<std::string, 6> out;
    for (std::size_t i = 0; i < 6; ++i)
        out[i] = texts[i].toStdString();
    return out;
}

QString fromDoc(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CJudgementController::CJudgementController(CDocument& doc, CJudgementPanel& panel, CJobRunner& jobs,
                                           JudgementFormCalls calls, QWidget* form)
    : QObject(form), m_doc(doc), m_panel(panel), m_jobs(jobs), m_form(std::move(calls)), m_formWidget(form) {
    for (int k = 0; k < PrizeRanks; ++k)
        connect(panel.prizeEdits[static_cast<std::size_t>(k)], &QLineEdit::textEdited, this,
                [this, k] { onPrizeEdited(k + 1); });
    connect(panel.drawNumberEdit, &QLineEdit::textEdited, this, &CJudgementController::onDrawNumberEdited);
    connect(panel.judgeButton, &QPushButton::clicked, this, &CJudgementController::onJudge);
    connect(panel.resultResetButton, &QPushButton::clicked, this, &CJudgementController::onResultReset);
}

void CJudgementController::takeFields(CValueReader& reader) {
    reader.text(m_panel.drawNumberEdit, m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        reader.text(m_panel.winningEdits[i], m_winningNumberText[i]);
    reader.text(m_panel.bonusEdit, m_bonusNumberText);
    for (std::size_t i = 0; i < 5; ++i)
        reader.text(m_panel.prizeEdits[i], m_prizeAmountText[i]);
    for (std::size_t i = 0; i < 5; ++i)
        reader.integer(m_panel.countEdits[i], m_winnerCount[i]);
    for (std::size_t i = 0; i < 6; ++i)
        reader.text(m_panel.amountEdits[i], m_winAmountText[i]);
}

void CJudgementController::showFields() {
    setEditText(m_panel.drawNumberEdit, m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        setEditText(m_panel.winningEdits[i], m_winningNumberText[i]);
    setEditText(m_panel.bonusEdit, m_bonusNumberText);
    for (std::size_t i = 0; i < 5; ++i)
        setEditText(m_panel.prizeEdits[i], m_prizeAmountText[i]);
    for (std::size_t i = 0; i < 5; ++i)
        setEditText(m_panel.countEdits[i], QString::number(m_winnerCount[i]));
    for (std::size_t i = 0; i < 6; ++i)
        setEditText(m_panel.amountEdits[i], m_winAmountText[i]);
}

void CJudgementController::copyFromDocument() {
    m_drawNumberText = fromDoc(m_doc.m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        m_winningNumberText[i] = fromDoc(m_doc.m_winningNumberText[i]);
    m_bonusNumberText = fromDoc(m_doc.m_bonusNumberText);
    for (std::size_t i = 0; i < 5; ++i) {
        m_prizeAmountText[i] = fromDoc(m_doc.m_prizeAmountText[i]);
        m_winnerCount[i] = m_doc.m_winnerCount[i];
    }
    for (std::size_t i = 0; i < 6; ++i)
        m_winAmountText[i] = fromDoc(m_doc.m_winAmountText[i]);
    m_typedPrizes = {};
}

std::array<std::string, PrizeRanks> CJudgementController::prizeTexts() const {
    std::array<std::string, PrizeRanks> prizes;
    for (std::size_t i = 0; i < prizes.size(); ++i)
        prizes[i] = m_prizeAmountText[i].toStdString();
    return prizes;
}

void CJudgementController::showWinAmounts() {
    for (std::size_t i = 0; i < 6; ++i) {
        m_winAmountText[i] = fromDoc(m_doc.m_winAmountText[i]);
        setEditText(m_panel.amountEdits[i], m_winAmountText[i]);
    }
}

void CJudgementController::onPrizeEdited(int rank) {
    m_form.takeValues();
    // The form's prize fields are the document's; the edited one is checked.
    m_doc.m_prizeAmountText = prizeTexts();
    const auto i = static_cast<std::size_t>(rank - 1);
    const bool accepted = enterPrize(m_doc, rank, m_prizeAmountText[i].toStdString());
    m_typedPrizes[i] = accepted && !m_prizeAmountText[i].isEmpty();
    if (!accepted) {
        warningBox(m_formWidget, Texts().badPrize);
        m_prizeAmountText[i].clear();
        setEditText(m_panel.prizeEdits[i], QString());
    }
    showWinAmounts();
    emit changed();
}

void CJudgementController::onDrawNumberEdited() {
    m_drawNumberText = m_panel.drawNumberEdit->text();
    m_doc.m_drawNumberText = m_drawNumberText.toStdString();
    m_doc.setModified();
    emit changed();
}

void CJudgementController::onResultReset() {
    // What the user has typed elsewhere on the form is kept: read before the reset shows
    // the form again.
    m_form.takeValues();
    tsumugi::resetResult(m_doc);
    showResultReset();
}

void CJudgementController::showResultReset() {
    // The document's side (ranks, result text, entered numbers and prizes) was reset by
    // the core; the form follows it. The draw number stays.
    m_winningNumberText = {};
    m_bonusNumberText.clear();
    m_prizeAmountText = {};
    m_typedPrizes = {};
    m_winnerCount = {};
    m_form.chooseResultPane();
    m_form.showValues();
    m_form.takeValues();
    showWinAmounts();
    m_form.setPane(m_doc.m_resultText);
    emit changed();
}

void CJudgementController::onJudge() {
    m_form.takeValues();
    JudgementFields fields;
    fields.drawNumberText = m_drawNumberText.toStdString();
    fields.winningNumberText = toDoc(m_winningNumberText);
    fields.bonusNumberText = m_bonusNumberText.toStdString();
    m_doc.m_prizeAmountText = prizeTexts();
    // A few milliseconds: read afresh, so an import since the last judgement counts.
    const ResultsRecord record = loadWindowResultsRecord(m_form.dataFolders());
    const JudgeStartCheck check = tsumugi::startJudgement(m_doc, fields, record, m_typedPrizes);
    using Next = JudgeStartCheck::Next;
    switch (check.next) {
    case Next::NoPatterns:
        warningBox(m_formWidget, Texts().noPatterns);
        return;
    case Next::DownloadFirst:
        // A download already on its way: the judgement follows it when it ends.
        if (isDownloading()) {
            m_judgeAfterDownload = true;
            return;
        }
        // Cleared at once when the download does not start, so a later download from
        // the menu is not followed by an unasked judgement.
        m_judgeAfterDownload = startDownload();
        return;
    case Next::BadNumber:
    case Next::Duplicate:
        m_judgeAfterDownload = false;
        warningBox(m_formWidget, QString::fromStdString(check.refusal->message));
        return;
    case Next::Ready:
        break;
    }
    m_judgeAfterDownload = false;
    // The record may have filled the numbers and prizes: the fields show the document's.
    if (check.numbersFromRecord || check.prizesFromRecord > 0) {
        for (std::size_t i = 0; i < m_winningNumberText.size(); ++i)
            m_winningNumberText[i] = fromDoc(m_doc.m_winningNumberText[i]);
        m_bonusNumberText = fromDoc(m_doc.m_bonusNumberText);
        for (std::size_t k = 0; k < m_prizeAmountText.size(); ++k)
            m_prizeAmountText[k] = fromDoc(m_doc.m_prizeAmountText[k]);
        m_form.showValues();
        showWinAmounts();
    }
    startJudgement(check.winning);
}

void CJudgementController::startJudgement(const WinningNumbers& winning) {
    m_jobs.start([patterns = m_doc.m_patterns, winning,
                  &progress = m_jobs.progress()] { return runJudgementJob(patterns, winning, progress); },
                 [this](JudgementResult result) { onJudgementFinished(std::move(result)); }, 0,
                 CJobRunner::Show::ControlsOnly);
}

void CJudgementController::onJudgementFinished(JudgementResult result) {
    for (std::size_t k = 0; k < m_winnerCount.size(); ++k)
        m_winnerCount[k] = result.counts[k];
    m_form.chooseResultPane();
    m_form.setStateText(Texts().judged);
    m_form.showValues();
    // The amounts are figured from the prizes the form shows.
    m_form.takeValues();
    m_doc.m_prizeAmountText = prizeTexts();
    applyJudgement(m_doc, std::move(result));
    m_typedPrizes = {};
    m_form.setPane(m_doc.m_resultText);
    showWinAmounts();
    announceJudgement();
    m_doc.setModified();
    emit changed();
}

void CJudgementController::announceJudgement() {
    QStringList winners;
    for (std::size_t k = 0; k < m_winnerCount.size(); ++k)
        winners
            << qtext(ui_text::announce::Winners).arg(qtext(ui_text::form::Ranks[k])).arg(m_winnerCount[k]);
    const QString& total = m_winAmountText[m_winAmountText.size() - 1];
    // A known total is money; 不明 stays as it is.
    const bool digits = !total.isEmpty() && total.at(total.size() - 1).isDigit();
    announce(m_formWidget, qtext(ui_text::announce::Judged)
                               .arg(winners.join(qtext(ui_text::announce::Separator)),
                                    digits ? qtext(ui_text::announce::Yen).arg(total) : total));
}

bool CJudgementController::isDownloading() const {
    return m_downloads && m_downloads->isRunning();
}

void CJudgementController::downloadResults() {
    // Both runs would share the one exchange: a second start while one runs is ignored.
    if (isDownloading())
        return;
    m_form.takeValues();
    startDownload();
}

bool CJudgementController::startDownload() {
    const std::string drawNumber = m_drawNumberText.toStdString();
    if (const Outcome<void> checked = checkDrawNumberForDownload(drawNumber); !checked) {
        warningBox(m_formWidget, QString::fromStdString(checked.message()));
        return false;
    }
    m_form.setStateText(Texts().connecting);
    m_winningNumberText = {};
    m_bonusNumberText.clear();
    clearForDownload(m_doc);

    // Going away stops the search and joins the thread, so a closing window never waits
    // out a stalled server.
    if (!m_downloads)
        m_downloads = new CJobRunner(this);
    // The settings are read afresh for each download, so an edited INI file counts.
    const DownloadSettings settings = currentDownloadSettings(m_settings);
    // What the page gave goes into the results record, by the job: the store may wait for
    // another program.
    struct Downloaded {
        DownloadExchange exchange;
        std::vector<std::string> messages;
    };
    m_downloads->start(
        [drawNumber, settings, folders = m_dataFolders ? *m_dataFolders : DataFolders{},
         today = currentLocalYearMonth(), &progress = m_downloads->progress(),
         &keepRunning = m_downloads->keepRunning()] {
            Downloaded got;
            got.exchange.prepare(drawNumber);
            runDownload(got.exchange, settings, today, true, progress, &keepRunning);
            if (got.exchange.found)
                got.messages = recordDownloads(folders, {got.exchange.downloaded()});
            return got;
        },
        [this](const Downloaded& got) {
            onDownloadFinished(got.exchange);
            // The download stands as it came; the record keeps what it held, and says why.
            for (const std::string& message : got.messages)
                warningBox(m_formWidget, QString::fromStdString(message));
        });
    m_form.showValues();
    emit changed();
    return true;
}

void CJudgementController::onDownloadFinished(const DownloadExchange& exchange) {
    // The network's own words, shown here on the form's thread rather than by the worker.
    if (!exchange.errorText.empty())
        plainBox(m_formWidget, QString::fromStdString(exchange.errorText));

    // A page's prize above its rank's limit is refused as a typed one is.
    if (applyDownload(m_doc, exchange) > 0)
        warningBox(m_formWidget, Texts().badPrize);
    m_typedPrizes = {};
    for (std::size_t k = 0; k < m_prizeAmountText.size(); ++k)
        m_prizeAmountText[k] = fromDoc(m_doc.m_prizeAmountText[k]);
    for (std::size_t i = 0; i < m_winningNumberText.size(); ++i)
        m_winningNumberText[i] = fromDoc(m_doc.m_winningNumberText[i]);
    m_bonusNumberText = fromDoc(m_doc.m_bonusNumberText);
    m_form.showValues();
    showWinAmounts();

    if (exchange.found) {
        m_form.setStateText(Texts().downloaded);
        m_form.showValues();
        // Another job may have started meanwhile (generation or extraction); the numbers
        // are in place and the user can judge when it is done.
        if (m_judgeAfterDownload && m_jobs.isBusy()) {
            m_form.setStateText(Texts().judgeSkipped);
        } else if (m_judgeAfterDownload) {
            m_form.takeValues();
            m_doc.m_winningNumberText = toDoc(m_winningNumberText);
            m_doc.m_bonusNumberText = m_bonusNumberText.toStdString();
            m_doc.m_drawNumberText = m_drawNumberText.toStdString();
            startJudgement(downloadedWinning(m_doc));
        }
    } else {
        m_form.setStateText(Texts().downloadFailed);
    }
    m_judgeAfterDownload = false;
    m_form.showValues();
    emit changed();
}

ReportFields CJudgementController::reportFields() {
    m_form.takeValues(); // a refused field has been reported; go on with the values we have
    ReportFields f;
    f.drawNumberText = m_drawNumberText.toStdString();
    for (std::size_t i = 0; i < 6; ++i)
        f.winningNumberText[i] = m_winningNumberText[i].toStdString();
    f.bonusNumberText = m_bonusNumberText.toStdString();
    for (std::size_t i = 0; i < 5; ++i) {
        f.prizeAmountText[i] = m_prizeAmountText[i].toStdString();
        f.winnerCount[i] = m_winnerCount[i];
    }
    for (std::size_t i = 0; i < 6; ++i)
        f.winAmountText[i] = m_winAmountText[i].toStdString();
    return f;
}

} // namespace tsumugi::ui

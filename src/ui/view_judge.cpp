// The judgement area of the form: draw, winning numbers, prizes, won amounts and the
// result reset. The judgement itself (結果判定) and the results download start here too.
#include "drawdb/download.h"
#include "drawdb/drawdb_texts.h"
#include "form/form_commands.h"
#include "judge/result_fields.h"
#include "ui/job_runner.h"
#include "ui/judgement_panel.h"
#include "ui/message_boxes.h"
#include "ui/settings_store.h"
#include "ui/tsumugi_view.h"
#include "ui/value_exchange.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>
#include <memory>
#include <thread>

namespace tsumugi::ui {

namespace {

struct Texts {
    QString badPrize = QString::fromUtf8(judge_text::BadPrize);
    QString judgeSkipped = QString::fromUtf8(judge_text::JudgeSkipped);
    QString noPatterns = QString::fromUtf8(judge_text::NoPatterns);
    QString judged = QString::fromUtf8(judge_text::Finished);
    QString connecting = QString::fromUtf8(drawdb_text::DownloadConnecting);
    QString downloaded = QString::fromUtf8(drawdb_text::DownloadFinished);
    QString downloadFailed = QString::fromUtf8(drawdb_text::DownloadStateFailed);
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

void CTsumugiView::takeJudgementValues(CValueReader& reader) {
    reader.text(m_judgementPanel->drawNumberEdit, m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        reader.text(m_judgementPanel->winningEdits[i], m_winningNumberText[i]);
    reader.text(m_judgementPanel->bonusEdit, m_bonusNumberText);
    for (std::size_t i = 0; i < 5; ++i)
        reader.text(m_judgementPanel->prizeEdits[i], m_prizeAmountText[i]);
    for (std::size_t i = 0; i < 5; ++i)
        reader.integer(m_judgementPanel->countEdits[i], m_winnerCount[i]);
    for (std::size_t i = 0; i < 6; ++i)
        reader.text(m_judgementPanel->amountEdits[i], m_winAmountText[i]);
}

void CTsumugiView::showJudgementValues() {
    setEditText(m_judgementPanel->drawNumberEdit, m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        setEditText(m_judgementPanel->winningEdits[i], m_winningNumberText[i]);
    setEditText(m_judgementPanel->bonusEdit, m_bonusNumberText);
    for (std::size_t i = 0; i < 5; ++i)
        setEditText(m_judgementPanel->prizeEdits[i], m_prizeAmountText[i]);
    for (std::size_t i = 0; i < 5; ++i)
        setEditText(m_judgementPanel->countEdits[i], QString::number(m_winnerCount[i]));
    for (std::size_t i = 0; i < 6; ++i)
        setEditText(m_judgementPanel->amountEdits[i], m_winAmountText[i]);
}

void CTsumugiView::copyJudgementFromDocument() {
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
}

std::array<std::string, PrizeRanks> CTsumugiView::formPrizeTexts() const {
    std::array<std::string, PrizeRanks> prizes;
    for (std::size_t i = 0; i < prizes.size(); ++i)
        prizes[i] = m_prizeAmountText[i].toStdString();
    return prizes;
}

void CTsumugiView::showWinAmounts() {
    for (std::size_t i = 0; i < 6; ++i) {
        m_winAmountText[i] = fromDoc(m_doc.m_winAmountText[i]);
        setEditText(m_judgementPanel->amountEdits[i], m_winAmountText[i]);
    }
}

void CTsumugiView::onPrizeEdited(int rank) {
    takeValues();
    // The form's prize fields are the document's; the edited one is checked.
    m_doc.m_prizeAmountText = formPrizeTexts();
    const auto i = static_cast<std::size_t>(rank - 1);
    if (!enterPrize(m_doc, rank, m_prizeAmountText[i].toStdString())) {
        warningBox(this, Texts().badPrize);
        m_prizeAmountText[i].clear();
        setEditText(m_judgementPanel->prizeEdits[i], QString());
    }
    showWinAmounts();
    emit commandStateChanged();
}

void CTsumugiView::onDrawNumberEdited() {
    m_drawNumberText = m_judgementPanel->drawNumberEdit->text();
    m_doc.m_drawNumberText = m_drawNumberText.toStdString();
    m_doc.setModified();
    emit commandStateChanged();
}

void CTsumugiView::resetResult() {
    tsumugi::resetResult(m_doc);
    showResultReset();
}

void CTsumugiView::showResultReset() {
    // The document's side (ranks, result text, entered numbers and prizes) was reset by
    // the core; the form follows it. The draw number stays.
    m_winningNumberText = {};
    m_bonusNumberText.clear();
    m_prizeAmountText = {};
    m_winnerCount = {};
    m_paneMode = 1;
    showValues();
    takeValues();
    showWinAmounts();
    setPane(m_doc.m_resultText);
    emit commandStateChanged();
}

void CTsumugiView::onJudge() {
    takeValues();
    JudgementFields fields;
    fields.drawNumberText = m_drawNumberText.toStdString();
    fields.winningNumberText = toDoc(m_winningNumberText);
    fields.bonusNumberText = m_bonusNumberText.toStdString();
    const JudgeStartCheck check = tsumugi::startJudgement(m_doc, fields);
    using Next = JudgeStartCheck::Next;
    switch (check.next) {
    case Next::NoPatterns:
        warningBox(this, Texts().noPatterns);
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
        warningBox(this, QString::fromStdString(check.refusal->message));
        return;
    case Next::Ready:
        break;
    }
    m_judgeAfterDownload = false;
    startJudgement(check.winning);
}

void CTsumugiView::startJudgement(const WinningNumbers& winning) {
    auto result = std::make_shared<JudgementResult>();
    m_jobs->start(
        [patterns = m_doc.m_patterns, winning, result, &progress = m_jobs->progress()] {
            *result = runJudgementJob(patterns, winning, progress);
        },
        [this, result] { onJudgementFinished(std::move(*result)); }, 0, CJobRunner::Show::ControlsOnly);
}

void CTsumugiView::onJudgementFinished(JudgementResult result) {
    for (std::size_t k = 0; k < m_winnerCount.size(); ++k)
        m_winnerCount[k] = result.counts[k];
    m_paneMode = 1;
    m_stateText = Texts().judged;
    showValues();
    // The amounts are figured from the prizes the form shows.
    takeValues();
    m_doc.m_prizeAmountText = formPrizeTexts();
    applyJudgement(m_doc, std::move(result));
    setPane(m_doc.m_resultText);
    showWinAmounts();
    m_doc.setModified();
    emit commandStateChanged();
}

bool CTsumugiView::isDownloading() const {
    return m_downloads && m_downloads->isRunning();
}

void CTsumugiView::downloadResults() {
    // Both runs would share the one exchange: a second start while one runs is ignored.
    if (isDownloading())
        return;
    takeValues();
    startDownload();
}

bool CTsumugiView::startDownload() {
    const std::string drawNumber = m_drawNumberText.toStdString();
    if (const Outcome<void> checked = checkDrawNumberForDownload(drawNumber); !checked) {
        warningBox(this, QString::fromStdString(checked.message()));
        return false;
    }
    m_stateText = Texts().connecting;
    m_winningNumberText = {};
    m_bonusNumberText.clear();
    clearForDownload(m_doc);

    // The download disables nothing, so it has a runner of its own beside the jobs'.
    // Going away stops the search and joins the thread, so a closing window never waits
    // out a stalled server.
    if (!m_downloads)
        m_downloads = new CJobRunner(this);
    // The settings are read afresh for each download, so an edited INI file counts.
    const DownloadSettings settings = currentDownloadSettings(m_settings);
    auto exchange = std::make_shared<DownloadExchange>();
    exchange->prepare(drawNumber);
    m_downloads->start(
        [exchange, settings, today = currentLocalYearMonth(), &progress = m_downloads->progress(),
         &keepRunning = m_downloads->keepRunning()] {
            runDownload(*exchange, settings, today, true, progress, &keepRunning);
        },
        [this, exchange] { onDownloadFinished(*exchange); });
    showValues();
    emit commandStateChanged();
    return true;
}

void CTsumugiView::onDownloadFinished(const DownloadExchange& exchange) {
    // The network's own words, shown here on the form's thread rather than by the worker.
    if (!exchange.errorText.empty())
        plainBox(this, QString::fromStdString(exchange.errorText));

    // A page's prize above its rank's limit is refused as a typed one is.
    if (applyDownload(m_doc, exchange) > 0)
        warningBox(this, Texts().badPrize);
    for (std::size_t k = 0; k < m_prizeAmountText.size(); ++k)
        m_prizeAmountText[k] = fromDoc(m_doc.m_prizeAmountText[k]);
    for (std::size_t i = 0; i < m_winningNumberText.size(); ++i)
        m_winningNumberText[i] = fromDoc(m_doc.m_winningNumberText[i]);
    m_bonusNumberText = fromDoc(m_doc.m_bonusNumberText);
    showValues();
    showWinAmounts();

    if (exchange.found) {
        m_stateText = Texts().downloaded;
        showValues();
        // Another job may have started meanwhile (generation or extraction); the numbers
        // are in place and the user can judge when it is done.
        if (m_judgeAfterDownload && m_jobs->isBusy()) {
            m_stateText = Texts().judgeSkipped;
        } else if (m_judgeAfterDownload) {
            takeValues();
            m_doc.m_winningNumberText = toDoc(m_winningNumberText);
            m_doc.m_bonusNumberText = m_bonusNumberText.toStdString();
            m_doc.m_drawNumberText = m_drawNumberText.toStdString();
            startJudgement(downloadedWinning(m_doc));
        }
    } else {
        m_stateText = Texts().downloadFailed;
    }
    m_judgeAfterDownload = false;
    showValues();
    emit commandStateChanged();
}

} // namespace tsumugi::ui

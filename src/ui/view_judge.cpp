// The judgement area of the form: draw, winning numbers, prizes, won amounts and the
// result reset. The judgement itself (結果判定) and the results download start here too.
#include "drawdb/download.h"
#include "judge/judge_input.h"
#include "judge/result_fields.h"
#include "ui/busy_indicator.h"
#include "ui/job_runner.h"
#include "ui/message_boxes.h"
#include "ui/settings_store.h"
#include "ui/tsumugi_view.h"
#include "ui/value_exchange.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <atomic>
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
    QString connecting = QString::fromUtf8(download_text::Connecting);
    QString downloaded = QString::fromUtf8(download_text::Done);
    QString downloadFailed = QString::fromUtf8(download_text::Failed);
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

void setEditText(QLineEdit* edit, const QString& text) {
    const QSignalBlocker blocker(edit);
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

void CTsumugiView::takeJudgementValues(CValueReader& reader) {
    reader.text(m_drawNumberEdit, m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        reader.text(m_winningEdits[i], m_winningNumberText[i]);
    reader.text(m_bonusEdit, m_bonusNumberText);
    for (std::size_t i = 0; i < 5; ++i)
        reader.text(m_prizeEdits[i], m_prizeAmountText[i]);
    for (std::size_t i = 0; i < 5; ++i)
        reader.integer(m_countEdits[i], m_winnerCount[i]);
    for (std::size_t i = 0; i < 6; ++i)
        reader.text(m_amountEdits[i], m_winAmountText[i]);
}

void CTsumugiView::showJudgementValues() {
    setEditText(m_drawNumberEdit, m_drawNumberText);
    for (std::size_t i = 0; i < 6; ++i)
        setEditText(m_winningEdits[i], m_winningNumberText[i]);
    setEditText(m_bonusEdit, m_bonusNumberText);
    for (std::size_t i = 0; i < 5; ++i)
        setEditText(m_prizeEdits[i], m_prizeAmountText[i]);
    for (std::size_t i = 0; i < 5; ++i)
        setEditText(m_countEdits[i], QString::number(m_winnerCount[i]));
    for (std::size_t i = 0; i < 6; ++i)
        setEditText(m_amountEdits[i], m_winAmountText[i]);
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

void CTsumugiView::recomputeWinAmounts() {
    takeValues();
    std::array<std::string, 5> prizes;
    for (std::size_t i = 0; i < 5; ++i)
        prizes[i] = m_prizeAmountText[i].toStdString();
    const std::array<std::string, 6> amounts = computeWinAmounts(prizes, m_winnerCount);
    for (std::size_t i = 0; i < 6; ++i) {
        m_winAmountText[i] = QString::fromStdString(amounts[i]);
        setEditText(m_amountEdits[i], m_winAmountText[i]);
        m_doc.m_winAmountText[i] = amounts[i];
    }
    m_doc.m_prizeAmountText = prizes;
    m_doc.setModified();
    emit commandStateChanged();
}

void CTsumugiView::onPrizeEdited(int rank) {
    takeValues();
    const auto i = static_cast<std::size_t>(rank - 1);
    if (!isAcceptablePrizeText(rank, m_prizeAmountText[i].toStdString())) {
        warningBox(this, Texts().badPrize);
        m_prizeAmountText[i].clear();
        setEditText(m_prizeEdits[i], QString());
    }
    recomputeWinAmounts();
}

void CTsumugiView::onDrawNumberEdited() {
    m_drawNumberText = m_drawNumberEdit->text();
    m_doc.m_drawNumberText = m_drawNumberText.toStdString();
    m_doc.setModified();
    emit commandStateChanged();
}

void CTsumugiView::resetResult() {
    // The document's side (ranks, result text, entered numbers and prizes) is the
    // core's; the form follows it.
    tsumugi::resetResult(m_doc);
    m_winningNumberText = {};
    m_bonusNumberText.clear();
    m_prizeAmountText = {};
    m_winnerCount = {};
    m_paneMode = 1;
    showValues();
    recomputeWinAmounts();
    setPane(m_doc.m_resultText);
}

void CTsumugiView::onJudge() {
    takeValues();
    const JudgeStartCheck check =
        checkJudgeStart(!m_doc.m_patterns.empty(), m_drawNumberText.toStdString(), toDoc(m_winningNumberText),
                        m_bonusNumberText.toStdString());
    using Outcome = JudgeStartCheck::Outcome;
    switch (check.outcome) {
    case Outcome::NoPatterns:
        warningBox(this, Texts().noPatterns);
        return;
    case Outcome::DownloadFirst:
        // A download already on its way: the judgement follows it when it ends.
        if (isDownloading()) {
            m_judgeAfterDownload = true;
            return;
        }
        // Cleared at once when the download does not start, so a later download from
        // the menu is not followed by an unasked judgement.
        m_judgeAfterDownload = startDownload();
        return;
    case Outcome::BadNumber:
        m_judgeAfterDownload = false;
        warningBox(this, QString::fromStdString(check.message));
        return;
    case Outcome::Duplicate:
    case Outcome::Ready:
        break;
    }
    m_judgeAfterDownload = false;
    m_doc.m_winningNumberText = toDoc(m_winningNumberText);
    m_doc.m_bonusNumberText = m_bonusNumberText.toStdString();
    if (check.outcome == Outcome::Duplicate) {
        warningBox(this, QString::fromStdString(check.message));
        return;
    }
    m_doc.m_drawNumberText = m_drawNumberText.toStdString();
    startJudgement(check.winning);
}

void CTsumugiView::startJudgement(const WinningNumbers& winning) {
    m_busy->begin(0, false);
    struct Judged {
        WinnerCounts counts{};
        NumberList ranks;
    };
    auto result = std::make_shared<Judged>();
    m_jobs->start(
        [patterns = m_doc.m_patterns, winning, result, &progress = m_busy->progress()] {
            result->counts = judgePatterns(patterns, winning, result->ranks, progress);
        },
        [this, result] { onJudgementFinished(result->counts, std::move(result->ranks)); });
}

void CTsumugiView::onJudgementFinished(const WinnerCounts& counts, NumberList prizeRanks) {
    m_doc.m_prizeRanks = std::move(prizeRanks);
    m_doc.m_resultText = renderResultText(m_doc);
    setPane(m_doc.m_resultText);
    for (std::size_t k = 0; k < 5; ++k)
        m_winnerCount[k] = counts[k];
    m_paneMode = 1;
    m_stateText = Texts().judged;
    showValues();
    m_doc.m_winnerCount = counts;
    recomputeWinAmounts();
    m_busy->end();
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
    if (const auto refusal = checkDrawNumberForDownload(drawNumber)) {
        warningBox(this, QString::fromStdString(*refusal));
        return false;
    }
    m_stateText = Texts().connecting;
    m_winningNumberText = {};
    m_bonusNumberText.clear();
    m_doc.m_winningNumberText = {};
    m_doc.m_bonusNumberText.clear();

    // The download disables nothing, so it has a runner of its own beside the jobs'.
    // Going away stops the search and joins the thread, so a closing window never waits
    // out a stalled server.
    if (!m_downloads)
        m_downloads = new CJobRunner(this);
    // The settings are read afresh for each download, so an edited INI file counts.
    const DownloadSettings settings = loadDownloadSettings(CSettingsStore(CSettingsStore::defaultPath()));
    auto exchange = std::make_shared<DownloadExchange>();
    exchange->prepare(drawNumber);
    m_downloads->start(
        [exchange, settings, today = currentLocalYearMonth(), &keepRunning = m_downloads->keepRunning()] {
            std::atomic<int> progress{0};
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
    std::array<std::string, 5> prizes = exchange.prizeAmounts;
    if (refuseOversizedPrizes(prizes) > 0)
        warningBox(this, Texts().badPrize);
    for (std::size_t k = 0; k < 5; ++k)
        m_prizeAmountText[k] = QString::fromStdString(prizes[k]);
    for (std::size_t i = 0; i < 6; ++i)
        m_winningNumberText[i] = QString::fromStdString(exchange.mainNumbers[i]);
    m_bonusNumberText = QString::fromStdString(exchange.bonus);
    m_doc.m_prizeAmountText = prizes;
    m_doc.m_winningNumberText = exchange.mainNumbers;
    m_doc.m_bonusNumberText = exchange.bonus;
    showValues();
    recomputeWinAmounts();

    if (exchange.found) {
        m_stateText = Texts().downloaded;
        showValues();
        // Another job may have started meanwhile (generation or extraction); the numbers
        // are in place and the user can judge when it is done.
        if (m_judgeAfterDownload && m_busy->isBusy()) {
            m_stateText = Texts().judgeSkipped;
        } else if (m_judgeAfterDownload) {
            takeValues();
            m_doc.m_winningNumberText = toDoc(m_winningNumberText);
            m_doc.m_bonusNumberText = m_bonusNumberText.toStdString();
            m_doc.m_drawNumberText = m_drawNumberText.toStdString();
            startJudgement(winningFromTexts(m_doc.m_winningNumberText, m_doc.m_bonusNumberText));
        }
    } else {
        m_stateText = Texts().downloadFailed;
    }
    m_judgeAfterDownload = false;
    showValues();
    emit commandStateChanged();
}

} // namespace tsumugi::ui

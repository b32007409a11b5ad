// The judgement area of the form: draw, winning numbers, prizes, won amounts and the
// result reset. The judgement itself (結果判定) and the results download start here too.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "judge/result_fields.h"
#include "ui/message_boxes.h"
#include "ui/tsumugi_view.h"
#include "ui/value_exchange.h"

namespace tsumugi::ui {

namespace {

struct Texts {
    QString badPrize = QStringLiteral("入力された数値は正しくありません。");
};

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
    // The judgement job and the download of a missing draw come with the judgement
    // core; until then the button only takes the form's values.
    takeValues();
}

} // namespace tsumugi::ui

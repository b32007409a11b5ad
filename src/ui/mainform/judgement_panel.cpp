/*
 * Lays out the judgement panel's controls at fixed positions on the form: one row per prize rank
 * with the prize, the winner count and the amount, then the draw number, the bonus, the winning
 * numbers in a group box, the total and three buttons. The edits are stored in the panel's public
 * arrays by rank or position, so the controller can fill and read them in loops. The total is put
 * in the extra last slot of amountEdits, so a loop over the amounts reaches it after the ranks.
 */
#include "ui/mainform/judgement_panel.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ids.h"
#include "ui/kit/ui_texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tsumugi::ui {

namespace form = ids::form;

CJudgementPanel::CJudgementPanel(QWidget* form) : CFormPanel(QRect(0, 326, 707, 176), form) {
    addLabel(qtext(ui_text::form::Judgement), QRect(18, 328, 120, 15), form::JudgementTitle);

    for (int k = 0; k < PrizeRanks; ++k) {
        // Rows are 27 pixels apart from y = 350, so k = 2 (the third rank) stands at 350 + 54 =
        // 404.
        const int y = 350 + 27 * k;
        // The size_t copy indexes the arrays, while k stays int for the id arithmetic and the rank
        // text lookup.
        const auto i = static_cast<std::size_t>(k);
        QLabel* rank = addLabel(qtext(ui_text::form::Ranks[k]), QRect(20, y, 28, 22));
        prizeEdits[i] = addEdit(form::FirstPrize + k, QRect(50, y, 90, 22), false);
        // The rank label names the prize edit. The count and amount edits have no such label, so
        // they get an accessible name built from the rank's text instead.
        rank->setBuddy(prizeEdits[i]);
        prizeEdits[i]->setAlignment(Qt::AlignRight);
        addLabel(qtext(ui_text::form::YenTimes), QRect(143, y, 40, 22));
        countEdits[i] = addEdit(form::FirstWinners + k, QRect(184, y, 44, 22), true, true);
        countEdits[i]->setAlignment(Qt::AlignRight);
        countEdits[i]->setAccessibleName(
            qtext(ui_text::form::WinnersName).arg(qtext(ui_text::form::Ranks[k])));
        addLabel(qtext(ui_text::form::UnitsEquals), QRect(231, y, 40, 22));
        amountEdits[i] = addEdit(form::FirstAmount + k, QRect(272, y, 110, 22), false, true);
        amountEdits[i]->setAlignment(Qt::AlignRight);
        amountEdits[i]->setAccessibleName(
            qtext(ui_text::form::AmountName).arg(qtext(ui_text::form::Ranks[k])));
        addLabel(qtext(ui_text::form::Yen), QRect(385, y, 16, 22));
    }

    addLabel(qtext(ui_text::form::DrawPrefix), QRect(416, 350, 14, 22));
    drawNumberEdit = addEdit(form::DrawNumber, QRect(432, 350, 50, 22), true);
    drawNumberEdit->setAccessibleName(qtext(ui_text::form::DrawNumberName));
    addLabel(qtext(ui_text::form::DrawSuffix), QRect(485, 350, 16, 22));
    QLabel* bonusLabel = addLabel(qtext(ui_text::form::Bonus), QRect(516, 352, 92, 22));
    bonusEdit = addEdit(form::Bonus, QRect(610, 352, 40, 22), true);
    bonusLabel->setBuddy(bonusEdit);

    auto* mainGroup = new QGroupBox(qtext(ui_text::form::MainNumbers), this);
    place(mainGroup, 0, QRect(412, 380, 276, 50));
    // The edits are 44 pixels apart from x = 420, so the sixth (k = 5) starts at 640 and ends at
    // 678, inside the group box, which spans 412 to 688.
    for (int k = 0; k < TicketNumbers; ++k)
        winningEdits[static_cast<std::size_t>(k)] =
            addEdit(form::FirstWinning + k, QRect(420 + k * 44, 400, 38, 22), true);
    for (int k = 0; k < TicketNumbers; ++k)
        winningEdits[static_cast<std::size_t>(k)]->setAccessibleName(
            qtext(ui_text::form::WinningName).arg(k + 1));

    QLabel* totalLabel = addLabel(qtext(ui_text::form::Total), QRect(416, 436, 30, 22));
    QLineEdit* totalEdit = addEdit(form::TotalAmount, QRect(448, 436, 150, 22), false, true);
    totalLabel->setBuddy(totalEdit);
    totalEdit->setAlignment(Qt::AlignRight);
    addLabel(qtext(ui_text::form::Yen), QRect(601, 436, 16, 22));
    // The total takes index PrizeRanks, the slot after the last rank.
    amountEdits[PrizeRanks] = totalEdit;

    // Tab follows the screen: 第_回, the six 本数字, then ボーナス.
    QWidget* previous = drawNumberEdit;
    // Without this, Tab would follow creation order, which reaches the bonus edit before the
    // winning numbers, as it was made first.
    for (QLineEdit* edit : winningEdits) {
        setTabOrder(previous, edit);
        previous = edit;
    }
    setTabOrder(previous, bonusEdit);

    // Made in the order they stand, left to right, which Tab follows.
    recordLedgerButton =
        addButton(form::RecordLedger, qtext(ui_text::ledger::RecordButton), QRect(410, 462, 86, 24));
    judgeButton = addButton(form::Judge, qtext(ui_text::form::Judgement), QRect(500, 462, 90, 24));
    resultResetButton = addButton(form::ResultReset, qtext(ui_text::form::Reset), QRect(596, 462, 90, 24));
}

} // namespace tsumugi::ui

#pragma once

#include "patterns/pattern.h"
#include "ui/mainform/form_panel.h"

#include <array>

namespace tsumugi::ui {

// The form's lower panel, 結果判定: the prize, winner count and amount of each rank, the
// total, the draw number, the winning numbers with the bonus, and the two buttons.
class CJudgementPanel : public CFormPanel {
    Q_OBJECT
public:
    explicit CJudgementPanel(QWidget* form);

    std::array<QLineEdit*, PrizeRanks> prizeEdits{};
    std::array<QLineEdit*, PrizeRanks> countEdits{};
    std::array<QLineEdit*, PrizeRanks + 1> amountEdits{}; // the last one is the total
    QLineEdit* drawNumberEdit = nullptr;
    QLineEdit* bonusEdit = nullptr;
    std::array<QLineEdit*, TicketNumbers> winningEdits{};
    QPushButton* judgeButton = nullptr;
    QPushButton* resultResetButton = nullptr;
    QPushButton* recordLedgerButton = nullptr;
};

} // namespace tsumugi::ui

#include "ui/tsumugi_view.h"

namespace tsumugi::ui {

ReportFields CTsumugiView::reportFields() {
    takeValues(); // a refused field has been reported; go on with the values we have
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

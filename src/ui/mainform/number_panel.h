#pragma once

#include "patterns/pattern.h"
#include "ui/mainform/form_panel.h"

#include <array>

class QCheckBox;
class QProgressBar;
class QRadioButton;

namespace tsumugi::ui {

// The form's left panel, パターン作成: the numbers to tick, ランダム, the two generation
// modes with their counts, 追加モード, the two buttons and the state with the busy
// indication.
class CNumberPanel : public CFormPanel {
    Q_OBJECT
public:
    explicit CNumberPanel(QWidget* form);

    std::array<QPushButton*, HighestNumber> numberButtons{};
    QPushButton* randomButton = nullptr;
    QRadioButton* xto6Radio = nullptr;
    QLineEdit* selectCountEdit = nullptr;
    CUpDown* selectCountSpin = nullptr;
    QLineEdit* reductionLevelEdit = nullptr;
    CUpDown* reductionLevelSpin = nullptr;
    QRadioButton* x6Radio = nullptr;
    QLineEdit* groupSelectCountEdit = nullptr;
    CUpDown* groupSelectCountSpin = nullptr;
    QLineEdit* setCountEdit = nullptr;
    CUpDown* setCountSpin = nullptr;
    QCheckBox* addModeCheck = nullptr;
    QPushButton* createButton = nullptr;
    QPushButton* resetButton = nullptr;
    QLineEdit* stateEdit = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* picture = nullptr;

    // Each number button's name says whether it is ticked, for screen readers.
    void showTickedState();

    // Xto6 enables its two counts and disables those of X/6; X/6 the other way round.
    void applyModeSwitch(bool xto6);

protected:
    // The arrows move in the grid of numbers as it is drawn.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grid is one Tab stop: the number last focused takes Tab, the others are reached
    // by the arrows or the mouse.
    void makeTabStop(QPushButton* button);
};

} // namespace tsumugi::ui

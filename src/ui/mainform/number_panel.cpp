/*
 * Builds the number-choosing panel: a checkable button for each number from 1 to HighestNumber in
 * columns of ten, the Random button, the two mode radios with their count edits and spins, the
 * add-mode box, Create and Reset, and the state line with its progress bar and picture. The form
 * connects the controls' signals; the panel looks after the number grid itself. Each button's
 * accessible name follows its tick. Only one number button at a time takes Tab focus, the one last
 * focused, so Tab enters and leaves the grid in one step and the arrow keys move inside it.
 * applyModeSwitch enables only the chosen mode's fields.
 */
#include "ui/mainform/number_panel.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ids.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace tsumugi::ui {

namespace form = ids::form;

namespace {

// The numbers stand in columns of ten: 1 to 10 down the first, 11 to 20 down the next.
constexpr int ColumnHeight = 10;

// These six keys are the ones the grid handles itself; the filter lets every other key reach the
// button unchanged.
bool isGridKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right ||
           key == Qt::Key_Home || key == Qt::Key_End;
}

// The number an arrow (or Home, End) leads to from n, or n at an edge. Up and Down follow
// the numbers, from the foot of one column to the head of the next; Left and Right stay
// in the row and stop at its ends.
int gridNeighbour(int n, int key) {
    // Worked cases with columns of ten: from 10, Down gives 11, the head of the next column. From
    // 15, Left gives 5. From 5, Left would give -5, which is out of range, so 5 is returned and
    // the focus does not move.
    int next = n;
    switch (key) {
    case Qt::Key_Up:
        next = n - 1;
        break;
    case Qt::Key_Down:
        next = n + 1;
        break;
    case Qt::Key_Left:
        next = n - ColumnHeight;
        break;
    case Qt::Key_Right:
        next = n + ColumnHeight;
        break;
    case Qt::Key_Home:
        next = 1;
        break;
    case Qt::Key_End:
        next = HighestNumber;
        break;
    default:
        return n;
    }
    return next >= 1 && next <= HighestNumber ? next : n;
}

} // namespace

CNumberPanel::CNumberPanel(QWidget* form) : CFormPanel(QRect(0, 0, 458, 326), form) {
    addLabel(qtext(ui_text::form::Create), QRect(18, 8, 120, 15), form::CreateTitle);

    auto* numbersGroup = new QGroupBox(qtext(ui_text::form::Numbers), this);
    place(numbersGroup, 0, QRect(18, 28, 226, 288));
    for (int n = 1; n <= HighestNumber; ++n) {
        // Each number's place in the grid: n = 23 gives column 2 and row 2, so its button sits at
        // x 26 + 86 = 112 and y 46 + 52 = 98.
        const int column = (n - 1) / 10;
        const int row = (n - 1) % 10;
        // Control ids run on from FirstNumber, one per number, in the same order as numberButtons.
        QPushButton* button = addButton(form::FirstNumber + n - 1, QString::number(n),
                                        QRect(26 + column * 43, 46 + row * 26, 39, 24));
        button->setCheckable(true);
        numberButtons[static_cast<std::size_t>(n - 1)] = button;
        // Any toggle renames the whole grid, but showTickedState only writes the names that
        // differ.
        connect(button, &QPushButton::toggled, this, &CNumberPanel::showTickedState);
        // The panel filters each button's events for the arrow keys and to move the tab stop.
        button->installEventFilter(this);
    }
    // At the start only the first number takes Tab; makeTabStop moves this role as the focus
    // moves.
    makeTabStop(numberButtons.front());
    showTickedState();

    randomButton = addButton(form::Random, qtext(ui_text::form::Random), QRect(252, 32, 196, 24));

    xto6Radio = new QRadioButton(qtext(ui_text::form::Xto6), this);
    place(xto6Radio, form::ModeXto6, QRect(252, 60, 120, 20));
    QLabel* label = addLabel(qtext(ui_text::form::SelectCount), QRect(270, 80, 90, 22));
    selectCountEdit = addEdit(form::SelectCount, QRect(362, 80, 50, 22), true);
    label->setBuddy(selectCountEdit);
    // Spin ranges: select count 0 to 20, reduction level 0 to 3, group select count 0 to
    // HighestNumber, and set count 1 to 100.
    selectCountSpin = addSpin(form::SelectCountSpin, selectCountEdit, QRect(412, 80, 16, 22), 0, 20);
    label = addLabel(qtext(ui_text::form::Level), QRect(270, 104, 90, 22));
    reductionLevelEdit = addEdit(form::ReductionLevel, QRect(362, 104, 50, 22), true);
    label->setBuddy(reductionLevelEdit);
    reductionLevelSpin = addSpin(form::ReductionLevelSpin, reductionLevelEdit, QRect(412, 104, 16, 22), 0, 3);

    x6Radio = new QRadioButton(qtext(ui_text::form::X6), this);
    place(x6Radio, form::ModeX6, QRect(252, 130, 120, 20));
    label = addLabel(qtext(ui_text::form::SelectCount), QRect(270, 150, 90, 22));
    groupSelectCountEdit = addEdit(form::GroupSelectCount, QRect(362, 150, 50, 22), true);
    label->setBuddy(groupSelectCountEdit);
    groupSelectCountSpin =
        addSpin(form::GroupSelectCountSpin, groupSelectCountEdit, QRect(412, 150, 16, 22), 0, HighestNumber);
    label = addLabel(qtext(ui_text::form::SetCount), QRect(270, 174, 90, 22));
    setCountEdit = addEdit(form::SetCount, QRect(362, 174, 50, 22), true);
    label->setBuddy(setCountEdit);
    setCountSpin = addSpin(form::SetCountSpin, setCountEdit, QRect(412, 174, 16, 22), 1, 100);
    // Putting both radios in one group makes them a single exclusive choice between the two modes.
    auto* modes = new QButtonGroup(this);
    modes->addButton(xto6Radio);
    modes->addButton(x6Radio);

    addModeCheck = new QCheckBox(qtext(ui_text::form::AddMode), this);
    place(addModeCheck, form::AddMode, QRect(252, 198, 140, 20));

    createButton = addButton(form::Create, qtext(ui_text::form::Create), QRect(252, 220, 100, 24));
    resetButton = addButton(form::Reset, qtext(ui_text::form::Reset), QRect(356, 220, 92, 24));

    auto* stateGroup = new QGroupBox(qtext(ui_text::form::State), this);
    place(stateGroup, 0, QRect(252, 248, 196, 70));
    stateEdit = addEdit(form::State, QRect(260, 266, 180, 20), false, true);
    stateEdit->setAccessibleName(qtext(ui_text::form::State));
    progress = new QProgressBar(this);
    place(progress, form::Progress, QRect(260, 292, 146, 18));
    progress->setRange(0, 100);
    progress->setTextVisible(false);
    progress->setAccessibleName(qtext(ui_text::common::Progress));
    picture = new QLabel(this);
    place(picture, form::Picture, QRect(416, 288, 24, 24));
    picture->setAccessibleName(qtext(ui_text::common::BusyPicture));
}

void CNumberPanel::showTickedState() {
    for (std::size_t i = 0; i < numberButtons.size(); ++i) {
        QPushButton* button = numberButtons[i];
        // The name carries both the state and the number, which is i + 1 because the array is
        // indexed from zero.
        const QString name =
            (button->isChecked() ? qtext(ui_text::form::Ticked) : qtext(ui_text::form::Unticked)).arg(i + 1);
        // A name is written only when it changes, so a toggle rewrites only the button whose state
        // changed.
        if (button->accessibleName() != name)
            button->setAccessibleName(name);
    }
}

// true selects Xto6 and enables its select count and level. false enables X6's group count and set
// count. The other mode's fields are always disabled.
void CNumberPanel::applyModeSwitch(bool xto6) {
    selectCountEdit->setEnabled(xto6);
    selectCountSpin->setEnabled(xto6);
    reductionLevelEdit->setEnabled(xto6);
    reductionLevelSpin->setEnabled(xto6);
    groupSelectCountEdit->setEnabled(!xto6);
    groupSelectCountSpin->setEnabled(!xto6);
    setCountEdit->setEnabled(!xto6);
    setCountSpin->setEnabled(!xto6);
}

// StrongFocus on a single button and ClickFocus on the rest gives the grid one Tab stop, while a
// click can still focus any number.
void CNumberPanel::makeTabStop(QPushButton* button) {
    for (QPushButton* b : numberButtons)
        b->setFocusPolicy(b == button ? Qt::StrongFocus : Qt::ClickFocus);
}

// Events from objects that are not number buttons go to the base filter. A number button's own
// events are only consumed when they are grid keys.
bool CNumberPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QPushButton*>(watched);
    const auto at = std::find(numberButtons.begin(), numberButtons.end(), button);
    if (!button || at == numberButtons.end())
        return CFormPanel::eventFilter(watched, event);
    // Focus arriving by any route, whether click, arrow or Tab, makes that button the tab stop, so
    // Tab later returns to it.
    if (event->type() == QEvent::FocusIn) {
        makeTabStop(button);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift, Ctrl or Alt with an arrow is left to the button. The keypad modifier alone is
        // allowed, so keypad arrows still move through the grid.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (!isGridKey(key->key()))
            return false; // Space ticks, Tab leaves the grid
        // The number is the button's position in numberButtons plus one.
        const int n = static_cast<int>(at - numberButtons.begin()) + 1;
        // At an edge the focus stays put.
        if (const int next = gridNeighbour(n, key->key()); next != n)
            numberButtons[static_cast<std::size_t>(next - 1)]->setFocus(Qt::TabFocusReason);
        // Grid keys are consumed even at an edge, so the button's default arrow handling never
        // takes the focus out of the grid.
        return true;
    }
    return false;
}

} // namespace tsumugi::ui

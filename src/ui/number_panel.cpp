/*
 * Builds the form's left panel: a group of checkable number buttons ten to a column, the random
 * button, two exclusive mode radios each with its own pair of count fields, the add-mode check,
 * the create and reset buttons, and a state box with a progress bar and a picture. Every widget is
 * a public pointer the constructor fills, so the form reads and wires them only after
 * construction. Each number button's toggled signal runs showTickedState, which keeps the buttons'
 * accessible names in step with their ticks. applyModeSwitch enables one mode's fields and
 * disables the other's.
 */
#include "ui/number_panel.h"

#include "ui/ids.h"
#include "ui/ui_texts.h"
#include "ui/value_exchange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace tsumugi::ui {

namespace form = ids::form;

CNumberPanel::CNumberPanel(QWidget* form) : CFormPanel(QRect(0, 0, 458, 326), form) {
    const ViewTexts& t = viewTexts();
    addLabel(t.create, QRect(18, 8, 120, 15), form::CreateTitle);

    auto* numbersGroup = new QGroupBox(t.numbers, this);
    place(numbersGroup, 0, QRect(18, 28, 226, 288));
    // Numbers run down the columns, ten to a column. For n = 23: column (22 / 10) = 2 and row (22
    // % 10) = 2, so the button sits at x 26 + 86 = 112 and y 46 + 52 = 98, with id FirstNumber +
    // 22.
    for (int n = 1; n <= HighestNumber; ++n) {
        const int column = (n - 1) / 10;
        const int row = (n - 1) % 10;
        QPushButton* button = addButton(form::FirstNumber + n - 1, QString::number(n),
                                        QRect(26 + column * 43, 46 + row * 26, 39, 24));
        button->setCheckable(true);
        // Slot n - 1 holds number n, which showTickedState relies on when it names button i as i +
        // 1.
        numberButtons[static_cast<std::size_t>(n - 1)] = button;
        connect(button, &QPushButton::toggled, this, &CNumberPanel::showTickedState);
    }
    // Run once here so every button has a name before the first toggle.
    showTickedState();

    randomButton = addButton(form::Random, t.random, QRect(252, 32, 196, 24));

    // Each radio is followed by the fields it governs, and each label's buddy is its edit, so the
    // label's mnemonic moves focus to that field.
    xto6Radio = new QRadioButton(t.xto6, this);
    place(xto6Radio, form::ModeXto6, QRect(252, 60, 120, 20));
    QLabel* label = addLabel(t.selectCount, QRect(270, 80, 90, 22));
    selectCountEdit = addEdit(form::SelectCount, QRect(362, 80, 50, 22), true);
    label->setBuddy(selectCountEdit);
    selectCountSpin = addSpin(form::SelectCountSpin, selectCountEdit, QRect(412, 80, 16, 22), 0, 20);
    label = addLabel(t.level, QRect(270, 104, 90, 22));
    reductionLevelEdit = addEdit(form::ReductionLevel, QRect(362, 104, 50, 22), true);
    label->setBuddy(reductionLevelEdit);
    reductionLevelSpin = addSpin(form::ReductionLevelSpin, reductionLevelEdit, QRect(412, 104, 16, 22), 0, 3);

    x6Radio = new QRadioButton(t.x6, this);
    place(x6Radio, form::ModeX6, QRect(252, 130, 120, 20));
    label = addLabel(t.selectCount, QRect(270, 150, 90, 22));
    groupSelectCountEdit = addEdit(form::GroupSelectCount, QRect(362, 150, 50, 22), true);
    label->setBuddy(groupSelectCountEdit);
    groupSelectCountSpin =
        addSpin(form::GroupSelectCountSpin, groupSelectCountEdit, QRect(412, 150, 16, 22), 0, HighestNumber);
    label = addLabel(t.setCount, QRect(270, 174, 90, 22));
    setCountEdit = addEdit(form::SetCount, QRect(362, 174, 50, 22), true);
    label->setBuddy(setCountEdit);
    setCountSpin = addSpin(form::SetCountSpin, setCountEdit, QRect(412, 174, 16, 22), 1, 100);
    // The group keeps exactly one of the two modes ticked at a time.
    auto* modes = new QButtonGroup(this);
    modes->addButton(xto6Radio);
    modes->addButton(x6Radio);

    addModeCheck = new QCheckBox(t.addMode, this);
    place(addModeCheck, form::AddMode, QRect(252, 198, 140, 20));

    createButton = addButton(form::Create, t.create, QRect(252, 220, 100, 24));
    resetButton = addButton(form::Reset, t.reset, QRect(356, 220, 92, 24));

    auto* stateGroup = new QGroupBox(t.state, this);
    place(stateGroup, 0, QRect(252, 248, 196, 70));
    stateEdit = addEdit(form::State, QRect(260, 266, 180, 20), false, true);
    stateEdit->setAccessibleName(t.state);
    progress = new QProgressBar(this);
    place(progress, form::Progress, QRect(260, 292, 146, 18));
    // A range of 0 to 100, so the bar's value is read as a percentage; its text is hidden.
    progress->setRange(0, 100);
    progress->setTextVisible(false);
    progress->setAccessibleName(QString::fromUtf8(ui_text::common::Progress));
    picture = new QLabel(this);
    place(picture, form::Picture, QRect(416, 288, 24, 24));
    picture->setAccessibleName(t.busyPictureName);
}

void CNumberPanel::showTickedState() {
    const ViewTexts& t = viewTexts();
    for (std::size_t i = 0; i < numberButtons.size(); ++i) {
        QPushButton* button = numberButtons[i];
        // The ticked or unticked text takes the button's number as its argument.
        const QString name = (button->isChecked() ? t.ticked : t.unticked).arg(i + 1);
        // Only names that differ are rewritten, so one toggle changes one name.
        if (button->accessibleName() != name)
            button->setAccessibleName(name);
    }
}

void CNumberPanel::applyModeSwitch(bool xto6) {
    // Each edit and its spin change together, so neither stays usable for the mode not chosen.
    selectCountEdit->setEnabled(xto6);
    selectCountSpin->setEnabled(xto6);
    reductionLevelEdit->setEnabled(xto6);
    reductionLevelSpin->setEnabled(xto6);
    groupSelectCountEdit->setEnabled(!xto6);
    groupSelectCountSpin->setEnabled(!xto6);
    setCountEdit->setEnabled(!xto6);
    setCountSpin->setEnabled(!xto6);
}

} // namespace tsumugi::ui

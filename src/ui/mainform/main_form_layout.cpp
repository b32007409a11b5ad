// The main form: its three panels, what their controls do, and the form's colours.
#include "ui/app/shortcuts.h"
#include "ui/app/theme.h"
#include "ui/app/theme_style.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/value_exchange.h"
#include "ui/mainform/judgement_panel.h"
#include "ui/mainform/main_form.h"
#include "ui/mainform/number_panel.h"
#include "ui/mainform/pattern_panel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tsumugi::ui {

namespace {

// Corners as the form states them: left, top, right, bottom (right and bottom excluded).
const QRect kPanels[3] = {QRect(QPoint(12, 12), QPoint(454, 321)), QRect(QPoint(460, 12), QPoint(694, 321)),
                          QRect(QPoint(12, 340), QPoint(694, 489))};
// Each title band straddles its panel's top edge: the first spans y 7 to 23 while its panel starts
// at y 12, so the title is drawn across the border.
const QRect kTitleBands[3] = {QRect(QPoint(12, 7), QPoint(454, 23)), QRect(QPoint(460, 7), QPoint(694, 23)),
                              QRect(QPoint(12, 327), QPoint(694, 343))};

} // namespace

void CMainForm::createControls() {
    setFixedSize(707, 502);
    QPalette pal = palette();
    // The window colour matches the fill paintEvent uses, so no other colour shows before the
    // painting.
    pal.setColor(QPalette::Window, theme().form);
    setPalette(pal);

    m_numberPanel = new CNumberPanel(this);
    m_patternPanel = new CPatternPanel(this);
    m_judgementPanel = new CJudgementPanel(this);

    const CNumberPanel* numbers = m_numberPanel;
    auto* tickedFocus = new CTickedFocusRing(this);
    // Every number button goes to onNumberClicked, which recounts all ticks, and each one shares
    // the single ticked-focus filter.
    for (QPushButton* button : numbers->numberButtons) {
        connect(button, &QPushButton::clicked, this, &CMainForm::onNumberClicked);
        button->installEventFilter(tickedFocus);
    }
    connect(numbers->randomButton, &QPushButton::clicked, this, &CMainForm::onRandom);
    connect(numbers->xto6Radio, &QRadioButton::clicked, this, &CMainForm::onModeXto6);
    connect(numbers->x6Radio, &QRadioButton::clicked, this, &CMainForm::onModeX6);
    connect(numbers->createButton, &QPushButton::clicked, this, &CMainForm::onCreatePatterns);
    connect(numbers->resetButton, &QPushButton::clicked, this, &CMainForm::onReset);

    const CPatternPanel* patterns = m_patternPanel;
    connect(patterns->buyRadio, &QRadioButton::clicked, this, &CMainForm::onPaneBuy);
    connect(patterns->resultRadio, &QRadioButton::clicked, this, &CMainForm::onPaneResult);
    connect(patterns->deleteButton, &QPushButton::clicked, this, &CMainForm::onDelete);
    connect(patterns->extractButton, &QPushButton::clicked, this, &CMainForm::onExtract);
    connect(patterns->axisButton, &QPushButton::clicked, this, &CMainForm::onAxisExtract);
    // Moving the caret in the pane refreshes the popularity description of the ticket at the
    // caret.
    connect(patterns->pane, &QPlainTextEdit::cursorPositionChanged, this, &CMainForm::showCursorPopularity);

    // The form's main buttons answer their keys; the tooltips name them.
    for (const Shortcut& s : formButtonShortcuts())
        if (auto* button = findChild<QPushButton*>(controlName(s.id)))
            giveShortcut(button, QKeySequence(s.key));
    setStyleSheet(theme().formStyle);

    // The judgement area's other controls are the judgement controller's.
    connect(m_judgementPanel->recordLedgerButton, &QPushButton::clicked, this,
            &CMainForm::ledgerRecordRequested);
    // The coordinates above are the form's units; they become pixels of the form's font.
    placeInFontUnits(this);
}

// Paint order: background, then panels, then title bands, so each band covers its panel's top
// edge. Shrinking each rectangle by one pixel keeps QPainter's outline, which reaches one pixel
// beyond the width and height, inside the converted rectangle.
void CMainForm::paintEvent(QPaintEvent*) {
    const CFontUnits units(font());
    QPainter p(this);
    const Theme& colours = theme();
    p.fillRect(rect(), colours.form);
    p.setPen(colours.outline);
    p.setBrush(colours.panel);
    for (const QRect& panel : kPanels)
        p.drawRect(units.rect(panel).adjusted(0, 0, -1, -1));
    p.setBrush(colours.title);
    for (const QRect& band : kTitleBands)
        p.drawRect(units.rect(band).adjusted(0, 0, -1, -1));
}

} // namespace tsumugi::ui

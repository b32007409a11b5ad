// The main form's controls, their places and the form's colours.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "ui/dialog_chrome.h"
#include "ui/tsumugi_view.h"
#include "ui/view_texts.h"
#include "ui/value_exchange.h"

namespace tsumugi::ui {

namespace {

// Used both as the window palette colour and as the first fill in paintEvent.
const QColor kFormColour(255, 204, 102);
const QColor kPanelColour(255, 255, 153);
const QColor kTitleColour(204, 255, 153);

// Corners as the form states them: left, top, right, bottom (right and bottom excluded).
const QRect kPanels[3] = {QRect(QPoint(12, 12), QPoint(454, 321)), QRect(QPoint(460, 12), QPoint(694, 321)),
                          QRect(QPoint(12, 340), QPoint(694, 489))};
// Each band starts five pixels above its panel, e.g. y 7 against 12, and is painted after it, so
// it covers the panel's top edge.
const QRect kTitleBands[3] = {QRect(QPoint(12, 7), QPoint(454, 23)), QRect(QPoint(460, 7), QPoint(694, 23)),
                              QRect(QPoint(12, 327), QPoint(694, 343))};

} // namespace

// Digits-only edits come from addDigitsEdit and others are plain; each is named from its id.
// Read-only ones take focus only by click, so tabbing passes them by, and get a grey base so they
// read as output fields.
QLineEdit* CTsumugiView::addEdit(int id, const QRect& rect, bool digitsOnly, bool readOnly) {
    QLineEdit* edit = digitsOnly ? addDigitsEdit(this, id, rect) : new QLineEdit(this);
    edit->setObjectName(controlName(id));
    edit->setGeometry(rect);
    if (readOnly) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, QColor(240, 240, 240));
        edit->setPalette(pal);
    }
    return edit;
}

// The spin drives the buddy edit; lo and hi set its range, e.g. 1 to 100 for the set count.
CUpDown* CTsumugiView::addSpin(int id, QLineEdit* buddy, const QRect& rect, int lo, int hi) {
    auto* spin = new CUpDown(buddy, this);
    spin->setObjectName(controlName(id));
    spin->setGeometry(rect);
    spin->setRange(lo, hi);
    return spin;
}

// An id of 0 leaves the label unnamed; plain captions are created this way.
QLabel* CTsumugiView::addLabel(const QString& text, const QRect& rect, int id) {
    auto* label = new QLabel(text, this);
    if (id != 0)
        label->setObjectName(controlName(id));
    label->setGeometry(rect);
    return label;
}

QPushButton* CTsumugiView::addButton(int id, const QString& text, const QRect& rect) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(controlName(id));
    button->setGeometry(rect);
    // Kept from becoming an auto-default button, so Enter in a nearby field does not press it.
    button->setAutoDefault(false);
    return button;
}

void CTsumugiView::createControls() {
    // 707 by 502 leaves a margin around the painted panels, which reach 694 by 489.
    setFixedSize(707, 502);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormColour);
    setPalette(pal);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);

    // The drop switch below has to follow these three calls: findChildren only finds edits that
    // already exist, so an edit added later would still accept drops.
    createPatternBlock();
    createPatternArea();
    createJudgementArea();
    // A file dropped anywhere on the window opens it; the fields must not take the
    // dropped path as text.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setAcceptDrops(false);
    // The pane is a QPlainTextEdit, which the QLineEdit search above does not reach.
    m_pane->setAcceptDrops(false);
}

void CTsumugiView::createPatternBlock() {
    const ViewTexts& t = viewTexts();
    addLabel(t.create, QRect(18, 8, 120, 15), 1105);

    auto* numbersGroup = new QGroupBox(t.numbers, this);
    numbersGroup->setGeometry(18, 28, 226, 288);
    // Ten buttons per column: for n = 23, column 2 and row 2 give x = 26 + 86 = 112 and y = 46 +
    // 52 = 98. Ids run from 1004 to 1046, and the fifth column holds 41 to 43.
    for (int n = 1; n <= 43; ++n) {
        const int column = (n - 1) / 10;
        const int row = (n - 1) % 10;
        auto* button = addButton(1003 + n, QString::number(n), QRect(26 + column * 43, 46 + row * 26, 39, 24));
        button->setCheckable(true);
        // Indexed n - 1, the same way onCreatePatterns reads m_numberFlags.
        m_numberButtons[static_cast<std::size_t>(n - 1)] = button;
        connect(button, &QPushButton::clicked, this, &CTsumugiView::onNumberClicked);
    }

    connect(addButton(1108, t.random, QRect(252, 32, 196, 24)), &QPushButton::clicked, this,
            &CTsumugiView::onRandom);

    m_xto6Radio = new QRadioButton(t.xto6, this);
    m_xto6Radio->setObjectName(controlName(1118));
    m_xto6Radio->setGeometry(252, 60, 120, 20);
    addLabel(t.selectCount, QRect(270, 80, 90, 22));
    m_selectCountEdit = addEdit(1049, QRect(362, 80, 50, 22), true);
    // Select count 0 to 20, level 0 to 3, group select count 0 to 43 and set count 1 to 100.
    m_selectCountSpin = addSpin(1050, m_selectCountEdit, QRect(412, 80, 16, 22), 0, 20);
    addLabel(t.level, QRect(270, 104, 90, 22));
    m_reductionLevelEdit = addEdit(1051, QRect(362, 104, 50, 22), true);
    // Level 0 makes generation skip the templates; 1 to 3 are the levels showTemplateGuarantee can
    // display.
    m_reductionLevelSpin = addSpin(1052, m_reductionLevelEdit, QRect(412, 104, 16, 22), 0, 3);

    m_x6Radio = new QRadioButton(t.x6, this);
    m_x6Radio->setObjectName(controlName(1125));
    m_x6Radio->setGeometry(252, 130, 120, 20);
    addLabel(t.selectCount, QRect(270, 150, 90, 22));
    m_groupSelectCountEdit = addEdit(1053, QRect(362, 150, 50, 22), true);
    m_groupSelectCountSpin = addSpin(1121, m_groupSelectCountEdit, QRect(412, 150, 16, 22), 0, 43);
    addLabel(t.setCount, QRect(270, 174, 90, 22));
    m_setCountEdit = addEdit(1122, QRect(362, 174, 50, 22), true);
    m_setCountSpin = addSpin(1057, m_setCountEdit, QRect(412, 174, 16, 22), 1, 100);
    // The button group makes the two mode radios exclusive; clicked reports only user clicks, not
    // programmatic checks.
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_xto6Radio);
    modes->addButton(m_x6Radio);
    connect(m_xto6Radio, &QRadioButton::clicked, this, &CTsumugiView::onModeXto6);
    connect(m_x6Radio, &QRadioButton::clicked, this, &CTsumugiView::onModeX6);

    m_addModeCheck = new QCheckBox(t.addMode, this);
    m_addModeCheck->setObjectName(controlName(1141));
    m_addModeCheck->setGeometry(252, 198, 140, 20);

    m_createButton = addButton(1001, t.create, QRect(252, 220, 100, 24));
    // Id 1003 sits just below the number buttons, which start at 1004 for n = 1, so the two never
    // clash.
    m_resetButton = addButton(1003, t.reset, QRect(356, 220, 92, 24));
    connect(m_createButton, &QPushButton::clicked, this, &CTsumugiView::onCreatePatterns);
    connect(m_resetButton, &QPushButton::clicked, this, &CTsumugiView::onReset);

    auto* stateGroup = new QGroupBox(t.state, this);
    stateGroup->setGeometry(252, 248, 196, 70);
    m_stateEdit = addEdit(1066, QRect(260, 266, 180, 20), false, true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(controlName(1065));
    m_progress->setGeometry(260, 292, 146, 18);
    // A 0 to 100 scale; onListReady moves the bar to 90 once the list is ready.
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_picture = new QLabel(this);
    m_picture->setObjectName(controlName(1107));
    m_picture->setGeometry(416, 288, 24, 24);
}

void CTsumugiView::createPatternArea() {
    const ViewTexts& t = viewTexts();
    addLabel(t.patterns, QRect(466, 8, 120, 15), 1106);

    m_buyRadio = new QRadioButton(t.buy, this);
    m_buyRadio->setObjectName(controlName(1093));
    m_buyRadio->setGeometry(466, 28, 72, 20);
    m_resultRadio = new QRadioButton(t.result, this);
    m_resultRadio->setObjectName(controlName(1054));
    m_resultRadio->setGeometry(542, 28, 72, 20);
    auto* panes = new QButtonGroup(this);
    panes->addButton(m_buyRadio);
    panes->addButton(m_resultRadio);
    connect(m_buyRadio, &QRadioButton::clicked, this, &CTsumugiView::onPaneBuy);
    connect(m_resultRadio, &QRadioButton::clicked, this, &CTsumugiView::onPaneResult);

    // Both count fields are read-only digit edits that generation writes to.
    m_countBeforeEdit = addEdit(1047, QRect(464, 52, 44, 20), true, true);
    addLabel(t.beforeArrow, QRect(510, 52, 110, 20));
    m_countAfterEdit = addEdit(1048, QRect(620, 52, 44, 20), true, true);
    addLabel(t.ways, QRect(667, 52, 26, 20));

    // Beside the counts: what a reduction template guarantees, when one was used.
    m_templateLabel = addLabel(QString(), QRect(466, 74, 224, 16));
    m_templateLabel->setObjectName(QStringLiteral("templateGuarantee"));
    QPalette labelPalette = m_templateLabel->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(176, 0, 0));
    m_templateLabel->setPalette(labelPalette);
    m_templateLabel->hide();

    m_pane = new QPlainTextEdit(this);
    m_pane->setObjectName(controlName(1000));
    m_pane->setGeometry(464, 92, 228, 148);
    // Read-only, unwrapped and without undo, since the pane only displays generated text.
    m_pane->setReadOnly(true);
    m_pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pane->setUndoRedoEnabled(false);
    // The form's own context menu serves the pane.
    m_pane->setContextMenuPolicy(Qt::NoContextMenu);
    // The form's proportional face: its digits share one width, so the columns still
    // line up, and a whole line fits the pane.

    m_deleteNumberEdit = addEdit(1114, QRect(466, 246, 60, 22), true);
    // The delete-number and extract-count spins share the range 1 to 38760.
    addSpin(1123, m_deleteNumberEdit, QRect(526, 246, 16, 22), 1, 38760);
    addLabel(t.numberSuffix, QRect(548, 246, 20, 22));
    m_deleteButton = addButton(1124, t.remove, QRect(600, 245, 88, 24));
    m_extractCountEdit = addEdit(1113, QRect(466, 272, 60, 22), true);
    addSpin(1112, m_extractCountEdit, QRect(526, 272, 16, 22), 1, 38760);
    addLabel(t.units, QRect(548, 272, 20, 22));
    m_extractButton = addButton(1109, t.extract, QRect(600, 271, 88, 24));
    m_axisButton = addButton(1115, t.axis, QRect(600, 297, 88, 24));
    connect(m_deleteButton, &QPushButton::clicked, this, &CTsumugiView::onDelete);
    connect(m_extractButton, &QPushButton::clicked, this, &CTsumugiView::onExtract);
    connect(m_axisButton, &QPushButton::clicked, this, &CTsumugiView::onAxisExtract);
}

void CTsumugiView::createJudgementArea() {
    const ViewTexts& t = viewTexts();
    addLabel(t.judgement, QRect(18, 328, 120, 15), 1104);

    for (int k = 0; k < 5; ++k) {
        // Rows are 27 pixels apart, so rank 3 (k = 2) sits at y = 404. Prize ids run 1077 to 1081,
        // count ids 1082 to 1086 and amount ids 1087 to 1091.
        const int y = 350 + 27 * k;
        const auto i = static_cast<std::size_t>(k);
        addLabel(t.ranks[k], QRect(20, y, 28, 22));
        m_prizeEdits[i] = addEdit(1077 + k, QRect(50, y, 90, 22), false);
        m_prizeEdits[i]->setAlignment(Qt::AlignRight);
        addLabel(t.yenTimes, QRect(143, y, 40, 22));
        m_countEdits[i] = addEdit(1082 + k, QRect(184, y, 44, 22), true, true);
        m_countEdits[i]->setAlignment(Qt::AlignRight);
        addLabel(t.unitsEquals, QRect(231, y, 40, 22));
        m_amountEdits[i] = addEdit(1087 + k, QRect(272, y, 110, 22), false, true);
        m_amountEdits[i]->setAlignment(Qt::AlignRight);
        addLabel(t.yen, QRect(385, y, 16, 22));
        // k is captured by value, so each field reports its own rank, k + 1. textEdited fires only
        // on user typing, not on setText, so filling the field from code does not call
        // onPrizeEdited again.
        connect(m_prizeEdits[i], &QLineEdit::textEdited, this, [this, k] { onPrizeEdited(k + 1); });
    }

    addLabel(t.drawPrefix, QRect(416, 350, 14, 22));
    m_drawNumberEdit = addEdit(1076, QRect(432, 350, 50, 22), true);
    addLabel(t.drawSuffix, QRect(485, 350, 16, 22));
    connect(m_drawNumberEdit, &QLineEdit::textEdited, this, &CTsumugiView::onDrawNumberEdited);
    addLabel(t.bonus, QRect(516, 352, 92, 22));
    m_bonusEdit = addEdit(1111, QRect(610, 352, 40, 22), true);

    auto* mainGroup = new QGroupBox(t.mainNumbers, this);
    mainGroup->setGeometry(412, 380, 276, 50);
    // Ids 1058 to 1063, placed 44 pixels apart from x = 420.
    for (int k = 0; k < 6; ++k)
        m_winningEdits[static_cast<std::size_t>(k)] = addEdit(1058 + k, QRect(420 + k * 44, 400, 38, 22), true);

    addLabel(t.total, QRect(416, 436, 30, 22));
    auto* totalEdit = addEdit(1092, QRect(448, 436, 150, 22), false, true);
    totalEdit->setAlignment(Qt::AlignRight);
    addLabel(t.yen, QRect(601, 436, 16, 22));
    // Stored as the sixth amount so showWinAmounts fills the total together with the five rank
    // amounts.
    m_amountEdits[5] = totalEdit;

    m_judgeButton = addButton(1074, t.judgement, QRect(500, 462, 90, 24));
    connect(m_judgeButton, &QPushButton::clicked, this, &CTsumugiView::onJudge);
    // What the user has typed elsewhere on the form is kept: read before the reset shows
    // the form again.
    m_resultResetButton = addButton(1075, t.reset, QRect(596, 462, 90, 24));
    connect(m_resultResetButton, &QPushButton::clicked, this, [this] {
        // Reading the form first keeps what was typed elsewhere, since the reset redraws every
        // field from the members.
        takeValues();
        resetResult();
    });
}

// Panels are drawn before the title bands so the bands sit on top. A QRect built from two corners
// includes its bottom-right point, and the -1 adjustment drops that row and column, as the corner
// note above states.
void CTsumugiView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kFormColour);
    p.setPen(Qt::black);
    p.setBrush(kPanelColour);
    for (const QRect& panel : kPanels)
        p.drawRect(panel.adjusted(0, 0, -1, -1));
    p.setBrush(kTitleColour);
    for (const QRect& band : kTitleBands)
        p.drawRect(band.adjusted(0, 0, -1, -1));
}

} // namespace tsumugi::ui

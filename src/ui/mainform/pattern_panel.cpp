#include "ui/mainform/pattern_panel.h"

#include "ui/app/theme.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ids.h"
#include "ui/kit/ui_texts.h"
#include "ui/kit/value_exchange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tsumugi::ui {

namespace form = ids::form;

CPatternPanel::CPatternPanel(QWidget* form) : CFormPanel(QRect(458, 0, 249, 326), form) {
    addLabel(qtext(ui_text::form::Patterns), QRect(466, 8, 120, 15), form::PatternTitle);

    buyRadio = new QRadioButton(qtext(ui_text::form::Buy), this);
    place(buyRadio, form::PaneBuy, QRect(466, 28, 72, 20));
    resultRadio = new QRadioButton(qtext(ui_text::form::Result), this);
    place(resultRadio, form::PaneResult, QRect(542, 28, 72, 20));
    auto* panes = new QButtonGroup(this);
    panes->addButton(buyRadio);
    panes->addButton(resultRadio);

    countBeforeEdit = addEdit(form::CountBefore, QRect(464, 52, 44, 20), true, true);
    addLabel(qtext(ui_text::form::BeforeArrow), QRect(510, 52, 110, 20));
    countAfterEdit = addEdit(form::CountAfter, QRect(620, 52, 44, 20), true, true);
    countBeforeEdit->setAccessibleName(qtext(ui_text::form::CountBeforeName));
    countAfterEdit->setAccessibleName(qtext(ui_text::form::CountAfterName));
    addLabel(qtext(ui_text::form::Ways), QRect(667, 52, 26, 20));

    // Beside the counts: what a reduction template guarantees, when one was used.
    templateLabel = addLabel(QString(), QRect(466, 74, 224, 16));
    templateLabel->setObjectName(QStringLiteral("templateGuarantee"));
    QPalette labelPalette = templateLabel->palette();
    labelPalette.setColor(QPalette::WindowText, theme().note);
    templateLabel->setPalette(labelPalette);
    templateLabel->hide();

    pane = new QPlainTextEdit(this);
    place(pane, form::Pane, QRect(464, 92, 228, 148));
    pane->setReadOnly(true);
    // A caret the keys move line by line: a screen reader reads the pane one ticket a line.
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    pane->setAccessibleName(qtext(ui_text::form::Patterns));
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setUndoRedoEnabled(false);
    pane->setAcceptDrops(false);
    // The form's own context menu serves the pane. The form's proportional face has
    // digits of one width, so the columns still line up and a whole line fits.
    pane->setContextMenuPolicy(Qt::NoContextMenu);

    deleteNumberEdit = addEdit(form::DeleteNumber, QRect(466, 246, 60, 22), true);
    addSpin(form::DeleteNumberSpin, deleteNumberEdit, QRect(526, 246, 16, 22), 1, 38760);
    addLabel(qtext(ui_text::form::NumberSuffix), QRect(548, 246, 20, 22));
    deleteNumberEdit->setAccessibleName(qtext(ui_text::form::DeleteNumberName));
    deleteButton = addButton(form::Delete, qtext(ui_text::form::Remove), QRect(600, 245, 88, 24));
    extractCountEdit = addEdit(form::ExtractCount, QRect(466, 272, 60, 22), true);
    addSpin(form::ExtractCountSpin, extractCountEdit, QRect(526, 272, 16, 22), 1, 38760);
    addLabel(qtext(ui_text::form::Units), QRect(548, 272, 20, 22));
    extractCountEdit->setAccessibleName(qtext(ui_text::form::ExtractCountName));
    extractButton = addButton(form::Extract, qtext(ui_text::form::Extract), QRect(600, 271, 88, 24));
    axisButton = addButton(form::AxisExtract, qtext(ui_text::form::Axis), QRect(600, 297, 88, 24));
    // 抽出 keeps the least popular tickets instead of random ones when this is ticked.
    preferUnpopularCheck = new QCheckBox(qtext(ui_text::popularity::PreferUnpopularShort), this);
    place(preferUnpopularCheck, form::PreferUnpopular, QRect(462, 298, 136, 22));
    // Named as it reads; its tooltip gives the whole option.
    preferUnpopularCheck->setAccessibleName(qtext(ui_text::popularity::PreferUnpopularShort));
}

} // namespace tsumugi::ui

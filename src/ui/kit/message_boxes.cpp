/*
 * Implements the program's message boxes as modal QMessageBox dialogs, each titled with the
 * application's display name and run with exec. A file-local real instance is the default adapter.
 * install swaps another one in, and current returns whichever is set, so warningBox,
 * informationBox and plainBox all go through that one pointer. Before exec, fitTitle widens each
 * box so that its title stays readable.
 */
#include "ui/kit/message_boxes.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ui_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>

namespace tsumugi::ui {

namespace {

// A box as wide as its title needs: a short text ("予想完了。") would leave the title cut
// by the frame's buttons. The allowance stands for the icon and those buttons.
void fitTitle(QMessageBox& box) {
    // Example: a title 120 px wide in a font 15 px high gives a minimum width of 120 + 6 * 15 =
    // 210 px.
    const int title = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 6 * box.fontMetrics().height();
    // The zero-height spacer takes a new row spanning every column, so it widens the box without
    // moving the text or the buttons; a layout that is not a grid gets nothing.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

class CRealMessageBoxes : public CMessageBoxes {
public:
    void show(QWidget* parent, Icon icon, const QString& text) override {
        QMessageBox box(parent);
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        switch (icon) {
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Plain:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        fitTitle(box);
        box.exec();
    }

    QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& text) override {
        QMessageBox box(parent);
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setIcon(QMessageBox::Warning);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Yes is the default here, unlike in askYesNo, so Enter answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
        // The texts are set after setStandardButtons, because that call is what creates the
        // buttons that button() returns.
        box.button(QMessageBox::Yes)->setText(qtext(ui_text::question::Yes));
        box.button(QMessageBox::No)->setText(qtext(ui_text::question::No));
        box.button(QMessageBox::Cancel)->setText(qtext(ui_text::common::Cancel));
        box.exec();
        // The answer is read from the button that was clicked, not from the value exec returns.
        return box.standardButton(box.clickedButton());
    }

    QMessageBox::StandardButton askYesNo(QWidget* parent, const QString& text) override {
        QMessageBox box(parent);
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setIcon(QMessageBox::Question);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // With No as the default button, Enter with no other choice answers No.
        box.setDefaultButton(QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(qtext(ui_text::question::Yes));
        box.button(QMessageBox::No)->setText(qtext(ui_text::question::No));
        box.exec();
        // Escape and the close box answer No.
        return box.clickedButton() == box.button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::No;
    }
};

// g_current starts at the real boxes, and install(nullptr) points it back there, so current()
// never dereferences null.
CRealMessageBoxes g_real;
CMessageBoxes* g_current = &g_real;

} // namespace

CMessageBoxes& CMessageBoxes::current() {
    return *g_current;
}

void CMessageBoxes::install(CMessageBoxes* boxes) {
    g_current = boxes ? boxes : &g_real;
}

} // namespace tsumugi::ui

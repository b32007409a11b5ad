#include "ui/app/about_dialog.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/font_units.h"
#include "ui/kit/ids.h"
#include "ui/kit/pictures.h"
#include "ui/kit/ui_texts.h"

#include <QLabel>

namespace tsumugi::ui {

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setUpDialog(this, ids::dlg::About, qtext(ui_text::about::Title));

    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(32, 32));
    icon->setGeometry(14, 14, 32, 32);
    icon->setAccessibleName(qtext(ui_text::about::Icon));
    auto* version = new QLabel(qtext(ui_text::about::Version).arg(QStringLiteral(TSUMUGI_VERSION)), this);
    version->setObjectName(controlName(ids::about::Version));
    version->setGeometry(60, 12, 260, 20);
    auto* copyright = new QLabel(qtext(ui_text::about::Copyright), this);
    copyright->setGeometry(60, 36, 260, 40);
    addDialogButton(this, ids::button::Ok, qtext(ui_text::common::Ok), QRect(250, 86, 80, 26));
    setFixedSize(344, 124);
    // Runs after every child is placed and the size is fixed, so it works on the final layout.
    placeInFontUnits(this);
}

} // namespace tsumugi::ui

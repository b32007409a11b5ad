#include "ui/about_dialog.h"

#include <QLabel>

#include "ui/dialog_chrome.h"
#include "ui/pictures.h"

namespace tsumugi::ui {

namespace {

struct Texts {
    QString title = QStringLiteral("バージョン情報 Tsumugi");
    QString version = QStringLiteral("Tsumugi バージョン %1");
    QString copyright = QStringLiteral("ロト6 買い目作成・結果判定プログラム\nCopyright (C) 2026 Tsumugi");
    QString ok = QStringLiteral("OK");
};

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    const Texts t;
    setUpDialog(this, 100, t.title);

    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(32, 32));
    icon->setGeometry(14, 14, 32, 32);
    auto* version = new QLabel(t.version.arg(QStringLiteral(TSUMUGI_VERSION)), this);
    version->setObjectName(QStringLiteral("ctl65535"));
    version->setGeometry(60, 12, 260, 20);
    auto* copyright = new QLabel(t.copyright, this);
    copyright->setGeometry(60, 36, 260, 40);
    addDialogButton(this, 1, t.ok, QRect(250, 86, 80, 26));
    // 124 pixels tall leaves room below the OK button, whose bottom edge sits at 112.
    setFixedSize(344, 124);
}

} // namespace tsumugi::ui

#include "ui/about_dialog.h"

#include <QLabel>
#include <QPushButton>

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
    setObjectName(QStringLiteral("dlg100"));
    setWindowTitle(t.title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 153));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(32, 32));
    icon->setGeometry(14, 14, 32, 32);
    auto* version = new QLabel(t.version.arg(QStringLiteral(TSUMUGI_VERSION)), this);
    version->setObjectName(QStringLiteral("ctl65535"));
    version->setGeometry(60, 12, 260, 20);
    auto* copyright = new QLabel(t.copyright, this);
    copyright->setGeometry(60, 36, 260, 40);
    auto* ok = new QPushButton(t.ok, this);
    ok->setObjectName(QStringLiteral("ctl1"));
    ok->setDefault(true);
    ok->setGeometry(250, 86, 80, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(344, 124);
}

} // namespace tsumugi::ui

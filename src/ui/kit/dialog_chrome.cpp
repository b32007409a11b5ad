/*
 * Gives the program's dialogs their shared naming and look: controls and dialogs get objectNames
 * from their numeric ids, setUpDialog sets caption, help button and themed background, and the add
 * helpers create children parented to the dialog so Qt deletes them with it.
 */
#include "ui/kit/dialog_chrome.h"

#include "ui/app/theme.h"

#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tsumugi::ui {

QString qtext(std::string_view utf8) {
    // The length is passed explicitly, so the view need not end in a NUL and embedded NULs are
    // kept.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString controlName(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QString dialogName(int id) {
    return QStringLiteral("dlg%1").arg(id);
}

void setUpDialog(QDialog* dialog, int dialogId, const QString& title) {
    dialog->setObjectName(dialogName(dialogId));
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, theme().dialog);
    dialog->setPalette(pal);
    dialog->setAutoFillBackground(true);
}

QPushButton* addDialogButton(QDialog* dialog, int id, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(controlName(id));
    button->setGeometry(geometry);
    // Ids 1 and 2 are the shared Ok and Cancel numbers; any other id gets a button with no
    // connection, for the caller to wire.
    if (id == 1) {
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    } else if (id == 2) {
        QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return button;
}

QLineEdit* addDigitsEdit(QWidget* parent, int id, const QRect& geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(controlName(id));
    edit->setGeometry(geometry);
    // The pattern also matches an empty text, so the edit can be cleared; the validator is
    // parented to the edit and deleted with it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

} // namespace tsumugi::ui

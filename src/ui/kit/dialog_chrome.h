#pragma once

#include <QRect>
#include <QString>
#include <string_view>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tsumugi::ui {

// A text of a table (UTF-8) as the windows show it.
QString qtext(std::string_view utf8);

// The objectName of control or command `id`, by which tests find it.
QString controlName(int id);
// The objectName of window `id` of ids::dlg: "dlg" + its number.
QString dialogName(int id);

// What every modal dialog of the program shares: its name "dlg<id>", its caption, no
// help button, and the light-yellow background its static texts sit on.
void setUpDialog(QDialog* dialog, int dialogId, const QString& title);

// Button 1 accepts the dialog and is the default; button 2 rejects it.
QPushButton* addDialogButton(QDialog* dialog, int id, const QString& text, const QRect& geometry);

// An edit that takes digits only.
QLineEdit* addDigitsEdit(QWidget* parent, int id, const QRect& geometry);

} // namespace tsumugi::ui

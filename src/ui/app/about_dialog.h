#pragma once

#include <QDialog>

namespace tsumugi::ui {

// The About box: the program's name, version and copyright.
class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};

} // namespace tsumugi::ui

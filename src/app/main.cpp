#include "ui/tsumugi_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tsumugi::ui::CTsumugiApp tsumugi;
    if (!tsumugi.initInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}

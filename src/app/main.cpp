#include "ui/app/tsumugi_app.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
    // A write past the file-size limit fails and is reported rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    tsumugi::ui::CTsumugiApp tsumugi;
    if (!tsumugi.initInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}

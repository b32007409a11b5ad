// Writes the program's icon as the PNG files a desktop asks for, into
// <folder>/<N>x<N>/apps/tsumugi.png; packaging/icons holds its output:
//   QT_QPA_PLATFORM=offscreen render_icons packaging/icons
#include "ui/kit/pictures.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_icons FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = root + QStringLiteral("/%1x%1/apps").arg(size);
        const QString file = folder + QStringLiteral("/tsumugi.png");
        if (!QDir().mkpath(folder) || !tsumugi::ui::applicationPicture(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

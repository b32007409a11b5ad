#pragma once

#include <QIcon>
#include <QPixmap>

namespace tsumugi::ui {

// The program's own pictures, drawn rather than shipped as files.

// Toolbar button face for a command, 16 x 15 pixels times scale.
QPixmap toolbarPicture(int command, double scale = 1.0);
// Busy animation picture 0..3, 24 x 24 pixels.
QPixmap animationPicture(int index);
// The program's icon (window and About box).
QIcon applicationIcon();
// The icon's picture at size x size pixels (also the desktop's icon files).
QPixmap applicationPicture(int size);

} // namespace tsumugi::ui

/*
 * Draws the program's pictures in code on transparent pixmaps: toolbar faces chosen by command id,
 * a busy animation of four steps, and the application icon at several sizes. Every toolbar drawing
 * works in a grid of 16 x 15 units; toolbarPicture scales the painter so the same coordinates fill
 * a larger pixmap. drawBall gives the shaded round face shared by the question, help, animation
 * and icon pictures. Antialiasing is switched on only for the pictures that contain a ball, so the
 * straight-line faces keep crisp single-pixel edges.
 */
#include "ui/kit/pictures.h"

#include "ui/kit/dialog_chrome.h"
#include "ui/kit/ids.h"
#include "ui/kit/ui_texts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>

namespace tsumugi::ui {

namespace {

// The transparent fill matters because a new QPixmap's contents are undefined; any area no drawing
// covers stays see-through.
QPixmap blank(int w, int h) {
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawPage(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The polygon cuts off the top-right corner from (9,1) to (12,4), and the two lines draw the
    // fold of that corner.
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 13), QPoint(3, 13)}));
    p.drawLine(9, 1, 9, 4);
    p.drawLine(9, 4, 12, 4);
}

void drawFolder(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 220, 90));
    p.drawRect(1, 4, 12, 9);
    p.drawRect(1, 2, 5, 2);
    // The lighter front flap is a slanted polygon laid over the back and the tab drawn above it.
    p.setBrush(QColor(255, 240, 160));
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
}

void drawDisk(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(1, 1, 13, 12);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(180, 180, 180));
    p.drawRect(4, 9, 7, 4);
}

void drawDatabase(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(120, 180, 230));
    p.drawRect(2, 3, 11, 9);
    p.drawEllipse(2, 9, 11, 4);
    // Turning the pen off paints body colour over the lines that would show inside the cylinder:
    // the rectangle's bottom edge and the bottom ellipse's upper arc.
    p.setPen(Qt::NoPen);
    p.drawRect(3, 4, 10, 8);
    p.setPen(Qt::black);
    // The top ellipse is drawn last, with the pen, so it sits over the body as the cylinder's lid.
    p.drawEllipse(2, 1, 11, 4);
}

// 収支: a ledger page with a rising line.
void drawLedger(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(2, 1, 11, 13);
    p.setPen(QColor(200, 60, 40));
    p.drawLine(4, 11, 7, 7);
    p.drawLine(7, 7, 9, 9);
    p.drawLine(9, 9, 12, 4);
}

void drawBars(QPainter& p) {
    p.setPen(Qt::black);
    p.drawLine(1, 13, 14, 13);
    p.setBrush(QColor(220, 60, 60));
    // Every bar ends at y 13, the baseline drawn above, with heights of 6, 10 and 8.
    p.drawRect(2, 7, 3, 6);
    p.setBrush(QColor(60, 160, 60));
    p.drawRect(6, 3, 3, 10);
    p.setBrush(QColor(60, 90, 220));
    p.drawRect(10, 5, 3, 8);
}

void drawBall(QPainter& p, const QRectF& r, const QColor& colour) {
    // The highlight's centre sits a fifth of the size up and to the left of the middle, and its
    // radius reaches past the far edge. For the 12-unit ball that is an offset of 2.4 and a radius
    // of about 8.6.
    QRadialGradient shade(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() / 1.4);
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, colour);
    // The outline is a one-pixel darker shade of the ball's own colour.
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(shade);
    p.drawEllipse(r);
}

void drawQuestion(QPainter& p) {
    drawBall(p, QRectF(1.5, 0.5, 12, 12), QColor(250, 170, 40));
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    // The 13 x 13 text rectangle at (1,0) covers the ball (1.5..13.5, 0.5..12.5), so the mark is
    // centred on it.
    p.drawText(QRect(1, 0, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
}

void drawGrid(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 13, 12);
    p.setBrush(QColor(220, 40, 40));
    p.setPen(Qt::NoPen);
    // Five cells are marked in an X: the four corners and the centre.
    for (const QPoint& cell : {QPoint(3, 3), QPoint(9, 3), QPoint(6, 6), QPoint(3, 9), QPoint(9, 9)})
        p.drawRect(cell.x(), cell.y(), 3, 2);
}

void drawFunnel(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(90, 170, 90));
    p.drawPolygon(
        QPolygon({QPoint(1, 1), QPoint(14, 1), QPoint(9, 7), QPoint(9, 13), QPoint(6, 11), QPoint(6, 7)}));
}

void drawDownload(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(40, 120, 220));
    p.drawPolygon(QPolygon({QPoint(5, 1), QPoint(10, 1), QPoint(10, 6), QPoint(13, 6), QPoint(7, 12),
                            QPoint(2, 6), QPoint(5, 6)}));
    p.drawLine(1, 13, 14, 13);
}

void drawPrinter(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(1, 6, 13, 5);
    p.setBrush(Qt::white);
    p.drawRect(3, 10, 9, 4);
    p.setPen(QColor(60, 200, 60));
    // A single green dot on the grey body of the printer.
    p.drawPoint(12, 8);
}

void drawHelp(QPainter& p) {
    drawBall(p, QRectF(1.5, 0.5, 12, 12), QColor(70, 110, 230));
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The same ball and mark as drawQuestion, but blue with a white mark.
    p.drawText(QRect(1, 0, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QPixmap toolbarPicture(int command, double scale) {
    // Example: a scale of 1.5 gives lround(24) x lround(22.5) = 24 x 23 pixels, since lround
    // rounds halves away from zero.
    QPixmap pixmap =
        blank(static_cast<int>(std::lround(16 * scale)), static_cast<int>(std::lround(15 * scale)));
    QPainter p(&pixmap);
    // Scaling the painter, rather than the coordinates, lets every draw function keep its 16 x 15
    // numbers at any size.
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing,
                    command == ids::cmd::NumberPrediction || command == ids::cmd::AppAbout);
    switch (command) {
    case ids::cmd::FileNew:
        drawPage(p);
        break;
    case ids::cmd::FileOpen:
        drawFolder(p);
        break;
    case ids::cmd::FileSave:
        drawDisk(p);
        break;
    case ids::cmd::Database:
        drawDatabase(p);
        break;
    case ids::cmd::Analysis:
        drawBars(p);
        break;
    case ids::cmd::NumberPrediction:
        drawQuestion(p);
        break;
    case ids::cmd::PatternPrediction:
        drawGrid(p);
        break;
    case ids::cmd::PredictionExtraction:
        drawFunnel(p);
        break;
    case ids::cmd::DownloadResults:
        drawDownload(p);
        break;
    case ids::cmd::Ledger:
        drawLedger(p);
        break;
    case ids::cmd::MarkSheetPrint:
        drawPrinter(p);
        break;
    case ids::cmd::AppAbout:
        drawHelp(p);
        break;
    // An unknown command leaves the pixmap blank and transparent, at the size that was asked for.
    default:
        break;
    }
    return pixmap;
}

QPixmap animationPicture(int index) {
    // A drawing machine's ball turning a quarter per picture, its colour changing.
    static const QColor colours[4] = {QColor(230, 60, 60), QColor(250, 170, 30), QColor(60, 170, 70),
                                      QColor(60, 110, 230)};
    QPixmap pixmap = blank(24, 24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // index & 3 keeps any index within 0..3: 5 gives 1 and -1 gives 3, so the colour and the turn
    // cycle together.
    drawBall(p, QRectF(1.5, 1.5, 21, 21), colours[index & 3]);
    // Moving the origin to the ball's centre before rotating makes each quarter turn pivot on it.
    // The white spot, above the centre in picture 0, goes round clockwise.
    p.translate(12, 12);
    p.rotate(90.0 * (index & 3));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(-1, -9, 8, 8));
    QFont font = p.font();
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    // The number is drawn in the same rotated frame as the spot, so it turns with the spot.
    p.drawText(QRectF(-1, -9, 8, 8), Qt::AlignCenter, QString::number(6));
    return pixmap;
}

QPixmap applicationPicture(int size) {
    QPixmap pixmap = blank(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The ball leaves half a pixel on each side so that its outline is not clipped at the pixmap's
    // edge.
    drawBall(p, QRectF(0.5, 0.5, size - 1, size - 1), QColor(230, 60, 60));
    QFont font = p.font();
    // The mark's height is five eighths of the size in integer maths: 16 gives 10, 32 gives 20 and
    // 48 gives 30.
    font.setPixelSize(size * 5 / 8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, qtext(ui_text::common::AppMark));
    return pixmap;
}

QIcon applicationIcon() {
    QIcon icon;
    // Three sizes go into one icon, and Qt picks the closest one when it draws the icon.
    for (int size : {16, 32, 48})
        icon.addPixmap(applicationPicture(size));
    return icon;
}

} // namespace tsumugi::ui

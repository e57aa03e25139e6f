// Draws the end-of-game art into the data set: the bankruptcy screen's background images/pleite.png and its
// chart picture images/diagram4.png, the winner screen's background images/winner.png and its film
// anim2021/winner1.avi (a turning cup with running glints, 120 x 120, looping).
//
// Remake everything from the source folder, after a build:
//   build/test/tools/endart/endart data
// Places follow the screens' 800 x 600 grid: the bankruptcy notice at (488, 40) 293 x 200, its figures at
// (488, 260) 293 x 300, the chart at (16, 275) 440 x 236 with its plot at (50, 10) 380 x 180; the winner's
// columns from (90, 40) to (800, 560) and the film window at (620, 40) 120 x 120.
#include "avi_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// 36 frames at 12 a second make a loop of three seconds, in which the cup turns 10 degrees a
// frame.
constexpr int FILM_FRAMES = 36;
constexpr int FILM_FPS = 12;
constexpr int FILM_QUALITY = 5;
constexpr int FILM_SIZE = 120;
constexpr double PI = 3.14159265358979;

// A dark panel under text, with a thin light rim.
void panel(QPainter& p, const QRect& r, const QColor& rim) {
    // The 2-pixel pen straddles the edge, so the rim reaches one pixel outside r. Pen and brush
    // stay changed for the caller.
    p.setPen(QPen(rim, 2));
    p.setBrush(QColor(16, 20, 32, 200));
    p.drawRoundedRect(r, 8, 8);
}

// The sea from `horizon` down, in bands that darken toward the bottom.
void sea(QPainter& p, int horizon, const QColor& top, const QColor& bottom) {
    // The fill ends at row 600, so this only suits the 800 x 600 backgrounds.
    QLinearGradient g(0, horizon, 0, 600);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(0, horizon, 800, 600 - horizon, g);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The gap between wave rows grows downward, which gives depth: from horizon 250 the rows lie
    // at 256, 263, 270, 278, 286. The start of each row shifts too (0, 37, 14, 51), so the dashes
    // don't line up in columns.
    for (int y = horizon + 6, i = 0; y < 600; y += 7 + i / 2, ++i)
        for (int x = (i * 37) % 60; x < 800; x += 60 + (i % 5) * 9)
            p.drawLine(x, y, x + 18 + (i % 4) * 4, y);
}

QImage pleite_background() {
    // A new QImage has undefined pixels. The sky down to row 250 and the sea from there must cover
    // it all, so the two heights have to agree.
    QImage img(800, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 250);
    sky.setColorAt(0, QColor(28, 30, 40));
    sky.setColorAt(1, QColor(84, 88, 100));
    p.fillRect(0, 0, 800, 250, sky);
    // Heavy clouds.
    p.setPen(Qt::NoPen);
    // Size, place and shade come from the index, not from random numbers, so every run draws the
    // same clouds.
    for (int i = 0; i < 14; ++i) {
        p.setBrush(QColor(50 + i * 3, 52 + i * 3, 62 + i * 3, 170));
        p.drawEllipse(QPointF(40 + i * 57, 40 + (i * 29) % 90), 90 - (i % 4) * 10, 30 + (i % 3) * 8);
    }
    sea(p, 250, QColor(46, 58, 70), QColor(14, 20, 28));
    // A freighter going down by the bow, half under water.
    QPainterPath hull;
    // sea() has left its faint white pen set, so the ship's parts get a thin light outline.
    hull.moveTo(90, 170);
    hull.lineTo(350, 250);
    hull.lineTo(330, 268);
    hull.lineTo(110, 205);
    hull.closeSubpath();
    p.setBrush(QColor(30, 26, 26));
    p.drawPath(hull);
    p.setBrush(QColor(120, 40, 32));
    p.drawRect(QRectF(130, 150, 40, 26).translated(0, 0));
    p.save();
    p.translate(150, 150);
    // The deck line falls 80 over 260 pixels, about 17 degrees, and this tilt matches it. Save and
    // restore keep the shift and tilt away from the foam and panels.
    p.rotate(17);
    p.setBrush(QColor(200, 196, 186));
    p.drawRect(0, -34, 46, 34);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(14, -58, 14, 24);
    p.restore();
    p.setBrush(QColor(255, 255, 255, 60));
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QPointF(300 + i * 9, 252 + (i % 3) * 3), 14, 4);
    // This panel stands 10 pixels out from the notice on each side, the chart's panel 8.
    panel(p, QRect(478, 30, 313, 220), QColor(170, 60, 50));
    panel(p, QRect(478, 252, 313, 278), QColor(120, 124, 136));
    panel(p, QRect(8, 267, 456, 252), QColor(120, 124, 136));
    return img;
}

QImage diagram4() {
    QImage img(440, 236, QImage::Format_RGB32);
    img.fill(QColor(236, 234, 226));
    QPainter p(&img);
    p.setPen(QPen(QColor(200, 196, 184), 1));
    // Steps of 38 and 30 divide the 380 x 180 plot into ten columns and six rows; <= draws the
    // closing lines as well.
    for (int x = 50; x <= 430; x += 38)
        p.drawLine(x, 10, x, 190);
    for (int y = 10; y <= 190; y += 30)
        p.drawLine(50, y, 430, y);
    p.setPen(QPen(QColor(90, 80, 70), 1));
    // The axes come after the grid and lie just outside the plot's pixels, at column 49 and row
    // 190.
    p.drawLine(49, 10, 49, 190);
    p.drawLine(49, 190, 430, 190);
    return img;
}

QImage winner_background() {
    QImage img(800, 600, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 330);
    sky.setColorAt(0, QColor(36, 70, 130));
    sky.setColorAt(1, QColor(236, 190, 110));
    p.fillRect(0, 0, 800, 330, sky);
    QRadialGradient sun(400, 330, 160);
    sun.setColorAt(0, QColor(255, 240, 180, 230));
    sun.setColorAt(1, QColor(255, 220, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    // The glow fades to nothing at radius 160, the size of the ellipse, so no edge shows. The sea,
    // drawn next, covers its lower half.
    p.drawEllipse(QPointF(400, 330), 160, 160);
    sea(p, 330, QColor(60, 110, 150), QColor(16, 40, 70));
    // Fireworks over the harbour.
    for (int k = 0; k < 5; ++k) {
        const QPointF c(110 + k * 150, 60 + (k % 2) * 50);
        const QColor colour = QColor::fromHsv((k * 67) % 360, 160, 255, 200);
        p.setPen(QPen(colour, 2));
        for (int i = 0; i < 16; ++i) {
            const double a = i * 2 * PI / 16;
            p.drawLine(c + QPointF(std::cos(a) * 10, std::sin(a) * 10), c + QPointF(std::cos(a) * 34, std::sin(a) * 34));
        }
    }
    // The panels come after the fireworks, which shine through them dimmed.
    panel(p, QRect(80, 30, 530, 500), QColor(220, 180, 80));
    panel(p, QRect(612, 32, 136, 136), QColor(220, 180, 80));
    return img;
}

// The cup turns by squeezing its width; glints run over it and round the frame.
QImage cup_frame(int frame) {
    QImage img(FILM_SIZE, FILM_SIZE, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient back(60, 60, 80);
    back.setColorAt(0, QColor(40, 50, 90));
    back.setColorAt(1, QColor(8, 10, 24));
    p.fillRect(img.rect(), back);
    // Frame 36 would equal frame 0, so the loop closes without a jump. The width is full at frames
    // 0 and 18 and narrowest, 0.55, at 9 and 27.
    const double turn = 2 * PI * frame / FILM_FRAMES;
    const double squeeze = 0.55 + 0.45 * std::fabs(std::cos(turn));
    // The cup is drawn around x = 0, so it is squeezed about its own middle and then moved to
    // column 60. In the other order it would slide sideways.
    p.translate(60, 0);
    p.scale(squeeze, 1);
    QLinearGradient gold(-30, 0, 30, 0);
    const double shine = 0.5 + 0.45 * std::sin(turn);
    gold.setColorAt(0, QColor(150, 100, 20));
    // The highlight swings from 0.5 at frame 0 to 0.95 at frame 9 and 0.05 at frame 27, staying
    // between the dark end stops.
    gold.setColorAt(std::clamp(shine, 0.05, 0.95), QColor(255, 240, 160));
    gold.setColorAt(1, QColor(130, 86, 16));
    p.setPen(QPen(QColor(90, 60, 10), 1.5));
    p.setBrush(gold);
    QPainterPath bowl;
    bowl.moveTo(-30, 22);
    bowl.lineTo(30, 22);
    bowl.cubicTo(30, 60, 14, 72, 0, 72);
    bowl.cubicTo(-14, 72, -30, 60, -30, 22);
    p.drawPath(bowl);
    p.drawRect(QRectF(-5, 72, 10, 16));
    p.drawRoundedRect(QRectF(-22, 88, 44, 10), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, 5));
    // Arc angles are sixteenths of a degree, counter-clockwise from three o'clock: this draws the
    // left half of its ellipse, the next line the right half.
    p.drawArc(QRectF(-44, 28, 20, 26), 90 * 16, 180 * 16);
    p.drawArc(QRectF(24, 28, 20, 26), -90 * 16, 180 * 16);
    // Without the reset the glints would be squeezed and shifted along with the cup.
    p.resetTransform();
    // Glints round the cup.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        const double a = turn + i * 2 * PI / 6;
        const QPointF c(60 + std::cos(a) * 48, 60 + std::sin(a) * 48);
        p.setBrush(QColor(255, 250, 210, 120 + int(100 * std::fabs(std::sin(a * 2)))));
        p.drawEllipse(c, 2.5, 2.5);
    }
    return img;
}

bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    // The file format follows from the suffix of the path.
    if (image.save(path))
        return true;
    std::fprintf(stderr, "endart: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this must come first; it lets
    // the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: endart <data folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    std::vector<QImage> film;
    for (int i = 0; i < FILM_FRAMES; ++i)
        film.push_back(cup_frame(i));
    // save() makes the folder for the pictures, but the film doesn't pass through it.
    QDir(data).mkpath(QStringLiteral("anim2021"));
    // The chain stops at the first failure, so the files after it are not written and the exit
    // status is 1.
    const bool ok = save(pleite_background(), data + QStringLiteral("/images/pleite.png")) &&
                    save(diagram4(), data + QStringLiteral("/images/diagram4.png")) &&
                    save(winner_background(), data + QStringLiteral("/images/winner.png")) &&
                    write_avi(data + QStringLiteral("/anim2021/winner1.avi"), film, FILM_FPS, FILM_QUALITY);
    return ok ? 0 : 1;
}

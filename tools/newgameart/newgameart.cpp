// Draws the backgrounds of the new-game wizard (images/login1a.jpg) and the player entry screen
// (images/login2a.jpg), on the screens' logical 800 x 600 grid.
//
// Remake both from the source folder, after a build:
//   build/test/tools/newgameart/newgameart data
//
// The style of the game's screens: a calm steel-blue sea and sand under a dark slate frame, brass rules,
// DejaVu type. The pages of the wizard and the entry screen are frames laid over the lower half, so that part
// stays quiet; the upper half carries the scene and the title.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

const QColor FRAME(69, 68, 76); // the forms' own back colour
const QColor SLATE(52, 58, 72);
const QColor PANEL(36, 46, 62);
[[maybe_unused]] const QColor SEA(52, 95, 140);
const QColor SEA_DEEP(34, 66, 104);
const QColor SEA_LIGHT(92, 136, 176);
const QColor SKY_HIGH(120, 160, 196);
const QColor SKY_LOW(226, 214, 190);
const QColor SAND(206, 186, 140);
const QColor HULL(58, 52, 56);
const QColor HULL_RED(150, 62, 52);
const QColor BRASS(196, 166, 102);
const QColor BRASS_LIGHT(232, 206, 146);
[[maybe_unused]] const QColor TEXT(228, 232, 236);
[[maybe_unused]] const QColor TEXT_DIM(150, 164, 182);

// Where the scene lies, and the band the pages and buttons sit on.
const QRect SCENE(20, 16, 760, 240);
const int HORIZON = 170;

QFont font(int pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void slate_background(QPainter& p) {
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0, SLATE);
    g.setColorAt(1, FRAME.darker(115));
    p.fillRect(QRect(0, 0, 800, 600), g);
    // A faint chart grid over the whole form.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int x = 0; x <= 800; x += 40)
        p.drawLine(x, 0, x, 600);
    for (int y = 0; y <= 600; y += 40)
        p.drawLine(0, y, 800, y);
}

void waves(QPainter& p, int y, int x0, int x1, double amplitude, double period, const QColor& colour, double width) {
    QPainterPath path;
    path.moveTo(x0, y);
    for (int x = x0; x <= x1; x += 2)
        path.lineTo(x, y + amplitude * std::sin((x - x0) / period * 2 * std::numbers::pi));
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Sky, sun haze, sea and a strip of coast, framed in brass.
void seascape(QPainter& p) {
    p.save();
    p.setClipRect(SCENE);
    QLinearGradient sky(0, SCENE.top(), 0, HORIZON);
    sky.setColorAt(0, SKY_HIGH);
    sky.setColorAt(1, SKY_LOW);
    p.fillRect(QRect(SCENE.left(), SCENE.top(), SCENE.width(), HORIZON - SCENE.top()), sky);
    QRadialGradient sun(QPointF(610, HORIZON - 18), 90);
    sun.setColorAt(0, QColor(255, 240, 210, 200));
    sun.setColorAt(1, QColor(255, 240, 210, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(610, HORIZON - 18), 90, 90);
    // The coast on the left: sand under a low green-grey hill.
    QPainterPath land;
    land.moveTo(SCENE.left(), HORIZON - 34);
    land.cubicTo(90, HORIZON - 46, 150, HORIZON - 20, 230, HORIZON - 6);
    land.lineTo(260, HORIZON);
    land.lineTo(SCENE.left(), HORIZON);
    land.closeSubpath();
    p.setBrush(QColor(134, 146, 92));
    p.drawPath(land);
    p.setBrush(SAND);
    p.drawRect(QRect(SCENE.left(), HORIZON - 6, 250, 6));
    QLinearGradient sea(0, HORIZON, 0, SCENE.bottom());
    sea.setColorAt(0, SEA_LIGHT);
    sea.setColorAt(1, SEA_DEEP);
    p.fillRect(QRect(SCENE.left(), HORIZON, SCENE.width(), SCENE.bottom() - HORIZON + 1), sea);
    for (int i = 0; i < 7; ++i)
        waves(p, HORIZON + 10 + i * 11, SCENE.left() + (i % 2) * 17, SCENE.right(), 1.2 + i * 0.3, 34 + i * 6,
              QColor(214, 226, 234, 70 + i * 12), 1.0);
    p.restore();
    p.setPen(QPen(BRASS, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(SCENE).adjusted(-1, -1, 1, 1));
}

// A container ship seen from the side, bow to the right, its waterline at `y`.
void container_ship(QPainter& p, double x, double y, double s) {
    auto pt = [&](double dx, double dy) { return QPointF(x + dx * s, y + dy * s); };
    QPainterPath hull;
    hull.moveTo(pt(-150, -16));
    hull.lineTo(pt(160, -16));
    hull.lineTo(pt(142, 10));
    hull.lineTo(pt(-140, 10));
    hull.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(HULL);
    p.drawPath(hull);
    p.setBrush(HULL_RED);
    p.drawPolygon(QPolygonF({pt(-141, 4), pt(146, 4), pt(142, 10), pt(-140, 10)}));
    const QColor boxes[] = {QColor(176, 82, 62), QColor(70, 110, 150), QColor(200, 170, 90), QColor(96, 128, 96),
                            QColor(150, 150, 156)};
    for (int bay = 0; bay < 11; ++bay) {
        const int tiers = 2 + (bay * 7 % 3);
        for (int tier = 0; tier < tiers; ++tier) {
            p.setBrush(boxes[(bay * 3 + tier) % 5]);
            p.drawRect(QRectF(pt(-110 + bay * 22, -16 - (tier + 1) * 9), QSizeF(20 * s, 8 * s)));
        }
    }
    // The bridge aft with its funnel.
    p.setBrush(QColor(236, 236, 232));
    p.drawRect(QRectF(pt(-146, -58), QSizeF(30 * s, 42 * s)));
    p.setBrush(SEA_DEEP);
    for (int w = 0; w < 4; ++w)
        p.drawRect(QRectF(pt(-143 + w * 7, -54), QSizeF(5 * s, 4 * s)));
    p.setBrush(HULL);
    p.drawRect(QRectF(pt(-140, -72), QSizeF(12 * s, 14 * s)));
    waves(p, int(y + 11 * s), int(x - 170 * s), int(x + 185 * s), 1.4, 16, QColor(236, 240, 242, 160), 1.2);
}

// Sixteen points, each half dark, half light.
void compass_rose(QPainter& p, QPointF c, double r, const QColor& dark, const QColor& light) {
    p.setPen(QPen(dark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.8, r * 0.8);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
        const double a = (i * 22.5 - 90) * std::numbers::pi / 180;
        const double len = i % 4 == 0 ? r : i % 2 == 0 ? r * 0.62 : r * 0.4;
        const double half = r * (i % 4 == 0 ? 0.11 : 0.08);
        const QPointF tip(c.x() + len * std::cos(a), c.y() + len * std::sin(a));
        const QPointF left(c.x() + half * std::cos(a - std::numbers::pi / 2), c.y() + half * std::sin(a - std::numbers::pi / 2));
        const QPointF right(c.x() + half * std::cos(a + std::numbers::pi / 2), c.y() + half * std::sin(a + std::numbers::pi / 2));
        p.setBrush(dark);
        p.drawPolygon(QPolygonF({c, left, tip}));
        p.setBrush(light);
        p.drawPolygon(QPolygonF({c, tip, right}));
    }
}

// The heading in brass and a line under it, from `x`.
void title(QPainter& p, double x, const QString& heading, const QString& line) {
    p.setFont(font(30, true));
    p.setPen(QColor(20, 30, 44, 120));
    p.drawText(QPointF(x + 2, 58), heading);
    p.setPen(BRASS_LIGHT);
    p.drawText(QPointF(x, 56), heading);
    p.setFont(font(14));
    p.setPen(PANEL);
    p.drawText(QPointF(x + 2, 80), line);
}

// The frame, the sea with a ship at `ship_x` and the compass rose: what both backgrounds share.
void scene(QPainter& p, QImage& image, double ship_x, double ship_scale) {
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    slate_background(p);
    seascape(p);
    container_ship(p, ship_x, HORIZON + 24 + 2 * ship_scale, ship_scale);
    compass_rose(p, QPointF(720, 70), 38, PANEL, BRASS_LIGHT);
}

// The quiet band the page frames lie on, and the strip of the two buttons.
void page_band(QPainter& p, const QRect& band) {
    p.setPen(QPen(BRASS, 1));
    p.setBrush(QColor(36, 46, 62, 150));
    p.drawRoundedRect(QRectF(band).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(QPen(QColor(196, 166, 102, 120), 1));
    p.drawLine(band.left() + 10, 534, band.right() - 10, 534);
}

QImage wizard_background() {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p;
    scene(p, image, 420, 1.0);
    title(p, 42, QStringLiteral("TIDEWICK QZT"), QStringLiteral("A new game: play time, difficulty, options and companies"));
    page_band(p, QRect(30, 280, 742, 300));
    return image;
}

// A chart with a globe on the left, for the contract and the home port.
QImage entry_background() {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p;
    scene(p, image, 560, 0.8);
    // A globe with meridians and parallels above the coast.
    const QPointF centre(150, 112);
    const double r = 58;
    QRadialGradient g(centre - QPointF(20, 20), r * 1.3);
    g.setColorAt(0, SEA_LIGHT.lighter(120));
    g.setColorAt(1, SEA_DEEP);
    p.setPen(QPen(BRASS, 2));
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(232, 206, 146, 150), 1));
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k < 4; ++k)
        p.drawEllipse(centre, r * k / 4.0, r);
    for (int k = -2; k <= 2; ++k) {
        const double y = centre.y() + k * r / 3;
        const double half = std::sqrt(std::max(0.0, r * r - (y - centre.y()) * (y - centre.y())));
        p.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
    }
    title(p, 232, QStringLiteral("Your shipping company"), QStringLiteral("Sign the contract, choose the home port"));
    page_band(p, QRect(30, 258, 620, 322));
    return image;
}

bool save(const QImage& image, const QString& path) {
    if (image.save(path, "JPG", 90))
        return true;
    std::fprintf(stderr, "newgameart: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: newgameart <data folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    QDir(data).mkpath(QStringLiteral("images"));
    return save(wizard_background(), data + QStringLiteral("/images/login1a.jpg")) &&
                   save(entry_background(), data + QStringLiteral("/images/login2a.jpg"))
               ? 0
               : 1;
}

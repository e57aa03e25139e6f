// Draws the sea strip the ship slide sails through, and the mask of the water in front of the ship.
//
// Remake the data set's files from the source folder, after a build:
//   build/test/tools/slidegen/slidegen data/images/slide
// It writes slidebk1.png (954 x 150: sky, a distant coast with a lighthouse, calm sea) and slidebk1_m.png
// (grey: 0 where the ship shows, rising from 200 at the water line to 255 deeper down, where the sea is laid
// over the ship). The strip repeats seamlessly: its right edge continues at its left.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace {

constexpr int WIDTH = 954;
constexpr int HEIGHT = 150;
constexpr double HORIZON = 58;     // row of the horizon
constexpr double SEA_ROW = 93;     // the slide puts a ship's water line on this row
constexpr double MASK_SURFACE = 200;
constexpr double MASK_DEPTH = 22;  // rows below the surface where the sea hides the hull entirely

// Seeded and spelled out, so a remake draws the same strip on any system.
class dice {
public:
    double between(double a, double b) { return a + (b - a) * double(engine_() >> 11) / double(1ULL << 53); }

private:
    std::mt19937_64 engine_{1907};
};

double turn(double x, int cycles, double phase) {
    return std::sin(2 * std::numbers::pi * cycles * x / WIDTH + phase);
}

// The front edge of the water along the strip, whole cycles only so that it joins at the ends.
double surface_row(double x) { return SEA_ROW + 1.1 * turn(x, 9, 0.0) + 0.7 * turn(x, 23, 1.3); }

// Draws `paint` three times, shifted by a strip width each way, so shapes across an edge wrap round.
template <typename Paint> void wrapped(QPainter& p, Paint&& paint) {
    for (int shift : {-WIDTH, 0, WIDTH}) {
        p.save();
        p.translate(shift, 0);
        paint(p);
        p.restore();
    }
}

void draw_sky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, HORIZON);
    sky.setColorAt(0, QColor(118, 166, 208));
    sky.setColorAt(1, QColor(210, 226, 238));
    p.fillRect(QRectF(0, 0, WIDTH, HORIZON + 1), sky);
}

void draw_clouds(QPainter& p, dice& d) {
    for (int c = 0; c < 7; ++c) {
        const double cx = c * WIDTH / 7.0 + d.between(-40, 40);
        const double cy = d.between(12, 36);
        const double size = d.between(0.7, 1.3);
        const int puffs = int(d.between(4, 7));
        QPainterPath cloud;
        cloud.setFillRule(Qt::WindingFill);
        for (int i = 0; i < puffs; ++i) {
            const double w = d.between(22, 40) * size, h = d.between(9, 15) * size;
            cloud.addEllipse(QPointF(cx + d.between(-28, 28) * size, cy + d.between(-4, 3) * size), w / 2, h / 2);
        }
        wrapped(p, [&](QPainter& q) {
            q.fillPath(cloud.translated(0, 3), QColor(170, 190, 210, 70));
            q.fillPath(cloud, QColor(248, 250, 252, 215));
        });
    }
}

struct island {
    double from, to, height;
};
constexpr island ISLANDS[] = {{170, 430, 11}, {640, 760, 6}};
constexpr double LIGHTHOUSE_X = 236;

// Height of an island's ridge above the horizon at column x.
double ridge(const island& i, double x) {
    const double t = (x - i.from) / (i.to - i.from);
    const double bump = 1 + 0.25 * std::sin(t * 17) + 0.15 * std::sin(t * 41 + 1);
    return i.height * std::pow(std::sin(t * std::numbers::pi), 0.6) * bump;
}

// A low hazy headland with a lighthouse, and a smaller island further on.
void draw_coast(QPainter& p) {
    for (const island& i : ISLANDS) {
        QPainterPath land;
        land.moveTo(i.from, HORIZON + 1);
        for (double x = i.from; x <= i.to; x += 2)
            land.lineTo(x, HORIZON + 1 - ridge(i, x));
        land.lineTo(i.to, HORIZON + 1);
        land.closeSubpath();
        p.fillPath(land, QColor(136, 158, 174));
    }
    const double base = HORIZON + 2 - ridge(ISLANDS[0], LIGHTHOUSE_X + 1.5);
    p.fillRect(QRectF(LIGHTHOUSE_X, base - 12, 3, 12), QColor(242, 242, 238));
    p.fillRect(QRectF(LIGHTHOUSE_X, base - 8, 3, 2.5), QColor(186, 62, 50));
    p.fillRect(QRectF(LIGHTHOUSE_X - 0.5, base - 14, 4, 2), QColor(60, 64, 70));
}

void draw_sea(QPainter& p, dice& d) {
    QLinearGradient sea(0, HORIZON, 0, HEIGHT);
    sea.setColorAt(0, QColor(108, 152, 184));
    sea.setColorAt(0.45, QColor(52, 104, 148));
    sea.setColorAt(1, QColor(20, 66, 112));
    p.fillRect(QRectF(0, HORIZON, WIDTH, HEIGHT - HORIZON), sea);
    p.fillRect(QRectF(0, HORIZON, WIDTH, 1), QColor(196, 216, 230));
    // Ripples: short strokes, longer and bolder toward the viewer, a light crest over a darker trough.
    for (double y = HORIZON + 2; y < HEIGHT; y += 2.2) {
        const double near = (y - HORIZON) / (HEIGHT - HORIZON);
        const int count = int(6 + 12 * near);
        for (int i = 0; i < count; ++i) {
            const double x = d.between(0, WIDTH);
            const double length = 3 + 22 * near * d.between(0.6, 1.3);
            const double rise = 0.6 + 1.8 * near;
            QPainterPath crest;
            crest.moveTo(x, y);
            crest.quadTo(x + length / 2, y - rise, x + length, y);
            const int light = int(d.between(40, 100) * (0.6 + 0.4 * near));
            wrapped(p, [&](QPainter& q) {
                q.strokePath(crest.translated(0, 1.2), QPen(QColor(12, 44, 82, 50), 0.8 + near));
                q.strokePath(crest, QPen(QColor(214, 232, 242, light), 0.6 + 0.9 * near));
            });
        }
    }
}

// The water line where the ships sit: a soft crest along the front edge of the water.
void draw_surface(QPainter& p) {
    QPainterPath line;
    line.moveTo(0, surface_row(0));
    for (int x = 1; x <= WIDTH; ++x)
        line.lineTo(x, surface_row(x));
    p.strokePath(line.translated(0, 1.4), QPen(QColor(24, 62, 104, 90), 1.6));
    p.strokePath(line, QPen(QColor(206, 228, 240, 140), 1.1));
}

QImage strip_picture() {
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    dice d;
    draw_sky(p);
    draw_clouds(p, d);
    draw_coast(p);
    draw_sea(p, d);
    draw_surface(p);
    p.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

// Each pixel's opacity is the part of it below the surface times the water's depth there.
QImage strip_mask() {
    QImage mask(WIDTH, HEIGHT, QImage::Format_Grayscale8);
    for (int y = 0; y < HEIGHT; ++y) {
        uchar* row = mask.scanLine(y);
        for (int x = 0; x < WIDTH; ++x) {
            const double surface = surface_row(x + 0.5);
            const double covered = std::clamp(y + 1 - surface, 0.0, 1.0);
            const double depth = std::clamp((y + 0.5 - surface) / MASK_DEPTH, 0.0, 1.0);
            const double opacity = MASK_SURFACE + (255 - MASK_SURFACE) * depth;
            row[x] = uchar(std::nearbyint(opacity * covered));
        }
    }
    return mask;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: slidegen <folder>   (writes slidebk1.png and slidebk1_m.png)\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!strip_picture().save(folder.filePath(QStringLiteral("slidebk1.png"))) ||
        !strip_mask().save(folder.filePath(QStringLiteral("slidebk1_m.png")))) {
        std::fprintf(stderr, "slidegen: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// The sinking screen's underwater layers: water, front, plants and the bubble, with their masks.
#include "event_pictures.h"

#include "palette.h"
#include "sea_drawing.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

using sea::PI;

// Paints the still layers of an underwater scene as opaque images, with a second image as the mask
// of each layer that does not fill its frame. underwater_pictures runs the painters and returns
// their results under file paths. The full-size layers share one 800 by 300 coordinate system,
// with SURFACE and seabed_at as common references, so water, grass and rocks line up when laid
// over one another. In front and plants the same paths go to two painters, one for colour and one
// for coverage, and must stay identical in both.
constexpr int WIDTH = 800, HEIGHT = 300;
constexpr double SURFACE = 112;  // the ship floats with her keel 15 px below row 114
constexpr double SEABED = 282;
constexpr int BUBBLE = 24;

// RGB32 carries no alpha, which is why coverage needs a mask image of its own. QImage leaves new
// pixels uninitialised, so the fill is required.
QImage layer(QColor fill = Qt::black) {
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Row of the sand's edge at x, shared by water and plants so that grass and coral stand on the
// painted bed. The two sines add at most 10 either way, so the result stays between 272 and 292,
// inside the 300 rows; at x = 0 it is 282 + 4 * sin(1.2), about 285.7.
double seabed_at(double x) { return SEABED + 6 * std::sin(x / 53.0) + 4 * std::sin(x / 19.0 + 1.2); }

QImage water() {
    QImage image = layer();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sea::sky(p, QRectF(0, 0, WIDTH, SURFACE), QColor(52, 60, 76), QColor(120, 128, 136));
    QLinearGradient deep(0, SURFACE, 0, HEIGHT);
    deep.setColorAt(0, QColor(40, 110, 140));
    deep.setColorAt(0.5, QColor(18, 64, 100));
    deep.setColorAt(1, QColor(8, 30, 60));
    p.fillRect(QRectF(0, SURFACE, WIDTH, HEIGHT - SURFACE), deep);
    // Light falling in from the surface.
    p.setPen(Qt::NoPen);
    // The rays are painted before the bed, so the sand covers their feet. Ray i starts between 40
    // + 90 * i and 70 + 90 * i and fades from alpha 46 to nothing.
    for (int i = 0; i < 9; ++i) {
        const double x = 40 + i * 90 + 30 * sea::noise(i, 71);
        QLinearGradient ray(x, SURFACE, x + 40, HEIGHT);
        ray.setColorAt(0, QColor(180, 230, 240, 46));
        ray.setColorAt(1, QColor(180, 230, 240, 0));
        p.setBrush(ray);
        p.drawPolygon(QPolygonF({QPointF(x, SURFACE), QPointF(x + 24, SURFACE), QPointF(x + 90, HEIGHT),
                                 QPointF(x + 40, HEIGHT)}));
    }
    QPainterPath bed;
    bed.moveTo(0, HEIGHT);
    // 4 divides 800, so the last step lands exactly on the right edge and the outline closes with
    // a vertical side.
    for (double x = 0; x <= WIDTH; x += 4)
        bed.lineTo(x, seabed_at(x));
    bed.lineTo(WIDTH, HEIGHT);
    bed.closeSubpath();
    p.setBrush(QColor(120, 106, 78));
    p.drawPath(bed);
    for (int i = 0; i < 200; ++i) {
        const double x = sea::noise(i, 72) * WIDTH;
        p.setBrush(QColor(150, 134, 100, 120));
        // The centre lies at least 3 px below the edge, so no speck sticks out into the water.
        p.drawEllipse(QPointF(x, seabed_at(x) + 3 + sea::noise(i, 73) * 14), 1.5, 1);
    }
    return image;
}

// The front: the water's skin over whatever lies in it, and rocks in the foreground. The mask lets the water
// tint what is below the surface and hides what lies behind the rocks.
void front(QImage& picture, QImage& mask) {
    picture = layer();
    mask = layer();
    QPainter p(&picture), m(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    m.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, SURFACE, WIDTH, HEIGHT - SURFACE), QColor(30, 90, 126));
    m.fillRect(QRectF(0, SURFACE + 2, WIDTH, HEIGHT - SURFACE), QColor(70, 70, 70));
    QPainterPath skin;
    skin.moveTo(0, SURFACE + 4);
    for (double x = 0; x <= WIDTH; x += 4)
        skin.lineTo(x, SURFACE + 2 * std::sin(x / 11.0));
    p.setPen(QPen(QColor(220, 236, 240), 3));
    p.drawPath(skin);
    m.setPen(QPen(QColor(200, 200, 200), 3));
    m.drawPath(skin);
    // Rocks stand at x = 20, 80 and 140 on the left and at 640 and 730 on the right, which leaves
    // 195 to 590 clear. The control points lie 40 to 70 px up, but a cubic stays below them: the
    // tops reach about 34 to 49 px.
    for (int r = 0; r < 5; ++r) {
        const double x = r < 3 ? 20 + r * 60 : 640 + (r - 3) * 90;
        QPainterPath rock;
        rock.moveTo(x - 50, HEIGHT);
        rock.cubicTo(x - 40, HEIGHT - 40 - 20 * sea::noise(r, 81), x + 30, HEIGHT - 50 - 20 * sea::noise(r, 82),
                     x + 55, HEIGHT);
        rock.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40 + r * 6, 46, 52));
        p.drawPath(rock);
        m.setPen(Qt::NoPen);
        m.setBrush(Qt::white);
        m.drawPath(rock);
    }
}

// Sea grass and coral along the bottom.
void plants(QImage& picture, QImage& mask) {
    picture = layer();
    mask = layer();
    QPainter p(&picture), m(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    m.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 46; ++i) {
        const double x = sea::noise(i, 91) * WIDTH;
        // Blades are 30 to 100 px tall. With the sand no higher than row 272 the tips stay below
        // row 172, well under the surface at 112.
        const double h = 30 + 70 * sea::noise(i, 92);
        const double lean = (sea::noise(i, 93) - 0.5) * 30;
        QPainterPath blade;
        blade.moveTo(x, seabed_at(x) + 8);
        blade.cubicTo(x + lean, seabed_at(x) - h / 2, x - lean, seabed_at(x) - h * 0.8, x + lean / 2, seabed_at(x) - h);
        const QColor green(40 + int(40 * sea::noise(i, 94)), 110 + int(60 * sea::noise(i, 95)), 70);
        p.setPen(QPen(green, 3 + 3 * sea::noise(i, 96), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(blade);
        // noise gives the same value for the same arguments, so this width equals the one used in
        // the picture; change both together.
        m.setPen(QPen(Qt::white, 3 + 3 * sea::noise(i, 96), Qt::SolidLine, Qt::RoundCap));
        m.drawPath(blade);
    }
    for (int c = 0; c < 8; ++c) {
        const double x = 60 + c * 95 + 30 * sea::noise(c, 97);
        const QColor coral(200, 90 + int(60 * sea::noise(c, 98)), 90);
        for (int k = 0; k < 5; ++k) {
            // Five branches fan out about 20 degrees apart around straight up, which is -PI / 2
            // because y grows downwards.
            const double a = -PI / 2 + (k - 2) * 0.35;
            const QPointF from(x, seabed_at(x) + 4);
            const QPointF to = from + QPointF(std::cos(a), std::sin(a)) * (16 + 10 * sea::noise(c * 5 + k, 99));
            p.setPen(QPen(coral, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(from, to);
            m.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
            m.drawLine(from, to);
        }
    }
}

void bubble(QImage& picture, QImage& mask) {
    picture = QImage(BUBBLE, BUBBLE, QImage::Format_RGB32);
    mask = QImage(BUBBLE, BUBBLE, QImage::Format_RGB32);
    // The colour fills the whole square and the round shape comes from the mask alone, so the soft
    // rim never mixes in a background colour.
    picture.fill(QColor(170, 220, 240));
    mask.fill(Qt::black);
    QPainter p(&picture), m(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    m.setRenderHint(QPainter::Antialiasing);
    const QPointF c(BUBBLE / 2.0, BUBBLE / 2.0);
    QRadialGradient body(c, BUBBLE / 2.0 - 1);
    // Dark grey in the middle and light grey at the rim make the bubble thin inside and firm at
    // its edge.
    body.setColorAt(0, QColor(90, 90, 90));
    body.setColorAt(0.75, QColor(120, 120, 120));
    body.setColorAt(1, QColor(240, 240, 240));
    m.setPen(Qt::NoPen);
    m.setBrush(body);
    m.drawEllipse(c, BUBBLE / 2.0 - 1, BUBBLE / 2.0 - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(c + QPointF(-4, -4), 3, 2.4);
    // The highlight goes into the mask as well, otherwise the grey body would weaken it.
    m.setBrush(Qt::white);
    m.drawEllipse(c + QPointF(-4, -4), 3, 2.4);
}

} // namespace

std::vector<art_picture> underwater_pictures() {
    QImage front_picture, front_mask, plants_picture, plants_mask, bubble_picture, bubble_mask;
    front(front_picture, front_mask);
    plants(plants_picture, plants_mask);
    bubble(bubble_picture, bubble_mask);
    return {
        {QStringLiteral("images/uwasser/wassermix1.png"), water()},
        {QStringLiteral("images/uwasser/frontmix1.png"), front_picture},
        {QStringLiteral("images/uwasser/frontmix1_m.png"), front_mask},
        {QStringLiteral("images/uwasser/pflanzen1.png"), plants_picture},
        {QStringLiteral("images/uwasser/pflanzen1_m.png"), plants_mask},
        {QStringLiteral("images/uwasser/blase1.png"), bubble_picture},
        {QStringLiteral("images/uwasser/blase1_m.png"), bubble_mask},
    };
}

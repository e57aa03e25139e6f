// The backgrounds of the event popup, the storm dialog and the sinking screen.
#include "event_pictures.h"

#include "palette.h"
#include "sea_drawing.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace {

using sea::PI;

// Where the controls lie on the logical grid.
const QRectF POPUP_FILM(20, 40, 400, 300);
const QRectF POPUP_TEXT(488, 40, 293, 532);
const QRectF STORM_FILM(53, 30, 700, 300);
const QRectF STORM_TEXT(20, 332, 320, 256);
const QRectF STORM_GRID(260, 372, 493, 123);
const QRectF SINKING_VIEW(0, 40, 800, 300);

QImage blank() {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(69, 68, 76));
    return image;
}

// The popup: the film's frame upper left, the log's text panel on the right, a ship's wheel below the film.
QImage popup(const QString& title, const std::function<void(QPainter&)>& scene) {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sea::form_background(p, QRectF(0, 0, 800, 600));
    sea::bezel(p, POPUP_FILM);
    p.fillRect(POPUP_FILM, QColor(10, 14, 22));
    if (scene) {
        p.save();
        p.setClipRect(POPUP_FILM);
        p.translate(POPUP_FILM.topLeft());
        scene(p);
        p.restore();
    }
    sea::text_panel(p, POPUP_TEXT.adjusted(-8, -8, 8, 8));
    // The plain background is also the office freight market's, whose lists and buttons cover this corner.
    if (title.isEmpty())
        return image;
    sea::heading(p, QRectF(28, 364, 380, 34), title, 24);
    // A ship's wheel, the emblem of the log.
    const QPointF hub(220, 462);
    p.setPen(QPen(art::BRASS, 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(hub, 46, 46);
    for (int k = 0; k < 8; ++k) {
        const double a = k * PI / 4;
        p.drawLine(hub + QPointF(std::cos(a), std::sin(a)) * 12, hub + QPointF(std::cos(a), std::sin(a)) * 62);
    }
    p.setBrush(art::BRASS);
    p.drawEllipse(hub, 10, 10);
    return image;
}

// Rats: a rope to the quay with a rat guard, and rats running along it.
void rats_scene(QPainter& p) {
    sea::sky(p, QRectF(0, 0, 400, 300), QColor(40, 44, 58), QColor(90, 86, 80));
    p.fillRect(QRectF(0, 220, 400, 80), QColor(60, 56, 52));
    p.setPen(QPen(QColor(170, 150, 110), 5));
    p.drawLine(QPointF(0, 60), QPointF(400, 210));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 180, 186));
    QPainterPath guard;
    guard.addEllipse(QPointF(200, 135), 10, 42);
    p.drawPath(guard);
    for (int i = 0; i < 3; ++i) {
        const QPointF c(90 + i * 130 + (i == 1 ? 50 : 0), 60 + (90 + i * 130 + (i == 1 ? 50 : 0)) * 150.0 / 400 - 10);
        p.setBrush(QColor(34, 30, 30));
        p.drawEllipse(c, 16, 8);
        p.drawEllipse(c + QPointF(15, -2), 7, 5);
        p.setPen(QPen(QColor(34, 30, 30), 2));
        p.drawLine(c + QPointF(-14, 2), c + QPointF(-36, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 60, 40));
        p.drawEllipse(c + QPointF(19, -3), 1.4, 1.4);
    }
}

// Epidemic: the yellow quarantine flag flying over a ship at anchor.
void epidemic_scene(QPainter& p) {
    sea::sky(p, QRectF(0, 0, 400, 170), QColor(120, 150, 176), QColor(210, 210, 200));
    sea::swell(p, QRectF(0, 170, 400, 130), QColor(40, 80, 100), QColor(100, 130, 144), 2, 0.2);
    sea::freighter(p, 60, 220, 260, 0, QColor(50, 48, 52));
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawLine(QPointF(140, 160), QPointF(140, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 210, 40));
    QPainterPath flag;
    flag.moveTo(140, 44);
    flag.quadTo(180, 36, 210, 50);
    flag.lineTo(210, 94);
    flag.quadTo(180, 80, 140, 88);
    flag.closeSubpath();
    p.drawPath(flag);
}

// Ice: a ship among floes, icebergs behind.
void ice_scene(QPainter& p) {
    sea::sky(p, QRectF(0, 0, 400, 150), QColor(150, 180, 210), QColor(230, 236, 240));
    sea::swell(p, QRectF(0, 150, 400, 150), QColor(30, 60, 84), QColor(90, 120, 140), 2, 0.5);
    p.setPen(Qt::NoPen);
    const QPolygonF berg1({QPointF(20, 150), QPointF(70, 70), QPointF(110, 96), QPointF(150, 150)});
    const QPolygonF berg2({QPointF(250, 150), QPointF(300, 90), QPointF(330, 110), QPointF(380, 150)});
    p.setBrush(QColor(236, 244, 250));
    p.drawPolygon(berg1);
    p.drawPolygon(berg2);
    p.setBrush(QColor(180, 204, 224));
    p.drawPolygon(QPolygonF({QPointF(70, 70), QPointF(110, 96), QPointF(150, 150), QPointF(90, 150)}));
    sea::freighter(p, 110, 230, 190, -2, QColor(60, 50, 52));
    for (int i = 0; i < 16; ++i) {
        p.setBrush(QColor(226, 236, 244));
        p.drawEllipse(QPointF(sea::noise(i, 51) * 400, 200 + sea::noise(i, 52) * 90), 14 + 16 * sea::noise(i, 53),
                      4 + 4 * sea::noise(i, 54));
    }
}

// Reef: breakers over a coral reef, the ship hard on it.
void reef_scene(QPainter& p) {
    sea::sky(p, QRectF(0, 0, 400, 140), QColor(70, 130, 190), QColor(200, 220, 230));
    sea::swell(p, QRectF(0, 140, 400, 160), QColor(20, 110, 130), QColor(70, 160, 170), 3, 0.4);
    sea::freighter(p, 70, 210, 220, 5, QColor(50, 44, 48));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor(150 + int(60 * sea::noise(i, 61)), 110, 90));
        p.drawEllipse(QPointF(sea::noise(i, 62) * 400, 228 + sea::noise(i, 63) * 20), 8 + 8 * sea::noise(i, 64), 4);
    }
    for (int i = 0; i < 24; ++i) {
        p.setBrush(QColor(250, 252, 252, 180));
        p.drawEllipse(QPointF(sea::noise(i, 65) * 400, 220 + sea::noise(i, 66) * 12), 12, 4);
    }
}

// Shoal: the ship aground on a sandbank at low water, heeled a little.
void shoal_scene(QPainter& p) {
    sea::sky(p, QRectF(0, 0, 400, 150), QColor(100, 140, 180), QColor(220, 214, 196));
    sea::swell(p, QRectF(0, 150, 400, 150), QColor(60, 110, 120), QColor(120, 150, 150), 1.5, 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(art::SAND);
    QPainterPath bank;
    bank.moveTo(0, 240);
    bank.quadTo(200, 196, 400, 236);
    bank.lineTo(400, 300);
    bank.lineTo(0, 300);
    bank.closeSubpath();
    p.drawPath(bank);
    sea::freighter(p, 90, 222, 220, -6, QColor(56, 50, 52));
}

QImage storm_dialog() {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sea::form_background(p, QRectF(0, 0, 800, 600));
    sea::bezel(p, STORM_FILM);
    p.fillRect(STORM_FILM, QColor(16, 20, 28));
    sea::text_panel(p, STORM_TEXT.adjusted(-6, -2, 6, 6));
    sea::text_panel(p, STORM_GRID.adjusted(-4, -4, 4, 4));
    sea::heading(p, QRectF(360, 500, 400, 34), QStringLiteral("Storm warning"), 24);
    // Beaufort scale 8 to 12, the storm's force as the sailors count it.
    for (int f = 8; f <= 12; ++f) {
        const QRectF box(560 + (f - 8) * 38, 344, 32, 20);
        p.setPen(QPen(art::BRASS, 1));
        p.setBrush(QColor(180 + (f - 8) * 15, 120 - (f - 8) * 20, 60, 200));
        p.drawRect(box);
        p.setFont(art::font(11, true));
        p.setPen(art::TEXT);
        p.drawText(box, Qt::AlignCenter, QString::number(f));
    }
    return image;
}

QImage sinking_screen() {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sea::form_background(p, QRectF(0, 0, 800, 600));
    p.fillRect(SINKING_VIEW, QColor(10, 30, 60));
    p.setPen(QPen(art::BRASS, 2));
    p.drawLine(QPointF(0, 38), QPointF(800, 38));
    p.drawLine(QPointF(0, 342), QPointF(800, 342));
    // A brass plaque with an anchor and a wreath.
    const QRectF plaque(230, 368, 340, 150);
    QLinearGradient metal(plaque.topLeft(), plaque.bottomLeft());
    metal.setColorAt(0, art::BRASS_LIGHT);
    metal.setColorAt(1, art::BRASS.darker(130));
    p.setPen(QPen(art::BRASS.darker(160), 2));
    p.setBrush(metal);
    p.drawRoundedRect(plaque, 10, 10);
    p.setPen(QPen(QColor(70, 52, 24), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF a(400, 400);
    p.drawLine(a, a + QPointF(0, 80));
    p.drawLine(a + QPointF(-22, 20), a + QPointF(22, 20));
    p.drawArc(QRectF(a.x() - 34, a.y() + 40, 68, 50), 200 * 16, 140 * 16);
    p.drawEllipse(a - QPointF(0, 8), 7, 7);
    for (int side : {-1, 1})
        for (int k = 0; k < 7; ++k) {
            const double ang = PI / 2 + side * (0.4 + k * 0.28);
            const QPointF leaf = a + QPointF(40 + side * 0, 46) + QPointF(std::cos(ang) * 66, std::sin(ang) * 52) -
                                 QPointF(40, 0);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 52, 24));
            p.drawEllipse(leaf, 6, 3);
        }
    sea::heading(p, QRectF(20, 4, 500, 30), QStringLiteral("Lost at sea"), 22);
    return image;
}

} // namespace

std::vector<art_picture> screen_pictures() {
    return {
        {QStringLiteral("images/event.jpg"), popup(QString(), {})},
        {QStringLiteral("images/rats.jpg"), popup(QStringLiteral("Rats on board"), rats_scene)},
        {QStringLiteral("images/epid1.jpg"), popup(QStringLiteral("Quarantine"), epidemic_scene)},
        {QStringLiteral("images/ice1.jpg"), popup(QStringLiteral("Caught in the ice"), ice_scene)},
        {QStringLiteral("images/reef1.jpg"), popup(QStringLiteral("On the reef"), reef_scene)},
        {QStringLiteral("images/shoal1.jpg"), popup(QStringLiteral("Aground"), shoal_scene)},
        {QStringLiteral("images/sturm.jpg"), storm_dialog()},
        {QStringLiteral("images/unter.jpg"), sinking_screen()},
    };
}

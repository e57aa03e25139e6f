// The options screen's pictures, laid out on the screen's logical 800 x 600 grid.
#include "pictures.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Where the screen's hot spots lie; the pictures of a hot spot have its rectangle's size.
const QRect OK_BUTTON(21, 533, 124, 35);
const QRect CANCEL_BUTTON(166, 533, 123, 35);
// The index ties each rectangle to its entry in ROW_LABELS, ROW_STEMS and ROW_MARKS, so keep all
// four in the same order. The first two rectangles share one pixel line; row() draws its strip 2
// pixels inside, so the strips do not touch.
const QRect ROWS[] = {QRect(57, 83, 290, 36), QRect(57, 118, 290, 36), QRect(57, 154, 290, 36),
                      QRect(57, 191, 290, 36)};
const QRect REAL_SHIP_SWITCH(4, 264, 151, 167);
const QRect STOCK_SWITCH(298, 264, 151, 167);
const QRect CLIP(538, -1, 262, 575);

const char* const ROW_LABELS[] = {"no ship simulation", "2D ship simulation", "3D ship simulation",
                                  "3D II ship simulation"};
// Stems name the hover pictures and marks the chosen ones. They differ only in the capital of
// "No-sim", which matters where file names are case-sensitive, so the two lists cannot be merged.
const char* const ROW_STEMS[] = {"No-sim", "2dsim", "3dsim", "3dsim2"};
const char* const ROW_MARKS[] = {"no-sim", "2dsim", "3dsim", "3dsim2"};

// Only button() has a drawing for pressed; rows and switches get their lasting state through a
// separate bool.
enum class look { plain, hover, pressed };

// The piece of the background under a hot spot, so a state picture sits seamlessly on it.
QImage cut(const QImage& background, const QRect& r) { return background.copy(r); }

// The gradient's centre is moved up and left by a third of the radius, which makes the disc look
// domed and lit from that side.
void lamp(QPainter& p, QPointF centre, double radius, bool lit) {
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    const QColor c = lit ? art::LAMP_ON : art::LAMP_OFF;
    g.setColorAt(0, c.lighter(lit ? 160 : 120));
    g.setColorAt(1, c.darker(140));
    p.setPen(QPen(art::BRASS, 1.5));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    // The halo fades out at 2.6 radii. For a row's lamp of 7 that is 18.2 pixels, about half the
    // row's height of 36, so it ends near the edge of the cut picture without a visible cut.
    if (lit) {
        QRadialGradient halo(centre, radius * 2.6);
        halo.setColorAt(0, QColor(122, 214, 150, 90));
        halo.setColorAt(1, QColor(122, 214, 150, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(centre, radius * 2.6, radius * 2.6);
    }
}

// A push button with a brass rim; the label stays put, the face darkens when pressed.
void button(QPainter& p, QRectF r, const QString& label, look state) {
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    // lighter(100) returns the colour unchanged, so one expression serves plain and hover. Pressed
    // puts the dark colour on top, so the face looks sunken.
    const QColor top = state == look::pressed ? art::PANEL_DARK : art::PANEL_EDGE.lighter(state == look::hover ? 125 : 100);
    const QColor bottom = state == look::pressed ? art::PANEL : art::PANEL;
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    p.setPen(QPen(state == look::plain ? art::BRASS : art::BRASS_LIGHT, 2));
    p.setBrush(face);
    // The inset keeps the whole 2-pixel rim inside the rectangle; on the edge itself half of it
    // would be clipped in a picture of just this size.
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 7, 7);
    p.setFont(art::font(15, true));
    p.setPen(state == look::plain ? art::TEXT : QColor(255, 248, 228));
    // Pressed moves the label one pixel right and down.
    p.drawText(r.translated(state == look::pressed ? 1 : 0, state == look::pressed ? 1 : 0), Qt::AlignCenter, label);
}

// A manoeuvre-mode row: a lamp and the mode's name on a strip; the chosen row's lamp is lit.
void row(QPainter& p, QRectF r, const QString& label, look state, bool chosen) {
    QLinearGradient strip(r.topLeft(), r.bottomLeft());
    // A percentage for QColor::lighter, 10 more at the top and 10 less at the bottom: 110 and 90
    // when plain, where 90 darkens, and 155 and 135 under the pointer.
    const int lift = state == look::hover ? 145 : 100;
    strip.setColorAt(0, art::PANEL.lighter(lift + 10));
    strip.setColorAt(1, art::PANEL.lighter(lift - 10));
    // Chosen is tested before hover, so a chosen row keeps its bright, thicker rim in either look.
    p.setPen(QPen(chosen ? art::BRASS_LIGHT : (state == look::hover ? art::BRASS : art::PANEL_EDGE), chosen ? 2 : 1.5));
    p.setBrush(strip);
    p.drawRoundedRect(r.adjusted(1, 2, -1, -2), 6, 6);
    lamp(p, QPointF(r.left() + 20, r.center().y()), 7, chosen);
    p.setFont(art::font(14, chosen));
    p.setPen(chosen || state == look::hover ? QColor(255, 248, 228) : art::TEXT);
    p.drawText(r.adjusted(40, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
}

// The ship's hull in a swell, for the real-ship-behaviour switch.
void hull_icon(QPainter& p, QPointF at) {
    // Points are offsets from `at`, so the icon can be placed anywhere without changing its shape.
    QPainterPath hull;
    hull.moveTo(at + QPointF(-36, -8));
    hull.lineTo(at + QPointF(34, -8));
    hull.quadTo(at + QPointF(30, 8), at + QPointF(22, 10));
    hull.lineTo(at + QPointF(-30, 10));
    hull.closeSubpath();
    p.setPen(QPen(art::PANEL_EDGE, 1));
    p.setBrush(art::HULL_RED);
    p.drawPath(hull);
    p.setBrush(QColor(232, 230, 222));
    p.drawRect(QRectF(at.x() - 30, at.y() - 22, 14, 14));
    p.setPen(QPen(art::SEA_LIGHT, 2.5));
    // The swell is an open path and drawPath fills such paths too; without this it would be filled
    // with the deckhouse colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath swell;
    for (int x = -44; x <= 44; ++x) {
        const QPointF q = at + QPointF(x, 12 + 3 * std::sin(x * 0.2));
        // The first point has to move, because a new path starts at (0, 0) and lineTo would draw a
        // line from there.
        x == -44 ? swell.moveTo(q) : swell.lineTo(q);
    }
    p.drawPath(swell);
    p.setPen(QPen(art::BRASS_LIGHT, 2));
    p.drawLine(at + QPointF(-44, -28), at + QPointF(-20, -28)); // the wind
    p.drawLine(at + QPointF(-26, -32), at + QPointF(-20, -28));
    p.drawLine(at + QPointF(-26, -24), at + QPointF(-20, -28));
}

// A rising price line, for the stock-market switch.
void chart_icon(QPainter& p, QPointF at) {
    p.setPen(QPen(art::PANEL_EDGE, 1));
    // Clears the panel's face gradient left by switch_panel, which would otherwise fill the area
    // under the price line.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i)
        p.drawLine(at + QPointF(-40, -24 + i * 14), at + QPointF(40, -24 + i * 14));
    const QPointF points[] = {{-40, 16}, {-24, 6}, {-12, 10}, {2, -4}, {16, -2}, {28, -16}, {40, -22}};
    QPainterPath line;
    line.moveTo(at + points[0]);
    for (const QPointF& q : points)
        line.lineTo(at + q);
    p.setPen(QPen(art::LAMP_ON, 2.5));
    p.drawPath(line);
}

// A switch panel: its name, its picture and a lever with a lamp showing on or off.
void switch_panel(QPainter& p, QRectF r, const QString& title, bool stock, bool on, look state) {
    p.setPen(QPen(state == look::hover ? art::BRASS_LIGHT : art::BRASS, state == look::hover ? 2.5 : 1.5));
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, art::PANEL.lighter(state == look::hover ? 125 : 110));
    face.setColorAt(1, art::PANEL_DARK);
    p.setBrush(face);
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 9, 9);
    p.setFont(art::font(13, true));
    p.setPen(art::TEXT);
    p.drawText(QRectF(r.left() + 6, r.top() + 8, r.width() - 12, 36), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               title);
    // The icons reach from 32 above this point to 18 below, so from 52 to 102 in a panel 167 high.
    // That fits between the title box, which ends at 44, and the lever's slot, which starts at
    // 109.
    const QPointF icon(r.center().x(), r.top() + 84);
    stock ? chart_icon(p, icon) : hull_icon(p, icon);
    // The lever: up for on, down for off, in a slot beside the lamp.
    const QRectF slot(r.left() + 34, r.bottom() - 58, 14, 44);
    p.setPen(QPen(art::PANEL_EDGE, 1));
    p.setBrush(art::PANEL_DARK);
    p.drawRoundedRect(slot, 6, 6);
    // The inset equals the knob's radius of 9, so the knob stops flush with the slot's end: 118
    // from the panel's top when on, 144 when off.
    const double knob_y = on ? slot.top() + 9 : slot.bottom() - 9;
    QRadialGradient knob(QPointF(slot.center().x() - 3, knob_y - 3), 12);
    knob.setColorAt(0, art::BRASS_LIGHT);
    knob.setColorAt(1, art::BRASS.darker(130));
    p.setBrush(knob);
    p.setPen(QPen(art::PANEL_DARK, 1));
    p.drawEllipse(QPointF(slot.center().x(), knob_y), 9, 9);
    lamp(p, QPointF(r.left() + 84, r.bottom() - 36), 9, on);
    p.setFont(art::font(13, true));
    p.setPen(on ? art::LAMP_ON : art::TEXT_DIM);
    p.drawText(QRectF(r.left() + 98, r.bottom() - 46, 44, 20), Qt::AlignVCenter | Qt::AlignLeft,
               on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// A faint compass rose and chart grid behind the panels.
void chart_backdrop(QPainter& p) {
    QLinearGradient back(0, 0, 0, 600);
    back.setColorAt(0, QColor(40, 54, 74));
    back.setColorAt(1, QColor(24, 32, 46));
    p.fillRect(QRect(0, 0, 800, 600), back);
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    // The grid can stop at 540 because the clip's dark frame is painted later over everything from
    // about 538 rightwards.
    for (int x = 0; x < 540; x += 36)
        p.drawLine(x, 0, x, 600);
    for (int y = 0; y < 600; y += 36)
        p.drawLine(0, y, 540, y);
    // Lies in the gap between the two switch panels, which are drawn afterwards and cover any ray
    // that reaches them.
    const QPointF rose(222, 470);
    p.setPen(QPen(QColor(196, 166, 102, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(rose, 58, 58);
    p.drawEllipse(rose, 44, 44);
    for (int k = 0; k < 16; ++k) {
        const double a = k * std::numbers::pi / 8;
        // Sixteen rays 22.5 degrees apart: the four main points get 70, the four diagonals 52 and
        // the eight between them 40.
        const double len = k % 4 == 0 ? 70 : (k % 2 == 0 ? 52 : 40);
        p.drawLine(rose, rose + QPointF(std::sin(a), -std::cos(a)) * len);
    }
}

// Draws the whole screen at rest: no row chosen, both switches off, buttons plain.
// options_pictures() cuts its pieces from this image, so each control here must use the same
// rectangle, label and drawing function as its state pictures.
QImage background() {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    chart_backdrop(p);
    p.setFont(art::font(26, true));
    p.setPen(art::BRASS_LIGHT);
    p.drawText(QRect(24, 14, 480, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Options"));
    p.setFont(art::font(13));
    p.setPen(art::TEXT_DIM);
    p.drawText(QRect(57, 58, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("manoeuvres in harbour"));
    for (int i = 0; i < 4; ++i)
        row(p, ROWS[i], QString::fromLatin1(ROW_LABELS[i]), look::plain, false);
    // Uses the font and pen left by the last row(), so a change there also changes this heading.
    p.drawText(QRect(8, 240, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("simulation and market"));
    switch_panel(p, REAL_SHIP_SWITCH, QStringLiteral("real ship behaviour (expert)"), false, false, look::plain);
    switch_panel(p, STOCK_SWITCH, QStringLiteral("stock market"), true, false, look::plain);
    button(p, OK_BUTTON, QStringLiteral("OK"), look::plain);
    button(p, CANCEL_BUTTON, QStringLiteral("CANCEL"), look::plain);
    // The clip's frame on the right.
    p.setPen(QPen(art::BRASS, 2));
    p.setBrush(art::PANEL_DARK);
    // Moves the top from -1 to 0 and the left edge to 537. The 2-pixel pen then covers 536 to 538,
    // which puts the brass line just left of the clip's area.
    p.drawRect(QRectF(CLIP).adjusted(-1, 1, 0, 0));
    p.end();
    return image;
}

// The path is relative; the data folder is passed separately to write_named_pictures.
QString option_name(const QString& file) { return QStringLiteral("images/btn_option/") + file; }

} // namespace

// Returns 21 pictures: the background, two for each button, two for each row and four for each
// switch. All are cut from one background, so that has to be drawn first.
std::vector<named_picture> options_pictures() {
    std::vector<named_picture> pictures;
    const QImage back = background();
    pictures.push_back({QStringLiteral("images/options_screen.jpg"), back});

    // The copied piece has its own origin, so `draw` gets a rectangle of the same size at (0, 0)
    // instead of the hot spot's place on the screen. The piece already shows the control at rest,
    // and the new state is painted over it; its opaque face hides the old label. `draw` runs
    // before this returns, so callers may capture loop variables by reference.
    auto draw_on = [&](const QRect& r, const std::function<void(QPainter&, QRectF)>& draw) {
        QImage image = cut(back, r);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QRectF(0, 0, r.width(), r.height()));
        // Painting has to end before the return, which may move the image while the painter still
        // exists.
        p.end();
        return image;
    };

    const std::pair<QRect, QString> buttons[] = {{OK_BUTTON, QStringLiteral("OK")}, {CANCEL_BUTTON, QStringLiteral("CANCEL")}};
    for (const auto& [rect, label] : buttons) {
        // `label = label` makes a named copy, since C++17 does not let a lambda capture a
        // structured binding directly. There is no plain picture because the background already
        // shows that look.
        pictures.push_back({option_name(QStringLiteral("BTN-%1-OVR.png").arg(label)),
                            draw_on(rect, [&, label = label](QPainter& p, QRectF r) { button(p, r, label, look::hover); })});
        pictures.push_back({option_name(QStringLiteral("BTN-%1-DWN.png").arg(label)),
                            draw_on(rect, [&, label = label](QPainter& p, QRectF r) { button(p, r, label, look::pressed); })});
    }
    for (int i = 0; i < 4; ++i) {
        const QString label = QString::fromLatin1(ROW_LABELS[i]);
        // Row 3 gives BTN-3dsim2-OVR.png. Hover is drawn unchosen and chosen without hover, so no
        // picture combines the two.
        pictures.push_back({option_name(QStringLiteral("BTN-%1-OVR.png").arg(QLatin1String(ROW_STEMS[i]))),
                            draw_on(ROWS[i], [&](QPainter& p, QRectF r) { row(p, r, label, look::hover, false); })});
        pictures.push_back({option_name(QStringLiteral("BTN-%1-dwn.png").arg(QLatin1String(ROW_MARKS[i]))),
                            draw_on(ROWS[i], [&](QPainter& p, QRectF r) { row(p, r, label, look::plain, true); })});
    }
    // File names are written out in full because their capitals follow no single pattern: RealShip
    // and Realship, OFF and Off.
    struct switch_files {
        QRect rect;
        QString title;
        bool stock;
        QString hover_on, hover_off, shown_on, shown_off;
    };
    // The titles repeat those in background(); change both together, or the label will differ
    // between the screen and its state pictures.
    const switch_files switches[] = {
        {REAL_SHIP_SWITCH, QStringLiteral("real ship behaviour (expert)"), false, QStringLiteral("BTN-RealShip-On-OVR.png"),
         QStringLiteral("BTN-RealShip-Off-OVR.png"), QStringLiteral("BTN-Realship-On-dwn.png"),
         QStringLiteral("BTN-Realship-Off-dwn.png")},
        {STOCK_SWITCH, QStringLiteral("stock market"), true, QStringLiteral("BTN-3DStockb-On-OVR.png"),
         QStringLiteral("BTN-3DStockb-OFF-OVR.png"), QStringLiteral("BTN-3DStockb-On-dwn.png"),
         QStringLiteral("BTN-3DStockb-Off-dwn.png")}};
    for (const switch_files& s : switches) {
        // Each pass adds a hover and a plain picture, so a switch gets all four combinations of
        // lever and look, including the off state the background already shows.
        for (const bool on : {true, false}) {
            pictures.push_back({option_name(on ? s.hover_on : s.hover_off), draw_on(s.rect, [&](QPainter& p, QRectF r) {
                                    switch_panel(p, r, s.title, s.stock, on, look::hover);
                                })});
            pictures.push_back({option_name(on ? s.shown_on : s.shown_off), draw_on(s.rect, [&](QPainter& p, QRectF r) {
                                    switch_panel(p, r, s.title, s.stock, on, look::plain);
                                })});
        }
    }
    return pictures;
}

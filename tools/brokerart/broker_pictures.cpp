// The ship broker's pictures, laid out on the screen's logical 800 x 600 grid where its controls and hot spots lie.
#include "broker_pictures.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Paints the broker's full-screen backgrounds, and the small pictures that show their buttons
// hovered or pressed. broker_pictures() drives it all: it renders the 800 x 600 backgrounds with
// every button in its plain look, then state_picture() cuts a button's rectangle out of a
// background and the same drawing function repaints it there in another look. The rectangles below
// serve both steps, so a cut-out fits its place to the pixel. Each background starts with
// backdrop(), since a new QImage holds undefined pixels. The results are returned in memory, each
// with its path.
enum class look { plain, hover, pressed };

// The elevator's buttons: the hot spots' rectangles, and what each plate says.
struct floor_plate {
    // The whole hot spot in screen coordinates; floor_button() draws the plate a little smaller.
    QRect rect;
    // Compared with "EXIT" in floor_button(), which then draws a wider badge with smaller type.
    const char* badge;
    const char* title;
    const char* subtitle;
};
// The order matters: broker_pictures() numbers the button files by position, so EXIT becomes
// BTN-10. The tops are 42 to 45 apart and the height is 48, so neighbouring hot spots overlap by 3
// to 6 pixels.
const floor_plate FLOORS[] = {
    {QRect(20, 67, 471, 48), "1", "Liners", "passenger ships, ferries and cruise liners up to 8 years"},
    {QRect(20, 112, 471, 48), "2", "Tankers", "crude, product and gas tankers up to 8 years"},
    {QRect(20, 157, 471, 48), "3", "New cargo ships", "container ships, bulk carriers and freighters up to 8 years"},
    {QRect(20, 200, 471, 48), "4", "Special ships", "tugs, icebreakers, research and heavy-lift ships"},
    {QRect(20, 244, 471, 48), "5", "Pre-owned ships", "every kind, 8 to 13 years old"},
    {QRect(20, 287, 471, 48), "6", "Low-cost ships", "every kind, 13 years and older, cash only"},
    {QRect(20, 330, 471, 48), "7", "Consultation", "how the broker does business"},
    {QRect(20, 372, 471, 48), "8", "Equipment", "protection against pirates for your ships"},
    {QRect(20, 416, 471, 48), "9", "Sell your ships", "the broker's offer for your own ships"},
    {QRect(20, 461, 471, 48), "EXIT", "Leave the building", "back to the world map"},
};

// The offer panel's controls and buttons.
const QRect LIST_BOX(13, 84, 146, 187);
// List, film and slide rectangles are the clear area inside; window_frame() paints its brass
// outside them.
const QRect FILM(13, 288, 145, 232);
const QRect SLIDE(196, 72, 477, 150);
const QRect DATA_CARD(200, 250, 226, 258);
const QRect REMARKS_CARD(428, 250, 362, 166);
const QRect PRICE_CARD(428, 418, 362, 92);
// Both owner plates end at x = 796 and start to the right of the title's text box, which reaches
// 464 at most.
const QRect OWNER_PLATE_PANEL(574, 3, 222, 48);
const QRect OWNER_PLATE_FLOOR(488, 28, 308, 50);
// At 149 pixels this is the one button that push_button() treats as narrow.
const QRect ELEVATOR_BUTTON(12, 526, 149, 51);
const QRect BUY_BUTTON(193, 516, 357, 41);
const QRect INVOICE_SHEET(200, 250, 410, 218);
// Confirm and cancel touch at y = 512; the inset of 2 in push_button() leaves a gap of 4 between
// their plates.
const QRect CONFIRM_BUTTON(212, 472, 386, 40);
const QRect CANCEL_BUTTON(212, 512, 386, 39);

// copy() makes a deep copy, so painting on the piece leaves the background as it was.
QImage cut(const QImage& background, const QRect& r) { return background.copy(r); }

// Covers the whole picture, so it has to come before everything else.
void backdrop(QPainter& p) {
    QLinearGradient back(0, 0, 0, 600);
    back.setColorAt(0, QColor(40, 54, 74));
    back.setColorAt(1, QColor(24, 32, 46));
    p.fillRect(QRect(0, 0, 800, 600), back);
    p.setPen(QPen(QColor(255, 255, 255, 12), 1));
    for (int x = 0; x < 800; x += 36)
        p.drawLine(x, 0, x, 600);
    for (int y = 0; y < 600; y += 36)
        p.drawLine(0, y, 800, y);
}

void title(QPainter& p, const QString& subtitle, int x = 24) {
    p.setFont(art::font(24, true));
    p.setPen(art::BRASS_LIGHT);
    p.drawText(QRect(x, 10, 440, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ship Broker"));
    p.setFont(art::font(12));
    p.setPen(art::TEXT_DIM);
    p.drawText(QRect(x + 2, 40, 440, 18), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
}

// A sunken panel that a control or text lies on.
void card(QPainter& p, const QRectF& r, const QString& caption = {}) {
    p.setPen(QPen(art::PANEL_EDGE, 1.2));
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    // Not quite opaque, so the backdrop's grid still shows faintly through the card.
    face.setColorAt(0, QColor(30, 40, 56, 235));
    face.setColorAt(1, QColor(22, 28, 40, 235));
    p.setBrush(face);
    p.drawRoundedRect(r, 8, 8);
    if (!caption.isEmpty()) {
        p.setFont(art::font(11, true));
        p.setPen(art::BRASS);
        p.drawText(r.adjusted(8, 4, -8, 0), Qt::AlignLeft | Qt::AlignTop, caption);
    }
}

// A brass frame around a window the screen fills (list, film, slide).
void window_frame(QPainter& p, const QRect& r, const QString& caption = {}) {
    p.setPen(QPen(art::BRASS, 2));
    p.setBrush(art::PANEL_DARK);
    // The outline lies 3 pixels outside r and its pen is 2 wide, so the brass covers 2 to 4 pixels
    // beyond the edge and none of the window itself.
    p.drawRoundedRect(QRectF(r).adjusted(-3, -3, 3, 3), 4, 4);
    if (!caption.isEmpty()) {
        p.setFont(art::font(11, true));
        p.setPen(art::TEXT_DIM);
        // The extra 40 pixels let a caption run on past a narrow window such as the 146 wide list.
        p.drawText(QRect(r.left(), r.top() - 21, r.width() + 40, 16), Qt::AlignLeft | Qt::AlignVCenter, caption);
    }
}

void lamp(QPainter& p, QPointF centre, double radius, const QColor& colour, bool lit) {
    // The bright spot sits up and to the left of the centre, which makes the lamp look round.
    QRadialGradient g(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    // An unlit lamp ignores the colour it was given.
    const QColor c = lit ? colour : art::LAMP_OFF;
    g.setColorAt(0, c.lighter(lit ? 160 : 120));
    g.setColorAt(1, c.darker(140));
    p.setPen(QPen(art::BRASS, 1.2));
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

// The face of a push plate in one of its looks; pressed plates sink by a pixel.
QLinearGradient plate_face(const QRectF& r, look state) {
    // The gradient is fixed to the coordinates of r, so it suits only a plate drawn at that same
    // rectangle.
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    // Darker at the top than a raised plate, which is what makes it look pushed in.
    if (state == look::pressed) {
        face.setColorAt(0, art::PANEL_DARK);
        face.setColorAt(1, art::PANEL);
    } else {
        // Percent for QColor::lighter(): 100 leaves a colour unchanged, 135 makes it 35 percent
        // brighter.
        const int lift = state == look::hover ? 135 : 100;
        face.setColorAt(0, art::PANEL_EDGE.lighter(lift));
        face.setColorAt(1, art::PANEL.lighter(lift));
    }
    return face;
}

// The pen is centred on the plate's edge, so up to 1.1 pixels of the rim lie outside it. The
// insets in floor_button() and push_button() leave room for that within a cut-out.
QPen plate_rim(look state) { return QPen(state == look::plain ? art::BRASS : art::BRASS_LIGHT, state == look::plain ? 1.5 : 2.2); }

QColor plate_text(look state) { return state == look::plain ? art::TEXT : QColor(255, 248, 228); }

// An elevator button: a numbered badge, the floor's name and what it offers.
void floor_button(QPainter& p, const QRectF& hot, const floor_plate& f, look state) {
    // Taking 4 pixels off top and bottom makes the plates 40 tall, so they stay apart although the
    // hot spots overlap. The tightest pair, floors 7 and 8, runs from 334 to 374 and from 376 to
    // 416.
    const QRectF r = hot.adjusted(2, 4, -2, -4);
    // Only the badge and the texts move when pressed; plate and lamp keep their place.
    const double sink = state == look::pressed ? 1 : 0;
    p.setPen(plate_rim(state));
    p.setBrush(plate_face(r, state));
    p.drawRoundedRect(r, 8, 8);
    const QPointF badge(r.left() + 26 + sink, r.center().y() + sink);
    QRadialGradient g(badge - QPointF(4, 4), 20);
    g.setColorAt(0, state == look::plain ? art::BRASS_LIGHT : QColor(255, 236, 180));
    g.setColorAt(1, art::BRASS.darker(130));
    p.setBrush(g);
    p.setPen(QPen(art::PANEL_DARK, 1));
    const bool exit = QString::fromLatin1(f.badge) == QLatin1String("EXIT");
    p.drawEllipse(badge, exit ? 19.0 : 15.0, 15.0);
    p.setFont(art::font(exit ? 10 : 15, true));
    p.setPen(art::PANEL_DARK);
    p.drawText(QRectF(badge.x() - 20, badge.y() - 15, 40, 30), Qt::AlignCenter, QString::fromLatin1(f.badge));
    p.setPen(plate_text(state));
    p.setFont(art::font(15, true));
    // The text box ends 34 pixels before the plate's right edge and the lamp begins 24 before it,
    // so the text keeps clear of the lamp.
    p.drawText(QRectF(r.left() + 56 + sink, r.top() + 2 + sink, r.width() - 90, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(f.title));
    p.setFont(art::font(11));
    p.setPen(state == look::plain ? art::TEXT_DIM : art::TEXT);
    p.drawText(QRectF(r.left() + 56 + sink, r.top() + 20 + sink, r.width() - 90, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(f.subtitle));
    // Lit while hovered as well as while pressed.
    lamp(p, QPointF(r.right() - 18, r.center().y()), 6, art::LAMP_ON, state != look::plain);
}

// A wide button with a symbol and its caption.
// A narrow button has no lamp and a smaller caption.
void push_button(QPainter& p, const QRectF& hot, const QString& caption, look state, const QColor& lamp_colour,
                 const std::function<void(QPainter&, QPointF)>& symbol) {
    const QRectF r = hot.adjusted(2, 2, -2, -2);
    const double sink = state == look::pressed ? 1 : 0;
    // Measured after the inset: the elevator button has 145 pixels left, the buy button 353.
    const bool narrow = r.width() < 200;
    p.setPen(plate_rim(state));
    p.setBrush(plate_face(r, state));
    p.drawRoundedRect(r, 8, 8);
    // The symbol draws itself around the given centre and leaves its own pen and brush behind, so
    // the caption's pen must be set after this call.
    symbol(p, QPointF(r.left() + (narrow ? 22 : 26) + sink, r.center().y() + sink));
    p.setFont(art::font(narrow ? 13 : 14, true));
    p.setPen(plate_text(state));
    // The right margin of 30 leaves room for the lamp, which begins 22 pixels from the edge. A
    // narrow plate has no lamp and gives that room to the caption.
    p.drawText(r.adjusted((narrow ? 42 : 50) + sink, sink, narrow ? -4 : -30, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (!narrow)
        lamp(p, QPointF(r.right() - 16, r.center().y()), 6, lamp_colour, state != look::plain);
}

void elevator_symbol(QPainter& p, QPointF at) {
    p.setPen(QPen(art::BRASS_LIGHT, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(at.x() - 11, at.y() - 14, 22, 28));
    p.setBrush(art::BRASS_LIGHT);
    p.setPen(Qt::NoPen);
    // The tips point away from the centre and the bases stop 3 pixels short of it, so a gap of 6
    // parts the two arrows.
    const QPointF up[] = {at + QPointF(0, -11), at + QPointF(-6, -3), at + QPointF(6, -3)};
    const QPointF down[] = {at + QPointF(0, 11), at + QPointF(-6, 3), at + QPointF(6, 3)};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
}

void contract_symbol(QPainter& p, QPointF at) {
    p.setPen(QPen(art::PANEL_DARK, 1));
    p.setBrush(QColor(236, 230, 214));
    p.drawRect(QRectF(at.x() - 10, at.y() - 13, 20, 26));
    p.setPen(QPen(art::PANEL_EDGE, 1));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(at.x() - 6, at.y() - 8 + i * 5), QPointF(at.x() + 6, at.y() - 8 + i * 5));
    p.setPen(QPen(art::HULL_RED, 1.6));
    p.drawLine(at + QPointF(-5, 10), at + QPointF(5, 7));
}

void tick_symbol(QPainter& p, QPointF at) {
    p.setPen(QPen(art::LAMP_ON, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The temporary array lives until the end of the whole statement, so the pointer from data()
    // is still valid during the drawing.
    p.drawPolyline(std::array<QPointF, 3>{at + QPointF(-9, 0), at + QPointF(-3, 7), at + QPointF(10, -8)}.data(), 3);
}

void cross_symbol(QPainter& p, QPointF at) {
    p.setPen(QPen(QColor(214, 110, 96), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at + QPointF(-8, -8), at + QPointF(8, 8));
    p.drawLine(at + QPointF(-8, 8), at + QPointF(8, -8));
}

// The same red as the strokes of cross_symbol(), so the cancel button's lamp matches its cross.
const QColor LAMP_RED(214, 110, 96);

// This and the three wrappers below share one signature, so broker_pictures() can keep them in a
// table. The panels call them with the plain look, the table with the other two.
void elevator_button(QPainter& p, const QRectF& r, look state) {
    push_button(p, r, QStringLiteral("ELEVATOR"), state, art::LAMP_ON, elevator_symbol);
}
void buy_button(QPainter& p, const QRectF& r, look state) {
    push_button(p, r, QStringLiteral("BUY THIS SHIP"), state, art::LAMP_ON, contract_symbol);
}
void confirm_button(QPainter& p, const QRectF& r, look state) {
    push_button(p, r, QStringLiteral("YES, BUY THE SHIP"), state, art::LAMP_ON, tick_symbol);
}
void cancel_button(QPainter& p, const QRectF& r, look state) {
    push_button(p, r, QStringLiteral("CANCEL THE ORDER"), state, LAMP_RED, cross_symbol);
}

// The lift's doors on the right of the directory, with the floor dial above them.
void elevator_doors(QPainter& p) {
    // With the frame's 14 pixels around it this fills x 526 to 774 and y 98 to 524, the same area
    // as harbour_window().
    const QRectF shaft(540, 112, 220, 398);
    p.setPen(QPen(art::BRASS, 3));
    p.setBrush(art::PANEL_DARK);
    p.drawRoundedRect(shaft.adjusted(-14, -14, 14, 14), 6, 6);
    for (int door = 0; door < 2; ++door) {
        const QRectF d(shaft.left() + door * shaft.width() / 2, shaft.top(), shaft.width() / 2, shaft.height());
        QLinearGradient steel(d.topLeft(), d.topRight());
        steel.setColorAt(0, QColor(118, 128, 140));
        steel.setColorAt(0.5, QColor(170, 178, 186));
        steel.setColorAt(1, QColor(104, 112, 124));
        p.setPen(QPen(QColor(60, 66, 76), 1));
        p.setBrush(steel);
        p.drawRect(d);
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        for (int k = 1; k < 6; ++k)
            p.drawLine(QPointF(d.left() + 8, d.top() + k * 66), QPointF(d.right() - 8, d.top() + k * 66));
    }
    // A ship's wheel etched across both doors.
    const QPointF wheel(shaft.center().x(), shaft.top() + 150);
    p.setPen(QPen(QColor(60, 66, 76, 120), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(wheel, 46, 46);
    p.drawEllipse(wheel, 12, 12);
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        // Spokes run from the hub at 12 out to 62, past the rim at 46, and the last 16 pixels form
        // the handles.
        p.drawLine(wheel + QPointF(std::cos(a), std::sin(a)) * 12, wheel + QPointF(std::cos(a), std::sin(a)) * 62);
    }
    // The floor dial: a half circle with ten marks and its needle.
    const QPointF dial(shaft.center().x(), 84);
    p.setPen(QPen(art::BRASS, 2));
    p.setBrush(art::PANEL);
    QPainterPath half;
    half.moveTo(dial + QPointF(-56, 0));
    // Starts at the left end and sweeps -180 degrees, which in Qt is clockwise and so goes over
    // the top; a positive sweep would draw the lower half.
    half.arcTo(QRectF(dial.x() - 56, dial.y() - 56, 112, 112), 180, -180);
    half.closeSubpath();
    p.drawPath(half);
    p.setFont(art::font(9, true));
    for (int k = 0; k < 10; ++k) {
        // Goes from pi at the left to 0 at the right, so k = 0 puts "1" at the left end and k = 9
        // puts "E" at the right. The sine is negated because y grows downwards.
        const double a = std::numbers::pi * (1 - k / 9.0);
        const QPointF tip = dial + QPointF(std::cos(a), -std::sin(a)) * 44;
        p.setPen(art::BRASS_LIGHT);
        p.drawText(QRectF(tip.x() - 8, tip.y() - 7, 16, 14), Qt::AlignCenter, k == 9 ? QStringLiteral("E") : QString::number(k + 1));
    }
    p.setPen(QPen(QColor(220, 96, 80), 2.5));
    // A fixed angle between the marks 1 (pi) and 2 (about 0.89 pi), nearer to 2. At 34 long the
    // needle stops short of the numerals, centred at 44.
    p.drawLine(dial, dial + QPointF(std::cos(std::numbers::pi * 0.92), -std::sin(std::numbers::pi * 0.92)) * 34);
}

// The alternative entrance: the harbour at dusk through the lobby's window.
void harbour_window(QPainter& p) {
    const QRectF window(526, 98, 248, 426);
    QLinearGradient sky(window.topLeft(), window.bottomLeft());
    sky.setColorAt(0, QColor(34, 44, 78));
    sky.setColorAt(0.6, QColor(180, 120, 96));
    // Two stops only 0.02 apart turn the blend into a near edge, the horizon, between about y =
    // 354 and 362.
    sky.setColorAt(0.62, art::SEA_DEEP);
    sky.setColorAt(1, art::SEA);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(window);
    p.setBrush(QColor(22, 26, 36));
    for (int k = 0; k < 3; ++k) {
        const double x = window.left() + 30 + k * 78;
        // The posts end at y = 364, inside the dark band drawn below from 360 to 370, so they seem
        // to stand on it.
        p.drawRect(QRectF(x, window.top() + 190, 8, 76));
        p.drawRect(QRectF(x - 24, window.top() + 186, 64, 6));
    }
    p.drawRect(QRectF(window.left(), window.top() + 262, window.width(), 10));
    // Frame and bars come last, so they lie over the view like a real window.
    p.setPen(QPen(art::BRASS, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(window);
    p.drawLine(QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()));
    p.drawLine(QPointF(window.left(), window.top() + 140), QPointF(window.right(), window.top() + 140));
}

// Both variants have the same buttons in the same places; only the right-hand side differs.
QImage directory(bool alternative) {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    backdrop(p);
    title(p, QStringLiteral("Tidewick Maritime Exchange - where would you like to go?"));
    for (const floor_plate& f : FLOORS)
        floor_button(p, f.rect, f, look::plain);
    alternative ? harbour_window(p) : elevator_doors(p);
    p.end();
    return image;
}

// Draws just the empty plate, with no text on it.
void owner_plate(QPainter& p, const QRect& r) {
    p.setPen(QPen(art::BRASS, 1.5));
    p.setBrush(QColor(18, 24, 34));
    p.drawRoundedRect(QRectF(r), 6, 6);
}

QImage floor_room() {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    backdrop(p);
    title(p, QStringLiteral("Tidewick Maritime Exchange"));
    owner_plate(p, OWNER_PLATE_FLOOR);
    p.setPen(QPen(art::BRASS, 1));
    // Sets off the strip at the bottom, which holds the line of text at the right.
    p.drawLine(10, 532, 790, 532);
    p.setFont(art::font(11));
    p.setPen(art::TEXT_DIM);
    p.drawText(QRect(480, 540, 306, 40), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("brokers to the shipping lines since 1884"));
    p.end();
    return image;
}

// The offer panel and the invoice share their frame: heading, owner plate, type list, film and slide.
void panel_frame(QPainter& p, const QString& subtitle) {
    // First, as it paints over the whole picture. Both panels go through here, so list, film and
    // slide stay put when one replaces the other.
    backdrop(p);
    title(p, subtitle, 16);
    owner_plate(p, OWNER_PLATE_PANEL);
    window_frame(p, LIST_BOX, QStringLiteral("Ship types on this floor"));
    window_frame(p, FILM);
    window_frame(p, SLIDE);
}

QImage offer_panel() {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel_frame(p, QStringLiteral("Pick a ship type from the list to see the broker's offer"));
    // No captions are passed, so the three cards stay blank.
    card(p, DATA_CARD);
    card(p, REMARKS_CARD);
    card(p, PRICE_CARD);
    // Drawn at the same rectangles that broker_pictures() later cuts out for the other looks.
    elevator_button(p, ELEVATOR_BUTTON, look::plain);
    buy_button(p, BUY_BUTTON, look::plain);
    p.end();
    return image;
}

QImage invoice_panel() {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    panel_frame(p, QStringLiteral("Your order: check the terms and name your new ship"));
    card(p, INVOICE_SHEET, QStringLiteral("INVOICE"));
    confirm_button(p, CONFIRM_BUTTON, look::plain);
    cancel_button(p, CANCEL_BUTTON, look::plain);
    p.end();
    return image;
}

QImage state_picture(const QImage& background, const QRect& r, const std::function<void(QPainter&, QRectF)>& draw) {
    // Starting from the background keeps what the plate does not cover: the corners outside its
    // rounding and, on the elevator, the edge of a neighbour. Floor 8's cut-out begins at y = 372
    // and so holds the last two rows of floor 7's plate.
    QImage image = cut(background, r);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The piece has its own origin, so the button is drawn from (0, 0) and not at its place on the
    // screen.
    draw(p, QRectF(0, 0, r.width(), r.height()));
    p.end();
    return image;
}

} // namespace

std::vector<named_picture> broker_pictures() {
    std::vector<named_picture> pictures;
    // Kept in a variable because the floor buttons are cut from it further down, as are the two
    // panels below.
    const QImage elevator = directory(false);
    pictures.push_back({QStringLiteral("images/elevator.jpg"), elevator});
    // Needs no button pictures of its own: its hot spots show the same pixels as the first
    // directory.
    pictures.push_back({QStringLiteral("images/broker1.jpg"), directory(true)});
    pictures.push_back({QStringLiteral("images/broker2.jpg"), floor_room()});
    const QImage offers = offer_panel();
    pictures.push_back({QStringLiteral("images/shipbroker1.jpg"), offers});
    const QImage invoice = invoice_panel();
    pictures.push_back({QStringLiteral("images/shipbroker2.jpg"), invoice});

    // The elevator's buttons: hovered, pressed and released (released looks hovered: the pointer is still on it).
    int number = 1;
    for (const floor_plate& f : FLOORS) {
        // Counts from 1 in the order of FLOORS, giving paths from images/btn_elev/BTN-1-OVR.png to
        // images/btn_elev/BTN-10-UP.png.
        const QString stem = QStringLiteral("images/btn_elev/BTN-%1-").arg(number++);
        // Captures f by reference, which holds because it is called only within this pass of the
        // loop.
        const auto state = [&](look l) {
            return state_picture(elevator, f.rect, [&](QPainter& p, QRectF r) { floor_button(p, r, f, l); });
        };
        pictures.push_back({stem + QStringLiteral("OVR.png"), state(look::hover)});
        pictures.push_back({stem + QStringLiteral("DWN.png"), state(look::pressed)});
        pictures.push_back({stem + QStringLiteral("UP.png"), state(look::hover)});
    }
    const struct {
        // Only a reference, so offers and invoice must outlive the table; all are locals of this
        // function.
        const QImage& background;
        QRect rect;
        QString stem;
        void (*draw)(QPainter&, const QRectF&, look);
    } buttons[] = {
        {offers, ELEVATOR_BUTTON, QStringLiteral("images/btn_kara1/BTN-ELEVATOR-"), elevator_button},
        {offers, BUY_BUTTON, QStringLiteral("images/btn_kara1/BTN-buyship-"), buy_button},
        {invoice, CONFIRM_BUTTON, QStringLiteral("images/btn_kara2/BTN-yes-buy-"), confirm_button},
        {invoice, CANCEL_BUTTON, QStringLiteral("images/btn_kara2/BTN-cancel-"), cancel_button},
    };
    for (const auto& b : buttons) {
        // These four buttons get no UP picture. The look is a structured binding, and l = l gives
        // the lambda a plain copy of it.
        for (const auto& [suffix, l] : {std::pair{QStringLiteral("OVR.png"), look::hover}, std::pair{QStringLiteral("DWN.png"), look::pressed}})
            pictures.push_back({b.stem + suffix, state_picture(b.background, b.rect, [&, l = l](QPainter& p, QRectF r) {
                                    b.draw(p, r, l);
                                })});
    }
    // 43 pictures in all: 5 backgrounds, 3 for each of the 10 floor buttons and 2 for each of the
    // 4 others.
    return pictures;
}

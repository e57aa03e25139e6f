// The world map under the pointer: the label naming the harbour or ship there, dragging the view, and the ship blink.
#include "screens/main/map_pointer.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/harbour_berths.h"
#include "core/language.h"
#include "core/numbers.h"
#include "platform/event_loop.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <array>

namespace {

// Turns pointer positions into map units, searches harbours and ships for the nearest one in
// range, and shows its text in a label beside the pointer. Dragging and blinking both change the
// view held by the map and then redraw it with draw_map(1). A mouse-down has to set the drag base
// before a move with the button held can measure its step. Event processing inside the move
// handler and the blink wait means other handlers can run before either returns.
const QString CRLF = QStringLiteral("\r\n");

// Where the pointer lies in map units, and how near a harbour or ship must be, by zoom level.
struct pointer_search {
    double mx = 0, my = 0;
    double harbour_radius = 0, ship_radius = 0;
};

// One view pixel covers 2, 1 or 0.5 map units by zoom level. With x1 = 100 and v = 50 the column
// is 300, 150 or 75. The radii shrink with the scale, so a harbour is caught within 5, 5 or 6
// pixels and a ship within 10, 10 or 12.
pointer_search search_at(const map_view_state& view, int16_t x1, int16_t y1) {
    const double v = view.map_view_x, w = view.map_view_y;
    pointer_search s;
    switch (view.map_zoom) {
    case 0:
        // The view's row offset is left out at this zoom level; only the column offset counts.
        s = {2.0 * x1 + 2 * v, 2.0 * y1, 10, 20};
        break;
    case 1:
        s = {double(x1) + v, double(y1) + w, 5, 10};
        break;
    default:
        s = {0.5 * x1 + v / 2, 0.5 * y1 + w / 2, 3, 6};
        break;
    }
    // A view may run past the east or west edge, so the column is brought back by one map width.
    if (s.mx < 0)
        s.mx += MAP_COLUMNS;
    if (s.mx >= MAP_COLUMNS)
        s.mx -= MAP_COLUMNS;
    return s;
}

// The running minimum of squared distances that the three searches share; no east-west wrap.
struct nearest {
    double best = 99999 * 99999.9;
    // Distances and radii are compared as squares, which needs no root. After a harbour 4 units
    // away best is 16, so a ship 5 units away fails with 25 although it is within its own radius.
    // On equal distances the earlier candidate stays.
    bool take(double px, double py, const pointer_search& s, double radius) {
        const double d = (px - s.mx) * (px - s.mx) + (py - s.my) * (py - s.my);
        if (d < best && d < radius * radius) {
            best = d;
            return true;
        }
        return false;
    }
};

// Four units per degree: longitude -180 is column 0 and longitude 10 is column 760.
double unit_column(double longitude) { return (longitude + 180) * 4; }
// Latitude -90 is row 0, so larger latitudes lie further down the map.
double unit_row(double latitude) { return (latitude + 90) * 4; }

QString speed_text(double knots) { return format_value(knots, QStringLiteral("0#.0")) + QStringLiteral("kn"); }

// Blink steps by zoom level: 4, 7 and 8 enlarged steps at 100 ms each.
constexpr std::array<int16_t, 3> BLINK_STEPS = {10, 16, 18};
constexpr int BLINK_INTERVAL_MS = 100;
// The label sits 300 twips right of the pointer and 150 above it, and turns left at 700 pixels.
constexpr double LABEL_GAP = 300;
constexpr double LABEL_RISE = 150;
constexpr double LABEL_TURN_PIXELS = 700;

// Clears the flag on whatever path mouse_move leaves by, an early return included; a flag left at
// 1 would drop all later moves.
struct busy_guard {
    int16_t& flag;
    ~busy_guard() { flag = 0; }
};

} // namespace

QString get_infomainlabel(const world_map& map, int16_t x1, int16_t y1) {
    failure_record ignored;
    const pointer_search s = search_at(map.view, x1, y1);
    // One running minimum serves all the searches, so a later candidate must beat the best
    // distance found before it, not just lie in range.
    nearest n;
    QString text;
    // Starts as true, so a read of the controls that does not complete leaves the harbour search
    // on.
    bool harbours = true;
    guarded(ignored, "controls", [&] { harbours = map.read_controls().harbours; });
    if (harbours) {
        int32_t found = -1;
        for (int32_t i = 0; i < glob_hafen_cnt && i < int32_t(g_harbours.size()); ++i) {
            const HarbourRecord& h = g_harbours[std::size_t(i)];
            if (n.take(unit_column(h.x), unit_row(h.y), s, s.harbour_radius))
                found = i;
        }
        if (found >= 0) {
            const HarbourRecord& h = g_harbours[std::size_t(found)];
            text = h.name + CRLF + get_text(QStringLiteral("fr_hbinfob2")) + QLatin1Char(' ') +
                   QString::number(free_anchorages(h));
        }
    }

    int32_t ship = -1;
    for (int32_t i = 0; i < ship_cnt && i < int32_t(g_ships.size()); ++i) {
        const ShipRecord& sh = g_ships[std::size_t(i)];
        // The state is tested before take, because take lowers the minimum and a ship that is not
        // shown would otherwise hide one that is.
        if ((sh.valid == SHIP_IN_SERVICE || sh.valid == SHIP_LOST) &&
            n.take(unit_column(sh.posx), unit_row(sh.posy), s, s.ship_radius))
            ship = i;
    }
    if (ship >= 0) {
        const ShipRecord& sh = g_ships[std::size_t(ship)];
        text = QStringLiteral("ship: ") + sh.name1;
        if (sh.valid == SHIP_LOST)
            text += CRLF + QStringLiteral("on the ground.");
        else if (sh.auf_see == 1) {
            text += CRLF + speed_text(sh.fahrtschub);
            // The destination is looked up before the text grows, so an index outside the harbour
            // list leaves the name and speed standing.
            guarded(ignored, "destination", [&] {
                const QString& dest = g_harbours.at(std::size_t(sh.zielortidx)).name;
                text += CRLF + QStringLiteral("dest.: ") + dest;
            });
        }
        // Once one of the ships in g_ships is found, the remote ships are not searched.
        return text;
    }

    if (g_net_role >= 1) {
        int32_t remote = -1;
        // The count is held to the number of slots, since the loop indexes the array unchecked.
        const int32_t count = std::clamp<int32_t>(g_remote_ship_count, 0, REMOTE_SHIP_SLOTS);
        for (int32_t r = 0; r < count; ++r) {
            const RemoteShipRecord& rs = g_remote_ships[std::size_t(r)];
            if (rs.in_use == 1 && n.take(unit_column(rs.longitude), unit_row(rs.latitude), s, s.ship_radius))
                remote = r;
        }
        if (remote >= 0) {
            const RemoteShipRecord& rs = g_remote_ships[std::size_t(remote)];
            text = QStringLiteral("ship: ") + rs.ship_name + CRLF + QStringLiteral("owner: ") + rs.owner;
            if (rs.speed > 0)
                text += CRLF + speed_text(rs.speed);
        }
    }
    return text;
}

// At 15 twips per pixel the limit is 10500. A label 1500 wide goes to 8300 for x = 8000, but to
// 7700 for x = 9500, where 11000 passes the limit.
double pointer_label_left(double x, double label_width) {
    if (label_width + x < LABEL_TURN_PIXELS * g_twips_per_pixel_x)
        return x + LABEL_GAP;
    return x - LABEL_GAP - label_width;
}

map_pointer::map_pointer(world_map& map, QLabel* label_main, QObject* parent)
    : QObject(parent), map_(map), label_main_(label_main) {
    timer_blink_.setInterval(150);
    connect(&timer_blink_, &QTimer::timeout, this, &map_pointer::Timer_blink_Timer);
}

void map_pointer::mouse_down(int, int, float x, float y) {
    failure_record ignored;
    guarded(ignored, "mouse down", [&] {
        map_drag_x = to_integer(x / g_twips_per_pixel_x);
        map_drag_y = to_integer(y / g_twips_per_pixel_y);
    });
}

void map_pointer::mouse_move(int button, int, float x, float y) {
    // The do_events calls below can deliver another move while this one is still running.
    if (pointer_busy == 1)
        return;
    pointer_busy = 1;
    busy_guard guard{pointer_busy};
    failure_record ignored;
    int16_t px = 0, py = 0;
    if (!guarded_test(ignored, "pointer", [&] {
            px = to_integer(x / g_twips_per_pixel_x);
            py = to_integer(y / g_twips_per_pixel_y);
            return true;
        }))
        return;
    do_events(1);

    show_label(get_infomainlabel(map_, px, py), x, y);
    do_events(2);

    if (button == 1) {
        // Only the step since the last position is passed: from 100 to 110 gives -10. The new
        // position then becomes the base, or the next move would count the same distance again.
        drag_view(map_.view, map_drag_x - px, map_drag_y - py);
        map_drag_x = px;
        map_drag_y = py;
        map_.draw_map(1);
        do_events(2);
    }
}

void map_pointer::hide_label() {
    if (label_main_)
        label_main_->hide();
}

void map_pointer::show_label(const QString& text, float x, float y) {
    if (!label_main_)
        return;
    if (text.isEmpty()) {
        label_main_->hide();
        return;
    }
    QString shown = text;
    label_main_->setText(shown.replace(CRLF, QStringLiteral("\n")));
    // The label must take its new size before its width is read to choose the side.
    label_main_->adjustSize();
    const double width = double(label_main_->width()) * g_twips_per_pixel_x;
    const double left = pointer_label_left(x, width);
    const double top = y - LABEL_RISE;
    failure_record ignored;
    guarded(ignored, "label", [&] {
        label_main_->move(to_long(left / g_twips_per_pixel_x), to_long(top / g_twips_per_pixel_y));
    });
    label_main_->show();
}

// The caller (the day step inside the clock's tick) waits here while the event loop runs the blink timer
// and everything else; it waits for events rather than spinning through empty passes.
void map_pointer::ship_blink(int32_t sidx) {
    const ShipRecord& ship = g_ships.at(std::size_t(sidx));
    if (g_companies.at(std::size_t(ship.ownerindex)).aiplayer != 0)
        return;
    // At 100 ms a step, the counts 10, 16 and 18 last about 1, 1.6 and 1.8 seconds. The clamp
    // keeps the zoom level inside the table.
    map_.blink_count = BLINK_STEPS[std::size_t(std::clamp<int16_t>(map_.view.map_zoom, 0, MAP_ZOOM_MAX))];
    map_.blink_ship = to_integer(sidx);
    timer_blink_.setInterval(BLINK_INTERVAL_MS);
    timer_blink_.start();
    // Stopping the timer from elsewhere also ends the wait, even with steps left.
    while (map_.blink_count > 0 && timer_blink_.isActive())
        wait_for_events();
    do_events();
}

void map_pointer::Timer_blink_Timer() {
    if (map_.blink_count <= 0) {
        timer_blink_.stop();
        return;
    }
    map_.blink_count -= 1;
    failure_record ignored;
    // The view follows the ship at each step; if that fails, the step is still counted and drawn.
    guarded(ignored, "follow", [&] {
        const ShipRecord& s = g_ships.at(std::size_t(map_.blink_ship));
        follow_point(map_.view, map_column(s.posx), map_row(s.posy));
    });
    map_.draw_map(1);
    if (map_.blink_count == 0)
        timer_blink_.stop();
}

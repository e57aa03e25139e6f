// The office's route and speed change of a ship at sea: choices, route map, new route, speed lever, voyage figures.
#include "office/route_change.h"

#include "core/formats.h"
#include "core/player_text.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "platform/dib_image.h"
#include "platform/event_loop.h"
#include "platform/picbuf.h"
#include "screenkit/pictures.h"
#include "simulation/route_buffer_copy.h"
#include "simulation/routes.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Lets the player send a ship at sea to another harbour or change its speed. The choices of ship
// and harbour feed calculate_route, which fills the shared route buffer and draws the map;
// use_new_route then copies that buffer into the ship, while speed_only writes just speed and
// consumption. Lever movements and new distances both run through do_calcverbrauch2, so the fuel
// figure written into the ship belongs to the speed shown. Failures inside guarded steps are
// swallowed, and the steps after them still run.
const QString CRLF = QStringLiteral("\r\n");
const QString MAP_PICTURE = QStringLiteral("\\images\\map1plan");
constexpr game_colour HARBOUR_MARKER = game_rgb(255, 222, 222);
constexpr game_colour SHIP_OUTLINE = game_rgb(255, 255, 255);
constexpr game_colour SHIP_FILL = game_rgb(255, 230, 230);
constexpr game_colour ROUTE_COLOUR = game_rgb(255, 120, 0);
constexpr QRgb ROUTE_CELL = 0xFFFFFFFF; ///< how the route search marks the route's cells

// Set while a handler runs, cleared however it ends.
template <typename Flag> struct busy_flag {
    Flag& flag;
    explicit busy_flag(Flag& f) : flag(f) { flag = Flag(1); }
    ~busy_flag() { flag = Flag(0); }
};

QString text_of(const char* key) { return get_text(QString::fromLatin1(key)); }

void message(const QString& text) { call_hook(g_hooks.kit.show_message, TWKBUERO, text); }

void message_of(const char* key) { message(text_of(key)); }

// Two cells a degree, counted from -180 and -90: longitude 10 falls on column 380, latitude -54 on
// row 72. Route search, markers and map share this grid, so a change here must fit all of them.
double grid_x(double longitude) { return (longitude + 180) * 2; }
double grid_y(double latitude) { return (latitude + 90) * 2; }

// "bu_travel4a" name "bu_travel4b/c": what was written into the ship.
void tell_written(int16_t ship, const char* what) {
    QString name;
    // If the ship can't be read the name stays empty and the message is still shown.
    guarded_statement([&] { name = ship_at(ship).name1; });
    message(text_of("bu_travel4a") + QLatin1Char(' ') + name + QLatin1Char(' ') + text_of(what));
}

} // namespace

std::vector<list_entry> ships_at_sea(int32_t company) {
    std::vector<list_entry> list;
    for (int32_t i = 0; i < ship_cnt; ++i) {
        const ShipRecord& s = g_ships.at(std::size_t(i));
        if (s.ownerindex == company && s.routenlenall > 0 && s.valid == SHIP_IN_SERVICE && s.auf_see == 1)
            list.push_back({s.name1, i});
    }
    return list;
}

std::vector<list_entry> harbour_entries() {
    std::vector<list_entry> list;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h)
        list.push_back({g_harbours.at(std::size_t(h)).name, h});
    return list;
}

void draw_harbour_marker(picbuf& map, int32_t harbour) {
    guarded_statement([&] {
        if (!map.has_picture())
            return;
        const HarbourRecord& h = harbour_at(harbour);
        // Nine cells wide and high with the harbour in the middle: column 380 gives a box over
        // 376..384.
        const QRect box(to_long(grid_x(h.x) - 4), to_long(grid_y(h.y) - 4), 9, 9);
        map.draw_box(box, pen_style{HARBOUR_MARKER}, HARBOUR_MARKER, 8);
    });
}

void draw_ship_marker(picbuf& map, int32_t ship) {
    guarded_statement([&] {
        if (!map.has_picture())
            return;
        const ShipRecord& s = ship_at(ship);
        // Only x is shifted by half the hull's width of 8. The shape's y offsets run from 0 up to
        // -4, so the keel lies on the ship's row and the hull stands above it.
        const double x0 = grid_x(s.posx) - 4, y0 = grid_y(s.posy);
        static constexpr double SHAPE[9][2] = {{2, 0},  {6, 0},  {8, -2}, {6, -2}, {6, -4},
                                               {4, -4}, {4, -2}, {0, -2}, {2, 0}};
        QPolygon hull;
        for (const auto& p : SHAPE)
            hull << QPoint(to_long(x0 + p[0]), to_long(y0 + p[1]));
        map.draw_polygon(hull, pen_style{SHIP_OUTLINE}, SHIP_FILL);
    });
}

// The route picture is the mask: its white cells are the route's, and exactly they turn orange on the map.
void draw_route_overlay(picbuf& map, const picbuf& route_picture) {
    if (!map.has_picture() || !route_picture.has_picture())
        return;
    // setPixelColor needs a format without a palette, so the map is converted before it is
    // painted.
    QImage painted = map.picture().convertToFormat(QImage::Format_RGB888);
    const QImage& mask = route_picture.picture();
    const QColor orange(colour_red(ROUTE_COLOUR), colour_green(ROUTE_COLOUR), colour_blue(ROUTE_COLOUR));
    // The smaller size of both pictures bounds the loop, so a mask of another size is not read
    // outside its edges.
    const int w = std::min(painted.width(), mask.width()), h = std::min(painted.height(), mask.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask.pixel(x, y) == ROUTE_CELL)
                painted.setPixelColor(x, y, orange);
    const vel_bitmap handle = dib_from_image(painted);
    picbuf scratch;
    if (handle != 0 && scratch.show_bitmap(handle)) {
        map.copy_rect_from(scratch, QRect(0, 0, scratch.width(), scratch.height()), QPoint(0, 0));
        // The scratch picture lets go of the bitmap before the handle is freed below. Freeing is
        // also right without a bitmap, as free does nothing with a null pointer.
        scratch.show_bitmap(0);
    }
    std::free(reinterpret_cast<void*>(handle));
}

bool route_change::open(int16_t company) {
    office_company = company;
    route_harbour = NO_CHOICE;
    route_ship = NO_CHOICE;
    route_for_ship = route_for_harbour = NO_CHOICE;
    // The route buffer is global and may still hold a route from an earlier use. It is emptied
    // before the check for ships, so a refused opening leaves nothing to write either.
    g_route_count = 0;
    if (ships_at_sea(company).empty()) {
        message_of("bu_travel1");
        return false;
    }
    return true;
}

// Takes the pair that is about to be chosen. Choosing the same ship or harbour again keeps the
// route; another one sets the count to 0, and use_new_route then refuses with "bu_travel3".
void route_change::forget_route_unless(int16_t ship, int16_t harbour) {
    if (g_route_count > 0 && (ship != route_for_ship || harbour != route_for_harbour)) {
        g_route_count = 0;
        route_for_ship = route_for_harbour = NO_CHOICE;
    }
}

void route_change::choose_ship(int16_t ship) {
    if (calculating)
        return;
    forget_route_unless(ship, route_harbour);
    route_ship = ship;
    failure_record ignored;
    guarded(ignored, "ship text", [&] {
        const ShipRecord& s = ship_at(ship);
        label_sinfo = text_of("bu_chg1t1") + QLatin1Char(' ') + s.name1 + CRLF + text_of("bu_chg1t2") +
                      QLatin1Char(' ') + harbour_at(s.zielortidx).name;
    });
    guarded(ignored, "limits", [&] { set_limits(); });
    guarded(ignored, "distance", [&] {
        const ShipRecord& s = ship_at(ship);
        // What is left of the present route: 2400 nm in all with 900 behind the ship leaves 1500.
        distance_to_go = s.routenlenall - s.currentroutenpos;
    });
    // Needed a second time: set_limits has already worked out the figures through redraw_lever,
    // but with the distance from before this choice.
    do_calcverbrauch2();
}

void route_change::choose_harbour(int16_t harbour) {
    if (calculating)
        return;
    forget_route_unless(route_ship, harbour);
    route_harbour = harbour;
}

void route_change::set_limits() {
    const ShipRecord& s = ship_at(route_ship);
    const ShipTypeRecord& t = ship_type_at(s.s_info_idx);
    type_fuel_figure = t.treibstoffverbrauch;
    type_power_kw = t.kw;
    int32_t heaviest = 0;
    // The range comes first, because the lever position for a speed is worked out from the lever
    // with its new limits.
    set_lever_range(lever, t.max_geschw, get_load_ratio(route_ship, heaviest));
    lever.speed_set = s.fahrtschub;
    // Target and shown marker start at the same place, so the lever does not travel there from the
    // previous ship's speed.
    lever.lever_pos = lever.lever_shown = lever_position_for(lever, lever.speed_set);
    redraw_lever();
}

void route_change::redraw_lever() {
    draw_lever(lever);
    do_calcverbrauch2();
}

void route_change::do_calcverbrauch2() {
    if (route_ship < 0)
        return;
    failure_record ignored;
    // Keeps the division by speed below defined; the raised value stays in the lever and is what
    // the commands write into the ship.
    if (lever.speed_set < 1)
        lever.speed_set = 1;
    // For example 10000 kW with a fuel figure of 125 gives 10 x 125 x 24 / 1000 = 30 t a day.
    fuel_at_top_speed = type_power_kw / 1000 * type_fuel_figure * 24 / 1000;
    // Knots are nautical miles an hour, hence the 24: 2400 nm at 10 kn take 10 days.
    days_to_go = distance_to_go / lever.speed_set / 24;
    guarded(ignored, "fuel a day", [&] {
        // Written as a negation so that a NaN is caught too. The throw leaves fuel_per_day at its
        // former value, and the text below is still built.
        if (!(top_speed() > 0))
            throw std::domain_error("no top speed");
        // One ton a day is burnt at any speed and the rest grows with the cube of the speed. With
        // 30 t at a top speed of 20 kn, 10 kn needs 29 / 8 + 1 = 4.625 t.
        fuel_per_day = (fuel_at_top_speed - 1) * std::pow(lever.speed_set, 3) / std::pow(top_speed(), 3) + 1;
    });
    guarded(ignored, "figures", [&] {
        const double bunker = ship_at(route_ship).bunker;
        const double rest = bunker - fuel_per_day * days_to_go;
        const QString blank(QLatin1Char(' '));
        QString t = text_of("as_using1a") + blank + format_value(fuel_per_day, QStringLiteral("#0.0")) + blank +
                    text_of("as_using1b") + CRLF;
        t += join_words({text_of("as_time1a"),
                         count_words(days_to_go, QStringLiteral("k_super2c"), QStringLiteral("#0.0"))}) +
             CRLF;
        t += text_of("as_speed1a") + blank + format_value(lever.speed_set, QStringLiteral("#0.0")) +
             QStringLiteral(" kn") + CRLF;
        t += text_of("as_stre2") + blank + format_value(bunker, QStringLiteral("#0")) + QStringLiteral(" t") + CRLF;
        // A bunker that is used up exactly on arrival gets the same text as one that is too small.
        t += rest > 0 ? join_words({text_of("as_str4"), count_text(rest), QStringLiteral("t")})
                      : text_of("as_stre3");
        Label_info2 = t;
    });
}

bool route_change::calculate_route(picbuf& map, picbuf& route_picture) {
    if (calculating)
        return false;
    if (route_ship < 0 || route_harbour < 0) {
        message_of("bu_travel2");
        return false;
    }
    // Held until the method returns. do_events below can deliver clicks, and the choices and
    // commands that test this flag then turn them away.
    busy_flag<bool> busy(calculating);
    // Copied before the event loop runs, so that the search, the remembered pair and the markers
    // all use the same ship and harbour.
    const int16_t ship = route_ship, harbour = route_harbour;
    Label_dist = text_of("fr_calcinfo1");
    do_events(1);
    failure_record ignored;
    guarded(ignored, "route search", [&] {
        const HarbourRecord& h = harbour_at(harbour);
        const ShipRecord& s = ship_at(ship);
        find_sea_route(s.s_info_idx, &route_picture, grid_x(h.x), grid_y(h.y), grid_x(s.posx), grid_y(s.posy));
    });
    double d = 0;
    guarded(ignored, "route length", [&] { d = get_route_length(); });
    distance_to_go = d;
    route_for_ship = ship;
    route_for_harbour = harbour;
    // Keeps the days below defined without a chosen speed: 1560 nm at 13 kn are 5 days.
    const double v = lever.speed_set > 0 ? lever.speed_set : SPEED_WITHOUT_LEVER;
    Label_dist = text_of("fr_calcinfo2") + QLatin1Char(' ') + format_value(d, QStringLiteral("#0.0")) +
                 QStringLiteral(" nm") + CRLF + QStringLiteral(" =") + format_value(d * 1.852, QStringLiteral("#0.0")) +
                 QStringLiteral(" km") + CRLF + text_of("fr_calcinfo7") + QLatin1Char(' ') +
                 count_words(d / v / 24, QStringLiteral("k_super2c"), QStringLiteral("#0.0"));
    // Loading the map anew removes the previous route and markers. The overlay follows, and the
    // markers come last so that the route does not cover them.
    guarded(ignored, "map", [&] { map.load(find_picture_file(g_app_path + MAP_PICTURE)); });
    guarded(ignored, "route overlay", [&] { draw_route_overlay(map, route_picture); });
    do_calcverbrauch2();
    draw_ship_marker(map, ship);
    draw_harbour_marker(map, harbour);
    // Says that the calculation ran, not that a route was found; use_new_route goes by
    // g_route_count instead.
    return true;
}

bool route_change::use_new_route() {
    if (calculating)
        return false;
    if (route_ship < 0 || route_harbour < 0) {
        message_of("bu_travel2");
        return false;
    }
    if (g_route_count == 0) {
        message_of("bu_travel3");
        return false;
    }
    failure_record ignored;
    guarded(ignored, "passage flags", [&] {
        ShipRecord& s = ship_at(route_ship);
        // These flags belong to the route being replaced, so the new voyage starts with them
        // cleared.
        s.eventmerker = s.eventpanama = s.eventsuez = s.eventbarrier = 0;
    });
    copy_route_buffer_into_ship(route_ship);
    guarded(ignored, "voyage", [&] {
        ShipRecord& s = ship_at(route_ship);
        s.fahrtschub = lever.speed_set;
        s.verbrauchtreibstoff = fuel_per_day;
        // The new route was calculated from the ship's present position, so its progress starts at
        // 0. A kept position would place the ship partway along it.
        s.currentroutenpos = 0;
        s.zielortidx = route_harbour;
    });
    tell_written(route_ship, "bu_travel4b");
    return true;
}

bool route_change::speed_only() {
    if (calculating)
        return false;
    if (route_ship < 0) {
        message_of("bu_travel5");
        return false;
    }
    guarded_statement([&] {
        // Route, position and destination stay as they are, so no calculated route is needed.
        // Speed and consumption are written together because the one was worked out from the
        // other.
        ShipRecord& s = ship_at(route_ship);
        s.fahrtschub = lever.speed_set;
        s.verbrauchtreibstoff = fuel_per_day;
    });
    tell_written(route_ship, "bu_travel4c");
    return true;
}

void route_change::check_s3dr_fahrt(int16_t button, int32_t px, int32_t py) {
    // Nothing is redrawn here; picture and figures follow with lever_tick.
    point_lever(lever, lever_busy, button, px, py);
}

void route_change::lever_tick() {
    // The step comes before the redraw, so the picture shows the marker's new place.
    follow_lever(lever);
    redraw_lever();
}

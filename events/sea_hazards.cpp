// The daily hazard roll of a ship at sea, and the cargo damage of fires and spills.
#include "events/sea_events.h"

#include "core/formats.h"
#include "core/player_text.h"
#include "core/numbers.h"
#include "core/random.h"
#include "events/event_support.h"
#include "events/storm_report.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"
#include "simulation/weather.h"

#include <algorithm>
#include <array>

namespace {

// Areas in stored degrees: longitude east positive, latitude south positive.
struct area {
    double x1, y1, x2, y2;
    bool holds(const ShipRecord& s) const { return point_in_box(s.posx, s.posy, x1, y1, x2, y2); }
};
constexpr area RESCUE_AREA{78.75, 10, 97.75, 32.35};  // Indian Ocean, 10 S to 32.35 S
constexpr area BERMUDA_AREA{-64.75, -32, -57, -24};   // 24 N to 32 N, 64.75 W to 57 W

// Ice lies south of 48 S between 108 W and 31 W, and north of 50 N between 178 W and 141 W; edges excluded.
bool in_ice(const ShipRecord& s) {
    return (s.posy > 48 && s.posx > -108 && s.posx < -31) || (s.posy < -50 && s.posx > -178 && s.posx < -141);
}

constexpr int32_t STORM_FROM = 8;        // weather at which a storm is met
constexpr int32_t STORM_OVER_AT = 4;     // weather at which a ship has left bad weather
constexpr int32_t SECOND_STRIKE_AT = 11; // weather that strikes a badly damaged ship again

const char* const OVERLOAD_LOSS = "A overloaded ship is always in danger to sink during storm!\r\n"
                                  "Your ship was overloaded totally!\r\n";

bool has_flag(const ShipTypeRecord& type, const char* token) { return type.flags.contains(QLatin1String(token)); }

double& condition(int32_t ship) { return ship_at(ship).schiffszustand; }

// The weather at the ship in whole degrees, geographic latitude, 0..12.
int32_t weather_at_ship(const ShipRecord& s) {
    const int32_t d = get_weather_at(to_long(-s.posy), to_long(s.posx));
    return std::clamp<int32_t>(d, 0, WEATHER_MAX);
}

QString storm_strength_text(int32_t d) {
    switch (d) {
    case 8:
        return text_of("main_we2a");
    case 9:
        return text_of("main_we2b");
    case 10:
        return text_of("main_we2c");
    case 11:
        return text_of("main_we2d");
    default:
        return text_of("main_we2e");
    }
}

// Freight i loses the share r of its revenue, amount and weight; amounts are whole numbers in the records,
// and neither amount nor weight falls below 1. Passengers are never spoiled.
void spoil_freight(int32_t ship, int32_t i, double r) {
    CargoRecord c = cargo_at(ship_at(ship), i);
    if (c.c_frachtcodes < 1 || goods_at(c.c_frachtcodes).containertype == CONTAINERTYPE_PASSENGERS)
        return;
    c.c_frachtergtrag *= 1 - r;
    c.c_frachtteu = to_long(c.c_frachtteu * (1 - r));
    if (c.c_frachtteu <= 0)
        c.c_frachtteu = 1;
    c.c_frachtweight *= 1 - r;
    if (c.c_frachtweight <= 0)
        c.c_frachtweight = 1;
    set_cargo(ship_at(ship), i, c);
}

// An overloaded ship that passes through a storm loses part of every freight but the passengers.
void shift_cargo(int32_t ship, int32_t owner, double ovl) {
    QString text = text_of("main_over9") + QLatin1Char(' ') + ship_at(ship).name1 + CRLF;
    for (int32_t i = 1; i <= cargo_count(ship_at(ship)); ++i) {
        const double r = std::min(ovl * 2 * draw() + ovl * 0.1, 0.9);
        const CargoRecord c = cargo_at(ship_at(ship), i);
        if (c.c_frachtcodes < 1 || goods_at(c.c_frachtcodes).containertype == CONTAINERTYPE_PASSENGERS)
            continue;
        spoil_freight(ship, i, r);
        text += text_of("main_over8a") + QLatin1Char(' ') + pattern_text(r * 100, "#0") + QStringLiteral(" % ") +
                text_of("main_over8b") + QLatin1Char(' ') + goods_at(c.c_frachtcodes).warenname +
                QStringLiteral(" to ") + harbour_at(c.c_frachtdest).name + CRLF;
    }
    lower_reputation(owner, 1);
    message_box(MAIN_FORM, text);
}

void pass_through_storm(int32_t ship, int32_t owner, int32_t d, double ovl) {
    // The shifting-cargo roll is drawn for every ship that passes through.
    if (draw() * 0.15 < ovl && ovl > 0)
        shift_cargo(ship, owner, ovl);
    const double old = condition(ship);
    const double damage = condition(ship) < 0.75 || ovl > 0.2 ? random_between(0.01, (d - 7) * 0.035)
                                                              : random_between(0.001, (d - 7) * 0.02);
    condition(ship) -= damage;
    if (condition(ship) < 0.3 || ovl > 0.5) {
        condition(ship) = 0;
        g_loss_text = ovl > 0.5 ? text_of("main_over7") : text_of("main_over6");
        lower_reputation(owner, 5);
    }
    if (condition(ship) < 0.65) {
        QString text = text_of("main_over5") + QLatin1Char(' ') + ship_at(ship).name1 + CRLF +
                       (old - condition(ship) > 0.1 ? text_of("main_over4") : text_of("main_over3")) + QLatin1Char(' ') +
                       pattern_text(condition(ship) * 100, "#0") + QStringLiteral("%") + CRLF;
        if (condition(ship) < 0.43)
            text += text_of("main_over2") + CRLF;
        message_box(MAIN_FORM, text);
        ship_at(ship).ergmerker |= STORM_PASSED_BADLY;
    }
}

void meet_storm(int32_t ship, int32_t owner, int32_t d, double ovl) {
    QString text = storm_strength_text(d);
    double days = round_half_even(random_between(d - 7, playlevel + 2 * (d - 7) + 1));
    // The computer always sails round, losing a third of the days a person would.
    if (is_computer_owner(owner))
        days = round_half_even(days / 3);
    text += CRLF + join_words({text_of("main_we1a"), count_words(days, QStringLiteral("main_we1b"))});
    if (do_stormreport(ship, text) != 1)
        ship_at(ship).seezeit = to_long(ship_at(ship).seezeit + days);
    else
        pass_through_storm(ship, owner, d, ovl);
    ship_at(ship).ergmerker |= STORM_MET;
}

// A ship that came out of a storm badly damaged is caught again while the weather stays bad.
void strike_again(int32_t ship, int32_t owner, double ovl) {
    blink_ship(ship);
    log_message(text_of("main_we5"), owner);
    const double r = random_between(5, 20);
    ShipRecord& s = ship_at(ship);
    s.seezeit = to_long(s.seezeit + r);
    s.bunker = std::max(s.bunker - r * 20, 0.0);
    condition(ship) -= random_between(0.01, 0.2);
    if (condition(ship) < 0.42) {
        condition(ship) = 0;
        g_loss_text = text_of("main_we4");
    }
    if (ovl > 0.15) {
        condition(ship) = 0;
        g_loss_text = text_of("main_we3");
    }
    ship_at(ship).ergmerker |= STORM_STRUCK_TWICE;
}

void roll_storm(int32_t ship, int32_t owner, double ovl) {
    const int32_t d = weather_at_ship(ship_at(ship));
    const int32_t flags = ship_at(ship).ergmerker;
    if (flags & STORM_MET) {
        if (d >= SECOND_STRIKE_AT && !(flags & STORM_STRUCK_TWICE) && (flags & STORM_PASSED_BADLY))
            strike_again(ship, owner, ovl);
        else if (d <= STORM_OVER_AT)
            ship_at(ship).ergmerker = 0;
    } else if (d >= STORM_FROM) {
        meet_storm(ship, owner, d, ovl);
    }
}

// Near a dangerous coast: the first tenth of the voyage off the departure harbour, the last off the destination.
bool near_reefs(const ShipRecord& s) {
    return (s.currentroutenpos < s.routenlenall * 0.1 && harbour_at(s.ausgangsortidx).klippenrisiko > 0) ||
           (s.currentroutenpos > s.routenlenall * 0.9 && harbour_at(s.zielortidx).klippenrisiko > 0);
}

void roll_place_incidents(int32_t ship, bool submarine) {
    if (!submarine && ship_at(ship).eventschiffbr == 0 && RESCUE_AREA.holds(ship_at(ship))) {
        if (draw() * 1.35 < 0.065)
            do_seaevent(ship, EVENT_RESCUE);
        ship_at(ship).eventschiffbr = 1; // the area is rolled for once a voyage
    }
    if (near_reefs(ship_at(ship))) {
        const bool off_destination = draw() * 2 < harbour_at(ship_at(ship).zielortidx).klippenrisiko;
        const bool off_departure = draw() * 2 < harbour_at(ship_at(ship).ausgangsortidx).klippenrisiko;
        if (off_destination || off_departure) {
            const int32_t kind = draw() < 0.6 ? EVENT_REEF : EVENT_SHOAL;
            do_seaevent(ship, kind);
            ship_at(ship).eventmerker = kind;
        }
    }
    // The Bermuda roll is drawn whether or not the ship is in the area.
    const double bermuda = draw();
    if (BERMUDA_AREA.holds(ship_at(ship)) && condition(ship) < 0.59 && bermuda < 0.18) {
        condition(ship) = 0;
        g_loss_text = QLatin1String(LOSS_BERMUDA);
        do_seaevent(ship, EVENT_BERMUDA);
    }
}

bool catches_fire(int32_t ship, const ShipTypeRecord& type) {
    // The tanker roll is drawn for every ship; a tanker it spares still gets the cargo roll.
    if (draw() * 1.2 < 0.1 && type.sub_typ == QLatin1String("TANKER") && condition(ship) < 0.55)
        return true;
    if (draw() * 1.2 < 0.1 && condition(ship) < 0.5) {
        const double m = cargo_fire_risk(ship_at(ship));
        const double spark = draw();
        return m > 0 && spark * 2 < m;
    }
    return false;
}

void roll_fire(int32_t ship, int32_t owner, const ShipTypeRecord& type) {
    if (!catches_fire(ship, type))
        return;
    do_seaevent(ship, EVENT_FIRE_AT_SEA);
    ship_at(ship).seezeit += 4;
    do_cargodamage(owner, ship);
    condition(ship) = std::max(condition(ship) - draw() * 0.03, 0.0);
    ship_at(ship).eventmerker = EVENT_FIRE_AT_SEA;
}

} // namespace

double cargo_fire_risk(const ShipRecord& ship) {
    double burning = 0, exploding = 0;
    for (int32_t i = 1; i <= cargo_count(ship); ++i) {
        const GoodsRecord& g = goods_at(ship.c_frachtcodes.item(i));
        burning = std::max(burning, g.brennbar);
        exploding = std::max(exploding, g.explosiv);
    }
    return burning + exploding;
}

bool point_in_box(double x, double y, double x1, double y1, double x2, double y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void do_seahazards(int32_t ship) {
    const int32_t owner = ship_at(ship).ownerindex;
    const ShipTypeRecord type = ship_type_at(ship_at(ship).s_info_idx);
    const bool submarine = has_flag(type, "submarine");
    int32_t heaviest = 0;
    const double ovl = get_overload_ratio(ship, heaviest);
    if (!submarine) {
        if (condition(ship) * 0.2 + draw() * 0.3 + 0.1 < ovl) {
            condition(ship) = 0;
            g_loss_text = QLatin1String(OVERLOAD_LOSS);
            lower_reputation(owner, 10);
            blink_ship(ship);
            return;
        }
        // The ice roll is drawn for every ship that did not founder.
        const double ice = draw();
        const ShipRecord& s = ship_at(ship);
        if (!has_flag(type, "icebreaking") && s.eventmerker == EVENT_NONE && s.routenlenall * 0.96 > s.currentroutenpos &&
            ice * 1.5 < 0.2 && in_ice(s)) {
            do_seaevent(ship, EVENT_ICE);
            ship_at(ship).eventmerker = EVENT_ICE;
            return;
        }
        roll_storm(ship, owner, ovl);
    }
    if (ship_at(ship).eventmerker == EVENT_NONE)
        roll_place_incidents(ship, submarine);
    if (ship_at(ship).eventmerker == EVENT_NONE)
        roll_fire(ship, owner, type);
}

void do_cargodamage(int32_t company, int32_t ship) {
    for (int32_t i = 1; i <= cargo_count(ship_at(ship)); ++i) {
        const double r = draw() * 0.9;
        if (r > 0.2)
            spoil_freight(ship, i, r);
    }
    lower_reputation(company, 1);
}

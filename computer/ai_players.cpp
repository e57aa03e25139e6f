// The computer companies' decisions in port and their daily ship purchases, taken without any screen.
#include "computer/ai_players.h"

#include "broker/ship_market.h"
#include "broker/ship_purchase.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "screenkit/message_log.h"
#include "core/numbers.h"
#include "core/random.h"
#include "events/event_support.h"
#include "harbour/free_capacity.h"
#include "harbour/harbour_logic.h"
#include "platform/event_loop.h"
#include "simulation/distances.h"
#include "simulation/economy.h"
#include "simulation/freight_market.h"
#include "simulation/payments.h"
#include "simulation/route_memory.h"
#include "simulation/routes.h"
#include "simulation/sea_reach.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

ai_counts totals;

constexpr int32_t NO_DESTINATION = -1;
const QString TAKE_ALL_THAT_FITS = QStringLiteral("9999999"); // Text1: as much as the ship can carry
constexpr double ONWARD_WEIGHT = 0.35;      // share of the onward value in a score (levels 1 and 2)
constexpr double RUNNING_COST_SHARE = 0.9;  // of the daily running cost over the voyage days
constexpr double FIRST_SHIP_RESERVE = 50000;
constexpr double FLEET_RESERVE = 400000;
constexpr double LARGE_FLEET_CASH_FACTOR = 1.5;

const ShipTypeRecord& type_of(int32_t ship) { return ship_type_at(ship_at(ship).s_info_idx); }

double speed_of(const ShipTypeRecord& t) { return t.max_geschw < 1 ? 1 : t.max_geschw; }

// Whether two harbours are joined by sea for the ship type, looked up once per decision. A harbour the mask
// cannot reach is no choice at all: a ship that chose it would wait in port for a route, day after day.
class sea_reach {
public:
    explicit sea_reach(int32_t ship_type) : groups_(sea_groups(ship_type)) {}
    bool operator()(int32_t from, int32_t to) const { return same_sea_group(groups_, from, to); }

private:
    const std::vector<int32_t>& groups_;
};

// Goods no ship can plan an onward voyage on: the placeholder, goods 21, tanks, gas, heated, cars, trailers.
bool unplannable(int32_t goods) {
    if (goods == 0 || goods == 21)
        return true;
    const int32_t kind = goods_at(goods).containertype;
    return kind == 5 || kind == 6 || kind == 7 || kind == CONTAINERTYPE_CARS || kind == CONTAINERTYPE_TRAILERS;
}

// Pay cut to the share of the offer's weight the ship can carry.
double pay_for_deadweight(double pay, const ShipTypeRecord& t, double weight) {
    return t.dwt > 0 && t.dwt < weight ? pay * t.dwt / weight : pay;
}

// Days of the voyage of `first_leg` miles to `via` and the one on to `next`, with the waits before both
// harbours and two handlings.
double days_of_two_voyages(const ShipTypeRecord& t, double first_leg, int32_t via, int32_t next) {
    return (first_leg + get_harbour_distance(next, via)) / speed_of(t) / 24 + harbour_at(via).ortswartezeit +
           harbour_at(next).ortswartezeit + 2 * t.umschlagzeit;
}

// What a voyage after next is planned on: an offer's goods, destination, pay, weight and days left.
struct planned_offer {
    int16_t goods;
    int16_t next;
    double pay;
    double weight;
    double days;
};

// Calls f for each offer of the harbour's market, placeholder included. The planners read every offer of
// many markets per decision: the lists are read in place when they are whole, else offer by offer, so that
// a short list fails as offer_at does.
template <typename F> void each_planned_offer(int32_t harbour, F f) {
    if (market_lists_whole(harbour)) {
        const HarbourRecord& h = harbour_at(harbour);
        const std::vector<int16_t>& goods = h.o_frachtcodes.items();
        const std::vector<int16_t>& next = h.o_frachtdest.items();
        const std::vector<double>& pay = h.o_frachtergtrag.items();
        const std::vector<double>& weight = h.o_frachtweight.items();
        const std::vector<double>& days = h.o_frachtlimit.items();
        for (std::size_t i = 0; i < goods.size(); ++i)
            f(planned_offer{goods[i], next[i], pay[i], weight[i], days[i]});
        return;
    }
    for (int32_t k = 1; k <= market_count(harbour); ++k) {
        const FreightOfferRecord o = offer_at(harbour, k);
        f(planned_offer{o.o_frachtcodes, o.o_frachtdest, o.o_frachtergtrag, o.o_frachtweight, o.o_frachtlimit});
    }
}

// Pay cut when the voyage takes longer than `stretch` times its days allow, and lost when not in time.
double pay_for_time(double v, double t, double days, double stretch) {
    if (stretch * t > days)
        v = t > 0 ? v * days / (stretch * t) : 0;
    if (days < t)
        v = 0;
    return v;
}

double continent_surcharge(int32_t here, int32_t dest) {
    if (here < 0 || dest < 0)
        return 0;
    const QString& a = harbour_at(here).kontinent;
    const QString& b = harbour_at(dest).kontinent;
    static const std::array<QString, 3> far = {QStringLiteral("Australia"), QStringLiteral("Asia"),
                                               QStringLiteral("Middle East")};
    const auto is_far = [](const QString& c) { return std::find(far.begin(), far.end(), c) != far.end(); };
    const QString europe = QStringLiteral("Europe");
    return (a == europe && is_far(b)) || (b == europe && is_far(a)) ? AI_CONTINENT_SURCHARGE : 0;
}

int32_t freights_for(int32_t ship, int32_t harbour) {
    const ShipRecord& s = ship_at(ship);
    int32_t n = 0;
    for (int32_t k = 1; k <= cargo_count(s); ++k)
        n += s.c_frachtdest.item(k) == harbour && s.c_frachtcodes.item(k) > 0;
    return n;
}

void refuel(int32_t company, int32_t ship, int32_t here) {
    const double p = get_price_index();
    const float r = rnd();
    const double price = harbour_at(here).treibstoffpreis + (1 - p) * 5 + double(r) * 4;
    ShipRecord& s = ship_at(ship);
    const double bunker = std::max(s.bunker, 0.0);
    const double capacity = type_of(ship).bunkerkap;
    if (!(capacity * AI_REFUEL_SHARE > bunker || ai_last_fuel_price() > price))
        return;
    const double cost = price * (capacity - bunker);
    s.bunker = capacity;
    pay_amount(company, cost, -1);
    s.ausshiptotal += cost;
    s.ausshipfuel += cost;
    ai_last_fuel_price() = price;
}

// True when the ship went to the yard; it then takes no freight in this stay.
bool repair(int32_t company, int32_t ship, int32_t here) {
    const double condition = ship_at(ship).schiffszustand;
    const double repda = harbour_at(here).repda;
    const int32_t fleet = ships_in_service(company);
    if (!ai_repair_wanted(fleet, condition, repda, type_of(ship).breite > AI_WIDE_BEAM))
        return false;
    const double damage = 1 - condition;
    const double cost = get_ship_market_price(ship_at(ship).s_info_idx) * repda * damage;
    const int32_t days = to_long(damage * 100 * 0.5 + 1);
    if (!(company_at(company).barvermoegen > cost) && damage <= 0.5 && fleet >= 3)
        return false;
    pay_amount(company, cost, -1);
    ShipRecord& s = ship_at(ship);
    s.ausshiptotal += cost;
    s.ausshiprep += cost;
    s.werftzeit = days;
    s.schiffszustand = std::min(condition + damage, 1.0);
    ++totals.repairs;
    return true;
}

double onward_value(int32_t ship_type, int32_t here, int32_t dest, const sea_reach& reach);

// The onward value of each destination once per decision: a market offers many freights to the same harbour.
class onward_values {
public:
    onward_values(int32_t ship_type, int32_t here, const sea_reach& reach)
        : ship_type_(ship_type), here_(here), reach_(reach) {}
    double operator()(int32_t dest) {
        if (dest < 0 || dest >= glob_hafen_cnt)
            return onward_value(ship_type_, here_, dest, reach_);
        if (values_.empty())
            values_.assign(std::size_t(glob_hafen_cnt), -1);
        double& v = values_.at(std::size_t(dest));
        if (v < 0)
            v = onward_value(ship_type_, here_, dest, reach_);
        return v;
    }

private:
    int32_t ship_type_, here_;
    const sea_reach& reach_;
    std::vector<double> values_; // -1: not known yet (a value is never negative)
};

std::optional<double> offer_score(int32_t company, int32_t ship, int32_t here, int32_t offer,
                                  const std::function<double(int32_t)>& onward, const sea_reach& reach);

// The best of the offers as the harbour screen lists them, nothing when none scores above -1. Earlier rows
// win ties.
std::optional<int32_t> best_offer(int32_t company, int32_t ship, int32_t here, const std::vector<int32_t>& offers) {
    double best = -1;
    std::optional<int32_t> chosen;
    const sea_reach reach(ship_at(ship).s_info_idx);
    onward_values onward(ship_at(ship).s_info_idx, here, reach);
    const std::function<double(int32_t)> onward_of = [&](int32_t dest) { return onward(dest); };
    for (const int32_t offer : offers) {
        const std::optional<double> score = offer_score(company, ship, here, offer, onward_of, reach);
        if (score && *score > best) {
            best = *score;
            chosen = offer;
        }
    }
    return chosen;
}

// One draw as the game draws a harbour, but over the harbours the ship can reach from `here`; the whole
// catalogue only when it can reach none (or that cannot be known).
int32_t random_destination(int32_t ship_type, int32_t here) {
    const double r = double(rnd());
    const std::vector<int32_t> reachable = reachable_harbours(ship_type, here);
    if (reachable.empty()) {
        const int32_t d = to_long(r * glob_hafen_cnt - 1);
        return d < 0 || d >= glob_hafen_cnt ? 0 : d;
    }
    const int32_t k = to_long(r * double(reachable.size()) - 1);
    return reachable.at(std::size_t(std::clamp(k, 0, int32_t(reachable.size()) - 1)));
}

double grid_x(double longitude) { return (longitude + 180) * 2; }
double grid_y(double latitude) { return (latitude + 90) * 2; }

// The sea route to `dest` into the ship and the voyage set up for loading; false when there is no route
// (also to the harbour the ship lies in), and then the ship is left as it was.
bool set_up_voyage(int32_t ship, int32_t dest) {
    const int32_t here = ship_at(ship).ausgangsortidx;
    const HarbourRecord& from = harbour_at(here);
    const HarbourRecord& to = harbour_at(dest);
    g_route_count = 0;
    // Fills g_route_dist as get_route_length does.
    find_remembered_route(ship_at(ship).s_info_idx, grid_x(to.x), grid_y(to.y), grid_x(from.x), grid_y(from.y));
    if (g_route_count < 2 || g_route_dist.at(std::size_t(g_route_count - 1)) <= 0)
        return false;
    ShipRecord& s = ship_at(ship);
    s.routenlenall = g_route_dist.at(std::size_t(g_route_count - 1));
    copy_route_buffer(s);
    s.auf_see = 1;
    s.seezeit = 0;
    int32_t unload_days = 0, load_days = 0;
    calc_handling_days(ship, unload_days, load_days);
    s.ladezeit = load_days;
    s.currentroutenpos = 0;
    s.zielortidx = dest;
    s.quellortidx = s.ausgangsortidx;
    s.escorteship = 0;
    return true;
}

// The computer's own freight desk: what it picks and takes never shows on a person's harbour screen.
harbour_logic& computer_desk() {
    static harbour_logic desk;
    return desk;
}

// No one sees the computer's desk: it weighs the offers in the order the harbour screen lists them, and takes
// one without filling any of the screen's grids.
void decide_in_port(int32_t company, int32_t ship) {
    hourglass busy;
    const paced_passes paced;
    harbour_logic& desk = computer_desk();
    const int32_t here = ship_at(ship).ausgangsortidx;
    ++totals.decisions;
    totals.deliveries += freights_for(ship, here);
    desk.update_freight(int16_t(ship), int16_t(company), int16_t(here));
    ship_at(ship).schmuggelwert = 0;
    ship_at(ship).schmuggelart = 0;
    refuel(company, ship, here);
    if (repair(company, ship, here))
        return;

    int32_t dest = NO_DESTINATION;
    const std::optional<int32_t> offer =
        best_offer(company, ship, here, offers_listed_for(int16_t(here), int16_t(ship)));
    if (offer) {
        dest = offer_at(here, *offer).o_frachtdest;
        desk.Text1 = TAKE_ALL_THAT_FITS;
        const int16_t no_overloading = 0;
        desk.take_offer(no_overloading, *offer, int16_t(company), int16_t(here), int16_t(ship), true);
    } else {
        dest = ai_fallback_destination(ship_at(ship).s_info_idx, here);
    }
    if (dest < 0)
        dest = random_destination(ship_at(ship).s_info_idx, here);
    if (!set_up_voyage(ship, dest)) {
        ++totals.no_route;
        return;
    }
    ++totals.voyages;
    totals.empty_voyages += !offer;
}

// A new ship starts in its company's home port. A type whose mask closes that port off from most of the
// world (a deep ship in the Baltic, a wide one on the Great Lakes) could only shuttle between a few harbours.
bool trades_from(int32_t ship_type, int32_t home) {
    return 2 * int64_t(reachable_harbours(ship_type, home).size()) >= int64_t(glob_hafen_cnt) - 1;
}

// The game's name for a company's n-th ship of a type; the company's name follows when a ship in service
// already carries it, so that two companies' ships of one type are told apart on the map and in the log.
QString ship_name_for(int32_t company, const ShipTypeRecord& t, int32_t n) {
    const QString numbered = t.schiffsname + QLatin1Char(' ') + QString::number(n);
    for (int32_t s = 0; s < ship_cnt; ++s) {
        const ShipRecord& k = g_ships.at(std::size_t(s));
        if (k.valid == SHIP_IN_SERVICE && k.name1 == numbered)
            return numbered + QStringLiteral(" (") + company_at(company).companyname + QLatin1Char(')');
    }
    return numbered;
}

void buy_for(int32_t c, failure_record& errors) {
    int32_t n = 0;
    double dearest = 0;
    guarded(errors, "fleet", [&] {
        for (int32_t s = 0; s < ship_cnt; ++s) {
            const ShipRecord& k = g_ships.at(std::size_t(s));
            if (k.ownerindex == c && k.valid == SHIP_IN_SERVICE) {
                ++n;
                dearest = std::max(dearest, k.kaufpreis);
            }
        }
    });
    const double cash = company_at(c).barvermoegen;
    const bool wish = n == 0 || (n <= 2 && dearest < cash) || (n >= 3 && LARGE_FLEET_CASH_FACTOR * dearest < cash);
    if (!wish)
        return;
    const double reserve = n == 0 ? FIRST_SHIP_RESERVE : FLEET_RESERVE;
    int32_t best = NO_OFFER;
    double best_value = 0;
    for (int32_t k = 0; k < ship_info_cnt; ++k) {
        guarded(errors, "search", [&] {
            if (get_kara_offer(k, c, reserve) < 0 || ship_type_at(k).kategorie_typ != QLatin1String("CARGO"))
                return;
            if (!trades_from(k, company_at(c).hometown))
                return;
            const double value = playlevel == 0 ? get_lastprice() : ship_type_at(k).brt;
            if (value > best_value) {
                best_value = value;
                best = k;
            }
        });
    }
    if (best == NO_OFFER || get_kara_offer(best, c, 0) < 0)
        return;
    guarded(errors, "purchase", [&] {
        const ShipTypeRecord& t = ship_type_at(best);
        const QString numbered = ship_name_for(c, t, n);
        QString text;
        do_kara_ai_buy(best, c, numbered, text);
        ++totals.ships_bought;
        log_message(get_text(QStringLiteral("company")) + QLatin1Char(' ') + company_at(c).companyname + CRLF + text +
                        CRLF + get_text(QStringLiteral("ship1")) + QLatin1Char(' ') + numbered + CRLF,
                    c);
    });
}

} // namespace

bool ai_repair_wanted(int32_t fleet, double condition, double repda, bool wide) {
    if (!(repda > 0))
        return false;
    const bool cheap = repda < 1;
    const bool big_yard = repda > 1;
    const bool rule1 = fleet <= 2 && condition < 0.82 && (wide ? big_yard : cheap);
    const bool rule2 = condition < 0.61 && repda <= 1.2 && (wide ? big_yard : true);
    const bool rule3 = condition < 0.69 && repda <= 1.2 && (wide ? big_yard : cheap);
    const bool rule4 = condition < 0.77 && repda < 0.95 && !wide;
    return rule1 || rule2 || rule3 || rule4;
}

namespace {

std::optional<double> offer_score(int32_t company, int32_t ship, int32_t here, int32_t offer,
                                  const std::function<double(int32_t)>& onward, const sea_reach& reach) {
    const ShipTypeRecord& t = type_of(ship);
    const FreightOfferRecord o = offer_at(here, offer);
    double score = o.o_frachtergtrag * comfort_factor(t.comfort_class);
    const int32_t dest = o.o_frachtdest;
    if (o.o_frachtreserve >= 0 && o.o_frachtreserve != company)
        return std::nullopt;
    if (dest >= 0 && !reach(here, dest))
        return std::nullopt;
    if (playlevel != 0) {
        if (dest < 0)
            return std::nullopt;
        const double dist = get_harbour_distance(dest, here);
        if (!(dist > 0))
            return std::nullopt;
        const double days_at_sea = dist / speed_of(t) / 24 + harbour_at(dest).ortswartezeit + t.umschlagzeit;
        if (goods_at(o.o_frachtcodes).containertype == CONTAINERTYPE_PASSENGERS) {
            if (t.anzahl_passagiere > o.o_frachtteu && o.o_frachtteu > 0)
                score = score * t.anzahl_passagiere / o.o_frachtteu;
        } else {
            score = pay_for_deadweight(score, t, o.o_frachtweight);
        }
        const double days = round_half_even(o.o_frachtlimit);
        if (days < 5)
            score = score * days / 5;
        if (2 * days_at_sea > days)
            score = days_at_sea > 0 ? score * days / (2 * days_at_sea) : 0;
        if (days_at_sea * 0.5 > days)
            score = 0;
        const double home_factor = harbour_at(company_at(company).hometown).prozwirksam;
        score -= home_factor * RUNNING_COST_SHARE * days_at_sea * val_number(t.betriebskosten);
        score += ONWARD_WEIGHT * onward(dest);
    }
    return score - continent_surcharge(here, dest);
}

} // namespace

std::optional<double> ai_offer_score(int32_t company, int32_t ship, int32_t here, int32_t offer) {
    const sea_reach reach(ship_at(ship).s_info_idx);
    return offer_score(company, ship, here, offer,
                       [&](int32_t dest) { return onward_value(ship_at(ship).s_info_idx, here, dest, reach); }, reach);
}

double ai_onward_value(int32_t ship_type, int32_t here, int32_t dest) {
    return onward_value(ship_type, here, dest, sea_reach(ship_type));
}

namespace {

double onward_value(int32_t ship_type, int32_t here, int32_t dest, const sea_reach& reach) {
    const ShipTypeRecord& t = ship_type_at(ship_type);
    const double first_leg = get_harbour_distance(dest, here);
    double best = 0;
    each_planned_offer(dest, [&](const planned_offer& o) {
        // Worth nothing: never better than the best so far, which starts at 0.
        if (unplannable(o.goods) || o.next < 0 || !reach(dest, o.next))
            return;
        double v = pay_for_deadweight(o.pay, t, o.weight);
        if (o.days < 50)
            v = v * o.days / 50;
        v = pay_for_time(v, days_of_two_voyages(t, first_leg, dest, o.next), o.days, 3);
        best = std::max(best, v);
    });
    return best;
}

} // namespace

int32_t ai_fallback_destination(int32_t ship_type, int32_t here) {
    const ShipTypeRecord& t = ship_type_at(ship_type);
    const sea_reach reach(ship_type);
    double best = 0;
    int32_t dest = NO_DESTINATION;
    for (int32_t g = 0; g < glob_hafen_cnt; ++g) {
        // Sailing empty to the harbour the ship lies in would go nowhere.
        if (g == here || !reach(here, g))
            continue;
        const double first_leg = get_harbour_distance(g, here);
        each_planned_offer(g, [&](const planned_offer& o) {
            if (unplannable(o.goods) || o.next < 0 || !reach(g, o.next))
                return;
            const double days_at_sea = days_of_two_voyages(t, first_leg, g, o.next);
            const double v = pay_for_time(pay_for_deadweight(o.pay, t, o.weight), days_at_sea, o.days, 2);
            if (v > best) {
                best = v;
                dest = g;
            }
        });
    }
    return dest;
}

void do_ai_inport(int32_t company, int32_t ship) {
    if (ai_players_tests().do_ai_inport) {
        ai_players_tests().do_ai_inport(company, ship);
        return;
    }
    decide_in_port(company, ship);
}

void do_ai_buyships() {
    // Every type's reach is asked for every company: the masks' files are looked at once.
    const sea_masks_held masks;
    failure_record errors;
    guarded(errors, "set_rnd_forkara", [] { set_rnd_forkara(); });
    for (int32_t c = 0; c < noplayers; ++c) {
        CompanyRecord& company = company_at(c);
        company.buerozeit = 0;
        if (company.aiplayer != 1 || company.pleite != 0)
            continue;
        buy_for(c, errors);
        // Reported once, in the log of the company whose search met it, never in a box that stops the day.
        if (errors.any()) {
            report_diagnostic(QStringLiteral("Systemfehler: ") + errors.first_reason, c);
            errors.clear();
        }
    }
}

const ai_counts& ai_totals() { return totals; }

ai_players_test_bodies& ai_players_tests() {
    static ai_players_test_bodies bodies;
    return bodies;
}

// Offer generation of one harbour's freight market.
#include "simulation/freight_offers.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "core/random.h"
#include "simulation/distances.h"
#include "simulation/economy.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Every draw is a fresh number in the order the rules name them; a seed replays a market.
double draw() { return double(rnd()); }

// A Long amount: the nearest whole number, halves to even; an amount beyond the Long range fails its step.
double nearest(double x) { return double(to_long(x)); }

double by_level(double level0, double level1, double level2) {
    if (playlevel == 0)
        return level0;
    return playlevel == 1 ? level1 : level2;
}

// ln(a) / ln(b); a logarithm of a value not above 0, or a division by ln 1, fails the step as in the game.
double log_ratio(double a, double b) {
    if (!(a > 0) || !(b > 0))
        throw std::domain_error("invalid procedure call");
    const double lb = std::log(b);
    if (lb == 0)
        throw std::domain_error("division by zero");
    return std::log(a) / lb;
}

const HarbourRecord& harbour_at(int32_t harbour) { return g_harbours.at(std::size_t(harbour)); }
const GoodsRecord& goods_at(int32_t goods) { return g_goods.at(std::size_t(goods)); }

// The goods-list weight of each goods kind of the catalogue at one harbour: that of the first entry that holds
// the kind, none when not held. Read once per run of the generation rather than once per goods kind.
class goods_weights {
public:
    explicit goods_weights(int32_t harbour) : weights_(std::size_t(std::max(glob_fracht_cnt, 0))) {
        const HarbourRecord& h = harbour_at(harbour);
        for (int32_t j = 1; j <= h.fracht_goods.count(); ++j) {
            const int32_t goods = h.fracht_goods.item(j);
            if (goods < 0 || std::size_t(goods) >= weights_.size() || weights_[std::size_t(goods)].held)
                continue;
            // An entry without its weight fails only the offers of its kind.
            weights_[std::size_t(goods)] = {true, j <= h.fracht_weights.count(), 0};
            if (weights_[std::size_t(goods)].weighed)
                weights_[std::size_t(goods)].weight = h.fracht_weights.item(j);
        }
    }
    std::optional<double> of(int32_t goods) const {
        const entry& e = weights_.at(std::size_t(goods));
        if (!e.held)
            return std::nullopt;
        if (!e.weighed)
            throw std::out_of_range("list position out of range");
        return e.weight;
    }

private:
    struct entry {
        bool held = false;
        bool weighed = false;
        double weight = 0;
    };
    std::vector<entry> weights_;
};

double days_at_20_knots(double miles) { return miles / 20 / 24; }

double penalty_per_day(double revenue, double days_left) { return days_left == 0 ? 0 : revenue / days_left; }

// The amount of a regular offer by the goods kind's unit class; may set the pay factor.
double draw_amount(const GoodsRecord& g, double b, fleet_figures& fleet, double& pay_factor) {
    switch (g.containertype) {
    case 0:
        if (draw() < 0.05)
            return nearest(2.4 * draw() * b + b / 5);
        if (draw() < 0.15)
            return nearest(1.5 * draw() * b + b / 8);
        if (draw() < 0.25)
            return nearest(b / 2 + draw() * b / 10 + b / 10);
        return nearest(1.1 * draw() * b + b / 10);
    case 1:
        if (draw() < 0.1)
            return nearest(4.2 * draw() * b + b / 10 + 12);
        if (draw() < 0.2)
            return nearest(b / 2 + 1.2 * draw() * b + 4);
        return nearest(draw() * b + 20 + b / 10);
    case 2:
        return nearest(draw() * b + b / 13 + 1);
    case 3:
        if (draw() < 0.01)
            return nearest(1.4 * draw() * b + 65 + b / 10);
        return nearest(draw() * b + b / 10 + 5);
    case 4:
        return nearest(1.1 * draw() * b + 3 + b / 10);
    case 5:
    case 6:
    case 7: {
        fleet.dwt_max = std::clamp(fleet.dwt_max, 5000.0, 120000.0);
        const double bulk = g.tonperteu == 0 ? 100 : b / 1000 * fleet.dwt_max / g.tonperteu;
        return nearest(1.1 * draw() * bulk + g.teutyp / 2 + 1);
    }
    case CONTAINERTYPE_CARS:
    case CONTAINERTYPE_TRAILERS:
        if (draw() < 0.1)
            return nearest(12 * draw() + 1);
        pay_factor = 0.9;
        return nearest(1.4 * draw() * b + b / 10 + 5);
    case CONTAINERTYPE_PASSENGERS:
        if (fleet.pax_max > 50) {
            if (draw() < 0.1) {
                pay_factor = by_level(1.5, 1.3, 1.1);
                return nearest(12 * draw() + 1);
            }
            pay_factor = by_level(2.8, 2.4, 1.8);
            return nearest(fleet.pax_max / 3 + draw() * fleet.pax_max + 1);
        }
        pay_factor = by_level(1.9, 1.4, 1.1);
        return nearest(12 * draw() + 1);
    default:
        return 0; // a class without an amount rule
    }
}

// One regular offer of goods kind g from harbour h to d with harbour weight w.
FreightOfferRecord make_regular_offer(int32_t h, int32_t d, int32_t g, double w, fleet_figures& fleet,
                                      failure_record& log) {
    FreightOfferRecord o{int16_t(g), int16_t(d), 0, 0, 0, 0, 0, 0, OFFER_OPEN};
    double b = 0, pay_factor = 1.0, a = 0, m = 0, p = 0, days = 0, v = 0, threshold = 0, left = 0;
    int32_t ct = 0;
    guarded(log, "offer base", [&] {
        const GoodsRecord& goods = goods_at(g);
        ct = goods.containertype;
        const double t = goods.teutyp;
        if (t >= 0)
            b = fleet.teu_max > 100 ? t * fleet.teu_max / 1000 : t;
        else
            b = -t; // an amount that does not grow with the fleet
    });
    guarded(log, "offer amount", [&] { a = draw_amount(goods_at(g), b, fleet, pay_factor); });
    guarded(log, "offer amount", [&] { o.o_frachtteu = to_long(a); });
    guarded(log, "offer weight", [&] {
        if (ct == CONTAINERTYPE_PASSENGERS)
            return;
        double weight = a * goods_at(g).tonperteu * (0.8 + 0.4 * draw());
        o.o_frachtweight = weight > 0 ? weight : 1.0;
    });
    guarded(log, "offer distance", [&] { m = get_harbour_distance(h, d); });
    guarded(log, "offer pay", [&] { p = pay_factor * goods_at(g).ertragprotag * w * get_price_index(); });
    guarded(log, "offer pay", [&] {
        const double r = draw();
        p *= by_level(1 + 1.3 * r, 0.75 + 0.54 * r, 0.55 + 0.35 * r);
    });
    guarded(log, "offer pay", [&] {
        const QString rotterdam = QStringLiteral("Rotterdam");
        if (harbour_at(h).name.contains(rotterdam) || harbour_at(d).name.contains(rotterdam))
            p = p * 1.2 + 0.2 * draw();
    });
    // Many ships and large lots pay less per unit.
    guarded(log, "offer pay", [&] {
        const double s = fleet.ships;
        p *= playlevel == 0 ? log_ratio(80, 1.2 * s + 78) : log_ratio(40, 1.5 * s + 38);
    });
    guarded(log, "offer pay", [&] {
        p *= (ct >= 5 && ct <= 7) ? log_ratio(24, 3 * a + 24) : log_ratio(290, a + 290);
    });
    guarded(log, "offer revenue", [&] {
        days = days_at_20_knots(m);
        v = days * p * a;
    });
    guarded(log, "offer deadline", [&] {
        const bool tight = draw() <= goods_at(g).terminwahrscheinlichkeit || ct == 1;
        const double q = draw();
        if (tight) {
            threshold = 0.6 * days;
            left = (2.3 * q + 1.2) * days + 3;
            // A short, tight deadline pays extra.
            if (left < 49 && q < 0.51) {
                if (draw() < 0.2) {
                    const double r1 = draw();
                    const double r2 = draw();
                    v *= 0.8 * r1 + 1.8 + (1 - q) * (2.1 * r2 + 1.3);
                } else {
                    v *= (1 - q) * (1.4 * draw() + 0.9) + 1;
                }
            }
        } else {
            threshold = days;
            const double r = draw();
            left = (5 * q + 4.1) * days + 2 * r + 8;
        }
    });
    o.o_frachtmindays = threshold;
    o.o_frachtlimit = left;
    o.o_frachtpen = penalty_per_day(v, left);
    o.o_frachtergtrag = v;
    return o;
}

// The parcels (first) and passengers (second) of goods kind 21 that may follow a regular offer to d.
void append_extra_offers(int32_t h, int32_t d, double w21, const fleet_figures& fleet, failure_record& log) {
    double m = 0, base = 0;
    guarded(log, "extra offer", [&] {
        m = get_harbour_distance(h, d);
        base = goods_at(EXTRA_OFFER_GOODS).ertragprotag * w21;
    });
    const double days = days_at_20_knots(m);
    FreightOfferRecord o{int16_t(EXTRA_OFFER_GOODS), int16_t(d), 0, 0, 0, 0.8 * days, 0, 0, OFFER_OPEN};
    guarded(log, "extra offer", [&] {
        const double a = nearest(12 * draw() + 1);
        const double p = by_level(1.8, 1.2, 1.0) * base;
        o.o_frachtteu = to_long(a);
        o.o_frachtergtrag = 2.5 * days * p * a * (2.2 * draw() + 0.9);
        o.o_frachtlimit = (3.8 * draw() + 1.3) * days + 2;
        o.o_frachtpen = penalty_per_day(o.o_frachtergtrag, o.o_frachtlimit);
    });
    guarded(log, "extra offer", [&] { append_offer(h, o); });
    if (!(fleet.pax_max > 50))
        return;
    o = FreightOfferRecord{int16_t(EXTRA_OFFER_GOODS), int16_t(d), 0, 0, 0, 0.8 * days, 0, 0, OFFER_OPEN};
    guarded(log, "extra offer", [&] {
        const double a = nearest(fleet.pax_max / 16 + 0.96 * draw() * fleet.pax_max + 1);
        const double p = by_level(2.1, 2.0, 1.4) * base;
        o.o_frachtteu = to_long(a);
        double v = 1.5 * days * p * a * (1.6 * draw() + 0.6);
        o.o_frachtlimit = (3.8 * draw() + 1.4) * days + 2;
        v *= log_ratio(150, a + 150);
        o.o_frachtergtrag = v;
        o.o_frachtpen = penalty_per_day(v, o.o_frachtlimit);
    });
    guarded(log, "extra offer", [&] { append_offer(h, o); });
}

// Whether a regular offer of goods kind g brings extra offers; draws one number when kind 21 exists.
void maybe_append_extra_offers(int32_t h, int32_t d, int32_t g, const goods_weights& weights,
                               const fleet_figures& fleet, failure_record& log) {
    if (EXTRA_OFFER_GOODS >= glob_fracht_cnt)
        return;
    if (!guarded_test(log, "extra offer", [&] {
            return 1.6 * goods_at(EXTRA_OFFER_GOODS).auftrittwahrscheinlichkeit > draw() && g != EXTRA_OFFER_GOODS;
        }))
        return;
    double w21 = 0;
    guarded(log, "extra offer", [&] { w21 = weights.of(EXTRA_OFFER_GOODS).value_or(0); });
    if (w21 > 0)
        append_extra_offers(h, d, w21, fleet, log);
}

// Goods kind g's chance of an offer at harbour h in the given year; appends it and any extra offers.
void offer_goods(int32_t h, int32_t g, int32_t year, const goods_weights& weights, fleet_figures& fleet,
                 failure_record& log) {
    int32_t d = -1;
    double w = 0;
    guarded(log, "offer destination", [&] { d = to_long(draw() * glob_hafen_cnt); });
    guarded(log, "offer weight", [&] {
        const std::optional<double> weight = weights.of(g);
        w = weight ? *weight + 0.8 : 0;
    });
    guarded(log, "offer year", [&] {
        if (goods_at(g).startjahr > year)
            w = 0;
    });
    guarded(log, "offer country", [&] {
        if (harbour_at(h).land == harbour_at(d).land)
            w = 0;
    });
    // A rejected destination is not drawn again.
    if (!(w > 0 && d != h && d >= 0 && d < glob_hafen_cnt))
        return;
    if (!guarded_test(log, "offer chance", [&] { return 0.3 * goods_at(g).auftrittwahrscheinlichkeit > draw(); }))
        return;
    const FreightOfferRecord offer = make_regular_offer(h, d, g, w, fleet, log);
    guarded(log, "offer", [&] { append_offer(h, offer); });
    maybe_append_extra_offers(h, d, g, weights, fleet, log);
}

} // namespace

void generate_freight_offers(int32_t harbour, fleet_figures& fleet, failure_record& log) {
    // No upper bound on what one run adds: a market below its target walks the whole catalogue.
    if (!guarded_test(log, "offer trigger",
                      [&] { return 4 * draw() + harbour_at(harbour).anzfracht > market_count(harbour); }))
        return;
    const int32_t year = startedate.date().year();
    const goods_weights weights(harbour);
    for (int32_t g = 1; g < glob_fracht_cnt; ++g)
        offer_goods(harbour, g, year, weights, fleet, log);
}

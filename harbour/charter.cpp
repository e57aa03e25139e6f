// Accepting a freight offer: how much of it the ship takes, or the message that refuses it.
#include "harbour/free_capacity.h"
#include "harbour/freight_columns.h"
#include "harbour/freight_transfer.h"
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "simulation/freight_market.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

#include <optional>

namespace {

constexpr double EXPERT_COMPUTER_PAY = 1.1; // freight pays computer companies this much more at difficulty 2
constexpr double LEAST_FREE_TONS = 3;       // below this the ship counts as fully loaded
constexpr double PART_ROUNDING = 0.99;      // a part cut to the free tonnage is rounded down, not to the nearest
constexpr int32_t REFRIGERATED = 1;

// Everything the decision reads, gathered before it starts.
struct charter_facts {
    transfer_plan plan;       ///< offer, index and pay
    QString ship_kind;        ///< sub_typ of the ship's type
    int32_t unit = 0;         ///< containertype of the offer's goods
    int32_t amount = 0;       ///< A: the offer's amount as a whole number
    int32_t weight = 0;       ///< W: the offer's weight in whole tonnes
    int32_t asked = 0;        ///< Text1's number; 0 when it has none or it does not fit
    bool carries_placeholder = false;
    free_capacity room;       ///< of this ship, worked out now
};

// What the decision came to: a refusal (an empty text refuses silently) or a plan with its notice.
struct charter_outcome {
    std::optional<QString> refusal;
    QString notice; ///< shown before a part is taken
};

charter_outcome refuse(const QString& text) { return {text, {}}; }

QString destination_name(const FreightOfferRecord& o) {
    failure_record ignored;
    QString name;
    guarded(ignored, "destination", [&] { name = harbour_at(o.o_frachtdest).name; });
    return name;
}

// Step by step as the player learns it: placeholder, reservation, quantity, weight, capacity, then the part.
charter_outcome decide(charter_facts& f, int16_t company, bool weight_check) {
    transfer_plan& p = f.plan;
    const FreightOfferRecord& o = p.offer;
    const int16_t goods = o.o_frachtcodes;
    const bool bulk = is_bulk_kind(f.ship_kind);
    const bool tonnage = bulk && goods > 0 && f.unit != CONTAINERTYPE_PASSENGERS;
    const bool container_ship = f.ship_kind == QLatin1String("CONTAINER");
    const free_capacity& room = f.room;
    p.take = p.tonnes = f.asked;

    if (goods == 0 && f.carries_placeholder)
        return refuse(QString());
    if (o.o_frachtreserve >= 0 && o.o_frachtreserve != company) {
        QString owner;
        failure_record ignored;
        guarded(ignored, "owner", [&] { owner = company_at(o.o_frachtreserve).namereeder; });
        return refuse(text_of("fr_frfor1a") + QLatin1Char(' ') + owner + QStringLiteral(", ") + text_of("fr_frfor1b"));
    }
    if (tonnage) {
        if (p.tonnes > f.weight)
            p.tonnes = f.weight;
        else if (p.tonnes <= 0)
            return refuse(text_of("fr_frfor2"));
        // Cut to the whole tonnes free: rounding to the nearest could land above the free tonnage, and after a
        // load (weights with fractions) the freight that fits would then be refused.
        if (p.tonnes >= room.tons)
            p.tonnes = room.tons > 0 ? whole_part(room.tons) : to_long(room.tons);
        if (p.tonnes <= 0 && room.tons > 0)
            return refuse(text_of("fr_frfor7"));
    } else if (goods > 0) {
        if (p.take > f.amount)
            p.take = f.amount;
        else if (p.take <= 0)
            return refuse(text_of("fr_frfor2"));
        if (weight_check && f.unit != CONTAINERTYPE_PASSENGERS) {
            if (room.tons >= 0 && room.tons < LEAST_FREE_TONS)
                return refuse(text_of("fr_frfor3"));
            if (room.tons < 0)
                return refuse(text_of("fr_frfor4"));
            // Only ships with container slots free are cut to their tonnage; the others load by units.
            if (p.take < f.amount) {
                const int32_t part = to_long(double(int64_t(f.weight) * p.take) / f.amount);
                if (part > room.tons && room.teu > 0)
                    p.take = to_long(p.take * (room.tons / part) - PART_ROUNDING);
            } else if (f.weight > room.tons && room.teu > 0) {
                p.take = to_long(f.amount * (room.tons / f.weight) - PART_ROUNDING);
            }
            if (p.take <= 0)
                return refuse(text_of("fr_frfor5"));
        }
    }

    const int32_t reefers = f.unit == REFRIGERATED ? f.amount : 0;
    if (f.unit == CONTAINERTYPE_PASSENGERS && room.passengers == 0)
        return refuse(text_of("fr_frfor6"));
    if (f.unit == CONTAINERTYPE_CARS && room.cars == 0)
        return refuse(text_of("fr_frcar6"));
    if (f.unit == CONTAINERTYPE_TRAILERS && room.trailers == 0)
        return refuse(text_of("fr_frtrail6"));
    if (bulk && f.unit != CONTAINERTYPE_PASSENGERS && goods != 0 && !(room.tons >= p.tonnes && room.tons > 0))
        return refuse(text_of("fr_frfor7"));
    if (container_ship && room.teu == 0 && f.unit != CONTAINERTYPE_PASSENGERS && goods != 0)
        return refuse(text_of("fr_frfor8"));
    if (container_ship && room.reefer_teu == 0 && reefers > 0)
        return refuse(text_of("fr_frfor9"));

    charter_outcome out;
    const QString to = QLatin1Char(' ') + destination_name(o) + QStringLiteral(", ");
    auto limit = [&](transfer_case how, double cap) {
        p.how = how;
        p.cap = cap;
    };
    // The placeholder goes aboard whole whatever the room: a part of it would take it off the market.
    if (goods == 0) {
        p.how = transfer_case::whole;
    } else if (f.unit == CONTAINERTYPE_PASSENGERS && room.passengers < p.take) {
        limit(transfer_case::passengers, room.passengers);
        out.notice = text_of("fr_frpa1a") + to + text_of("fr_frpa1b") + QLatin1Char(' ') + number_str(room.passengers) +
                     QLatin1Char(' ') + text_of("fr_frpa1c");
    } else if (f.unit == CONTAINERTYPE_CARS && room.cars < p.take) {
        limit(transfer_case::vehicles, room.cars);
    } else if (f.unit == CONTAINERTYPE_TRAILERS && room.trailers < p.take) {
        limit(transfer_case::trailers, room.trailers);
    } else if (container_ship && f.unit == REFRIGERATED && reefers > 0 && room.reefer_teu < p.take) {
        limit(transfer_case::refrigerated, room.reefer_teu);
        out.notice = text_of("fr_frkue1a") + to + text_of("fr_frkue1b");
    } else if (container_ship && f.unit != CONTAINERTYPE_PASSENGERS && room.teu < p.take) {
        limit(transfer_case::containers, room.teu);
        out.notice = text_of("fr_frkue1a") + to + text_of("fr_frkue1c");
    } else if (tonnage && p.tonnes != f.weight) {
        p.how = transfer_case::by_tonnage;
    } else if ((!bulk || f.unit == CONTAINERTYPE_PASSENGERS) && p.take != f.amount) {
        p.how = transfer_case::by_units;
    } else {
        p.how = transfer_case::whole;
    }
    return out;
}

// The offer, the ship and the quantity asked for; std::out_of_range when the offer or its goods kind is not there.
charter_facts read_facts(int32_t offer, int16_t harbour, int16_t ship, const QString& quantity, bool computer) {
    charter_facts f;
    failure_record ignored;
    (void)harbour_at(harbour); // a harbour of the catalogue
    f.plan.offer_index = offer;
    f.plan.offer = offer_at(harbour, f.plan.offer_index);
    const FreightOfferRecord& o = f.plan.offer;
    f.unit = goods_at(o.o_frachtcodes).containertype;
    const ShipRecord& s = ship_at(ship);
    const ShipTypeRecord& type = ship_type_at(s.s_info_idx);
    f.ship_kind = type.sub_typ;
    f.plan.pay = o.o_frachtergtrag * (computer && playlevel == 2 ? EXPERT_COMPUTER_PAY : 1) *
                 comfort_factor(type.comfort_class);
    guarded(ignored, "amount", [&] { f.amount = to_long(o.o_frachtteu); });
    guarded(ignored, "weight", [&] { f.weight = to_long(o.o_frachtweight); });
    guarded(ignored, "quantity", [&] { f.asked = to_long(val_number(quantity)); });
    for (int32_t k = 1; k <= cargo_count(s); ++k)
        f.carries_placeholder = f.carries_placeholder || s.c_frachtcodes.item(k) == 0;
    // Always the chartering ship's room: the grids may last have been filled for another ship.
    f.room = ship_free_capacity(ship);
    return f;
}

void tell(bool computer, const QString& text) {
    if (!computer && !text.isEmpty())
        message_box(TWKFREIGHT, text);
}

} // namespace

bool harbour_logic::take_offer(int16_t overposs, int32_t offer, int16_t g_uidx, int16_t g_hidx, int16_t g_sidx,
                              bool computer) {
    failure_record log;
    charter_facts facts;
    // An offer that cannot be read is not taken: nothing aboard is better than a freight made of blanks.
    if (!guarded_test(log, "offer", [&] {
            facts = read_facts(offer, g_hidx, g_sidx, Text1, computer);
            return true;
        }))
        return false;
    keep_free_capacity(facts.room);

    const charter_outcome outcome = decide(facts, g_uidx, overposs == 0);
    if (outcome.refusal) {
        tell(computer, *outcome.refusal);
        return false;
    }
    tell(computer, outcome.notice);
    // One transaction: the freight, the offer and the remainder move together or not at all.
    guarded(log, "transfer", [&] { apply_transfer(g_sidx, g_hidx, facts.plan, work_out_transfer(facts.plan)); });
    return true;
}

void harbour_logic::do_charterexe(int16_t& overposs, int16_t& g_lastselectgrid2, int16_t g_uidx, int16_t g_hidx,
                                  int16_t g_sidx, int16_t& b_aiplayer) {
    const bool computer = b_aiplayer != 0;
    const int16_t row = g_lastselectgrid2;
    if (row < 1) {
        tell(computer, text_of("fr_frml1"));
        return;
    }
    const int top = VSFlexGrid2.top_row();
    int32_t offer = 0;
    failure_record log;
    // A row that cannot be read is no offer to take.
    if (!guarded_test(log, "offer", [&] {
            offer = VSFlexGrid2.row_data(row);
            return true;
        }))
        return;
    // The player's list keeps its rows where they were seen: a list must not move under a pointer that did not.
    // Only rows of this harbour's market were seen as its offers; a grid last filled elsewhere is filled anew.
    const std::vector<shown_offer> shown = computer ? std::vector<shown_offer>{} : offers_seen_in(g_hidx);
    const int32_t count_before = market_count(g_hidx);
    bool taken_out = true; // the placeholder stays in the market when taken
    guarded(log, "offer", [&] { taken_out = offer_at(g_hidx, offer).o_frachtcodes != 0; });
    if (!take_offer(overposs, offer, g_uidx, g_hidx, g_sidx, computer))
        return;
    // The freight goes aboard last: put back, it is known by what it is.
    std::optional<CargoRecord> freight;
    guarded(log, "freight", [&] {
        const ShipRecord& s = ship_at(g_sidx);
        freight = cargo_at(s, cargo_count(s));
    });
    refill_cargo_grid(g_sidx);
    refill_offer_grid(g_uidx, g_hidx, g_sidx);
    if (!computer && g_hidx == visit_hidx)
        keep_offer_rows(shown, offer, taken_out, count_before, freight);
    g_lastselectgrid2 = row;
    sel_cargo_row = NO_GRID_ROW;
    guarded(log, "selection", [&] {
        if (VSFlexGrid2.rows() <= g_lastselectgrid2)
            g_lastselectgrid2 = int16_t(VSFlexGrid2.rows() - 1);
        if (top < VSFlexGrid2.rows())
            VSFlexGrid2.set_top_row(top);
        VSFlexGrid2.select(g_lastselectgrid2, 2, g_lastselectgrid2, VSFlexGrid2.cols() - 1);
    });
}

// The manoeuvre out of an incident and the booking of its outcome.
#include "events/manoeuvre.h"

#include "core/formats.h"
#include "core/hooks.h"
#include "events/event_support.h"
#include "events/sea_events.h"
#include "platform/event_loop.h"
#include "simulation/log_texts.h"
#include "simulation/payments.h"
#include "simulation/ship_event_support.h"
#include "simulators/sim3d_launcher.h"

#include <algorithm>

namespace {

// A collision with damage up to this is only paid for; above it the ship's condition suffers.
constexpr double SLIGHT_DAMAGE = 0.01;
// Each of these amounts is used twice, as the fee booked and as the figure in the message, so the
// two agree.
constexpr double SIM2D_GIVE_UP_COST = 200000;
constexpr double SIM2D_COLLISION_COST = 500000;
constexpr double SIM3D_COLLISION_COST = 300000;
constexpr double SIM3D_RESULT_4_COST = 500000;
constexpr double SIM3D_RESULT_5_COST = 200000;

// A range test: it holds only while the numbers of ice, reef, shoal and rescue lie together, with
// ice lowest and rescue highest.
bool is_steered(int32_t kind) { return kind >= EVENT_ICE && kind <= EVENT_RESCUE; }

manoeuvre_way way_of_mode(int32_t kind) {
    switch (useshipsim) {
    case 0:
        return manoeuvre_way::dice;
    case 1:
    case 2:
        return manoeuvre_way::sim2d;
    case 3:
    case 4:
    case 5:
    case 6:
        return kind == EVENT_ICE || kind == EVENT_REEF ? manoeuvre_way::sim3d : manoeuvre_way::sim2d;
    default:
        return manoeuvre_way::none;
    }
}

// The external simulator is always offered: a missing program says so when it is started.
bool installed(manoeuvre_way way) { return way != manoeuvre_way::sim2d || bool(g_hooks.manoeuvre.do_setsim2d); }

// Status points change directly and may go below 0; their message is shown over the office.
void change_status(int32_t owner, int32_t points, const QString& message = {}) {
    company_at(owner).statusreeder += points;
    if (!message.isEmpty())
        message_box(OFFICE_FORM, message);
}

void pay(int32_t ship, int32_t owner, double amount, const QString& text) {
    // Booked before the message, so the money is already gone while the text is shown.
    book_tug_fee(ship, owner, amount);
    message_box(MAIN_FORM, text);
}

void steer_sim2d(int32_t ship, int32_t kind) {
    // Mode 1 gives handling 0; mode 2, and modes 3 to 6 when they send shoals and rescues here,
    // give 1.
    const int16_t handling = useshipsim == 1 ? 0 : 1;
    run_sim2d(ship, SCENARIO_OPEN_WATER, situation_of(kind), 0, handling, draw(), 1, 1);
}

void steer_sim3d(int32_t ship, int32_t kind) {
    int16_t situation = situation_of(kind);
    const double length = ship_type_at(ship_at(ship).s_info_idx).laenge;
    // Handling is 0 in modes 3 and 5, and 1 in modes 4 and 6.
    const int16_t handling = useshipsim == 3 || useshipsim == 5 ? 0 : 1;
    // Ice runs without fog and takes no draw, so the kind of incident changes how far the shared
    // generator advances. Otherwise the destination harbour's nebel is the upper bound: a draw of
    // 0.5 with nebel 0.4 gives 0.2.
    double fog = kind == EVENT_ICE ? 0 : draw() * harbour_at(ship_at(ship).zielortidx).nebel;
    run_sim3d(ship, SCENARIO_OPEN_WATER, situation, 0, length, handling, fog);
}

} // namespace

manoeuvre_way manoeuvre_for(int32_t kind, bool computer) {
    if (!is_steered(kind))
        return manoeuvre_way::none;
    const manoeuvre_way way = way_of_mode(kind);
    // Decided before the installed test, so a computer's ship never falls back to the dice in a
    // simulator mode.
    if (computer)
        return way == manoeuvre_way::dice ? way : manoeuvre_way::none;
    // Until the 2D simulator's window is installed, the person's ship gets the dice of mode 0 for its runs.
    return installed(way) ? way : manoeuvre_way::dice;
}

int16_t situation_of(int32_t kind) {
    switch (kind) {
    case EVENT_ICE:
        return SITUATION_ICEBERG;
    case EVENT_REEF:
        return SITUATION_REEF;
    case EVENT_SHOAL:
        return SITUATION_SHALLOWS;
    case EVENT_RESCUE:
        return SITUATION_LIFE_RAFT;
    default:
        return 0;
    }
}

// The run has to come before the booking, which reads the result and damage from globals that the
// run leaves behind.
void steer_out(int32_t ship, int32_t owner, int32_t kind, manoeuvre_way way) {
    if (way == manoeuvre_way::sim2d) {
        steer_sim2d(ship, kind);
        book_sim2d_outcome(ship, owner, situation_of(kind));
    } else if (way == manoeuvre_way::sim3d) {
        steer_sim3d(ship, kind);
        book_sim3d_outcome(ship, owner);
    }
}

QString fee_text(const QString& what, const QString& fee_label, double amount) {
    return what + CRLF + fee_label + QLatin1Char(' ') + usd(amount) + CRLF;
}

void book_tug_fee(int32_t ship, int32_t owner, double amount) {
    pay_amount(owner, amount, -1);
    ShipRecord& s = ship_at(ship);
    s.ausshiptotal += amount;
    s.ausshipschlepper += amount;
}

QString damage_hull(int32_t ship, double impact) {
    ShipRecord& s = ship_at(ship);
    // With condition 0.80, impact 0.5 and a draw of 0.5 the loss is 0.1 + 0.01, which leaves 0.69;
    // the message then shows 69.0 %.
    s.schiffszustand = std::max(s.schiffszustand - (impact * 0.2 + draw() * 0.02), 0.0);
    return text_of("en_msg1") + CRLF +
           text_line("k2_shcond", pattern_text(s.schiffszustand * 100, "#0.0") + QStringLiteral(" %"));
}

void run_sim2d(int32_t ship, int16_t scenario, int16_t situation, int16_t berth, int16_t handling, double fog,
               int passes_before_wait, int passes_after_wait) {
    g_cur_ship = ship;
    // Set before the window opens: set afterwards, it would overwrite the clearing of a run that
    // ended inside the call, and the loop below would wait for ever.
    g_sim2d_busy = 1;
    g_hooks.manoeuvre.do_setsim2d(ship, scenario, situation, berth, ship_type_at(ship_at(ship).s_info_idx).laenge,
                                  handling, fog);
    do_events();
    // The body runs at least once, even when the run is already over; any value other than 1 ends
    // the wait.
    do {
        do_events(passes_before_wait);
        wait_moment();
        do_events(passes_after_wait);
    } while (g_sim2d_busy == 1);
}

void book_sim2d_outcome(int32_t ship, int32_t owner, int16_t situation) {
    switch (g_sim2d_result) {
    case SIM2D_SUCCESS:
        change_status(owner, 1);
        break;
    case SIM2D_GIVEN_UP:
        // Giving up a life raft costs status points instead of money; every other situation pays
        // the fee.
        if (situation == SITUATION_LIFE_RAFT)
            change_status(owner, -5, text_of("bu_train_res_raft2"));
        else
            pay(ship, owner, SIM2D_GIVE_UP_COST, fee_text(text_of("en_msg7"), text_of("en_msg6"), SIM2D_GIVE_UP_COST));
        break;
    case SIM2D_COLLISION:
        // Damage of exactly 0.01 still counts as slight and costs only money; above that the hull
        // suffers and no fee is booked.
        if (g_sim2d_damage > SLIGHT_DAMAGE)
            message_box(MAIN_FORM, damage_hull(ship, g_sim2d_damage));
        else
            pay(ship, owner, SIM2D_COLLISION_COST, fee_text(text_of("en_msg2"), text_of("en_msg3"), SIM2D_COLLISION_COST));
        break;
    case SIM2D_OBSTACLE:
        change_status(owner, -2, text_of("bu_train_res4"));
        break;
    case SIM2D_LIGHT_TOUCH:
        change_status(owner, 2, text_of("bu_train_res5"));
        break;
    default:
        break;
    }
}

void book_sim3d_outcome(int32_t ship, int32_t owner) {
    // These codes are not those of the 2D simulator: here 1 earns the status point, while there 0
    // is success and 1 means given up. Code 3 books nothing.
    switch (g_sim3d_result) {
    case 1:
        change_status(owner, 1);
        break;
    case 2:
        if (g_sim3d_damage > SLIGHT_DAMAGE)
            message_box(MAIN_FORM, damage_hull(ship, g_sim3d_damage));
        else
            pay(ship, owner, SIM3D_COLLISION_COST, fee_text(text_of("en_msg2"), text_of("en_msg3"), SIM3D_COLLISION_COST));
        break;
    case 4:
        pay(ship, owner, SIM3D_RESULT_4_COST, fee_text(text_of("en_msg4"), text_of("en_msg6"), SIM3D_RESULT_4_COST));
        break;
    case 5:
        pay(ship, owner, SIM3D_RESULT_5_COST, fee_text(text_of("en_msg7"), text_of("en_msg6"), SIM3D_RESULT_5_COST));
        break;
    default:
        break; // no result file, or a result that costs nothing
    }
}

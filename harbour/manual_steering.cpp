#include "harbour/manual_steering.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "events/event_support.h"
#include "events/manoeuvre.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"
#include "simulators/sim3d_launcher.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int16_t ENTRY = 0;
constexpr int16_t EXIT = 1;
// A collision up to this impact only costs a tug.
constexpr double LIGHT_IMPACT = 0.01;

enum class outcome { nothing, success, collision, code4, given_up };

struct manoeuvre_result {
    outcome what = outcome::nothing;
    double impact = 0;
};

outcome of_sim2d(int16_t result) {
    switch (result) {
    case SIM2D_SUCCESS:
        return outcome::success;
    case SIM2D_COLLISION:
        return outcome::collision;
    case SIM2D_GIVEN_UP:
        return outcome::given_up;
    default:
        return outcome::nothing; // obstacle and light touch cost nothing here
    }
}

outcome of_sim3d(int16_t result) {
    switch (result) {
    case 1:
        return outcome::success;
    case 2:
        return outcome::collision;
    case 4:
        return outcome::code4;
    case 5:
        return outcome::given_up;
    default:
        return outcome::nothing; // -1: no result came back
    }
}

void tell(const manual_steering_screen& screen, int16_t scenario, const QString& text) {
    if (screen.show_message)
        screen.show_message(text);
    else
        message_box(scenario == ENTRY ? QStringLiteral("twkeinlauf") : QStringLiteral("twkauslauf"), text);
}

// The harbour the external simulator is told: the harbour itself in the second simulator's modes, else the
// first simulator's two scenes (0 for an even harbour index, 3 for an odd one).
int16_t sim3d_scene(int32_t harbour) {
    if (useshipsim == 5 || useshipsim == 6)
        return to_integer(harbour);
    return harbour % 2 > 0 ? 3 : 0;
}

// The 2D or 3D run by useshipsim; nothing when the dice decide (mode 0, another value, or no 2D window).
std::optional<manoeuvre_result> run_simulator(const manual_steering_screen& screen, int16_t scenario, int32_t berth) {
    const ShipRecord& ship = ship_at(screen.ship_idx);
    const double length = ship_type_at(ship.s_info_idx).laenge;
    if ((useshipsim == 1 || useshipsim == 2) && g_hooks.manoeuvre.do_setsim2d) {
        // The simulator reads neither handling nor fog.
        run_sim2d(screen.ship_idx, scenario, to_integer(screen.harbour_idx), to_integer(berth), 0, 0,
                  scenario == ENTRY ? 4 : 2, scenario == ENTRY ? 2 : 3);
        return manoeuvre_result{of_sim2d(g_sim2d_result), g_sim2d_damage};
    }
    if (useshipsim >= 3 && useshipsim <= 6) {
        const int16_t handling = useshipsim == 4 || useshipsim == 6 ? 1 : 0;
        int16_t scene = sim3d_scene(scenario == ENTRY ? ship.zielortidx : ship.quellortidx);
        double fog = 0;
        run_sim3d(screen.ship_idx, scenario, scene, berth, length, handling, fog);
        return manoeuvre_result{of_sim3d(g_sim3d_result), g_sim3d_damage};
    }
    return std::nullopt;
}

// The dice: about one use in sixty costs some condition, the rest nothing.
void roll_dice(const manual_steering_screen& screen, int16_t scenario) {
    const float damage = float(draw()) * 0.1f;
    const float roll = float(draw()) * 100.0f;
    if (!(roll < 2 && damage > 0.02f))
        return;
    ShipRecord& ship = ship_at(screen.ship_idx);
    ship.schiffszustand = std::max(ship.schiffszustand - double(damage), 0.0);
    tell(screen, scenario,
         text_of("en_msg1") + CRLF + text_of("k2_shcond") + format_value(ship.schiffszustand * 100, QStringLiteral("#0.0")) +
             QStringLiteral(" %"));
}

// The tug a failed manoeuvre calls: what happened, and by strike the fee's key and the fee in tug fees.
struct tug_call {
    const char* what;
    const char* strike_key;
    double strike_fees;
    const char* key;
    double fees;
};

void charge_tug(const manual_steering_screen& screen, int16_t scenario, const tug_call& call) {
    const bool strike = screen.tug_strike == 1;
    const double fee = (strike ? call.strike_fees : call.fees) * screen.tug_fee;
    const QString text = fee_text(text_of(call.what), text_of(strike ? call.strike_key : call.key), fee);
    book_tug_fee(screen.ship_idx, screen.company_idx, fee);
    tell(screen, scenario, text);
}

// What an outcome costs or earns; success is left to the caller.
void book_outcome(const manual_steering_screen& screen, int16_t scenario, const manoeuvre_result& result) {
    switch (result.what) {
    case outcome::collision:
        if (result.impact > LIGHT_IMPACT)
            tell(screen, scenario, damage_hull(screen.ship_idx, result.impact));
        else
            charge_tug(screen, scenario, {"en_msg2", "en_msg2a", 30, "en_msg3", 10});
        break;
    case outcome::code4:
        charge_tug(screen, scenario, {"en_msg4", "en_msg5", 20, "en_msg6", 3});
        break;
    case outcome::given_up:
        charge_tug(screen, scenario,
                   scenario == ENTRY ? tug_call{"en_msg7", "en_msg5", 40, "en_msg6", 15}
                                     : tug_call{"en_msg7", "en_msg5", 30, "en_msg6", 10});
        break;
    case outcome::success:
    case outcome::nothing:
        break;
    }
}

// The first steered entry of a company into a harbour earns a status point.
void count_success(const manual_steering_screen& screen) {
    int32_t& ok = harbour_at(screen.harbour_idx).manual_entries_ok.at(std::size_t(screen.company_idx));
    if (ok == 0)
        company_at(screen.company_idx).statusreeder += 1;
    ok += 1;
}

void steer(const manual_steering_screen& screen, int16_t scenario, int32_t berth) {
    const std::optional<manoeuvre_result> result = run_simulator(screen, scenario, berth);
    if (!result) {
        roll_dice(screen, scenario);
        return;
    }
    if (result->what == outcome::success && scenario == ENTRY)
        count_success(screen);
    book_outcome(screen, scenario, *result);
}

} // namespace

void manual_entry_click(manual_steering_screen& screen) {
    if (screen.manual_busy == 1)
        return;
    screen.manual_busy = 1;
    guarded_statement([&] {
        HarbourRecord& harbour = harbour_at(screen.harbour_idx);
        const std::size_t company = std::size_t(screen.company_idx);
        harbour.manual_entries.at(company) += 1;
        harbour.port_entries.at(company) += 1;
        steer(screen, ENTRY, ship_at(screen.ship_idx).liegeplatz);
    });
    screen.manual_busy = 0;
    g_screen_busy = 0;
}

void manual_exit_click(manual_steering_screen& screen, const std::function<void()>& hand_over) {
    if (screen.manual_busy == 1)
        return;
    screen.manual_busy = 1;
    int32_t berth = -1;
    guarded_statement([&] { berth = ship_at(screen.ship_idx).liegeplatz; });
    if (berth >= 0) {
        guarded_statement([&] { harbour_at(screen.harbour_idx).berth_table.at(std::size_t(berth)) = BERTH_FREE; });
        guarded_statement([&] {
            ShipRecord& ship = ship_at(screen.ship_idx);
            ship.liegeplatz = NO_BERTH;
            ship.liegehafen = NO_HARBOUR;
        });
    }
    guarded_statement([&] { steer(screen, EXIT, berth); });
    guarded_statement([&] {
        if (hand_over)
            hand_over();
    });
    screen.manual_busy = 0;
}

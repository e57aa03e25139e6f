// The refuel panel: the visit's fuel price, the four fill levels, the pumping paid step by step, and the
// diagnostic save for a ship type without a tank.
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "harbour/info_board.h"
#include "newgame/saved_games.h"
#include "savegame/savegame.h"
#include "simulation/economy.h"
#include "simulation/log_texts.h"
#include "simulation/payments.h"
#include "simulation/ship_event_support.h"

#include <QDir>

#include <cmath>

namespace {

// Day zero of the date term: fuel_date_term counts whole days from here, and earlier dates count
// as if they were this one.
const QDate PRICE_EPOCH(1980, 1, 1);
constexpr double DATE_TERM_BASE = 0.65;
constexpr double YEARS_PER_STEP = 0.027;
constexpr double LOWEST_PRICE = 70;
constexpr double GAUGE_PIXELS = 345;
constexpr double PIXELS_PER_STEP = 6;
constexpr std::array<double, 4> FILL_LEVELS{1, 0.75, 0.5, 0.25};
const QString DIAGNOSTIC_FILE = QStringLiteral("bugtovel.xml");
// Used for the tonnages and also for the price per tonne in the panel text.
const QString ONE_DECIMAL = QStringLiteral("0.0"); // "0.4 t", never ".4 t"

// The fuel aboard as the panel counts it: none when the stored value is negative.
double fuel_aboard(const ShipRecord& s) { return s.bunker < 0 ? 0 : s.bunker; }

} // namespace

// The term rises steeply at first and ever more slowly in proportion, through the exponential of a
// fourth root. On the epoch x is 0 and the term 0.65; after 365 days x is 1 / 0.027 = 37.04, its
// fourth root 2.467 and the term about 7.66; after 3650 days it is about 52.3.
double fuel_date_term(const QDate& date) {
    const double days = double(PRICE_EPOCH.daysTo(date));
    const double year = 1980 + days / 365;
    double x = year / YEARS_PER_STEP - 1980 / YEARS_PER_STEP;
    // A date before 1980 gives a negative x, whose square root would be NaN and would spoil the
    // whole price.
    if (x < 0)
        x = 0;
    return DATE_TERM_BASE * std::exp(std::sqrt(std::sqrt(x)));
}

// With index 1, base 100 and r4 = 0.5 the first line gives 102, which scales to 74.18 before the
// date term is added. A result below 70 is replaced, not raised to 70: with r5 = 0.5 a 69 becomes
// 75, while a 71 stays 71.
double visit_fuel_price(double price_index, double base_price, double r4, double r5, const QDate& date) {
    double p = (1 - price_index) * 5 + base_price + 4 * r4;
    p = p / 110 * 80 + fuel_date_term(date);
    if (p < LOWEST_PRICE)
        p = LOWEST_PRICE + 10 * r5;
    return p;
}

// The price is worked out only while g_fuel_price is 0, so opening the panel again keeps the price
// already quoted. False means the panel must not open, and the player has been told why.
bool harbour_logic::open_refuel() {
    failure_record ignored;
    if (g_fuel_price == 0)
        guarded(ignored, "price", [&] {
            g_fuel_price = visit_fuel_price(get_price_index(), harbour_at(ship_at(visit_sidx).ausgangsortidx).treibstoffpreis,
                                            harbour_rnd[4], harbour_rnd[5], startedate.date());
        });
    const ShipRecord& s = ship_at(visit_sidx);
    // An exact comparison works for a tank filled here: the last pumping step stores fuel_target
    // itself, and capacity * 1 is exactly the capacity.
    if (fuel_aboard(s) == ship_type_at(s.s_info_idx).bunkerkap) {
        message_box(TWKFREIGHT, text_of("fr_geninfo2"));
        return false;
    }
    show_fuelinfo();
    return true;
}

// Reads the ship and company afresh on each call, so the pumping timer can call it after a step to
// show the new fuel and cash. The fr_geninfo6 line is the cost of a full tank: 400 t of 1000 at
// 120 USD gives 72,000.
void harbour_logic::show_fuelinfo() {
    const ShipRecord& s = ship_at(visit_sidx);
    const double aboard = fuel_aboard(s);
    const double capacity = ship_type_at(s.s_info_idx).bunkerkap;
    Label_fuel_info = join_lines({
        text_line("ship1", s.name1),
        text_of("fr_harb1") + QStringLiteral(": ") + harbour_at(visit_hidx).name,
        QString(),
        text_line("fr_geninfo3", format_value(aboard, ONE_DECIMAL) + QStringLiteral(" t")),
        text_line("fr_geninfo4", format_value(capacity, ONE_DECIMAL) + QStringLiteral(" t")),
        text_line("fr_geninfo5", format_value(g_fuel_price, ONE_DECIMAL) + QStringLiteral(" USD / t")),
        text_line("fr_geninfo6", usd((capacity - aboard) * g_fuel_price)),
        QString(),
        text_line("fr_geninfo7", usd(company_at(visit_uidx).barvermoegen)),
    });
    // The panel's own fuel line above the text follows the pumping too.
    Label_fuel3 = text_line("fr_screen3", fuel_line(aboard, capacity));
}

// Pixels of the gauge that are filled: a half full tank gives 172.5 of 345. A type without
// capacity shows an empty gauge instead of dividing by zero.
double harbour_logic::fuel_gauge_level() const {
    const ShipRecord& s = ship_at(visit_sidx);
    const double capacity = ship_type_at(s.s_info_idx).bunkerkap;
    return capacity > 0 ? fuel_aboard(s) / capacity * GAUGE_PIXELS : 0;
}

void harbour_logic::no_fuelmoney() { message_box(TWKFREIGHT, text_of("fr_cash1")); }

// Only checks and starts the pumping; Timer_fuel_Timer moves the fuel and pays. With 400 t of 1000
// aboard, index 1 aims at 750 t, and at 120 USD the company must hold the full 42,000 for the 350
// t before the first step.
void harbour_logic::Command_fuel_Click(int16_t index) {
    if (index < 0 || std::size_t(index) >= FILL_LEVELS.size())
        return;
    ShipRecord& s = ship_at(visit_sidx);
    const double aboard = fuel_aboard(s);
    const double capacity = ship_type_at(s.s_info_idx).bunkerkap;
    // Must come before the division by capacity below.
    if (capacity == 0) {
        write_diagnostic_save();
        return;
    }
    const double level = FILL_LEVELS[std::size_t(index)];
    // A level already reached is ignored without a message, so this button cannot take fuel out.
    if (aboard / capacity >= level)
        return;
    const double cost = g_fuel_price * (capacity * level - aboard);
    if (cost > company_at(visit_uidx).barvermoegen) {
        no_fuelmoney();
        return;
    }
    // Pumping counts from the tank as the check did, so that what is paid is what was checked.
    s.bunker = aboard;
    fuel_target = capacity * level;
    fuel_timer_on = true;
}

// Each tick adds 6/345 of the capacity, about 17.4 t for a 1000 t tank, so 400 t to 750 t takes 21
// steps, the last one about 2.2 t. The tick after that finds the target reached and stops the
// timer.
void harbour_logic::Timer_fuel_Timer() {
    // A tick that arrives while a step is still running is dropped, so two steps cannot work from
    // the same fuel level.
    if (fuel_step_busy_)
        return;
    fuel_step_busy_ = true;
    failure_record ignored;
    guarded(ignored, "pumping", [&] {
        ShipRecord& s = ship_at(visit_sidx);
        const double before = s.bunker;
        const double capacity = ship_type_at(s.s_info_idx).bunkerkap;
        // Written as a negation so that a NaN on either side also stops the timer.
        if (!(fuel_target > before)) {
            fuel_timer_on = false;
            return;
        }
        // The cap makes the last step shorter and lands exactly on fuel_target; cost is then taken
        // from the fuel really added.
        const double after = std::min(before + capacity * PIXELS_PER_STEP / GAUGE_PIXELS, fuel_target);
        const double cost = g_fuel_price * (after - before);
        s.bunker = after;
        pay_amount(visit_uidx, cost, -1);
        s.ausshiptotal += cost;
        s.ausshipfuel += cost;
        show_fuelinfo();
    });
    fuel_step_busy_ = false;
}

// The copy goes into the player's own games folder, the one place the game may always write.
void harbour_logic::write_diagnostic_save() {
    // The folder has to exist before save_game writes into it. The message naming the file comes
    // before the save itself.
    make_saved_games_folder();
    QString file = QDir(saved_games_folder()).filePath(DIAGNOSTIC_FILE);
    message_box(TWKFREIGHT, QStringLiteral("Ship values not defined in refuel, please report this to ") + SUPPORT_ADDRESS +
                                QStringLiteral(" attach the file ") + QDir::toNativeSeparators(file) +
                                QStringLiteral(" with the saved game please."));
    QString name = QStringLiteral("bugtovel");
    int16_t autosave = 0;
    save_game(file, name, autosave);
}

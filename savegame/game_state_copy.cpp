// The running game copied aside while a file is read, and put back when the file is refused.
#include "savegame/game_state_copy.h"

#include "core/globals.h"
#include "core/random.h"
#include "simulation/clock.h"

namespace {

// The game options a file sets, in one place so that copy and restore cannot drift apart.
std::array<int32_t*, 7> option_fields() {
    // Copy and restore both walk this list by position, so the order ties each pointer to its slot
    // in options[]. A new option needs both the array size here and options[7] in the header
    // raised together, or the last value is written past the end.
    return {&useshipsim, &usestockmarket, &use3dforkara, &useinternetupdates, &playlevel, &playduration, &soundvolume};
}

} // namespace

// Takes whole copies of the tables, so a reset or a half-finished load can overwrite the globals
// freely. It must run before the first change to them.
game_state_copy copy_game_state() {
    game_state_copy c;
    c.companies = g_companies;
    c.noplayers = noplayers;
    c.ships = g_ships;
    c.ship_cnt = ship_cnt;
    c.ships_capacity = g_ships_capacity;
    c.harbours = g_harbours;
    // Reading a file changes only maxshipavailable in the ship types, so that one column is kept,
    // in catalogue order.
    for (const ShipTypeRecord& t : g_shiptypes)
        c.maxshipavailable.push_back(t.maxshipavailable);
    c.shares.assign(g_shares.begin(), g_shares.end());
    c.sharecnt = glob_sharecnt;
    c.startedate = startedate;
    c.session_start = g_session_start;
    c.glob_hrs = glob_hrs;
    c.playcountdays = playcountdays;
    c.konjunktur_mul = glob_konjunktur_mul;
    c.skonjunktur = glob_skonjunktur;
    c.last_year = g_last_year;
    c.last_month = g_last_month;
    c.timeused = timeused;
    const auto fields = option_fields();
    for (std::size_t k = 0; k < fields.size(); ++k)
        c.options[k] = *fields[k];
    c.scenexml_modified = glob_scenexml_modified;
    c.xatxt = xatxt;
    c.playtime_over = g_clock.playtime_over;
    c.weather = current_weather();
    c.daily_random = current_daily_random();
    c.ai_fuel_price = ai_last_fuel_price();
    // Loading old cargo draws random numbers, so the generator's state is part of what a refused
    // file must give back.
    c.random = random_state();
    return c;
}

// Uses the copy up: companies, ships, harbours and shares are moved out of it, so it can be
// restored once only.
void restore_game_state(game_state_copy&& c) {
    g_companies = std::move(c.companies);
    noplayers = c.noplayers;
    g_ships = std::move(c.ships);
    ship_cnt = c.ship_cnt;
    g_ships_capacity = c.ships_capacity;
    g_harbours = std::move(c.harbours);
    // Both sizes bound the loop, so neither the copied column nor the catalogue is read past its
    // end.
    for (std::size_t k = 0; k < c.maxshipavailable.size() && k < g_shiptypes.size(); ++k)
        g_shiptypes[k].maxshipavailable = c.maxshipavailable[k];
    // The records move one by one into the existing table, which must still have as many slots as
    // when it was copied.
    std::move(c.shares.begin(), c.shares.end(), g_shares.begin());
    glob_sharecnt = c.sharecnt;
    startedate = c.startedate;
    g_session_start = c.session_start;
    glob_hrs = c.glob_hrs;
    playcountdays = c.playcountdays;
    glob_konjunktur_mul = c.konjunktur_mul;
    glob_skonjunktur = c.skonjunktur;
    g_last_year = c.last_year;
    g_last_month = c.last_month;
    timeused = c.timeused;
    const auto fields = option_fields();
    for (std::size_t k = 0; k < fields.size(); ++k)
        *fields[k] = c.options[k];
    glob_scenexml_modified = c.scenexml_modified;
    xatxt = c.xatxt;
    g_clock.playtime_over = c.playtime_over;
    set_current_weather(c.weather);
    set_daily_random(c.daily_random);
    ai_last_fuel_price() = c.ai_fuel_price;
    restore_random_state(c.random);
}

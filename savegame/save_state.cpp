// The running game copied for a save: the game thread's whole part of it, so it copies and never formats.
#include "savegame/save_state.h"

#include "core/random.h"

#include <algorithm>

namespace {

// The first `count` records of a table, as far as it has them.
template <typename Table> auto first(const Table& table, int32_t count) {
    const std::size_t n = std::min(table.size(), std::size_t(std::max(count, 0)));
    return std::vector<typename Table::value_type>(table.begin(), table.begin() + std::ptrdiff_t(n));
}

} // namespace

save_state take_save_state() {
    save_state st;
    st.noplayers = noplayers;
    st.use3dforkara = use3dforkara;
    st.useshipsim = useshipsim;
    st.usestockmarket = usestockmarket;
    st.useinternetupdates = useinternetupdates;
    st.playlevel = playlevel;
    st.playduration = playduration;
    st.glob_scenexml_modified = glob_scenexml_modified;
    st.soundvolume = soundvolume;
    st.xatxt = xatxt;
    st.timeused = timeused;
    st.startedate = startedate.date();
    st.glob_hrs = glob_hrs;
    st.glob_konjunktur_mul = glob_konjunktur_mul;
    st.glob_skonjunktur = glob_skonjunktur;
    st.playcountdays = playcountdays;
    st.infoxa = infoxa;

    st.glob_fracht_cnt = glob_fracht_cnt;
    st.goods = first(g_goods, glob_fracht_cnt);
    st.glob_hafen_cnt = glob_hafen_cnt;
    st.harbours = first(g_harbours, glob_hafen_cnt);
    st.glob_sharecnt = glob_sharecnt;
    st.shares = first(g_shares, glob_sharecnt);
    st.companies = g_companies;
    st.ship_info_cnt = ship_info_cnt;
    st.ship_types = first(g_shiptypes, ship_info_cnt);
    st.ship_cnt = ship_cnt;
    st.ships = first(g_ships, ship_cnt);

    st.weather = current_weather();
    st.random = random_state();
    st.ai_fuel_price = ai_last_fuel_price();
    st.daily_random = current_daily_random();
    st.last_year = g_last_year;
    st.last_month = g_last_month;
    return st;
}

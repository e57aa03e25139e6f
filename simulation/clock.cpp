// The hour clock's timer and the play-time account.
#include "simulation/clock.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "simulation/freight_market.h"
#include "simulation/route_memory.h"
#include "simulation/sea_reach.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"

#include <algorithm>
#include <cstdint>

namespace {

std::function<QDateTime()>& real_time_source() {
    static std::function<QDateTime()> source;
    return source;
}

// Minutes of the real clock from the session start to now, both taken to the whole minute. Counting on
// full date and time lets a game that runs past midnight keep the rest of its limit.
QDateTime to_whole_minute(QDateTime t) {
    t.setTime(QTime(t.time().hour(), t.time().minute()));
    return t;
}

int64_t minutes_played(const QDateTime& start, const QDateTime& now) {
    return to_whole_minute(start).secsTo(to_whole_minute(now)) / 60;
}

void keep_playtime_account() {
    const int32_t limit = playtime_limit_minutes(playduration);
    if (limit == 0)
        return;
    const int64_t minutes = minutes_played(g_session_start, real_time_now());
    if (minutes > limit)
        g_clock.playtime_over = 1;
    timeused = int32_t(std::clamp<int64_t>(minutes, INT32_MIN, INT32_MAX));
}

// As the stop button stops the clock, but without telling the network group.
void stop_for_playtime() {
    call_hook(g_hooks.main.show_clock_stopped);
    Timer_sim().stop();
    call_hook(g_hooks.main.show_network_wait, false);
    g_clock.tick_busy = 0;
}

} // namespace

hour_clock_state g_clock;

int32_t playtime_limit_minutes(int32_t hours) {
    switch (hours) {
    case 1:
    case 2:
    case 3:
    case 5:
        return hours * 60;
    default:
        return 0;
    }
}

QTimer& Timer_sim() {
    // Made once and never destroyed: it must outlive every screen that drives it.
    static QTimer* timer = [] {
        auto* t = new QTimer();
        t->setInterval(SIM_INTERVAL_FASTEST);
        return t;
    }();
    return *timer;
}

QDateTime real_time_now() {
    const auto& source = real_time_source();
    return source ? source() : QDateTime::currentDateTime();
}

bool play_time_left() {
    guarded(g_clock.failures, "play time", keep_playtime_account);
    if (g_clock.playtime_over == 1) {
        stop_for_playtime();
        return false;
    }
    return true;
}

void stop_timerlauf() {
    Timer_sim().stop();
    call_hook(g_hooks.main.show_network_wait, false);
}

void warm_up_world() {
    init_weather();
    new_rnd();
    step_weather();
    warm_up_freight_markets();
    // The worker spreads the route waves now, so that the first voyages of the game do not wait for them.
    spread_route_waves_ahead();
    find_sea_groups_ahead();
}

void set_real_time_source(std::function<QDateTime()> source) { real_time_source() = std::move(source); }

void clear_hour_clock() {
    Timer_sim().stop();
    g_clock = hour_clock_state{};
}

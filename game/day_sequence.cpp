// The day sequence of the hour clock, step by step in its fixed order, with the ship news and the autosave.
#include "game/day_sequence.h"

#include "broker/ship_market.h"
#include "core/formats.h"
#include "core/player_text.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/paths.h"
#include "computer/ai_players.h"
#include "game/day_step.h"
#include "network/net_messages.h"
#include "network/stock_lines.h"
#include "newgame/saved_games.h"
#include "platform/file_writes.h"
#include "savegame/save_file.h"
#include "savegame/save_format.h"
#include "savegame/save_in_flight.h"
#include "savegame/savegame.h"
#include "simulation/clock.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"
#include "stock/stock_market.h"
#include "worldmap/ship_category.h"

#include <QDir>

namespace {

std::function<void(const char*)>& witness() {
    static std::function<void(const char*)> w;
    return w;
}

// Runs one named step of the sequence on its own: a failing step is skipped and the sequence goes on.
template <typename Step> void day_step_named(const char* name, Step&& step) {
    guarded(g_clock.failures, name, [&] {
        if (witness())
            witness()(name);
        step();
    });
}

// In a network group the day that is ending is announced first; while another computer is behind, the
// tick ends here and every following tick asks again, with neither the hour nor the date moving.
bool pass_network_gate() {
    if (g_net_role <= NET_NONE) {
        g_clock.net_waiting = 0;
        return true;
    }
    int16_t wait = 0;
    day_step_named("net_day_gate", [&] { wait = net_day_gate(); });
    if (wait != 0) {
        g_clock.net_waiting = 1;
        g_clock.tick_busy = 0;
        return false;
    }
    g_clock.net_waiting = 0;
    return true;
}

// The first January of a new game (g_last_year still 0) only remembers the year.
void greet_new_year() {
    const QDate today = startedate.date();
    if (g_last_year < today.year() && today.month() == 1) {
        if (g_last_year != 0)
            call_hook(g_hooks.kit.add_message, QStringLiteral("Happy New Year ") + number_str(today.year()), -1);
        g_last_year = int16_t(today.year());
    }
}

QString ship_kind_text(int32_t type) {
    switch (get_shipinfoart(type)) {
    case 1:
        return QStringLiteral("container vessel");
    case 2:
        return g_shiptypes.at(std::size_t(type)).sub_typ == QLatin1String("FERRY") ? QStringLiteral("ferry")
                                                                                  : QStringLiteral("liner");
    case 3:
        return QStringLiteral("cargo vessel");
    case 4:
    case 5:
        return QStringLiteral("tanker vessel");
    case 6:
        return QStringLiteral("gas tanker");
    case 7:
        return QStringLiteral("submarine");
    case 8:
        return QStringLiteral("surface vessel");
    default:
        return QStringLiteral("cargo");
    }
}

QString ship_news_line(int32_t type) {
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(type));
    return QLatin1Char('"') + t.schiffsname + QStringLiteral("\" ") + ship_kind_text(type) + QStringLiteral(", ") +
           count_text(t.brt) + QStringLiteral(" grt, ") +
           format_value(t.max_geschw, QStringLiteral("#0")) + QStringLiteral(" kn, ") +
           format_value(t.preis_max / 1000, QStringLiteral("#0.0")) + QStringLiteral(" mio\r\n");
}

// The ship types that come onto the market in the month just begun.
void announce_new_ship_types() {
    QString lines;
    int count = 0;
    for (int32_t i = 0; i < ship_info_cnt; ++i) {
        const ShipTypeRecord& t = g_shiptypes.at(std::size_t(i));
        if (t.baujahr == g_last_year && t.build_month == g_last_month && t.maxshipavailable >= 1) {
            lines += ship_news_line(i);
            ++count;
        }
    }
    if (count == 0)
        return;
    const QString intro =
        get_text(count == 1 ? QStringLiteral("news_kara2") : count <= 3 ? QStringLiteral("news_kara4") : QStringLiteral("news_kara3"));
    call_hook(g_hooks.kit.show_news, get_text(QStringLiteral("news_kara1")), lines, intro + QStringLiteral("\r\n") + lines);
}

void note_new_month() {
    const int month = startedate.date().month();
    if (month != g_last_month) {
        g_last_month = int16_t(month);
        announce_new_ship_types();
    }
}

bool autosave_due(int16_t period) {
    switch (period) {
    case 0:
        return true;
    case 1: // the first save comes with the 8th day sequence after the program start
        if (++g_clock.autosave_mark > 7) {
            g_clock.autosave_mark = 1;
            return true;
        }
        return false;
    case 2:
        if (startedate.date().month() != g_clock.autosave_mark) {
            g_clock.autosave_mark = startedate.date().month();
            return true;
        }
        return false;
    default:
        return false;
    }
}

QString autosave_name_with_date(const QString& base, const clock_options& options) {
    QString name = base;
    if (options.append_date)
        name += QLatin1Char('_') + startedate.date().toString(QStringLiteral("yyyyMMdd"));
    return name + SAVE_EXTENSION;
}

void autosave() {
    // Yesterday's save is told first once written: had it failed, the autosave is off now and is not tried again.
    tell_written_save();
    const clock_options options = g_live_options;
    if (!options.autosave || !autosave_due(options.autosave_period))
        return;
    // The clock never waits for the disk: while the last save is still being written this one is skipped, and
    // the next one due writes the game as it then stands. A failure of the last is told when it ends.
    if (save_being_written())
        return;
    QString name = autosave_file_name();
    // A games folder that cannot be made or written is named with its cause (no permission, a read-only disk)
    // rather than taken for a missing one; the autosave switches itself off, so it is told once.
    if (const int error = make_saved_games_folder_error(); error != 0) {
        const QString cause = folder_error_words(saved_games_folder(), error) + QStringLiteral(" (") +
                              QDir::toNativeSeparators(saved_games_folder()) + QLatin1Char(')');
        report_save_outcome({save_file_result::open_failed, cause}, name, -1);
        return;
    }
    call_hook(g_hooks.main.show_autosave_wait, true);
    QString file = QDir(saved_games_folder()).filePath(name);
    // Only the copy of the game is taken here: the text, the cipher and the disk are the worker's.
    day_step_named("save_game", [&] { save_game_in_background(file, name); });
    call_hook(g_hooks.main.show_autosave_wait, false);
}

} // namespace

// The autosave name is the player's text under the save screen's rules: a name the save screen refuses (blank,
// nothing before its dot, leaving the games folder, a line break) gives way to the default, so no autosave
// writes a hidden file or one the list cannot show.
QString autosave_file_name() {
    const clock_options& options = g_live_options;
    QString base = save_file_name(options.autosave_name);
    if (base.isEmpty())
        base = save_file_name(clock_options{}.autosave_name);
    return autosave_name_with_date(base.chopped(SAVE_EXTENSION.size()), options);
}

bool run_day_sequence() {
    if (g_clock.net_waiting == 0)
        glob_hrs = 1;
    if (!pass_network_gate())
        return false;
    day_step_named("date", [] { startedate = startedate.addDays(1); });
    day_step_named("show_date", show_date);
    day_step_named("set_rnd_forkara", set_rnd_forkara);
    day_step_named("new_rnd", new_rnd);
    day_step_named("step_weather", step_weather);
    day_step_named("do_stock_tick", [] { send_stock_quotes(do_stock_tick()); });
    day_step_named("playcountdays", [] { playcountdays += 1; });
    day_step_named("do_ai_buyships", do_ai_buyships);
    day_step_named("day_step", day_step);
    day_step_named("send_player_summaries", send_player_summaries);
    if (g_net_role >= NET_MASTER)
        day_step_named("send_ship_positions", send_ship_positions);
    if (g_net_role == NET_MASTER)
        day_step_named("send_market_values", send_market_values);
    day_step_named("refresh_userinfo", [] { call_hook(g_hooks.main.refresh_userinfo); });
    day_step_named("new_year", greet_new_year);
    day_step_named("new_ship_types", note_new_month);
    day_step_named("slow_map", [] {
        if (g_live_options.slow_refresh)
            call_hook(g_hooks.main.draw_map, 1);
    });
    day_step_named("autosave", autosave);
    return true;
}

void set_day_sequence_witness(std::function<void(const char* step)> w) { witness() = std::move(w); }

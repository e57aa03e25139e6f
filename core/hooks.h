// The hooks table: how the engine reaches screens and later subsystems, installed by them at start-up.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// Every hook is unset until its owner installs it. An unset hook does nothing and answers with an empty
// value (0, false, empty text) through call_hook; a screen the engine waits for is opened with open_screen,
// which clears the busy flag at once when the screen is missing, so a headless world never hangs.
// What the engine relies on after a call is noted with each hook: the hook must leave it so.

// The wizard's live options, read by the hour clock in every tick and day sequence.
struct clock_options {
    bool slow_refresh = false;     // Check_slow: redraw the world map once a day instead of every tick
    bool autosave = false;         // Check_autosave
    QString autosave_name = QStringLiteral("untitled"); // Text_auto
    bool append_date = false;      // Check_append: the game date follows the autosave name
    int16_t autosave_period = 0;   // Option_everyday: 0 every day, 1 every week, 2 every month
};

// What the game registers with the online update screen.
struct update_registration {
    QString program_id;
    QString program_folder;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t revision = 0;
    int16_t repair = 0;
    QString executable; ///< not empty: the version is read from this program file in the folder instead
};

// An update screen to show: the programs in their order, and whether it is shown only when the weekly
// check is due or the update style has still to be chosen.
struct update_request {
    std::vector<update_registration> programs;
    bool only_when_due = false;
};

// How the main screen opens the save/load screen: its name box, title and action button.
struct saveload_request {
    bool name_box_shown = false; ///< Text1 shown (saving) or hidden (loading)
    QString name;                ///< Text1's text when shown
    QString title;               ///< caption of Label_ld
    QString action;              ///< caption of command_ld
};

struct game_hooks {
    // Main screen twkmain

    std::function<void(bool)> set_main_visible;        ///< shows or hides twkmain around a modal game screen
    std::function<bool()> hour_clock_enabled;          ///< Timer_sim.Enabled (the engine's Timer_sim(), simulation/clock.h)
    std::function<void(bool)> set_hour_clock_enabled;  ///< switches Timer_sim on or off
    std::function<void()> show_clock_stopped;          ///< start picture, Image_stop and Image_high hidden, pressed code 0
    std::function<void(bool)> show_network_wait;       ///< Label_net "WAIT FOR NETWORK"
    std::function<void(bool)> show_autosave_wait;      ///< Label_auto "AUTOSAVE - WAIT"
    std::function<void(const QString& date, const QString& hour)> show_date_labels; ///< Label_time, Label_time2
                                                       ///< (font size 16, colour RGB(0, 233, 20))
    std::function<void(bool)> set_flic_timer;          ///< Timer_egi, whose tick polls the animation
    std::function<void(int32_t flag)> draw_map;        ///< redraws the world map (guarded against re-entry)
    std::function<void()> refresh_userinfo;            ///< redraws the player panel
    std::function<int32_t(int32_t ship_type)> get_shipinfoart; ///< drawing category 0..8 of a ship type
    std::function<void(int32_t ship)> ship_blink;      ///< blinks a human company's ship; returns when done
    std::function<void()> redraw_strip;                ///< redraws the company-value chart
    std::function<void()> show_wetter;                 ///< draws the weather symbols
    std::function<void()> detach_map_view;             ///< Picbuf_main shows no caller bitmap (before g_map_view is freed)

    // Screens the main screen opens. Each screen installs its hook when it is built; with a hook unset the
    // main screen's button does nothing. Those that hide the main screen show it again when the player leaves
    // (show_main_screen in screens/main/twkmain.h).

    std::function<void()> show_twkbuero;       ///< the office, for g_cur_company (g_world_from_main 0)
    std::function<void()> show_twkshipbroker;  ///< the ship broker: its building reset (reset_state3d), then shown
    std::function<void()> show_twkboerse;      ///< the stock exchange
    std::function<void()> show_twkworld;       ///< the world view (g_world_from_main 1, g_world_performance 0)
    // Screens the office opens; each hides the office and shows it again when the player leaves.
    std::function<void()> show_twkgallery;     ///< the harbour information screen
    std::function<void()> show_twkscheduler;   ///< the schedule screen
    std::function<void()> return_to_freight;   ///< twkfreight lists its market again (show_returnfreight), shown
    std::function<void(const saveload_request&)> show_twksaveload; ///< g_saveload_is_load set before
    std::function<void()> show_twkfame;        ///< the hall of fame
    std::function<void()> show_twk_highscore;  ///< the high scores, over the main screen
    std::function<void()> show_twkoptions;     ///< the options: hidden, one pass of the event loop, shown again
    std::function<void()> show_twkIntro1;      ///< the new-game wizard shown
    std::function<void()> clear_intro_state;   ///< twkIntro1.clear_state: the wizard back to its opening page
    std::function<void()> teg3dp5_click;       ///< the wizard's join/leave button pressed
    std::function<QString()> join_caption;     ///< caption of the wizard's button teg3dp5
    std::function<bool()> chat_ticked;         ///< the wizard's Check_chat ticked
    std::function<void()> show_frm_chat;       ///< the chat window frm_chat shown (made on first use)
    std::function<void(const QString& alias)> start_chat; ///< Text_alias := alias, Check_chat ticked, frm_chat shown

    // Message log, news and dialogs

    std::function<void(const QString& text, int32_t company)> add_message;       ///< log entry (box on a narrow window)
    std::function<void(const QString& text, int32_t company)> add_message_popup; ///< log entry and box
    std::function<void(const QString& headline, const QString& log_text, const QString& paper_text)> show_news;
    std::function<void(const QString& owner, const QString& text)> show_message;  ///< owner: the form's name
    std::function<int16_t(const QString& question)> ask_yes_no;                  ///< 1 yes, 0 no (and unset)
    std::function<int16_t()> ask_smuggling_offer;      ///< twkschmugg: 1..4 the button pressed, 0 none (and unset)
    std::function<void(const QString& title, const QString& text)> show_warning;  ///< a plain warning box
    std::function<void()> beep;                        ///< the system's warning sound (a refused press)
    std::function<void()> close_flic;                  ///< stops the playing animation; g_flic_handle 0 afterwards

    // Start-up screen and new-game wizard

    std::function<int16_t()> addons_ticked;            ///< Check_addons of twkstart1: 1 ticked
    std::function<clock_options()> live_options;       ///< the wizard's autosave and map controls
    std::function<void()> untick_autosave;             ///< Check_autosave unticked (a failed autosave): no
                                                       ///< autosave until the player ticks it again
    std::function<QString()> network_name;             ///< txtname of twkIntro1
    std::function<void(const QString& text)> mcast_send; ///< MCast1.DataToSend: one datagram at once
    std::function<void()> mcast_leave;                 ///< MCast1.Active = false: leaves the group
    std::function<void(const QString& caption)> set_join_caption; ///< caption of the wizard's button teg3dp5
    std::function<void()> init_langs1;                 ///< twkIntro1 loads and takes its texts and layout
    std::function<void()> show_new_game_wizard;        ///< twkIntro1 made visible: the start-up hands over

    // Modal game screens: the caller sets g_cur_ship or g_cur_company and the busy flag, opens the screen
    // with open_screen and waits while the flag is 1.

    std::function<void()> show_twkfreight;   ///< harbour screen; clears g_screen_busy after a voyage start (auf_see 1,
                                             ///< ladezeit), lay-up (aufliegezeit), shipyard (werftzeit) or customs hold
    std::function<void()> show_twkeinlauf;   ///< entry screen; allocates the berth or sets wartezeit 4; clears g_screen_busy
    std::function<void()> show_twkauslauf;   ///< exit screen; frees the berth, sets fahrtschub, verbrauchtreibstoff
    std::function<void()> show_twkunter;     ///< sinking screen; its OK clears g_screen_busy
    std::function<void()> show_twkevent;     ///< event popup of g_event_picture, g_event_video, g_event_text; its OK
                                             ///< clears g_screen_busy
    std::function<void()> show_twksturm;     ///< storm dialog for g_cur_ship with g_event_text; its buttons set
                                             ///< g_storm_choice and clear g_screen_busy
    std::function<void()> show_twkpleite;    ///< bankruptcy screen for g_cur_company; its OK clears g_screen_busy
    std::function<void()> show_twkradar;     ///< radar trainer; sets g_radar_damage, then clears g_radar_busy
    std::function<void()> show_twk_winner;   ///< winner screen, modal: returns when the player closed it

    // Harbour screen twkfreight: what its engine half (harbour/harbour_logic.h) has the screen show

    std::function<void()> hide_twkfreight;   ///< the port stay is over: the harbour screen hidden
    std::function<void()> show_visit_wall;   ///< a new visit: no photograph, the screen over the main screen, the wall
    std::function<void()> show_info12;       ///< the information board's values changed (twkfreight_logic().board)
    std::function<void()> setup_hafenwindows; ///< the harbour's sound, film or photograph (re)started, gauges shown
    std::function<void(int16_t how)> close_visit; ///< the visit ends (VISIT_END_*): media stopped, panels and
                                             ///< gauges hidden; the engine then clears g_screen_busy

    // Sea events, storms and computer players

    std::function<void()> do_ai_buyships;    ///< sets buerozeit 0 for every company in play, then buys for computers
    std::function<void(int32_t company, int32_t ship)> do_ai_inport; ///< sends out (route lists, routenlenall,
                                             ///< currentroutenpos, zielortidx, auf_see 1, ladezeit) or sets werftzeit

    // Save games

    std::function<void()> reset_gamedata;    ///< clears all game state for a new game or a failed load

    // Manoeuvre simulators and sound

    std::function<void()> cleanup_sound;     ///< releases the sound library when it was initialised
    // A run of the 2D simulator: set up for the ship (scenario 0 arrival, 1 departure, 2 open water; the
    // situation a harbour, a training code or, in open water, 1 reef, 2 iceberg, 3 shallows, 4 life raft)
    // and twksim2d shown; the run's end writes g_sim2d_result and g_sim2d_damage and clears g_sim2d_busy.
    std::function<void(int32_t ship, int16_t scenario, int16_t situation, int16_t berth, double length,
                       int16_t handling, double fog)> do_setsim2d;
    // A run of the external 3D simulator that useshipsim chooses, returning when the program has ended with
    // g_sim3d_result and g_sim3d_damage (-1 and 0 when no result came back).
    std::function<void(int32_t ship, int16_t scenario, int16_t situation, int16_t berth, double length,
                       int16_t handling, double fog)> run_sim3d;

    // Stock exchange twkboerse

    std::function<void()> refresh_twkboerse; ///< rebuilds the share list and the chart while the screen is shown

    // Network group

    std::function<int16_t()> net_day_gate;             ///< at a day boundary in a group: sends TM with the day that
                                                       ///< is ending, shows or hides Label_net; 1 = this computer waits
    std::function<void(QString& text)> send_netmsg;    ///< one datagram when g_net_role > 0; errors ignored
    std::function<void(QString& text)> send_netmsg_master; ///< the same, only when g_net_role is NET_MASTER
    std::function<void()> clear_remote_players;        ///< forgets every company and ship other computers reported
    std::function<void()> send_player_summaries;       ///< one UD line per local company when in a group
    std::function<void()> send_ship_positions;         ///< one SH line per ship in service when in a group
    std::function<void()> send_market_values;          ///< one SI line with the ship market's stock

    // Online update

    std::function<void(const update_request&)> run_update_screen; ///< new frmOnlineUpdate, the programs
                                             ///< registered, shown modally (when due); returns when closed
};

extern game_hooks g_hooks;

// All hooks unset again (tests, and a screen layer that goes away).
void clear_hooks();

// Calls a hook; an unset hook does nothing and gives the empty value of its result.
template <typename R, typename... Params>
R call_hook(const std::function<R(Params...)>& hook, std::type_identity_t<Params>... args) {
    if (!hook) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    return hook(std::forward<Params>(args)...);
}

// Calls a hook that answers; an unset hook gives `fallback`.
template <typename R, typename... Params>
R call_hook_or(std::type_identity_t<R> fallback, const std::function<R(Params...)>& hook,
               std::type_identity_t<Params>... args) {
    if (!hook)
        return fallback;
    return hook(std::forward<Params>(args)...);
}

// Opens a modal game screen whose end clears `busy`; with no screen installed the flag is cleared at once.
void open_screen(const std::function<void()>& show, int16_t& busy);
// The same for the screens that hand back through g_screen_busy.
void open_screen(const std::function<void()>& show);

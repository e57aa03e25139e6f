// The hooks table: how the engine tells the screens, each group installed by the screen that answers it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

// Only engine-to-screen notifications live here: the engine calls other engine code directly, and one screen
// opens another through screens/navigation.h. Every hook is unset until its screen installs it. An unset hook
// does nothing and answers with an empty value (0, false, empty text) through call_hook; a screen the engine
// waits for is opened with open_screen, which clears the busy flag at once when the screen is missing, so a
// headless world never hangs and draws the same random numbers as a windowed one. What the engine relies on
// after a call is noted with each hook: the hook must leave it so.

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

// The main screen twkmain (screens/main/twkmain.cpp, twkmain::install_hooks).
struct main_screen_hooks {
    std::function<void(bool)> set_main_visible;        ///< shows or hides twkmain around a modal game screen
    std::function<void()> show_clock_stopped;          ///< start picture, Image_stop and Image_high hidden, pressed code 0
    std::function<void()> show_clock_running;          ///< stop picture on Image_stop, Image_high hidden, pressed code 0
    std::function<void(bool)> show_network_wait;       ///< Label_net "WAIT FOR NETWORK"
    std::function<void(bool)> show_autosave_wait;      ///< Label_auto "AUTOSAVE - WAIT"
    std::function<void(const QString& date, const QString& hour)> show_date_labels; ///< Label_time, Label_time2
                                                       ///< (font size 16, colour RGB(0, 233, 20))
    std::function<void(int32_t flag)> draw_map;        ///< redraws the world map (guarded against re-entry)
    std::function<void()> refresh_userinfo;            ///< redraws the player panel
    std::function<void(int32_t ship)> ship_blink;      ///< blinks a human company's ship; returns when done
    std::function<void()> redraw_strip;                ///< redraws the company-value chart
    std::function<void()> detach_map_view;             ///< Picbuf_main shows no caller bitmap (before g_map_view is freed)
    std::function<void()> refresh_player_list;         ///< List1 refilled (fill_player_list) when the main screen is shown
};

// The screen kit: message log, news and dialogs (screens/kit/screen_kit.cpp, install_screen_kit_hooks).
struct screen_kit_hooks {
    std::function<void(const QString& text, int32_t company)> add_message;       ///< log entry (box on a narrow window)
    std::function<void(const QString& text, int32_t company)> add_message_popup; ///< log entry and box
    std::function<void(const QString& headline, const QString& log_text, const QString& paper_text)> show_news;
    std::function<void(const QString& owner, const QString& text)> show_message;  ///< owner: the form's name
    std::function<int16_t(const QString& question)> ask_yes_no;                  ///< 1 yes, 0 no (and unset)
    std::function<int16_t()> ask_smuggling_offer;      ///< twkschmugg: 1..4 the button pressed, 0 none (and unset)
    std::function<void(const QString& title, const QString& text)> show_warning;  ///< a plain warning box
    std::function<void()> beep;                        ///< the system's warning sound (a refused press)
};

// The new-game wizard twkIntro1 (screens/startup/twkintro1.cpp, install_new_game_hooks).
struct wizard_hooks {
    std::function<void(const QString& caption)> set_join_caption; ///< caption of the wizard's button teg3dp5
    std::function<void()> untick_autosave;             ///< Check_autosave unticked (a failed autosave): the engine
                                                       ///< has set g_live_options.autosave false already
    std::function<void(const QString& line)> add_group_log;       ///< one line added to list_group (the newest kept)
    std::function<void(const QStringList& lines)> show_joined_list; ///< List_joined cleared and filled with the lines
    std::function<void(const QString& caption)> show_role;        ///< Label_net: "MASTER, users: " or "SLAVE, users: "
    std::function<void(const QString& name)> name_taken;          ///< the group refused this computer's join: another
                                                                  ///< member has its name; the player is told and
                                                                  ///< the group left, once the line is handled
};

// The chat window frm_chat (screens/network/frm_chat.cpp, install_chat_hooks).
struct chat_hooks {
    std::function<void()> show_chat_history;           ///< Text_chatdisplay shows g_chat_history (newest at the bottom)
    std::function<void(const QString& line)> add_chat_line; ///< the line appended to Text_chatdisplay, whose oldest
                                                            ///< lines go until it holds chat_history_lines()
};

// Modal game screens: the caller sets g_cur_ship or g_cur_company and the busy flag, opens the screen with
// open_screen and waits while the flag is 1.

struct harbour_hooks {
    std::function<void()> show_twkfreight;  ///< harbour screen; clears g_screen_busy after a voyage start (auf_see 1,
                                            ///< ladezeit), lay-up (aufliegezeit), shipyard (werftzeit) or customs hold
    // What the harbour screen's engine half (harbour/harbour_logic.h) has the screen show
    std::function<void()> hide_twkfreight;   ///< the port stay is over: the harbour screen hidden
    std::function<void()> show_visit_wall;   ///< a new visit: no photograph, the screen over the main screen, the wall
    std::function<void()> show_info12;       ///< the information board's values changed (twkfreight_logic().board)
    std::function<void()> setup_hafenwindows; ///< the harbour's sound, film or photograph (re)started, gauges shown
    std::function<void(int16_t how)> close_visit; ///< the visit ends (VISIT_END_*): media stopped, panels and
                                             ///< gauges hidden; the engine then clears g_screen_busy
};
struct entry_hooks {
    std::function<void()> show_twkeinlauf;  ///< entry screen; allocates the berth or sets wartezeit 4; clears g_screen_busy
    std::function<void()> hide_twkeinlauf;  ///< the entry is over: the entry screen hidden
};
struct exit_hooks {
    std::function<void()> show_twkauslauf;  ///< exit screen; frees the berth, sets fahrtschub, verbrauchtreibstoff
    std::function<void()> hide_twkauslauf;  ///< the departure is under way: the exit screen hidden
};
struct sinking_hooks {
    std::function<void()> show_twkunter;    ///< sinking screen; its OK clears g_screen_busy
};
// The event screens (screens/events/event_hooks.cpp, install_event_screen_hooks, which also installs sinking).
struct event_screen_hooks {
    std::function<void()> show_twkevent;    ///< event popup of g_event_picture, g_event_video, g_event_text; its OK
                                            ///< clears g_screen_busy
    std::function<void()> show_twksturm;    ///< storm dialog for g_cur_ship with g_event_text; its buttons set
                                            ///< g_storm_choice and clear g_screen_busy
};
struct bankruptcy_hooks {
    std::function<void()> show_twkpleite;   ///< bankruptcy screen for g_cur_company; its OK clears g_screen_busy
};
struct radar_hooks {
    std::function<void()> show_twkradar;    ///< radar trainer; sets g_radar_damage, then clears g_radar_busy
};
struct winner_hooks {
    std::function<void()> show_twk_winner;  ///< winner screen, modal: returns when the player closed it
};

// The 2D manoeuvre simulator's window. Unset, its manoeuvres are not offered and the dice decide.
struct manoeuvre_hooks {
    // A run of the 2D simulator: set up for the ship (scenario 0 arrival, 1 departure, 2 open water; the
    // situation a harbour, a training code or, in open water, 1 reef, 2 iceberg, 3 shallows, 4 life raft)
    // and twksim2d shown; the run's end writes g_sim2d_result and g_sim2d_damage and clears g_sim2d_busy.
    std::function<void(int32_t ship, int16_t scenario, int16_t situation, int16_t berth, double length,
                       int16_t handling, double fog)> do_setsim2d;
};

// The stock exchange twkboerse (screens/stock/twkboerse.cpp).
struct stock_screen_hooks {
    std::function<void()> refresh_twkboerse; ///< rebuilds the share list and the chart while the screen is shown
};

// The online update screen.
struct update_hooks {
    std::function<void(const update_request&)> run_update_screen; ///< new frmOnlineUpdate, the programs registered,
                                            ///< shown modally (when due); returns when closed
};

struct game_hooks {
    main_screen_hooks main;
    screen_kit_hooks kit;
    wizard_hooks wizard;
    harbour_hooks harbour;
    entry_hooks entry;
    exit_hooks exit;
    sinking_hooks sinking;
    event_screen_hooks events;
    bankruptcy_hooks bankruptcy;
    radar_hooks radar;
    winner_hooks winner;
    manoeuvre_hooks manoeuvre;
    stock_screen_hooks stock;
    update_hooks update;
    chat_hooks chat;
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

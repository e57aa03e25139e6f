// How one screen opens another: every screen that others open registers its opener here when it is installed.
#pragma once

#include "core/hooks.h"

#include <QString>

#include <functional>

// An unregistered target does nothing (call_hook gives the empty answer), so a button whose screen does not
// exist yet does nothing. The engine never calls these: it reaches screens only through g_hooks.

// How the main screen opens the save/load screen: its name box, title and action button.
struct saveload_request {
    bool name_box_shown = false; ///< Text1 shown (saving) or hidden (loading)
    QString name;                ///< Text1's text when shown
    QString title;               ///< caption of Label_ld
    QString action;              ///< caption of command_ld
};

struct screen_navigation {
    // Screens the main screen's button bar and side bar open. Those that hide the main screen show it again
    // when the player leaves (show_main_screen in screens/main/twkmain.h).
    std::function<void()> show_twkbuero;       ///< the office, for g_cur_company (g_world_from_main 0)
    std::function<void()> show_twkshipbroker;  ///< the ship broker: its building reset (reset_state3d), then shown
    std::function<void()> show_twkboerse;      ///< the stock exchange
    std::function<void()> show_twkworld;       ///< the world view (g_world_from_main 1, g_world_performance 0)
    std::function<void(const saveload_request&)> show_twksaveload; ///< g_saveload_is_load set before
    std::function<void()> show_twkfame;        ///< the hall of fame
    std::function<void()> show_twk_highscore;  ///< the high scores, over the main screen
    std::function<void()> show_twkoptions;     ///< the options: hidden, one pass of the event loop, shown again
    std::function<void()> show_frm_chat;       ///< the chat window frm_chat shown (made on first use)

    // Screens the office opens; each hides the office and shows it again when the player leaves.
    std::function<void()> show_twkgallery;     ///< the harbour information screen
    std::function<void()> show_twkscheduler;   ///< the schedule screen
    std::function<void()> return_to_freight;   ///< twkfreight lists its market again (show_returnfreight), shown
    std::function<void()> show_twk_winner;     ///< the winner screen over the office, not waited for

    // The harbour screen's freight-market button: the office shown for g_cur_company with its market open.
    std::function<void()> show_office_market;

    // The new-game wizard twkIntro1, for the start-up screen and the main screen's side bar.
    std::function<void()> init_langs1;         ///< the wizard loads and takes its texts and layout
    std::function<void()> show_twkIntro1;      ///< the wizard shown and activated: the start-up hands over
    std::function<void()> clear_intro_state;   ///< twkIntro1.clear_state: the wizard back to its opening page
    std::function<void()> teg3dp5_click;       ///< the wizard's join/leave button pressed
    std::function<QString()> join_caption;     ///< caption of the wizard's button teg3dp5
    std::function<bool()> chat_ticked;         ///< the wizard's Check_chat ticked
    std::function<void(const QString& alias)> start_chat; ///< Text_alias := alias, Check_chat ticked, frm_chat shown
    std::function<QString()> chat_alias;       ///< the wizard's Text_alias
    std::function<void()> untick_chat;         ///< the wizard's Check_chat unticked (the chat window closed)
};

extern screen_navigation g_navigation;

// Every opener unregistered again (tests).
void clear_navigation();

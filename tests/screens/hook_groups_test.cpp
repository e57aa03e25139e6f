// Every screen that exists, built offscreen, installs every hook of its group and registers its openers.
#include "core/globals.h"
#include "core/hooks.h"
#include "screens/broker/twkshipbroker.h"
#include "screens/entry/entry_screens.h"
#include "screens/events/event_hooks.h"
#include "screens/harbour/twkfreight.h"
#include "screens/kit/screen_kit.h"
#include "screens/main/twkmain.h"
#include "screens/network/frm_chat.h"
#include "screens/manoeuvre/twksim2d.h"
#include "screens/navigation.h"
#include "screens/office/twk_winner.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkpleite.h"
#include "screens/online/frmonlineupdate.h"
#include "screens/savegame/twksaveload.h"
#include "screens/simulators/twkradar.h"
#include "screens/startup/twkintro1.h"
#include "screens/startup/twkoptions.h"
#include "screens/stock/twkboerse.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using slot_list = std::vector<std::pair<const char*, bool>>;
// Pairs a slot's name as text with whether it is filled: HOOK_SLOT(m, draw_map) becomes
// {"draw_map", bool(m.draw_map)}, and an empty std::function converts to false. The bool is taken
// when the list is built, so a list has to be written after the installers have run.
#define HOOK_SLOT(group, name) {#name, bool(group.name)}

// Every std::function has the same size, so a list shorter than its group (a slot added and forgotten here)
// is caught by the size check.
constexpr std::size_t SLOT_SIZE = sizeof(std::function<void()>);
// Checks one group in two steps: the list must be as long as the struct, then each listed slot
// must be filled. The sum works just for a struct made up of std::function members; a member of
// another type would upset it. List each slot once, because entries are counted and names are not
// compared.
template <typename Group> void expect_complete(const char* group, const slot_list& listed) {
    // The main group lists 12 slots, so its struct must measure 12 * SLOT_SIZE bytes; a thirteenth
    // member makes it 13 * SLOT_SIZE and the check fails until the list grows too.
    EXPECT_EQ(sizeof(Group), listed.size() * SLOT_SIZE) << group << ": a slot is missing from this test's list";
    // EXPECT rather than ASSERT, so one run names every empty slot, for example "main.draw_map is
    // not installed".
    for (const auto& [name, set] : listed)
        EXPECT_TRUE(set) << group << "." << name << " is not installed";
}

class hook_groups : public ::testing::Test {
protected:
    // The hook and navigation tables are globals shared by the whole process. Emptying them first
    // means a slot found filled was filled by this test's installers and not left over from an
    // earlier test.
    void SetUp() override {
        clear_hooks();
        clear_navigation();
    }
    // Runs after the test body has returned and its local twkmain is destroyed; emptying both
    // tables leaves no slot filled for the tests that follow.
    void TearDown() override {
        clear_hooks();
        clear_navigation();
    }
};

} // namespace

// All installers run first and the groups are read afterwards. A new screen needs its installer
// call in the first part and its slots in a list in the second.
TEST_F(hook_groups, every_screen_installs_its_whole_group) {
    install_screen_kit_hooks();
    twkmain main; // made, loaded and its hooks installed, as main_form() does for the new game
    main.Form_Load();
    main.install_hooks();
    install_new_game_hooks();
    // Called for what making the form sets up; the form it returns is not used here.
    intro_form();
    install_options_screen();
    install_event_screen_hooks();
    install_stock_hooks();
    install_broker_hooks();
    install_online_update_hooks();
    install_harbour_hooks();
    install_entry_exit_hooks();
    install_office_hooks();
    install_bankruptcy_hooks();
    install_winner_hooks();
    install_saveload_hooks();
    install_radar_hooks();
    install_chat_hooks();
    install_manoeuvre_hooks();

    // The short references keep the lists readable; they alias the global table, so they see what
    // the calls above installed.
    const main_screen_hooks& m = g_hooks.main;
    expect_complete<main_screen_hooks>("main", {HOOK_SLOT(m, set_main_visible), HOOK_SLOT(m, show_clock_stopped), HOOK_SLOT(m, show_clock_running),
                                                HOOK_SLOT(m, show_network_wait), HOOK_SLOT(m, show_autosave_wait),
                                                HOOK_SLOT(m, show_date_labels), HOOK_SLOT(m, draw_map), HOOK_SLOT(m, refresh_userinfo),
                                                HOOK_SLOT(m, ship_blink), HOOK_SLOT(m, redraw_strip), HOOK_SLOT(m, detach_map_view),
                                                HOOK_SLOT(m, refresh_player_list)});
    const screen_kit_hooks& k = g_hooks.kit;
    expect_complete<screen_kit_hooks>("kit", {HOOK_SLOT(k, add_message), HOOK_SLOT(k, add_message_popup), HOOK_SLOT(k, show_news),
                                              HOOK_SLOT(k, show_message), HOOK_SLOT(k, ask_yes_no), HOOK_SLOT(k, ask_smuggling_offer),
                                              HOOK_SLOT(k, show_warning), HOOK_SLOT(k, beep)});
    const wizard_hooks& w = g_hooks.wizard;
    expect_complete<wizard_hooks>("wizard", {HOOK_SLOT(w, set_join_caption), HOOK_SLOT(w, untick_autosave),
                                             HOOK_SLOT(w, add_group_log), HOOK_SLOT(w, show_joined_list),
                                             HOOK_SLOT(w, show_role), HOOK_SLOT(w, name_taken)});
    const harbour_hooks& h = g_hooks.harbour;
    expect_complete<harbour_hooks>("harbour", {HOOK_SLOT(h, show_twkfreight), HOOK_SLOT(h, hide_twkfreight),
                                               HOOK_SLOT(h, show_visit_wall), HOOK_SLOT(h, show_info12),
                                               HOOK_SLOT(h, setup_hafenwindows), HOOK_SLOT(h, close_visit)});
    // The macro turns only the slot's name into text, so the group may be a dotted expression such
    // as g_hooks.entry.
    expect_complete<entry_hooks>("entry", {HOOK_SLOT(g_hooks.entry, show_twkeinlauf),
                                           HOOK_SLOT(g_hooks.entry, hide_twkeinlauf)});
    expect_complete<exit_hooks>("exit", {HOOK_SLOT(g_hooks.exit, show_twkauslauf),
                                         HOOK_SLOT(g_hooks.exit, hide_twkauslauf)});
    // A group of one slot is still measured: a second member would double the struct's size and
    // fail the check.
    expect_complete<sinking_hooks>("sinking", {HOOK_SLOT(g_hooks.sinking, show_twkunter)});
    const event_screen_hooks& e = g_hooks.events;
    expect_complete<event_screen_hooks>("events", {HOOK_SLOT(e, show_twkevent), HOOK_SLOT(e, show_twksturm)});
    expect_complete<radar_hooks>("radar", {HOOK_SLOT(g_hooks.radar, show_twkradar)});
    expect_complete<stock_screen_hooks>("stock", {HOOK_SLOT(g_hooks.stock, refresh_twkboerse)});
    expect_complete<update_hooks>("update", {HOOK_SLOT(g_hooks.update, run_update_screen)});
    expect_complete<bankruptcy_hooks>("bankruptcy", {HOOK_SLOT(g_hooks.bankruptcy, show_twkpleite)});
    expect_complete<winner_hooks>("winner", {HOOK_SLOT(g_hooks.winner, show_twk_winner)});
    expect_complete<chat_hooks>("chat", {HOOK_SLOT(g_hooks.chat, show_chat_history), HOOK_SLOT(g_hooks.chat, add_chat_line)});
    // The manoeuvre group's 2D simulator; its external 3D simulator comes with the launcher's screen.
    EXPECT_TRUE(g_hooks.manoeuvre.do_setsim2d) << "manoeuvre.do_setsim2d is not installed";

    // What the existing screens open for one another.
    const screen_navigation& n = g_navigation;
    // Only the names listed here are checked, with no comparison against the struct's size, so an
    // opener added to screen_navigation must be added to this list by hand to be covered.
    for (const auto& [name, set] : slot_list{HOOK_SLOT(n, show_twkoptions), HOOK_SLOT(n, show_twkboerse),
                                             HOOK_SLOT(n, show_twkshipbroker), HOOK_SLOT(n, init_langs1),
                                             HOOK_SLOT(n, show_twkIntro1),
                                             HOOK_SLOT(n, clear_intro_state), HOOK_SLOT(n, teg3dp5_click), HOOK_SLOT(n, join_caption),
                                             HOOK_SLOT(n, chat_ticked), HOOK_SLOT(n, start_chat),
                                             HOOK_SLOT(n, chat_alias), HOOK_SLOT(n, untick_chat), HOOK_SLOT(n, show_frm_chat),
                                             HOOK_SLOT(n, show_twkbuero), HOOK_SLOT(n, show_twksaveload),
                                             HOOK_SLOT(n, return_to_freight), HOOK_SLOT(n, show_twk_winner)})
        EXPECT_TRUE(set) << "g_navigation." << name << " is not registered";
}

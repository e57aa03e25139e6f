// Every screen that exists, built offscreen, installs every hook of its group and registers its openers.
#include "core/globals.h"
#include "core/hooks.h"
#include "screens/kit/screen_kit.h"
#include "screens/main/twkmain.h"
#include "screens/navigation.h"
#include "screens/startup/twkintro1.h"
#include "screens/startup/twkoptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using slot_list = std::vector<std::pair<const char*, bool>>;
#define SLOT(group, name) {#name, bool(group.name)}

// Every std::function has the same size, so a list shorter than its group (a slot added and forgotten here)
// is caught by the size check.
constexpr std::size_t SLOT_SIZE = sizeof(std::function<void()>);
template <typename Group> void expect_complete(const char* group, const slot_list& listed) {
    EXPECT_EQ(sizeof(Group), listed.size() * SLOT_SIZE) << group << ": a slot is missing from this test's list";
    for (const auto& [name, set] : listed)
        EXPECT_TRUE(set) << group << "." << name << " is not installed";
}

class hook_groups : public ::testing::Test {
protected:
    void SetUp() override {
        clear_hooks();
        clear_navigation();
    }
    void TearDown() override {
        clear_hooks();
        clear_navigation();
    }
};

} // namespace

TEST_F(hook_groups, every_screen_installs_its_whole_group) {
    install_screen_kit_hooks();
    twkmain main; // made, loaded and its hooks installed, as main_form() does for the new game
    main.Form_Load();
    main.install_hooks();
    install_new_game_hooks();
    intro_form();
    install_options_screen();

    const main_screen_hooks& m = g_hooks.main;
    expect_complete<main_screen_hooks>("main", {SLOT(m, set_main_visible), SLOT(m, show_clock_stopped),
                                                SLOT(m, show_network_wait), SLOT(m, show_autosave_wait),
                                                SLOT(m, show_date_labels), SLOT(m, draw_map), SLOT(m, refresh_userinfo),
                                                SLOT(m, ship_blink), SLOT(m, redraw_strip), SLOT(m, detach_map_view)});
    const screen_kit_hooks& k = g_hooks.kit;
    expect_complete<screen_kit_hooks>("kit", {SLOT(k, add_message), SLOT(k, add_message_popup), SLOT(k, show_news),
                                              SLOT(k, show_message), SLOT(k, ask_yes_no), SLOT(k, show_warning)});
    expect_complete<wizard_hooks>("wizard", {SLOT(g_hooks.wizard, set_join_caption)});

    // What the existing screens open for one another.
    const screen_navigation& n = g_navigation;
    for (const auto& [name, set] : slot_list{SLOT(n, show_twkoptions), SLOT(n, init_langs1), SLOT(n, show_twkIntro1),
                                             SLOT(n, clear_intro_state), SLOT(n, teg3dp5_click), SLOT(n, join_caption),
                                             SLOT(n, chat_ticked), SLOT(n, start_chat)})
        EXPECT_TRUE(set) << "g_navigation." << name << " is not registered";
}

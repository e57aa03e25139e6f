// The hooks table: unset hooks are harmless, installed hooks are called with their arguments; the engine's
// stand-in bodies pass their arguments on.
#include "core/globals.h"
#include "core/hooks.h"
#include "network/net_messages.h"

#include <gtest/gtest.h>

namespace {

class hooks : public ::testing::Test {
protected:
    void SetUp() override {
        clear_hooks();
        init_game_globals();
    }
    void TearDown() override {
        clear_hooks();
        init_game_globals();
    }
};

} // namespace

TEST_F(hooks, unset_hooks_do_nothing_and_answer_empty) {
    call_hook(g_hooks.main.draw_map, 1);
    call_hook(g_hooks.kit.add_message, QStringLiteral("text"), 0);
    call_hook(g_hooks.wizard.set_join_caption, QStringLiteral("join network"));
    EXPECT_EQ(call_hook(g_hooks.kit.ask_yes_no, QStringLiteral("quit?")), 0);
    call_hook(g_hooks.update.run_update_screen, update_request{});
    EXPECT_EQ(call_hook_or(int16_t(1), g_hooks.kit.ask_yes_no, QStringLiteral("quit?")), 1);
    call_hook(g_hooks.stock.refresh_twkboerse);
    // The engine's calls into areas not built yet are plain calls that do nothing either.
    EXPECT_EQ(net_day_gate(), 0);
    QString line = QStringLiteral("US;1");
    send_netmsg(line); // outside a group nothing goes out
    EXPECT_EQ(line, QStringLiteral("US;1"));
    EXPECT_FALSE(g_live_options.autosave);
    EXPECT_EQ(g_live_options.autosave_name, QStringLiteral("untitled"));
    EXPECT_EQ(g_net_name, QStringLiteral("twkdefault"));
}

TEST_F(hooks, a_missing_screen_clears_its_busy_flag_so_the_wait_ends) {
    g_screen_busy = 1;
    open_screen(g_hooks.harbour.show_twkfreight);
    EXPECT_EQ(g_screen_busy, 0);
    g_radar_busy = 1;
    open_screen(g_hooks.radar.show_twkradar, g_radar_busy);
    EXPECT_EQ(g_radar_busy, 0);
    EXPECT_EQ(g_radar_damage, 0.0);
}

TEST_F(hooks, installed_hooks_get_their_arguments_and_may_change_them) {
    QString seen_text;
    int32_t seen_company = -1;
    g_hooks.kit.add_message = [&](const QString& text, int32_t company) {
        seen_text = text;
        seen_company = company;
    };
    call_hook(g_hooks.kit.add_message, QStringLiteral("Happy New Year"), 7);
    EXPECT_EQ(seen_text, QStringLiteral("Happy New Year"));
    EXPECT_EQ(seen_company, 7);

    // A test's body of an engine call gets what the caller passed, and may change it.
    net_messages_tests().send_netmsg = [](QString& text) { text = QStringLiteral("sent"); };
    QString line = QStringLiteral("US;1");
    send_netmsg(line);
    EXPECT_EQ(line, QStringLiteral("sent"));
    net_messages_tests() = {};

    // An installed screen keeps the flag until it clears it itself.
    g_hooks.sinking.show_twkunter = [] {};
    g_screen_busy = 1;
    open_screen(g_hooks.sinking.show_twkunter);
    EXPECT_EQ(g_screen_busy, 1);

    g_hooks.kit.ask_yes_no = [](const QString&) -> int16_t { return 1; };
    EXPECT_EQ(call_hook(g_hooks.kit.ask_yes_no, QStringLiteral("?")), 1);
    clear_hooks();
    EXPECT_FALSE(g_hooks.kit.ask_yes_no);
}

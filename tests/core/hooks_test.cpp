// The hooks table: unset hooks are harmless, installed hooks are called with their arguments.
#include "core/globals.h"
#include "core/hooks.h"

#include <gtest/gtest.h>

namespace {

// Hooks and game globals are process-wide, so each test starts and ends with both reset; otherwise
// a hook or busy flag set in one test would be seen by the next.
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
    call_hook(g_hooks.ship_blink, 4);
    QString line = QStringLiteral("US;1");
    // The hook takes its text by reference, so the call needs a named variable, and an unset hook
    // must leave it as it was.
    call_hook(g_hooks.send_netmsg, line);
    EXPECT_EQ(line, QStringLiteral("US;1"));
    call_hook(g_hooks.refresh_twkboerse);
    EXPECT_EQ(call_hook(g_hooks.ask_yes_no, QStringLiteral("quit?")), 0);
    EXPECT_EQ(call_hook(g_hooks.get_shipinfoart, 3), 0);
    EXPECT_FALSE(call_hook(g_hooks.hour_clock_enabled));
    EXPECT_TRUE(call_hook(g_hooks.network_name).isEmpty());
    // The fallback comes first and replaces the empty string that plain call_hook gives for the
    // same unset hook.
    EXPECT_EQ(call_hook_or(QStringLiteral("twkdefault"), g_hooks.network_name), QStringLiteral("twkdefault"));
    const clock_options options = call_hook(g_hooks.live_options);
    EXPECT_FALSE(options.autosave);
    EXPECT_EQ(options.autosave_name, QStringLiteral("untitled"));
}

TEST_F(hooks, a_missing_screen_clears_its_busy_flag_so_the_wait_ends) {
    g_screen_busy = 1;
    // Without a flag argument open_screen works on g_screen_busy; the radar call below passes its
    // own flag instead.
    open_screen(g_hooks.show_twkfreight);
    EXPECT_EQ(g_screen_busy, 0);
    g_radar_busy = 1;
    open_screen(g_hooks.show_twkradar, g_radar_busy);
    EXPECT_EQ(g_radar_busy, 0);
    EXPECT_EQ(g_radar_damage, 0.0);
}

TEST_F(hooks, installed_hooks_get_their_arguments_and_may_change_them) {
    QString seen_text;
    int seen_company = -1;
    // The lambda writes to this test's locals, so it must not be called once the body has ended.
    // The -1 start shows that 7 came through the call.
    g_hooks.add_message = [&](const QString& text, int32_t company) {
        seen_text = text;
        seen_company = company;
    };
    call_hook(g_hooks.add_message, QStringLiteral("news"), 7);
    EXPECT_EQ(seen_text, QStringLiteral("news"));
    EXPECT_EQ(seen_company, 7);

    g_hooks.send_netmsg = [](QString& text) { text = QStringLiteral("sent"); };
    QString line = QStringLiteral("US;1");
    call_hook(g_hooks.send_netmsg, line);
    EXPECT_EQ(line, QStringLiteral("sent"));

    // An installed screen keeps the flag until it clears it itself.
    g_hooks.show_twkunter = [] {};
    g_screen_busy = 1;
    open_screen(g_hooks.show_twkunter);
    EXPECT_EQ(g_screen_busy, 1);

    // Answers 1 because an unset hook already answers 0.
    g_hooks.ask_yes_no = [](const QString&) -> int16_t { return 1; };
    EXPECT_EQ(call_hook(g_hooks.ask_yes_no, QStringLiteral("?")), 1);
    clear_hooks();
    EXPECT_FALSE(g_hooks.ask_yes_no);
}

// The about box's protocol: it holds its caller until OK, comes back in front when it loses the focus
// unanswered, and the screen below skips its next activation once.
#include "core/globals.h"
#include "core/hooks.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/twkabout.h"
#include "screens/kit/twkchoice.h"
#include "screens/kit/twkmessage.h"
#include "screens/kit/twkschmugg.h"
#include "simulation/clock.h"
#include "simulation/speed_date.h"
#include "tests/support/event_steps.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class about_box : public ::testing::Test {
protected:
    void SetUp() override {
        init_game_globals();
        clear_hooks();
    }
    void TearDown() override {
        clear_hooks();
        init_game_globals();
    }
};

bool shown() { return about_form().isVisible(); }

} // namespace

TEST_F(about_box, losing_the_focus_unanswered_brings_it_back_and_ok_releases_the_caller) {
    g_game_title = QStringLiteral("Tidewick QZT");
    Timer_sim().start(1000000); // a running clock that never ticks here
    bool clock_ran_while_open = false;
    bool came_back = false;
    int16_t busy_while_open = 0;
    when(shown, [&] {
        busy_while_open = g_dialog_busy;
        clock_ran_while_open = Timer_sim().isActive();
        about_form().Form_Deactivate(); // another game window was clicked
        EXPECT_FALSE(about_form().isVisible());
        when(shown, [&] {
            came_back = g_dialog_busy == 1 && g_dialog_answered == 0;
            about_form().teg3dp2->click();
        });
    });
    show_about(QStringLiteral("Tidewick QZT\r\nversion 2.1.2"));
    EXPECT_TRUE(came_back);
    EXPECT_EQ(busy_while_open, 1);
    EXPECT_EQ(about_form().Label1->text(), QStringLiteral("Tidewick QZT\r\nversion 2.1.2"));
    EXPECT_FALSE(about_form().isVisible());
    EXPECT_EQ(g_dialog_busy, 0);
    EXPECT_EQ(g_dialog_answered, 1);
    EXPECT_EQ(about_form().windowTitle(), QStringLiteral("Tidewick QZT"));
    EXPECT_TRUE(clock_ran_while_open); // the about box leaves the hour clock alone
    EXPECT_TRUE(Timer_sim().isActive());
    Timer_sim().stop();
    Timer_sim().setInterval(SIM_INTERVAL_FASTEST);
}

TEST_F(about_box, after_ok_the_screen_below_skips_its_activation_once) {
    when(shown, [] { about_form().teg3dp2->click(); });
    show_about(QStringLiteral("about"));
    EXPECT_EQ(g_skip_activate, 1);
    EXPECT_TRUE(skip_activation());
    EXPECT_FALSE(skip_activation());
}

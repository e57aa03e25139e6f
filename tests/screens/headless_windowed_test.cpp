// The same game days without a window and with the screens installed: the shared generator draws the same
// numbers in the same order and the world ends alike.
#include "broker/ship_market.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/random.h"
#include "game/hour_tick.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/twkmessage.h"
#include "screens/main/twkmain.h"
#include "simulation/clock.h"
#include "worldmap/map_textures.h"
#include "world_report.h"
#include "world_setup.h"

#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

struct run_outcome {
    QStringList days;  // the report line after every day
    std::string generator;
};

// Computer companies on the data set, from one seed; every tick as the clock's timer would run it.
run_outcome run_days(int32_t days, const std::function<void()>& before_first_day) {
    world_options options;
    options.companies = 3;
    options.seed = 5;
    options.data_folder = QStringLiteral(TWK_GAME_DIR);
    // Each run stands for a program of its own: the broker draws its price noise once a program.
    clear_ship_market();
    QString error;
    EXPECT_TRUE(set_up_world(options, error)) << error.toStdString();
    if (before_first_day)
        before_first_day();
    run_outcome out;
    for (int32_t day = 0; day < days; ++day) {
        const QDate today = startedate.date();
        for (int tick = 0; tick < 48 && startedate.date() == today; ++tick)
            Timer_sim_Timer();
        EXPECT_FALSE(g_clock.failures.any()) << g_clock.failures.first_step.toStdString();
        out.days << month_line();
    }
    out.generator = random_state();
    return out;
}

} // namespace

TEST(headless_and_windowed, the_same_days_draw_the_same_numbers_and_end_alike) {
    clear_hooks();
    clear_hour_clock();
    const run_outcome headless = run_days(35, {}); // into February: the ship news of two months

    // The game's screens: the kit's boxes, log and news, the main screen with its map, panel and chart. What
    // the screens drew while being made comes before the game's seed.
    install_screen_kit_hooks();
    twkmain& main = main_form();
    // A player who reads every box and presses OK.
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [] {
        if (message_form().isVisible())
            message_form().teg3dp2->click();
    });
    player.start(10);
    const run_outcome windowed = run_days(35, [] {
        init_map_textures();
        show_main_screen();
    });
    EXPECT_TRUE(main.isVisible());

    ASSERT_EQ(windowed.days.size(), headless.days.size());
    for (qsizetype d = 0; d < headless.days.size(); ++d)
        ASSERT_EQ(windowed.days[d].toStdString(), headless.days[d].toStdString()) << "day " << d + 1;
    EXPECT_EQ(windowed.generator, headless.generator);

    player.stop();
    main.hide();
    clear_hooks();
    clear_hour_clock();
    // The map's pictures stay for the program's run; this test's run ends here.
    for (intptr_t* handle : {&g_map_texture, &g_map_overlay, &g_map_overlay_mask}) {
        std::free(reinterpret_cast<void*>(*handle));
        *handle = 0;
    }
    init_game_globals();
}

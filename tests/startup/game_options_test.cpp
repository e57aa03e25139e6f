// The options screen's rule: manoeuvre rows and the real-ship switch against useshipsim; OK's globals.
#include "core/globals.h"
#include "newgame/game_options.h"

#include <gtest/gtest.h>

// Checks both directions between a mode number and the row with its switch, then the globals an
// accepted choice leaves behind. Rows 1 to 3 hold two modes each, the even one with real
// behaviour, so row 2 stands for 3 and 4.
TEST(game_options, every_mode_shows_its_row_and_switch_and_gives_itself_back) {
    const struct {
        int32_t useshipsim;
        int16_t row;
        bool real;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 1, true}, {3, 2, false},
                 {4, 2, true},  {5, 3, false}, {6, 3, true}};
    for (const auto& c : cases) {
        const manoeuvre_choice choice = manoeuvre_choice_of(c.useshipsim);
        EXPECT_EQ(choice.row, c.row) << c.useshipsim;
        EXPECT_EQ(choice.real_behaviour, c.real) << c.useshipsim;
        EXPECT_EQ(useshipsim_of(choice, 99), c.useshipsim);
    }
    EXPECT_EQ(manoeuvre_choice_of(7).row, NO_ROW);
    EXPECT_EQ(manoeuvre_choice_of(-1).row, NO_ROW);
}

TEST(game_options, no_simulation_ignores_the_switch_and_no_row_keeps_the_mode) {
    EXPECT_EQ(useshipsim_of({0, true}, 5), 0);
    EXPECT_EQ(useshipsim_of({1, true}, 5), 2);
    // The second argument comes back only when no row is marked.
    EXPECT_EQ(useshipsim_of({NO_ROW, true}, 5), 5);
}

TEST(game_options, ok_stores_the_choice_and_switches_the_old_options_off) {
    init_game_globals();
    useshipsim = 4;
    usestockmarket = 0;
    use3dforkara = 1;
    useinternetupdates = 1;
    accept_game_options({1, true}, true);
    EXPECT_EQ(useshipsim, 2);
    EXPECT_EQ(usestockmarket, 1);
    EXPECT_EQ(use3dforkara, 0);
    EXPECT_EQ(useinternetupdates, 0);
    // With no row the mode stays at the 2 stored by the previous call, while the stock market
    // switch is still written, here to 0.
    accept_game_options({NO_ROW, false}, false);
    EXPECT_EQ(useshipsim, 2);
    EXPECT_EQ(usestockmarket, 0);
    init_game_globals();
}

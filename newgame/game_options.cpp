// The game options the options screen changes.
#include "newgame/game_options.h"

#include "core/globals.h"

// Converts the stored manoeuvre mode into a screen row with a switch and back, and writes accepted
// options into the game's globals. Mode 4 gives (4 + 1) / 2 = row 2 with real behaviour, and
// useshipsim_of turns that back into 2 x 2 - 1 + 1 = 4.
manoeuvre_choice manoeuvre_choice_of(int32_t useshipsim) {
    manoeuvre_choice choice;
    if (useshipsim < 0 || useshipsim > 6)
        return choice;
    choice.row = int16_t((useshipsim + 1) / 2);
    choice.real_behaviour = useshipsim != 0 && useshipsim % 2 == 0;
    return choice;
}

int32_t useshipsim_of(const manoeuvre_choice& choice, int32_t unchanged) {
    if (choice.row == 0)
        return 0;
    if (choice.row < 0 || choice.row >= MANOEUVRE_ROWS)
        return unchanged;
    return 2 * choice.row - 1 + (choice.real_behaviour ? 1 : 0);
}

void accept_game_options(const manoeuvre_choice& choice, bool stock_market) {
    use3dforkara = 0;
    // Passing the present mode as the fallback keeps an unknown mode when no row was chosen.
    useshipsim = useshipsim_of(choice, useshipsim);
    usestockmarket = stock_market ? 1 : 0;
    useinternetupdates = 0;
}

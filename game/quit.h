// Leaving the program: the quit routine of every game window and the update launch in repair mode.
#pragma once

#include <cstdint>

// Operations

// The close handler of every game window: asks the quit question; on yes it releases everything and ends
// the program inside this call; on no it sets cancel to -1 so the window stays open.
void quit_game(int16_t& cancel);
// Registers the game with the online update screen in repair mode, shows it and ends the program when it closes
// (true). Without the update screen it shows UPDATE_NOT_AVAILABLE and the program goes on (false).
bool run_online_update();
// Plain English: the repair path can be taken before any language file is read.
constexpr const char* UPDATE_NOT_AVAILABLE = "The online update is not available in this version of the game.";

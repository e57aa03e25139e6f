// The world the start-up screen's start buttons lead into until the new-game wizard exists.
#pragma once

// Sets up the data folder and title, the English texts, the three catalogues, one human and one computer
// company with ships already at sea on real routes, and shows the main screen with the clock stopped.
void open_starter_game();
// The same world and companies on the texts, catalogues and window geometry already loaded: where the start-up
// screen's start buttons lead until the new-game wizard exists.
void open_starter_world();

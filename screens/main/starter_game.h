// A game to open the main screen on until the start-up screen and the new-game wizard lead into one.
#pragma once

// Sets up the data folder and title, the English texts, the three catalogues, one human and one computer
// company with ships already at sea on real routes, and shows the main screen with the clock stopped.
void open_starter_game();

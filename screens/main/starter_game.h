// The world the start-up screen's start buttons lead into until the new-game wizard exists.
#pragma once

// On the texts, catalogues and window geometry the start-up loaded: one human and one computer company with
// ships already at sea on real routes, and the main screen shown with the clock stopped.
void open_starter_world();

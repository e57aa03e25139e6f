// A synthetic world for benchmarks without the game's masks: continents as ellipses, cut by narrow channels.
#pragma once

// True where the 720 x 360 synthetic world is land (picture coordinates).
bool continents_land(int x, int y);

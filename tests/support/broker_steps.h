// The ship broker's picture areas pressed as a player presses them: in the elevator or on a floor.
#pragma once

#include <cstdint>

class twkshipbroker;

namespace broker_steps {

// A press at (x, y) pixels of the broker's picture, on whichever picture is showing.
void press(twkshipbroker& broker, int x, int y);
// The elevator's button of `floor` (201 to 210; 210 leaves the building).
void ride_to(twkshipbroker& broker, int16_t floor);

} // namespace broker_steps

/*
 * Turns a point on the broker's picture into the position and mouse calls the broker expects.
 */
#include "tests/support/broker_steps.h"

#include "screens/broker/twkshipbroker.h"

namespace broker_steps {

void press(twkshipbroker& broker, int x, int y) {
    const bool elevator = broker.kara_mode == KARA_ELEVATOR;
    broker.check_kr(float(x * 15), float(y * 15));
    if (elevator) {
        broker.Image_high_MouseDown();
        broker.Image_high_MouseUp();
    } else {
        broker.Image_high2_MouseDown();
        broker.Image_high2_MouseUp();
    }
}

// Buttons lie 44 pixels apart: floor 201 is pressed at y 91, floor 210 at y 487.
void ride_to(twkshipbroker& broker, int16_t floor) { press(broker, 250, 67 + (floor - 201) * 44 + 24); }

} // namespace broker_steps

// Sea events: empty until the sea events exist.
#include "events/sea_events.h"

// Holds one shared set of replaceable bodies and routes the four sea event calls through it: each
// passes its arguments on when its body is set and otherwise returns with nothing done.
sea_events_test_bodies& sea_events_tests() {
    // Built on first use and kept for the program's life.
    static sea_events_test_bodies bodies;
    return bodies;
}

void check_canalpassage(int32_t& ship) {
    if (sea_events_tests().check_canalpassage)
        sea_events_tests().check_canalpassage(ship);
}

void do_seahazards(int32_t ship) {
    if (sea_events_tests().do_seahazards)
        sea_events_tests().do_seahazards(ship);
}

void do_seaevent(int32_t ship, int32_t kind) {
    if (sea_events_tests().do_seaevent)
        sea_events_tests().do_seaevent(ship, kind);
}

void do_cargodamage(int32_t company, int32_t ship) {
    if (sea_events_tests().do_cargodamage)
        sea_events_tests().do_cargodamage(company, ship);
}

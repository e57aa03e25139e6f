// Sea events: canal tolls, hazards at sea, the incidents of the encounter roll and damaged cargo.
#pragma once

#include <cstdint>
#include <functional>

// Tolls once per voyage (eventpanama, eventsuez, eventbarrier); the first Cape Horn: kaphorner 1 and one
// status point. Called by the movement for every ship under way each hour.
void check_canalpassage(int32_t& ship);
// May change schiffszustand, cargo, seezeit, bunker, eventmerker, valid (through set_ship_state) and
// g_loss_text. Called by the day step for a ship at sea.
void do_seahazards(int32_t ship);
// Presents incident kind 2, 3, 4, 5, 11 or 12 of the encounter roll.
void do_seaevent(int32_t ship, int32_t kind);
// Damages the freight and lowers the company's reputation.
void do_cargodamage(int32_t company, int32_t ship);

// Tests: bodies of their own for these calls until the sea events exist (unset: nothing happens).
struct sea_events_test_bodies {
    std::function<void(int32_t& ship)> check_canalpassage;
    std::function<void(int32_t ship)> do_seahazards;
    std::function<void(int32_t ship, int32_t kind)> do_seaevent;
    std::function<void(int32_t company, int32_t ship)> do_cargodamage;
};
sea_events_test_bodies& sea_events_tests();

// The harbour entry screen's engine half (twkeinlauf): the set-up with the berth allocation, and the tug.
#pragma once

#include "harbour/manual_steering.h"

#include <QString>

#include <cstdint>

class picbuf;

constexpr int32_t FULL_HARBOUR_WAIT_DAYS = 4; ///< more days in the roads when no anchorage is free

// What the entry screen shows and works on; its form fields are those of the manual steering it shares.
struct entry_visit {
    manual_steering_screen screen; ///< ship_idx, company_idx, harbour_idx, tug_strike, tug_fee
    QString Label_info;            ///< ship, harbour and tug fee
    // The screen's work is done (tug paid, steered in, or no anchorage): both buttons are disabled, so a
    // second click before the day step hides the screen cannot pay again or count a second entry.
    bool done = false;
};

// Operations

// The activation's set-up for g_cur_ship (the skip after a box is the caller's): fields, fee, text, strike
// draw; then, unless the ship already holds a berth in this harbour, an anchorage with the harbour's map
// loaded into `map`; with none free the full-harbour message, 4 days more in the roads and the work done
// (g_screen_busy 0).
void activate_entry(entry_visit& visit, picbuf& map);
// The tug button: paid, the harbour counts the company's entry and the work is done (g_screen_busy 0); on
// strike or with too little cash the message, and the screen stays.
void entry_tug_click(entry_visit& visit);
// The wait button, offered while the tugs strike: the ship stays in the roads, keeping its anchorage, and the
// day step brings it to this screen again the next day; the work is done. False when there is no strike.
bool wait_for_tugs(entry_visit& visit);
// The manual button: steering by hand; the work is done once it has cleared g_screen_busy.
void entry_manual_click(entry_visit& visit);

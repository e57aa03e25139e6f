// Steering a ship in or out of a harbour by hand, from the entry and exit screens: the dice, the 2D
// simulator or an external 3D simulator by the manoeuvre option, and what the outcome costs.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The screen's half of a manual manoeuvre. The screen owns it (one per screen, alive across clicks: manual_busy
// lives here) and sets ship, company and harbour on activation. It keeps tug_strike and tug_fee current in this
// same object: its activation draws them anew when the 2D simulator's window closes, before the outcome is read.
struct manual_steering_screen {
    int32_t ship_idx = -1;    ///< index into g_ships
    int32_t company_idx = -1; ///< the ship's owner, 0..8
    int32_t harbour_idx = -1; ///< the harbour the ship is in (its berth_table holds the ship's liegeplatz)
    int16_t tug_strike = 0; ///< 1 when the tugs of this harbour are on strike for this visit
    double tug_fee = 0;     ///< USD
    int16_t manual_busy = 0; ///< 1 while a click is handled; a second click meanwhile does nothing
    std::function<void(const QString& text)> show_message; ///< a box over the screen (unset: over the screen by name)
};

// By useshipsim: 1 and 2 the 2D simulator's window (the dice while it is not installed), 3 to 6 the external 3D
// simulator, any other mode the dice. Messages go through show_message.

// The entry screen's manual button: counters, the manoeuvre, its outcome; ends the entry (g_screen_busy 0).
void manual_entry_click(manual_steering_screen& screen);
// The exit screen's manual button: the berth released, the manoeuvre, its outcome; then hand_over runs
// (the screen disables the button and shows the voyage planning and the speed lever). g_screen_busy stays 1.
void manual_exit_click(manual_steering_screen& screen, const std::function<void()>& hand_over);

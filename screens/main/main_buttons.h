// The main screen's picture buttons: their codes, rectangles and picture stems, and the hit test on the 800 x 600 grid.
#pragma once

#include "screenkit/screen_layout.h"

#include <cstdint>

// One button painted into the background picture.
struct main_button {
    int16_t code;       ///< what main_hot_code holds while the pointer is over it
    control_rect hit;   ///< where the pointer finds it, both edges included
    control_rect hover; ///< where its state pictures are laid
    const char* stem;   ///< picture path stem under the data folder; "OVR.bmp", "DWN.bmp" or "UP.bmp" follow
};

constexpr int16_t MAIN_BUTTON_NONE = 0;
constexpr int16_t MAIN_BUTTON_OFFICE = 1;     // button bar: codes 1..4 open screens 0..3
constexpr int16_t MAIN_BUTTON_WORLD = 4;
constexpr int16_t MAIN_BUTTON_SIDE_FIRST = 10; // side bar: code - 10 is the side-bar action
constexpr int16_t MAIN_BUTTON_CLOCK = 100;    // the start/stop button; its stem follows the clock
constexpr int MAIN_BUTTON_COUNT = 15;

// Queries

// The buttons in the order the hit test tries them.
const main_button* main_buttons();
// The code of the first button whose hit rectangle holds the logical point, MAIN_BUTTON_NONE for none.
int16_t main_button_at(int32_t px, int32_t py);
// The button of a code other than MAIN_BUTTON_NONE; an unknown code is an error in our own code.
const main_button& main_button_of(int16_t code);


// The sinking screen's underwater scene: its pictures, the ship drifting in, heeling and sinking, the bubbles, each frame.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <array>
#include <cstdint>

class picbuf;

// Frames are 800 x 300 pixels; the water surface is row 114. The ship's x and y are its centre.

constexpr int32_t SINK_FRAME_WIDTH = 800;
constexpr int32_t SINK_FRAME_HEIGHT = 300;
constexpr int16_t SINK_SURFACE_Y = 114;
constexpr int16_t SINK_STOP_X = 400;      ///< the ship stops drifting here and starts to sink
constexpr int SINK_BUBBLES = 41;          ///< bubbles 0..40
constexpr int SINK_FIRST_BUBBLES = 5;     ///< rising at once when the wreck settles
constexpr int32_t SINK_LONGEST_TICK_MS = 1000; ///< a longer pause (a box was open) counts as no time

// Modes of the animation.
constexpr int16_t SINK_NOT_STARTED = 0;
constexpr int16_t SINK_DRIFTING = 1;
constexpr int16_t SINK_SINKING = 2;
constexpr int16_t SINK_BUBBLING = 3;

struct sink_bubble {
    int16_t x = 0, y = 0; ///< centre, pixels of the frame
    int16_t size = 0;     ///< the sprite's scale: the bubble picture is drawn 1/size of its size
    int16_t active = 0;   ///< 1 rising
};

// Bitmaps are handles the scene owns (0 none).
struct sinking_scene {
    vel_bitmap water = 0, front = 0, front_mask = 0, ship = 0, ship_mask = 0, plants = 0, plants_mask = 0,
               bubble = 0, bubble_mask = 0, back = 0;
    int16_t mode = SINK_NOT_STARTED;
    int16_t x = 0, y = 0;
    int16_t w = 0, h = 0;               ///< side view of the ship
    int16_t bubble_w = 0, bubble_h = 0; ///< bubble picture
    double angle = 0;                   ///< heel, radians
    std::array<sink_bubble, SINK_BUBBLES> bubbles{};
};

// Queries

// The row the wreck settles at: 300 - h / 2.
double sink_bottom(const sinking_scene& scene);

// Operations

// Frees what the scene holds, then loads the water, the front layer and its mask, the side view of the ship
// type and its mask, the plants and their mask, the bubble and its mask, in that order.
void load_sinking_pictures(sinking_scene& scene, int32_t ship_type);
// The 800 x 300 back buffer, made blue in `buffer` and copied, when there is none.
void make_sinking_back_buffer(sinking_scene& scene, picbuf& buffer);
// The ship enters from the left, its centre w / 2 left of the frame, on the surface.
void start_sinking(sinking_scene& scene);
// One tick: the ship drifts in, heels and sinks, then bubbles rise from the wreck; `elapsed` is the time
// since the previous tick (0 after a long pause).
void step_sinking(sinking_scene& scene, int32_t elapsed);
// Composes the frame into the back buffer: water, ship, bubbles, plants, front layer. Lets the event loop
// run between layers and reads every handle afresh after it.
void compose_sinking_frame(sinking_scene& scene);
// Frees every bitmap of the scene and sets its handle to 0.
void free_sinking_pictures(sinking_scene& scene);

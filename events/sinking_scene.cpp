// The sinking screen's underwater scene.
#include "events/sinking_scene.h"

#include "core/dib_loading.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "events/event_support.h"
#include "platform/colour.h"
#include "platform/picbuf.h"
#include "platform/velrout2_api.h"

#include <algorithm>
#include <random>

namespace {

// The bubbles are only a picture: they draw from a generator of their own, so how long a player watches a wreck
// never shifts the game's one sequence (a windowed game and a headless run of one seed stay alike).
std::minstd_rand& bubble_generator() {
    // The fixed seed repeats the same series of draws in each run; being static, the generator
    // carries on from one scene to the next.
    static std::minstd_rand generator(20210331u);
    return generator;
}

double bubble_draw() { return std::uniform_real_distribution<double>(0.0, 1.0)(bubble_generator()); }

constexpr double PI = 3.141592; // the game's value
// Five steps of PI / 100 reach the most heel, PI / 20 or about 9 degrees.
constexpr double HEEL_STEP = PI / 100;
constexpr double MOST_HEEL = PI / 20;
constexpr int32_t RIGHTING_PIXELS = 15; // the ship rights itself over the last pixels of its way down
constexpr double BUBBLE_NEW_CHANCE = 0.1;
constexpr game_colour BACK_BLUE = game_rgb(0, 0, 255);

const char* const WATER = "images\\uwasser\\wassermix1.png";
const char* const FRONT = "images\\uwasser\\frontmix1.png";
const char* const FRONT_MASK = "images\\uwasser\\frontmix1_m.png";
const char* const PLANTS = "images\\uwasser\\pflanzen1.png";
const char* const PLANTS_MASK = "images\\uwasser\\pflanzen1_m.png";
const char* const BUBBLE = "images\\uwasser\\blase1.png";
const char* const BUBBLE_MASK = "images\\uwasser\\blase1_m.png";

int16_t whole(double v) { return to_integer(v); }

// A bubble at the wreck: somewhere along the hull, just above its centre line.
void place_at_wreck_y_first(const sinking_scene& scene, sink_bubble& b) {
    // Draws y before x, the reverse of settle_wreck; swapping the lines would hand the same draws
    // to other coordinates.
    b.y = whole(scene.y - scene.h / 2.0 - 2 * bubble_draw());
    b.x = whole(scene.w * bubble_draw() + scene.x - scene.w / 2.0);
}

// Ends the descent: the first SINK_FIRST_BUBBLES slots start at once as a burst, and the others
// stay inactive until rise wakes them by chance.
void settle_wreck(sinking_scene& scene) {
    scene.mode = SINK_BUBBLING;
    for (int i = 0; i < SINK_BUBBLES; ++i) {
        sink_bubble& b = scene.bubbles[std::size_t(i)];
        if (i >= SINK_FIRST_BUBBLES) {
            b.active = 0;
            continue;
        }
        b.active = 1;
        b.x = whole(scene.w * bubble_draw() + scene.x - scene.w / 2.0);
        b.y = whole(scene.y - scene.h / 2.0 - 2 * bubble_draw());
        // The burst's sizes start from 1 and reach about 9, while later bubbles from rise reach
        // about 5.
        b.size = whole(8 * bubble_draw() + 1);
    }
}

void sink(sinking_scene& scene, int32_t elapsed) {
    const double bottom = sink_bottom(scene);
    // The step that finds the wreck at the bottom only changes the mode; y may already lie a
    // little past the bottom.
    if (scene.y >= bottom) {
        settle_wreck(scene);
        return;
    }
    // With the bottom at 400, the heel may grow up to y 385 and shrinks from 386 on.
    if (scene.y > bottom - RIGHTING_PIXELS) {
        if (scene.angle > 0)
            scene.angle = std::max(scene.angle - HEEL_STEP, 0.0); // upright, never over to the other side
    } else if (scene.angle < MOST_HEEL - HEEL_STEP / 2) {
        // Compared with half a step to spare, so that sums of the step never heel past the most.
        scene.angle += HEEL_STEP;
    }
    // Goes down at least one pixel a step, so the bottom is reached even when elapsed is 0; an
    // elapsed of 100 gives 3 pixels.
    scene.y = whole(scene.y + 1 + elapsed / 50.0);
}

void rise(sinking_scene& scene, int32_t elapsed) {
    for (sink_bubble& b : scene.bubbles) {
        // The second draw happens only when the first fails: a bubble goes right with chance 0.4,
        // left with 0.6 * 0.7 = 0.42, and otherwise keeps its column.
        if (b.active == 1) {
            if (bubble_draw() > 0.6)
                b.x += 1;
            else if (bubble_draw() > 0.3)
                b.x -= 1;
            // Smaller y is higher, so a bubble has left the water once y is below SINK_SURFACE_Y;
            // its slot then waits for a new start.
            b.y = whole(b.y - 3 - elapsed / 50.0);
            if (b.y < SINK_SURFACE_Y) {
                place_at_wreck_y_first(scene, b);
                b.active = 0;
            }
        } else if (bubble_draw() < BUBBLE_NEW_CHANCE) {
            b.active = 1;
            b.size = whole(4 * bubble_draw() + 1);
            place_at_wreck_y_first(scene, b);
        }
    }
}

// A whole-frame layer: copied (the water) or laid on through its mask (plants, front).
void lay(const sinking_scene& scene, vel_bitmap layer, vel_bitmap mask, int32_t use_mask) {
    const int32_t rect[6] = {0, 0, SINK_FRAME_WIDTH, SINK_FRAME_HEIGHT, 0, 0};
    velrout2_api::fnVelblit(scene.back, layer, mask, rect, 1, use_mask);
}

void draw_ship(const sinking_scene& scene) {
    // The picture's top lies 15 pixels below y - h / 2, so a wreck at sink_bottom reaches 15
    // pixels past the frame's lower edge.
    const int32_t rect[6] = {scene.x, to_long(scene.y - scene.h / 2.0 + 15), scene.w, scene.h, 0, 0};
    velrout2_api::fnVelblitAll(scene.back, scene.ship, scene.ship_mask, rect, 1, scene.angle, 1, 0, 0, 0, 0);
}

void draw_bubbles(const sinking_scene& scene) {
    for (const sink_bubble& b : scene.bubbles) {
        if (b.active != 1)
            continue;
        // The rectangle keeps the picture's own size; b.size goes in the argument where draw_ship
        // passes 1.
        const int32_t rect[6] = {b.x, b.y, scene.bubble_w, scene.bubble_h, 0, 0};
        velrout2_api::fnVelblitAll(scene.back, scene.bubble, scene.bubble_mask, rect, 1, 0, b.size, 0, 0, 0, 0);
    }
}

} // namespace

// y counts as the middle of the ship's height, so this depends on scene.h and holds only once the
// ship's picture is loaded.
double sink_bottom(const sinking_scene& scene) { return SINK_FRAME_HEIGHT - scene.h / 2.0; }

void load_sinking_pictures(sinking_scene& scene, int32_t ship_type) {
    // This also frees scene.back, so the back buffer has to be made after loading, not before.
    free_sinking_pictures(scene);
    int16_t width = 0, height = 0;
    scene.water = load_dib(QLatin1String(WATER), width, height);
    scene.front = load_mask_dib(QLatin1String(FRONT), width, height);
    scene.front_mask = load_mask_dib(QLatin1String(FRONT_MASK), width, height);
    // A type outside the table loads no ship picture, but the other layers still load.
    if (ship_type >= 0 && ship_type < ship_info_cnt)
        load_side_view(g_shiptypes.at(std::size_t(ship_type)).bildinforeferenz, scene.ship, scene.ship_mask, scene.w,
                       scene.h);
    int16_t plants_w = 0, plants_h = 0;
    scene.plants = load_dib(QLatin1String(PLANTS), plants_w, plants_h);
    scene.plants_mask = load_mask_dib(QLatin1String(PLANTS_MASK), plants_w, plants_h);
    scene.bubble = load_dib(QLatin1String(BUBBLE), scene.bubble_w, scene.bubble_h);
    scene.bubble_mask = load_mask_dib(QLatin1String(BUBBLE_MASK), scene.bubble_w, scene.bubble_h);
}

void make_sinking_back_buffer(sinking_scene& scene, picbuf& buffer) {
    // Made only while there is none. If creation fails, back stays 0 and compose_sinking_frame
    // draws nothing.
    if (scene.back == 0 && buffer.create_blank(SINK_FRAME_WIDTH, SINK_FRAME_HEIGHT, BACK_BLUE))
        scene.back = buffer.bitmap_copy();
}

// Needs the ship's picture loaded first, as the start depends on its width: a width of 200 starts
// at x -100.
void start_sinking(sinking_scene& scene) {
    scene.mode = SINK_DRIFTING;
    scene.x = whole(-scene.w / 2.0);
    scene.y = SINK_SURFACE_Y;
    scene.angle = 0;
}

// Handles one mode a call, so a step that changes the mode moves nothing; the new mode acts from
// the next call.
void step_sinking(sinking_scene& scene, int32_t elapsed) {
    switch (scene.mode) {
    case SINK_DRIFTING:
        if (scene.x >= SINK_STOP_X) {
            scene.mode = SINK_SINKING;
        } else {
            scene.angle = 0;
            // Drifts at least one pixel a step, and 3 for an elapsed of 60, so the stopping place
            // is always reached.
            scene.x = whole(scene.x + 1 + elapsed / 30.0);
        }
        break;
    case SINK_SINKING:
        sink(scene, elapsed);
        break;
    case SINK_BUBBLING:
        rise(scene, elapsed);
        break;
    default:
        break;
    }
}

void compose_sinking_frame(sinking_scene& scene) {
    if (scene.back == 0 || scene.water == 0)
        return;
    // Layers go from back to front. The water is copied whole and wipes the last frame, so it
    // comes first; plants and front come last to cover the ship and bubbles.
    lay(scene, scene.water, 0, 0);
    do_events();
    draw_ship(scene);
    do_events();
    if (scene.mode == SINK_BUBBLING)
        draw_bubbles(scene);
    lay(scene, scene.plants, scene.plants_mask, 1);
    do_events();
    lay(scene, scene.front, scene.front_mask, 1);
}

// A bitmap handle added to the scene must be listed here too, or each reload would leave the old
// one unfreed.
void free_sinking_pictures(sinking_scene& scene) {
    for (vel_bitmap* handle : {&scene.water, &scene.front, &scene.front_mask, &scene.plants, &scene.plants_mask,
                               &scene.ship, &scene.ship_mask, &scene.back, &scene.bubble, &scene.bubble_mask})
        free_dib(*handle);
}

// The sinking screen's scene without a window: the ship's way in, down and to the bottom, the bubbles, each frame.
#include "events/sinking_scene.h"

#include "core/random.h"
#include "bench/reference/dib_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

constexpr double MOST_HEEL = 3.141592 / 20;

class sinking : public ::testing::Test {
protected:
    void SetUp() override { reseed_random(DEFAULT_RANDOM_SEED); }
    void TearDown() override { script_random({}); }

    // A scene of a side view 200 x 120 and a 24 x 24 bubble, drifting in.
    static sinking_scene started() {
        sinking_scene scene;
        scene.w = 200;
        scene.h = 120;
        scene.bubble_w = 24;
        scene.bubble_h = 24;
        start_sinking(scene);
        return scene;
    }
    static int active(const sinking_scene& scene) {
        return int(std::count_if(scene.bubbles.begin(), scene.bubbles.end(), [](const sink_bubble& b) { return b.active == 1; }));
    }
};

} // namespace

// A side view 200 px wide starts at x = -100, wholly left of the picture, stops drifting once x reaches 400,
// heels at most pi/20, rights itself over its last 15 px and settles at y 240 = 300 - 120/2.
TEST_F(sinking, the_ship_drifts_in_heels_sinks_and_settles_upright) {
    sinking_scene scene = started();
    EXPECT_EQ(scene.mode, SINK_DRIFTING);
    EXPECT_EQ(scene.x, -100);
    EXPECT_EQ(scene.y, SINK_SURFACE_Y);
    int ticks = 0;
    while (scene.mode == SINK_DRIFTING && ticks < 10000) {
        step_sinking(scene, 0);
        ++ticks;
    }
    EXPECT_EQ(ticks, 501); // 500 one-pixel steps, then the tick that starts the sinking
    EXPECT_EQ(scene.x, 400);
    EXPECT_EQ(scene.y, SINK_SURFACE_Y);
    double most = 0;
    int16_t last_y = scene.y;
    while (scene.mode == SINK_SINKING && ticks < 10000) {
        step_sinking(scene, 0);
        ++ticks;
        most = std::max(most, scene.angle);
        if (scene.y > 240 - 15 + 1 && scene.y != last_y) { // the righting starts the tick after y passes 225
            EXPECT_LT(scene.angle, MOST_HEEL - 1e-9) << "righting at y " << scene.y;
        }
        last_y = scene.y;
    }
    EXPECT_EQ(scene.mode, SINK_BUBBLING);
    EXPECT_EQ(scene.y, 240);
    EXPECT_EQ(scene.x, 400);
    EXPECT_NEAR(most, MOST_HEEL, 1e-9);
    EXPECT_LE(most, MOST_HEEL + 1e-12);
    EXPECT_EQ(scene.angle, 0);
}

TEST_F(sinking, each_tick_moves_a_pixel_and_a_share_of_the_time_passed) {
    sinking_scene scene = started();
    step_sinking(scene, 300); // 1 + 300 / 30
    EXPECT_EQ(scene.x, -100 + 11);
    step_sinking(scene, 15); // -89 + 1 + 0.5 = -87.5: halves to even
    EXPECT_EQ(scene.x, -88);
    scene.x = 400;
    step_sinking(scene, 0);
    ASSERT_EQ(scene.mode, SINK_SINKING);
    step_sinking(scene, 100); // 1 + 100 / 50
    EXPECT_EQ(scene.y, SINK_SURFACE_Y + 3);
}

// Five bubbles rise at once from the wreck; the others appear one in ten per tick; all 41, and no more, take part.
TEST_F(sinking, bubbles_rise_from_the_wreck_and_start_again_there) {
    sinking_scene scene = started();
    scene.x = 400;
    scene.y = 240;
    scene.mode = SINK_SINKING;
    step_sinking(scene, 0);
    ASSERT_EQ(scene.mode, SINK_BUBBLING);
    ASSERT_EQ(scene.bubbles.size(), 41u);
    EXPECT_EQ(active(scene), 5);
    for (int i = 0; i < SINK_BUBBLES; ++i) {
        const sink_bubble& b = scene.bubbles[std::size_t(i)];
        if (i >= SINK_FIRST_BUBBLES)
            continue;
        EXPECT_GE(b.x, 300);
        EXPECT_LE(b.x, 500);
        EXPECT_GE(b.y, 240 - 60 - 2);
        EXPECT_LE(b.y, 240 - 60);
        EXPECT_GE(b.size, 1);
        EXPECT_LE(b.size, 9);
    }
    std::array<bool, SINK_BUBBLES> risen{};
    int appeared = 0, inactive_ticks = 0;
    for (int tick = 0; tick < 2000; ++tick) {
        const sinking_scene before = scene;
        inactive_ticks += SINK_BUBBLES - active(scene);
        step_sinking(scene, 0);
        for (int i = 0; i < SINK_BUBBLES; ++i) {
            const sink_bubble& b = scene.bubbles[std::size_t(i)];
            const sink_bubble& was = before.bubbles[std::size_t(i)];
            if (was.active == 0 && b.active == 1) {
                ++appeared;
                EXPECT_LE(b.size, 5);
            }
            if (was.active == 1) {
                EXPECT_TRUE(b.y == was.y - 3 || b.active == 0) << "rises 3 px a tick";
            }
            if (b.active == 1) {
                EXPECT_GE(b.y, SINK_SURFACE_Y) << "a bubble at the surface starts again at the wreck";
            }
        }
        for (int i = 0; i < SINK_BUBBLES; ++i)
            risen[std::size_t(i)] = risen[std::size_t(i)] || scene.bubbles[std::size_t(i)].active == 1;
    }
    for (int i = 0; i < SINK_BUBBLES; ++i)
        EXPECT_TRUE(risen[std::size_t(i)]) << "bubble " << i << " never rose";
    EXPECT_NEAR(double(appeared) / inactive_ticks, 0.1, 0.02);
}

// Watching a wreck draws nothing from the game's own sequence: a windowed game stays like a headless run.
TEST_F(sinking, the_bubbles_leave_the_games_random_sequence_alone) {
    sinking_scene scene = started();
    scene.mode = SINK_SINKING;
    script_random({0.25f});
    for (int tick = 0; tick < 200; ++tick)
        step_sinking(scene, 0);
    EXPECT_EQ(scene.mode, SINK_BUBBLING);
    EXPECT_EQ(scripted_random_left(), 1u);
    script_random({});
}

// The frame: the water copied, the ship laid on through its mask at its centre 15 px below the surface line,
// the bubbles in mode 3; layers that are missing are left out. Nothing is drawn without the water.
TEST_F(sinking, a_frame_lays_water_ship_and_bubbles_into_the_back_buffer) {
    sinking_scene scene = started();
    scene.back = test_dib::make(SINK_FRAME_WIDTH, SINK_FRAME_HEIGHT, 255, 0, 0);
    compose_sinking_frame(scene);
    EXPECT_EQ(test_dib::pixel(scene.back, 10, 10)[0], 255) << "no water: nothing drawn";

    scene.water = test_dib::make(SINK_FRAME_WIDTH, SINK_FRAME_HEIGHT, 10, 20, 30);
    scene.ship = test_dib::make(200, 120, 0, 0, 200);
    scene.ship_mask = test_dib::make(200, 120, 255, 255, 255);
    scene.bubble = test_dib::make(24, 24, 0, 200, 0);
    scene.bubble_mask = test_dib::make(24, 24, 255, 255, 255);
    scene.x = 400;
    scene.y = 200;
    compose_sinking_frame(scene);
    EXPECT_EQ(test_dib::pixel(scene.back, 10, 10)[2], 30);   // water
    EXPECT_NEAR(test_dib::pixel(scene.back, 400, 155)[2], 200, 1); // the ship's centre: 200 - 60 + 15
    EXPECT_EQ(test_dib::pixel(scene.back, 400, 90)[2], 30);   // above its top edge (95)

    scene.mode = SINK_BUBBLING;
    scene.bubbles[0] = {100, 50, 1, 1};
    scene.bubbles[1] = {700, 50, 2, 0}; // inactive: not drawn
    compose_sinking_frame(scene);
    EXPECT_NEAR(test_dib::pixel(scene.back, 100, 50)[1], 200, 1);
    EXPECT_EQ(test_dib::pixel(scene.back, 700, 50)[1], 20);
    free_sinking_pictures(scene);
    EXPECT_EQ(scene.water, 0);
    EXPECT_EQ(scene.back, 0);
    EXPECT_EQ(scene.bubble_mask, 0);
}

// The radar trainer's picture: rings, the sweep's echo, the sprite font, knobs, arrow and thruster panels.
#include "radar_fixture.h"

#include <array>

namespace {

struct colour {
    uint8_t r, g, b;
    bool operator==(const colour&) const = default;
};

colour at(vel_bitmap dib, int x, int y) {
    const uint8_t* p = test_dib::pixel(dib, x, y);
    return {p[2], p[1], p[0]};
}

// Masked sprites come through the library's blend, (d (255 - m) + s m) / 256: one step short of the source.
bool masked(colour seen, colour sprite) {
    const auto close = [](int a, int b) { return a == b || a == b * 255 / 256; };
    return close(seen.r, sprite.r) && close(seen.g, sprite.g) && close(seen.b, sprite.b);
}

void paint(vel_bitmap dib, int x0, int y0, int w, int h, colour c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            test_dib::set(dib, x, y, c.b, c.g, c.r);
}

constexpr colour GLYPH_A{255, 0, 0}, GLYPH_B{0, 0, 255};
constexpr colour SPEED_KNOB{10, 200, 10}, THRUSTER_KNOB{10, 10, 200}, ARROW{200, 10, 200}, RUDDER_KNOB{200, 200, 10};
constexpr colour PANEL_BOTH{90, 0, 0}, PANEL_STERN{0, 90, 0}, PANEL_BOW{0, 0, 90};

// A sheet in which every sprite and the cells of "A" and "B" have a colour of their own, opaque in the mask.
class radar_drawing : public radar_test {
protected:
    void SetUp() override {
        radar_test::SetUp();
        RadarRun& g = g_radar;
        g.overlay_dib = test_dib::make(768, 576);
        g.overlay_mask_dib = test_dib::make(768, 576);
        const std::pair<std::array<int, 4>, colour> areas[] = {
            {{341, 16, 10, 16}, GLYPH_A},       {{341, 32, 10, 16}, GLYPH_B},
            {{240, 0, 62, 20}, SPEED_KNOB},     {{240, 21, 49, 36}, THRUSTER_KNOB},
            {{240, 83, 49, 22}, ARROW},         {{240, 131, 24, 46}, RUDDER_KNOB},
            {{0, 0, 225, 96}, PANEL_BOTH},      {{0, 96, 225, 96}, PANEL_STERN},
            {{0, 192, 225, 96}, PANEL_BOW},
        };
        for (const auto& [a, c] : areas) {
            paint(g.overlay_dib, a[0], a[1], a[2], a[3], c);
            paint(g.overlay_mask_dib, a[0], a[1], a[2], a[3], {255, 255, 255});
        }
        g.screen_dib = test_dib::make(800, 600);
        g_own_ship_state.max_speed = 20;
    }
};

} // namespace

TEST_F(radar_drawing, rings_at_each_zoom) {
    struct row {
        double zoom;
        int first, step;
        std::vector<int> rings;
    };
    const row rows[] = {{1, 100, 50, {100, 150, 200}},
                        {2, 50, 25, {50, 75, 100, 125, 150, 175, 200, 225}},
                        {3, 33, 17, {33, 50, 67, 84, 101, 118, 135, 152, 169, 186, 203, 220}}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "zoom " << r.zoom);
        g_radar.zoom = r.zoom;
        EXPECT_EQ(radar_first_ring(r.zoom), r.first);
        EXPECT_EQ(radar_ring_step(r.zoom), r.step);
        test_dib::fill(g_radar.screen_dib, 0, 0, 0);
        draw_assets(g_radar.screen_dib);
        // Along the ray to the right, exactly the rings are lit, in the rings' colour at alpha 12.
        std::vector<int> lit;
        for (int x = RADAR_CX + 1; x <= RADAR_CX + RADAR_RADIUS + 5; ++x)
            if (!(at(g_radar.screen_dib, x, RADAR_CY) == colour{0, 0, 0}))
                lit.push_back(x - RADAR_CX);
        EXPECT_EQ(lit, r.rings);
        // The first and last point of a ring meet there, so it is blended twice at alpha 12.
        EXPECT_EQ(at(g_radar.screen_dib, RADAR_CX + r.first, RADAR_CY), (colour{4, 22, 0}));
    }
}

// The echo layer reaches the screen only where the sweep passes; an echo stays until the next pass shows the
// target where it is by then.
TEST_F(radar_drawing, a_target_shows_only_where_the_sweep_passed) {
    RadarRun& g = g_radar;
    g.zoom = 1;
    g.ships_dib = test_dib::make(800, 600);
    const auto bright = [&](int cx, int cy) {
        int n = 0;
        for (int y = cy - 10; y < cy + 10; ++y)
            for (int x = cx - 10; x < cx + 10; ++x)
                n += at(g.screen_dib, x, y).g > 150;
        return n;
    };
    const int below = RADAR_CY + 100, above = RADAR_CY - 100; // screen angles 90 and 270
    paint(g.ships_dib, RADAR_CX - 10, below - 10, 20, 20, {0, 255, 0});
    draw_radarscreen(1, 0);
    draw_radarscreen(0, 45);
    EXPECT_EQ(bright(RADAR_CX, below), 0) << "not swept yet";
    draw_radarscreen(0, 100);
    EXPECT_GT(bright(RADAR_CX, below), 100) << "swept";
    // The target moves up; its old echo stays until the sweep comes round again.
    paint(g.ships_dib, RADAR_CX - 10, below - 10, 20, 20, {0, 0, 0});
    paint(g.ships_dib, RADAR_CX - 10, above - 10, 20, 20, {0, 255, 0});
    draw_radarscreen(0, 200);
    EXPECT_GT(bright(RADAR_CX, below), 100);
    EXPECT_EQ(bright(RADAR_CX, above), 0);
    draw_radarscreen(0, 300);
    EXPECT_GT(bright(RADAR_CX, above), 100);
    draw_radarscreen(0, 100);
    EXPECT_EQ(bright(RADAR_CX, below), 0) << "the next pass shows the empty sea";
    EXPECT_GT(bright(RADAR_CX, above), 100);
}

TEST_F(radar_drawing, glyphs_advance_six_pixels_and_cr_starts_a_line_ten_lower) {
    draw_text_dib(g_radar.screen_dib, QStringLiteral("AB\rA"), 652, 20);
    const std::pair<std::array<int, 2>, colour> expected[] = {
        {{652, 20}, GLYPH_A}, {{656, 27}, GLYPH_A}, {{657, 20}, {0, 0, 0}}, {{658, 20}, GLYPH_B}, {{662, 27}, GLYPH_B},
        {{663, 20}, {0, 0, 0}}, {{652, 28}, {0, 0, 0}}, {{652, 30}, GLYPH_A}, {{656, 37}, GLYPH_A}, {{658, 30}, {0, 0, 0}}};
    for (const auto& [p, c] : expected)
        EXPECT_EQ(at(g_radar.screen_dib, p[0], p[1]), c) << p[0] << ", " << p[1];
    // A tab moves 88 pixels; without the mask picture nothing is written.
    draw_text_dib(g_radar.screen_dib, QStringLiteral("\tB"), 100, 100);
    EXPECT_EQ(at(g_radar.screen_dib, 188, 100), GLYPH_B);
    test_dib::release(g_radar.overlay_mask_dib);
    g_radar.overlay_mask_dib = 0;
    draw_text_dib(g_radar.screen_dib, QStringLiteral("A"), 300, 300);
    EXPECT_EQ(at(g_radar.screen_dib, 300, 300), (colour{0, 0, 0}));
}

TEST_F(radar_drawing, speed_arrow_and_lever_knob_rows) {
    struct row {
        double speed;
        int32_t lever;
        int arrow_y, knob_y;
    };
    const row rows[] = {{0, 0, 318, 317}, {20, -88, 230, 229}, {10, 40, 274, 357}, {-5, 88, 340, 405}, {0, -120, 318, 229}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << r.speed << ", lever " << r.lever);
        test_dib::fill(g_radar.screen_dib, 0, 0, 0);
        g_own_ship_state.speed = r.speed;
        g_radar.lever_speed = r.lever;
        redraw_arrows();
        EXPECT_TRUE(masked(at(g_radar.screen_dib, 704, r.arrow_y), ARROW));
        EXPECT_EQ(at(g_radar.screen_dib, 704, r.arrow_y - 1), (colour{0, 0, 0}));
        EXPECT_TRUE(masked(at(g_radar.screen_dib, 580, r.knob_y), SPEED_KNOB));
        EXPECT_EQ(at(g_radar.screen_dib, 580, r.knob_y - 1), (colour{0, 0, 0}));
        EXPECT_TRUE(masked(at(g_radar.screen_dib, 661, 468), RUDDER_KNOB));
    }
}

// The panel variant and the knob rows by the thrusters the ship has; with one thruster its single knob sits
// in the first row.
TEST_F(radar_drawing, thruster_panel_and_knobs_by_the_fitted_thrusters) {
    struct row {
        int32_t bow, stern;
        colour panel;
        bool first_row, second_row;
    };
    const row rows[] = {{1, 1, PANEL_BOTH, true, true},
                        {0, 1, PANEL_STERN, true, false},
                        {1, 0, PANEL_BOW, true, false},
                        {0, 0, {0, 0, 0}, false, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "bow " << r.bow << ", stern " << r.stern);
        g_own_ship_state.bow_thruster = r.bow;
        g_own_ship_state.stern_thruster = r.stern;
        setze_dibsundpicbufs(main_);
        ASSERT_NE(g_radar.screen_dib, 0);
        EXPECT_EQ(g_radar.panel_bow, r.bow);
        EXPECT_EQ(g_radar.panel_stern, r.stern);
        if (r.bow || r.stern)
            EXPECT_EQ(at(g_radar.screen_dib, 560, 590), r.panel);
        else
            EXPECT_FALSE(at(g_radar.screen_dib, 560, 590) == PANEL_BOTH || at(g_radar.screen_dib, 560, 590) == PANEL_BOW);
        g_radar.lever_bow = 0;
        g_radar.lever_stern = 10;
        redraw_arrows();
        // 0 + 645.5 rounds to the even 646; the second row's knob stands 10 pixels further right.
        EXPECT_EQ(masked(at(g_radar.screen_dib, 646, RADAR_ROW_BOW), THRUSTER_KNOB), r.first_row);
        EXPECT_EQ(masked(at(g_radar.screen_dib, 645, RADAR_ROW_BOW), THRUSTER_KNOB), false);
        EXPECT_EQ(masked(at(g_radar.screen_dib, 656, RADAR_ROW_STERN), THRUSTER_KNOB), r.second_row);
        // The panel stays in the picture: the next tick's restore brings it back under the knobs.
        redraw_arrows();
        if (r.bow || r.stern) {
            EXPECT_EQ(at(g_radar.screen_dib, 560, 590), r.panel);
        }
    }
}

TEST_F(radar_drawing, the_information_panel_shows_bearing_speeds_and_courses) {
    g_radar.elapsed_ms = 20;
    g_radar.zoom = 2;
    g_radar.ship_label = QStringLiteral("Gull, 12345 grt");
    g_radar.cpa_text = QStringLiteral("0.0123 NM");
    g_radar.tcpa_text = QStringLiteral("no danger");
    g_own_ship_state.heading = 30;
    g_own_ship_state.speed = 9.5;
    g_radar.target_state.heading = 30;
    g_radar.target_state.speed = 4.25;
    const QStringList values = radar_values_text(radar_bearing(40, 0)).split(QLatin1Char('\r'));
    const QStringList expected{"", "", "90.00 DEG     ", "0.0123 NM     ", "no danger     ", "4.25 KN     ",
                               "330.00 DEG     ", "", "", "", "9.50 KN     ", "330.00 DEG     "};
    EXPECT_EQ(values, expected);
    const QStringList labels = radar_labels_text().split(QLatin1Char('\r'));
    ASSERT_EQ(labels.size(), 16);
    EXPECT_EQ(labels[2], QStringLiteral("BEARING"));
    EXPECT_EQ(labels[13], QStringLiteral("FPS :50.0 ZOOM: 2     "));
    EXPECT_EQ(labels[15], QStringLiteral("Gull, 12345 grt"));
    EXPECT_EQ(radar_values_text(16.84).split(QLatin1Char('\r')).at(2), QStringLiteral("16.84 DEG     "));
}

// The own ship: its kind from the type, its sprite from a top view or a stretched generic picture, its two
// outlines and how it is drawn.
#include "ship_fixture.h"

#include "screenkit/dib_loading.h"
#include "platform/dib_image.h"

#include <QPointF>

#include <vector>

namespace {

// Keeps the measures fixed at 100, 20 and 15, so the rows of the kind table differ only in the
// four texts under test.
ShipTypeRecord kind_type(const char* category, const char* kind, const char* special = "", const char* flags = "") {
    ShipTypeRecord t = ship_type(100, 20, 15);
    t.kategorie_typ = QString::fromLatin1(category);
    t.sub_typ = QString::fromLatin1(kind);
    t.sonderschiff_frachtart = QString::fromLatin1(special);
    t.flags = QString::fromLatin1(flags);
    return t;
}

} // namespace

TEST_F(ship_test, the_kind_follows_class_kind_special_cargo_and_flags) {
    // The rows also fix precedence and spelling. "surface" is found within longer flags and wins
    // over both the liner class and the gas cargo. Comparison is case-sensitive: "Liquified gas"
    // stays a plain tanker, and lower-case "cargo" falls through to container, as other unmatched
    // kinds of the CARGO class do.
    const struct { const char* category; const char* kind; const char* special; const char* flags; int16_t expected; } cases[] = {
        {"LINERS", "CARGO", "", "", KIND_LINER},
        {"LINERS", "FERRY", "", "", KIND_LINER},
        {"CARGO", "CARGO", "", "st2", KIND_CARGO},
        {"SPECIAL", "CARGO", "", "submarine", KIND_SUBMARINE},
        {"TANKER", "TANKER", "liquified gas", "", KIND_GAS_TANKER},
        {"TANKER", "TANKER", "crude oil", "", KIND_TANKER},
        {"TANKER", "TANKER", "Liquified gas", "", KIND_TANKER},
        {"CARGO", "FERRY", "", "", KIND_LINER},
        {"CARGO", "CONTAINER", "", "", KIND_CONTAINER},
        {"CARGO", "PASSENGERS", "", "", KIND_CONTAINER},
        {"CARGO", "cargo", "", "", KIND_CONTAINER},
        {"LINERS", "FERRY", "", "st1 surface", KIND_SURFACE},
        {"TANKER", "TANKER", "liquified gas", "surface", KIND_SURFACE},
    };
    for (const auto& c : cases) {
        const int32_t ship = add_ship_of(kind_type(c.category, c.kind, c.special, c.flags));
        // The kind is asked for twice, by the type just appended at ship_info_cnt - 1 and by the
        // ship that uses it. Both ways must agree.
        EXPECT_EQ(get_2dsimshipsinfoart(ship_info_cnt - 1), c.expected) << c.category << " " << c.kind << " " << c.flags;
        EXPECT_EQ(get_2dsimshipart(ship), c.expected);
    }
    // Indexes just outside either end are answered with KIND_UNKNOWN instead of being read. That
    // value, like the unlisted 8, still yields the cargo picture, so a caller gets a usable name
    // in both cases.
    EXPECT_EQ(get_2dsimshipsinfoart(-1), KIND_UNKNOWN);
    EXPECT_EQ(get_2dsimshipsinfoart(ship_info_cnt), KIND_UNKNOWN);
    EXPECT_EQ(get_2dsimshipart(int32_t(g_ships.size())), KIND_UNKNOWN);
    EXPECT_EQ(generic_ship_picture(KIND_UNKNOWN), QStringLiteral("cargo1"));
    EXPECT_EQ(generic_ship_picture(KIND_GAS_TANKER), QStringLiteral("tankergas1"));
    EXPECT_EQ(generic_ship_picture(KIND_SURFACE), QStringLiteral("surface"));
    EXPECT_EQ(generic_ship_picture(8), QStringLiteral("cargo1"));
}

TEST_F(ship_test, a_ship_of_183_by_30_5_metres_is_a_rectangle_of_300_by_50) {
    place_own_ship(ship_type(183, 30.5, 20), 0, 0, 0, 0);
    build_ship_outlines();
    ASSERT_EQ(g_ship_poly_count, 5);
    // One scene unit is 0.61 m: 183 / 0.61 = 300 and 30.5 / 0.61 = 50. The corners lie half of
    // that on each side of the centre, y grows downwards, and the fifth point repeats the first to
    // close the shape.
    const int32_t xs[] = {-25, -25, 25, 25, -25}, ys[] = {-150, 150, 150, -150, -150};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g_ship_poly_x[i], xs[i]) << i;
        EXPECT_EQ(g_ship_poly_y[i], ys[i]) << i;
    }
    // The detailed outline of its kind, closed: the bow point ahead (north, up).
    ASSERT_EQ(g_ship_fine_count, 6);
    EXPECT_EQ(g_ship_fine_x[0], 0);
    EXPECT_EQ(g_ship_fine_y[0], -150);
    // The outline table holds fractions of beam and length, so 0.5 of 50 gives x 25 and -0.3 of
    // 300 gives y -90. Five stored points plus the closing one make six.
    EXPECT_EQ(g_ship_fine_x[1], 25);
    EXPECT_EQ(g_ship_fine_y[1], -90);
    EXPECT_EQ(g_ship_fine_x[5], 0);
    EXPECT_EQ(g_ship_fine_y[5], -150);

    // Heading 90 (west): the long side lies along x, the bow to the left; moved to the position.
    g_own_ship_state.heading = 90;
    // This position moves the ship by 100 scene units: the bow, at -150 after the turn, ends at
    // -50.
    g_own_ship_state.pos_x = 1.22;
    build_ship_outlines();
    // Only the first five entries are searched, the ones that g_ship_poly_count covers.
    const auto [min_x, max_x] = std::minmax_element(g_ship_poly_x.begin(), g_ship_poly_x.begin() + 5);
    const auto [min_y, max_y] = std::minmax_element(g_ship_poly_y.begin(), g_ship_poly_y.begin() + 5);
    EXPECT_EQ(*max_x - *min_x, 300);
    EXPECT_EQ(*max_y - *min_y, 50);
    EXPECT_EQ(*min_x, -50);
    EXPECT_EQ(g_ship_fine_x[0], -50);
    EXPECT_EQ(g_ship_fine_y[0], 0);
}

TEST_F(ship_test, an_outline_that_is_already_closed_is_not_closed_again_and_a_missing_one_takes_the_rectangle) {
    place_own_ship(ship_type(61, 12.2, 20), 0, 0, 0, 0);
    // Kinds count from 1 and the table from 0, hence the minus one. The reference edits the table
    // itself, so the next build sees the change.
    ShipOutlineRecord& shape = g_ship_outlines[std::size_t(g_sim2d.ship_kind - 1)];
    // Copying point 0 to the end makes the shape closed by itself. A second closing point would
    // give a count of 7.
    shape.outline_x[5] = shape.outline_x[0];
    shape.outline_y[5] = shape.outline_y[0];
    shape.outline_points = 6;
    build_ship_outlines();
    EXPECT_EQ(g_ship_fine_count, 6);

    // With no outlines in the table the detailed shape is taken from the rectangle, point for
    // point, so the contour is never left empty.
    g_ship_outline_count = 0;
    build_ship_outlines();
    ASSERT_EQ(g_ship_fine_count, 5);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g_ship_fine_x[i], g_ship_poly_x[i]);
        EXPECT_EQ(g_ship_fine_y[i], g_ship_poly_y[i]);
    }
}

TEST_F(ship_test, a_top_view_with_its_mask_keeps_its_own_size_from_the_first_folder_that_has_it) {
    picture(QStringLiteral("user_addons/ships/topview/Alpha.png"), 40, 120, Qt::red);
    picture(QStringLiteral("user_addons/ships/topview/Alpha_m.png"), 40, 120, Qt::white);
    picture(QStringLiteral("harbors/sim2d/ships/cargo1.png"), 10, 60, Qt::green);
    picture(QStringLiteral("harbors/sim2d/ships/cargo1_m.png"), 10, 60, Qt::white);
    vel_bitmap sprite = 0, mask = 0;
    int32_t w = 7, h = 7;
    // The wanted 300 by 50 applies only to generic pictures. A top view writes its own 40 by 120
    // over the preset 7s.
    get_ship_dibs(sprite, mask, w, h, 300, 50, KIND_CARGO, QStringLiteral("Alpha"));
    ASSERT_NE(sprite, 0);
    ASSERT_NE(mask, 0);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 120);
    EXPECT_EQ(image_from_dib(sprite).pixelColor(5, 5), QColor(Qt::red));

    // The game's own folder comes first; the edition's folder only in that edition.
    picture(QStringLiteral("harbors/sim2d/tships/Alpha.png"), 30, 90, Qt::blue);
    picture(QStringLiteral("harbors/sim2d/tships/Alpha_m.png"), 30, 90, Qt::white);
    // The handles of the previous load go in again and are replaced. Width 30 instead of 40 tells
    // which folder was used.
    get_ship_dibs(sprite, mask, w, h, 300, 50, KIND_CARGO, QStringLiteral("Alpha"));
    EXPECT_EQ(w, 30);
    picture(QStringLiteral("halvard_adds/user_addons/ships/topview/Beta.png"), 20, 20, Qt::blue);
    picture(QStringLiteral("halvard_adds/user_addons/ships/topview/Beta_m.png"), 20, 20, Qt::white);
    get_ship_dibs(sprite, mask, w, h, 300, 50, KIND_CARGO, QStringLiteral("Beta"));
    EXPECT_EQ(w, 50) << "without the edition the generic picture, stretched";
    // The edition flag is switched on with -1. Only then does the load find Beta in the edition's
    // folder, 20 wide, where before it got cargo1 stretched to 50.
    g_edition_halvard = -1;
    get_ship_dibs(sprite, mask, w, h, 300, 50, KIND_CARGO, QStringLiteral("Beta"));
    EXPECT_EQ(w, 20);
    // The last pair belongs to the test, since no further load follows to free it.
    free_dib(sprite);
    free_dib(mask);
}

TEST_F(ship_test, a_top_view_without_a_fitting_mask_leaves_the_ship_without_sprite) {
    picture(QStringLiteral("harbors/sim2d/tships/Alpha.png"), 40, 120, Qt::red);
    picture(QStringLiteral("harbors/sim2d/tships/Gamma.png"), 40, 120, Qt::red);
    // One row too many, 121 against 120, is enough to refuse the mask. Alpha has no mask at all.
    // In both cases the complete cargo1 pair is not used as a substitute, because a top view was
    // found.
    picture(QStringLiteral("harbors/sim2d/tships/Gamma_m.png"), 40, 121, Qt::white);
    picture(QStringLiteral("harbors/sim2d/ships/cargo1.png"), 10, 60, Qt::green);
    picture(QStringLiteral("harbors/sim2d/ships/cargo1_m.png"), 10, 60, Qt::white);
    for (const char* name : {"Alpha", "Gamma"}) {
        // Starting with live handles shows that the zeros below were written by the load and were
        // not simply left over.
        vel_bitmap sprite = test_dib::make(4, 4), mask = test_dib::make(4, 4); // freed by the load
        int32_t w = 7, h = 7;
        get_ship_dibs(sprite, mask, w, h, 300, 50, KIND_CARGO, QString::fromLatin1(name));
        EXPECT_EQ(sprite, 0) << name;
        EXPECT_EQ(mask, 0) << name;
    }
}

TEST_F(ship_test, without_a_top_view_the_generic_picture_of_the_kind_is_stretched_to_beam_and_length) {
    picture(QStringLiteral("harbors/sim2d/ships/tanker1.png"), 10, 60, Qt::green);
    picture(QStringLiteral("harbors/sim2d/ships/tanker1_m.png"), 10, 60, Qt::white);
    picture(QStringLiteral("harbors/sim2d/ships/liner1.png"), 10, 60, Qt::green);
    picture(QStringLiteral("harbors/sim2d/outside.png"), 10, 60, Qt::red);
    picture(QStringLiteral("harbors/sim2d/outside_m.png"), 10, 60, Qt::white);
    vel_bitmap sprite = 0, mask = 0;
    int32_t w = 0, h = 0;
    // A reference that names a folder is no file name: no top view is looked for.
    get_ship_dibs(sprite, mask, w, h, 299.6, 49.5, KIND_TANKER, QStringLiteral("../outside"));
    ASSERT_NE(sprite, 0);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(image_from_dib(sprite).size(), QSize(50, 300));
    EXPECT_EQ(image_from_dib(sprite).pixelColor(25, 150), QColor(Qt::green));
    EXPECT_EQ(image_from_dib(mask).size(), QSize(50, 300));
    // A generic picture without its mask: no sprite.
    get_ship_dibs(sprite, mask, w, h, 300, 50, KIND_LINER, QString());
    EXPECT_EQ(sprite, 0);
    EXPECT_EQ(mask, 0);
    // No picture of the kind at all.
    get_ship_dibs(sprite, mask, w, h, 300, 50, KIND_SUBMARINE, QString());
    EXPECT_EQ(sprite, 0);
}

TEST_F(ship_test, get_shipshape_takes_measures_and_picture_from_the_ship_type) {
    picture(QStringLiteral("harbors/sim2d/ships/cargo1.png"), 10, 60, Qt::green);
    picture(QStringLiteral("harbors/sim2d/ships/cargo1_m.png"), 10, 60, Qt::white);
    place_own_ship(ship_type(183, 30.5, 20), 0, 0, 0, 0);
    // Cleared so that the values below can only have come from the ship type by way of
    // get_shipshape.
    g_sim2d.ship_length_m = g_sim2d.ship_beam_m = 0;
    get_shipshape();
    EXPECT_EQ(g_sim2d.ship_length_m, 183);
    EXPECT_EQ(g_sim2d.ship_beam_m, 30.5);
    EXPECT_EQ(g_sim2d.ship_dib_w, 50);
    EXPECT_EQ(g_sim2d.ship_dib_h, 300);
    EXPECT_NE(g_sim2d.ship_mask_dib, 0);
}

TEST_F(ship_test, a_ship_without_sprite_is_drawn_as_its_sand_coloured_outline) {
    place_own_ship(ship_type(183, 30.5, 20), 0, 0, 0, 0);
    // No pictures were written for this test, so the ship has no sprite and the filled outline
    // takes its place. The call also builds the outlines, with no separate build_ship_outlines
    // needed.
    gen_ship2dpoly();
    EXPECT_EQ(at(256, 256), (rgb{211, 180, 56}));
    // The bow tip is at y -150 and the full beam starts at -90. At -140 the shape is only about 8
    // units wide, so a plain rectangle is not what this line looks for, but the point must still
    // be filled.
    EXPECT_EQ(at(256, 256 - 140), (rgb{211, 180, 56})) << "near the bow";
    // 40 lies beyond the half beam of 25.
    EXPECT_TRUE(black(256 + 40, 256));
    // The white border is faint: a little lighter than the fill.
    const rgb edge = at(256 + 25, 256);
    EXPECT_GT(edge.r, 211);
    EXPECT_LT(edge.r, 255);

    // Zoomed out the outline shrinks with the view and moves with its shift.
    test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
    // At zoom 4 the half length of 150 becomes 37.5 pixels, so 30 above the centre is filled and
    // 45 is not. The shift is in pixels and is not divided by the zoom: 256 + 100 = 356.
    g_sim2d.zoom_scale = 4;
    g_sim2d.view_x = 100;
    gen_ship2dpoly();
    EXPECT_EQ(at(356, 256 - 30), (rgb{211, 180, 56}));
    EXPECT_TRUE(black(356, 256 - 45));
}

TEST_F(ship_test, a_ship_with_sprite_shows_its_outline_only_for_the_contour_test) {
    place_own_ship(ship_type(183, 30.5, 20), 0, 0, 0, 0);
    // test_dib::make takes the colour as blue, green, red, so 30, 200, 10 is read back below as
    // {10, 200, 30}. The all-white mask lets the whole sprite through.
    g_sim2d.ship_dib = test_dib::make(50, 300, 30, 200, 10);
    g_sim2d.ship_mask_dib = test_dib::make(50, 300, 255, 255, 255);
    g_sim2d.ship_dib_w = 50;
    g_sim2d.ship_dib_h = 300;
    const auto before = scene_pixels();
    // gen_ship2dpoly never draws the sprite, so the scene must stay unchanged until the contour
    // test is switched on.
    gen_ship2dpoly();
    EXPECT_EQ(scene_pixels(), before);
    g_contour_test = 1;
    gen_ship2dpoly();
    EXPECT_NE(scene_pixels(), before);
    EXPECT_TRUE(black(256, 256)) << "a border, no fill";

    // The sprite itself comes with the scene drawing, turned with the heading.
    redraw_ship();
    EXPECT_EQ(at(256, 256 - 100), masked({10, 200, 30}));
    test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
    g_own_ship_state.heading = -90; // east
    // The heading is read at each drawing. Turned east, the long side covers 150 to the right, and
    // the pixel 100 above the centre is now outside the half beam.
    redraw_ship();
    EXPECT_EQ(at(256 + 100, 256), masked({10, 200, 30}));
    EXPECT_TRUE(black(256, 256 - 100));
}

TEST_F(ship_test, an_outline_of_more_than_fifty_points_is_tested_but_not_drawn) {
    place_own_ship(ship_type(183, 30.5, 20), 0, 0, 0, 0);
    ShipOutlineRecord& shape = g_ship_outlines[std::size_t(g_sim2d.ship_kind - 1)];
    // The closing point counts towards the limit of fifty. 50 stored points become 51 and are not
    // drawn, while 49 become 50 and are. The full count is still kept in both cases.
    shape.outline_points = 50; // 51 with the closing point
    for (std::size_t i = 0; i < 50; ++i) {
        const double a = double(i) / 50 * 2 * 3.141592;
        // An ellipse in fractions of beam and length, starting at the bow (0, -0.5) and left open
        // so that the build has to close it.
        shape.outline_x[i] = 0.5 * std::sin(a);
        shape.outline_y[i] = -0.5 * std::cos(a);
    }
    const auto before = scene_pixels();
    gen_ship2dpoly();
    EXPECT_EQ(g_ship_fine_count, 51);
    EXPECT_EQ(scene_pixels(), before);
    shape.outline_points = 49;
    gen_ship2dpoly();
    EXPECT_EQ(g_ship_fine_count, 50);
    EXPECT_NE(scene_pixels(), before);
}

TEST_F(ship_test, the_life_raft_is_drawn_and_drifts_only_in_the_raft_scene) {
    g_sim2d.raft_sheet = make_sheet(12, 12, {{{0, 0, 12, 12}, {250, 120, 20}}});
    g_sim2d.raft_x = 40;
    g_sim2d.raft_y = -20;
    g_sim2d.raft_step = 0.4;
    g_sim2d.raft_course = 90;
    g_sim2d.sim_code = 2;
    // With sim_code 2, sim_art 3 is the negative case: no drawing, no outline and no drift.
    // Changing it to 4 below is the only difference.
    g_sim2d.sim_art = 3;
    redraw_ship();
    EXPECT_EQ(g_sim2d.raft_y, -20);
    EXPECT_EQ(g_sim2d.raft_poly_count, 0);
    drift_raft(100);
    EXPECT_EQ(g_sim2d.raft_y, -20);
    g_sim2d.sim_art = 4;
    redraw_ship();
    EXPECT_EQ(at(256 + 40, 256 - 20), masked({250, 120, 20}));
    EXPECT_EQ(g_sim2d.raft_poly_count, 5);
    EXPECT_EQ(g_sim2d.raft_y, -20) << "drawing does not move the raft";

    // The drift is a speed: one second moves it as far at 100 frames a second as at 10, 4 units south (the
    // game's own pi leaves a trace across).
    std::vector<QPointF> after_a_second;
    // The step of 0.4 is the way made in 100 ms, so a second gives 10 x 0.4 = 4 units and y goes
    // from -20 to -16. This is reached by 100 calls of 10 ms or 10 calls of 100 ms.
    for (const double tick : {10.0, 100.0}) {
        g_sim2d.raft_x = 40;
        g_sim2d.raft_y = -20;
        for (double ms = 0; ms < 1000; ms += tick) {
            redraw_ship();
            drift_raft(tick);
        }
        EXPECT_NEAR(g_sim2d.raft_x, 40, 1e-5) << tick;
        EXPECT_NEAR(g_sim2d.raft_y, -16, 1e-5) << tick;
        after_a_second.emplace_back(g_sim2d.raft_x, g_sim2d.raft_y);
    }
    // Far tighter than the limit of 1e-5 above: the small error from pi is the same at both frame
    // rates and drops out when the two results are compared.
    EXPECT_NEAR(after_a_second[0].x(), after_a_second[1].x(), 1e-9);
    EXPECT_NEAR(after_a_second[0].y(), after_a_second[1].y(), 1e-9);
}

// At the widest zooms the sprite shrinks to a pixel or two: the ship is drawn as a mark 16 pixels long,
// pointing its way, as long as it would be drawn shorter than that.
TEST_F(ship_test, a_ship_drawn_shorter_than_sixteen_pixels_gets_a_mark_of_that_length) {
    const struct {
        double length_m, beam_m, zoom;
        bool mark;
    } cases[] = {{183, 30.5, 32, true}, {183, 30.5, 16, false}, {30, 8, 8, true}, {30, 8, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length_m) + " m at zoom " + std::to_string(c.zoom));
        place_own_ship(ship_type(c.length_m, c.beam_m, 20), 0, 0, 0, 0);
        // The sprite as the ship's picture is stretched: one pixel a scene unit.
        const int w = int(std::nearbyint(c.beam_m / SCENE_UNIT_M)), h = int(std::nearbyint(c.length_m / SCENE_UNIT_M));
        g_sim2d.ship_dib = test_dib::make(w, h, 30, 200, 10);
        g_sim2d.ship_mask_dib = test_dib::make(w, h, 255, 255, 255);
        g_sim2d.ship_dib_w = int16_t(w);
        g_sim2d.ship_dib_h = int16_t(h);
        g_sim2d.zoom_scale = c.zoom;
        // All rounds share one scene, so it is cleared before each drawing.
        test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
        redraw_ship();
        // Taken after the sprite is drawn, so that any later difference comes from gen_ship2dpoly
        // alone.
        const auto sprite_only = scene_pixels();
        gen_ship2dpoly();
        EXPECT_EQ(scene_pixels() != sprite_only, c.mark);
        if (c.mark) {
            int lit = 0;
            // The window reaches 20 pixels to each side of the centre, enough for a mark that
            // extends 8 from it in whatever direction it points.
            for (int y = 236; y <= 276; ++y)
                for (int x = 236; x <= 276; ++x)
                    lit += black(x, y) ? 0 : 1;
            EXPECT_GE(lit, 30) << "pixels a player sees";
            EXPECT_EQ(at(256, 256), (rgb{211, 180, 56}));
            EXPECT_EQ(at(256 + 1, 256), (rgb{211, 180, 56})) << "at least 6 pixels broad";
            EXPECT_EQ(at(256 - 1, 256), (rgb{211, 180, 56}));
            EXPECT_FALSE(black(256, 256 - 6)) << "the bow end";
            // Together with the line above this brackets the length: lit 6 pixels ahead, dark 11
            // ahead, as fits a half length of 8. The next line limits the breadth in the same way.
            EXPECT_TRUE(black(256, 256 - 11));
            EXPECT_TRUE(black(256 + 5, 256));
            // Turned east, the mark points east.
            test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
            g_own_ship_state.heading = -90;
            // Only the mark is drawn again, without the sprite, so the lit pixel to the right
            // belongs to the mark.
            gen_ship2dpoly();
            EXPECT_FALSE(black(256 + 6, 256));
            EXPECT_TRUE(black(256, 256 - 6));
        }
        // Each round makes sprites of its own size, so they are released here and the handles set
        // to 0, leaving no freed picture in g_sim2d for the next round.
        test_dib::release(g_sim2d.ship_dib);
        test_dib::release(g_sim2d.ship_mask_dib);
        g_sim2d.ship_dib = g_sim2d.ship_mask_dib = 0;
    }
}

// The other ships at the berths: picture and outline on the first frame, the picture alone following later
// frames, the contour test, the release at the end of a run.
#include "ship_fixture.h"

// Gives only the tanker kind a picture and mask, 8 by 48. KIND_LINER has none in this fixture,
// which lets the tests below place a ship that has an outline but no sprite.
class other_ships : public ship_test {
protected:
    void SetUp() override {
        ship_test::SetUp();
        picture(QStringLiteral("harbors/sim2d/ships/tanker1.png"), 8, 48, QColor(30, 90, 200));
        picture(QStringLiteral("harbors/sim2d/ships/tanker1_m.png"), 8, 48, Qt::white);
    }
};

TEST_F(other_ships, the_outline_stays_where_the_first_frame_put_it_while_the_picture_follows) {
    // The arguments run width, height, x, y, angle, kind, number. Centred at (100, 50) and turned
    // by 90 degrees, the 200 of height spans x 0 to 200 and the 40 of width spans y 30 to 70.
    setze_fremdship(40, 200, 100, 50, 90, KIND_TANKER, 0);
    ASSERT_EQ(g_other_ship_count, 1);
    const OtherShipRecord& o = g_other_ships[0];
    EXPECT_EQ(o.width, 40);
    EXPECT_EQ(o.height, 200);
    EXPECT_EQ(o.kind, KIND_TANKER);
    // Turned by 90 degrees the ship lies along x.
    const int32_t xs[] = {200, 0, 0, 200, 200}, ys[] = {30, 30, 70, 70, 30};
    ASSERT_EQ(o.point_count, 5);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(o.outline_x[i], xs[i]) << i;
        EXPECT_EQ(o.outline_y[i], ys[i]) << i;
    }
    EXPECT_EQ(at(256 + 180, 256 + 50), masked({30, 90, 200}));
    // This pixel is 80 below the centre, so it would be covered only if the picture were drawn
    // upright.
    EXPECT_TRUE(black(256 + 100, 256 + 130));

    test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
    // Same number, new place: the picture now covers y 30 to 230 around x 100, while the record
    // keeps its first x, y and outline.
    setze_fremdship(40, 200, 100, 130, 0, KIND_TANKER, 0);
    EXPECT_EQ(g_other_ship_count, 1);
    EXPECT_EQ(at(256 + 100, 256 + 200), masked({30, 90, 200})) << "the picture at the second position, upright";
    EXPECT_TRUE(black(256 + 180, 256 + 50));
    EXPECT_EQ(o.outline_x[0], 200) << "the outline kept the first placement";
    EXPECT_EQ(o.x, 100);
    EXPECT_EQ(o.y, 50);
}

TEST_F(other_ships, a_ship_without_picture_is_not_drawn_but_still_an_obstacle) {
    const auto before = scene_pixels();
    setze_fremdship(40, 200, 0, -200, 0, KIND_LINER, 0);
    EXPECT_EQ(g_other_ships[0].sprite, 0);
    EXPECT_EQ(scene_pixels(), before);
    // The obstacle covers y -300 to -100 and the own ship's bow lies at y -150, so the two overlap
    // although nothing was drawn.
    place_own_ship(ship_type(183, 30.5, 20), 0, 0, 0, 3);
    run_ticks(2000);
    EXPECT_EQ(g_sim2d_result, 2);
}

TEST_F(other_ships, the_contour_test_draws_each_outline_in_red) {
    g_contour_test = 1;
    setze_fremdship(40, 200, 0, 0, 0, KIND_LINER, 0);
    // Half the width of 40 puts the side at x 20. Only the colour is checked, not its full
    // brightness, and the centre stays black because this kind has no picture.
    const rgb side = at(256 + 20, 256);
    EXPECT_GT(side.r, 0);
    EXPECT_EQ(side.g, 0);
    EXPECT_EQ(side.b, 0);
    EXPECT_TRUE(black(256, 256));
}

TEST_F(other_ships, the_end_of_a_run_frees_every_picture_and_the_next_run_loads_them_again) {
    setze_fremdship(40, 200, 0, 0, 0, KIND_TANKER, 0);
    setze_fremdship(40, 100, 300, 0, 0, KIND_TANKER, 1);
    ASSERT_EQ(g_other_ship_count, 2);
    ASSERT_NE(g_other_ships[1].sprite, 0);
    fremd_ship_release();
    EXPECT_EQ(g_other_ship_count, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(g_other_ships[i].sprite, 0);
        EXPECT_EQ(g_other_ships[i].mask, 0);
    }
    // Number 0 comes back with other measures. Height 120 shows that the release made the record
    // take a first frame again.
    setze_fremdship(30, 120, 0, 0, 0, KIND_TANKER, 0);
    EXPECT_NE(g_other_ships[0].sprite, 0);
    EXPECT_EQ(g_other_ships[0].height, 120);
}

TEST_F(other_ships, numbers_beyond_the_table_are_ignored_and_skipped_records_hold_no_old_outline) {
    setze_fremdship(40, 200, 0, 0, 0, KIND_TANKER, 501);
    setze_fremdship(40, 200, 0, 0, 0, KIND_TANKER, -1);
    EXPECT_EQ(g_other_ship_count, 0);

    setze_fremdship(40, 200, 0, 0, 0, KIND_TANKER, 0);
    setze_fremdship(40, 200, 300, 0, 0, KIND_TANKER, 1);
    fremd_ship_release();
    // The next run draws only its third ship: the first two records must not stand in the water.
    setze_fremdship(40, 200, 900, 0, 0, KIND_TANKER, 2);
    // The count is the highest number placed plus one, so a single ship with number 2 gives 3 and
    // brings the two unused records into range.
    EXPECT_EQ(g_other_ship_count, 3);
    EXPECT_EQ(g_other_ships[0].point_count, 0);
    EXPECT_EQ(g_other_ships[1].point_count, 0);
    // The own ship lies where old record 0 had its outline, so a leftover outline there would show
    // up as a result other than 0.
    place_own_ship(ship_type(183, 30.5, 20), 0, 0, 0, 0);
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d_result, 0);
}

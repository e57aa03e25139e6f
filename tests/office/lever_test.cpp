// The speed lever: its bitmaps loaded and released, the clean canvas, drawing, clamping, the pointer and the follower.
#include "tests/office/office_fixture.h"

#include "screenkit/speed_lever.h"
#include "platform/dib_image.h"
#include "platform/picbuf.h"

namespace {

class speed_lever_test : public office_world {
protected:
    void load() { load_lever_bitmaps(lever, speed, temp); }
    QColor canvas_at(int x, int y) const { return image_from_dib(lever.dib_lever_bg).pixelColor(x, y); }
    QColor sheet_at(int x, int y) const { return image_from_dib(lever.dib_sprites).pixelColor(x, y); }

    picbuf speed;
    picbuf temp;
    speed_lever lever;
};

TEST_F(speed_lever_test, the_canvas_is_shown_and_the_sheet_loads_once) {
    load();
    ASSERT_NE(lever.dib_lever_bg, 0);
    ASSERT_NE(lever.dib_sprites, 0);
    ASSERT_NE(lever.dib_sprite_mask, 0);
    EXPECT_EQ(speed.shown_bitmap(), lever.dib_lever_bg);
    EXPECT_EQ(speed.width(), LEVER_CANVAS_WIDTH);
    EXPECT_EQ(speed.height(), LEVER_CANVAS_HEIGHT);
    EXPECT_FALSE(temp.has_picture()); // the loading buffer keeps nothing
    // The sheet has room for both sprites and the clean canvas.
    const QImage sheet = image_from_dib(lever.dib_sprites);
    EXPECT_GE(sheet.width(), LEVER_SPARE_X + LEVER_CANVAS_WIDTH);
    EXPECT_GE(sheet.height(), LEVER_SPARE_Y + LEVER_CANVAS_HEIGHT);
    EXPECT_EQ(image_from_dib(lever.dib_sprite_mask).size(), sheet.size());

    // A second activation renews the canvas and keeps the sheet and its mask.
    const vel_bitmap sheet_handle = lever.dib_sprites;
    const vel_bitmap mask_handle = lever.dib_sprite_mask;
    load();
    EXPECT_EQ(lever.dib_sprites, sheet_handle);
    EXPECT_EQ(lever.dib_sprite_mask, mask_handle);
    EXPECT_EQ(speed.shown_bitmap(), lever.dib_lever_bg);

    release_lever_bitmaps(lever, speed);
    EXPECT_EQ(lever.dib_lever_bg, 0);
    EXPECT_EQ(lever.dib_sprites, 0);
    EXPECT_EQ(lever.dib_sprite_mask, 0);
    EXPECT_EQ(speed.shown_bitmap(), 0);
}

TEST_F(speed_lever_test, the_clean_canvas_is_kept_in_the_sheet_and_restored_under_every_frame) {
    load();
    rette_reglerdib(lever);
    const QImage canvas = image_from_dib(lever.dib_lever_bg);
    const QImage spare = image_from_dib(lever.dib_sprites)
                             .copy(LEVER_SPARE_X, LEVER_SPARE_Y, LEVER_CANVAS_WIDTH, LEVER_CANVAS_HEIGHT);
    EXPECT_EQ(spare.convertToFormat(canvas.format()), canvas);

    lever.speed_max = 20;
    lever.speed_min = 5;
    lever.lever_pos = 0;
    lever.lever_shown = 0;
    draw_lever(lever);
    lever.lever_pos = 171;
    lever.lever_shown = 171;
    draw_lever(lever);
    // The handle's old place shows the clean canvas again; its new place shows the sprite.
    const int cx = LEVER_HANDLE_X + LEVER_HANDLE_W / 2;
    EXPECT_EQ(canvas_at(cx, LEVER_TRACK_Y + 10), canvas.pixelColor(cx, LEVER_TRACK_Y + 10));
    // Where the mask is opaque the blend gives the sprite's colour times 255 / 256, rounded down.
    const QColor sprite = sheet_at(LEVER_HANDLE_SRC_X + LEVER_HANDLE_W / 2, 10);
    const QColor drawn = canvas_at(cx, LEVER_TRACK_Y + 171 + 10);
    EXPECT_EQ(drawn.red(), sprite.red() * 255 / 256);
    EXPECT_EQ(drawn.green(), sprite.green() * 255 / 256);
    EXPECT_EQ(drawn.blue(), sprite.blue() * 255 / 256);
    EXPECT_NE(canvas_at(cx, LEVER_TRACK_Y + 171 + 10), canvas.pixelColor(cx, LEVER_TRACK_Y + 171 + 10));
}

TEST_F(speed_lever_test, the_position_is_clamped_before_the_speed_is_read) {
    load();
    rette_reglerdib(lever);
    lever.speed_max = 20;
    lever.speed_min = 5;
    const std::vector<std::pair<int16_t, std::pair<int16_t, double>>> cases = {
        {-30, {0, 20}}, {0, {0, 20}}, {57, {57, 15}}, {171, {171, 5}}, {200, {171, 5}}};
    for (auto [pos, expected] : cases) {
        lever.lever_pos = pos;
        draw_lever(lever);
        EXPECT_EQ(lever.lever_pos, expected.first) << pos;
        EXPECT_DOUBLE_EQ(lever.speed_set, expected.second) << pos;
    }
    // The indicator is not clamped: drawn wherever it stands, clipped to the canvas.
    lever.lever_shown = -60;
    draw_lever(lever);
    lever.lever_shown = 400;
    draw_lever(lever);
    EXPECT_EQ(lever.lever_shown, 400);
}

TEST_F(speed_lever_test, a_lever_without_its_pictures_draws_nothing_but_still_sets_the_speed) {
    speed_lever bare;
    bare.speed_max = 12;
    bare.speed_min = 3;
    bare.lever_pos = 500;
    draw_lever(bare);
    EXPECT_EQ(bare.lever_pos, 171);
    EXPECT_EQ(bare.speed_set, 3);
    rette_reglerdib(bare); // nothing to save
    EXPECT_EQ(bare.dib_sprites, 0);
}

TEST_F(speed_lever_test, the_pointer_moves_the_lever_only_inside_its_area) {
    const std::vector<std::pair<std::pair<int, int>, int16_t>> cases = {
        {{22, 58}, 0},     {{50, 10}, 0},   {{126, 100}, 42}, {{60, 229}, 171}, {{60, 287}, 171},
        {{60, 288}, -1},   {{21, 100}, -1}, {{127, 100}, -1}, {{60, -1}, -1}};
    for (auto [at, expected] : cases)
        EXPECT_EQ(lever_position_at(at.first, at.second), expected) << at.first << ", " << at.second;
}

TEST_F(speed_lever_test, the_indicator_follows_in_steps_of_ten_then_one) {
    lever.lever_pos = 35;
    lever.lever_shown = 0;
    std::vector<int16_t> path;
    for (int i = 0; i < 9; ++i) {
        follow_lever(lever);
        path.push_back(lever.lever_shown);
    }
    EXPECT_EQ(path, (std::vector<int16_t>{10, 20, 30, 31, 32, 33, 34, 35, 35}));
    lever.lever_pos = 0;
    follow_lever(lever);
    EXPECT_EQ(lever.lever_shown, 25);
}

// A hidden screen gives its sheet back; shown again, the canvas shows exactly what it showed, drawn or clean.
TEST_F(speed_lever_test, a_sheet_given_back_while_hidden_comes_back_with_the_same_canvas) {
    for (const bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "clean");
        release_lever_bitmaps(lever, speed);
        load();
        rette_reglerdib(lever);
        lever.speed_max = 20;
        lever.speed_min = 5;
        lever.lever_pos = 120;
        lever.lever_shown = 90;
        if (drawn)
            draw_lever(lever);
        lever.speed_set = 7.5; // the speed the screen worked out stays the player's
        const QImage before = image_from_dib(lever.dib_lever_bg);

        park_lever_sheet(lever);
        EXPECT_EQ(lever.dib_sprites, 0);
        EXPECT_EQ(lever.dib_sprite_mask, 0);
        EXPECT_EQ(speed.shown_bitmap(), lever.dib_lever_bg); // the canvas stays on show

        ASSERT_TRUE(restore_lever_sheet(lever, speed, temp));
        ASSERT_NE(lever.dib_sprites, 0);
        ASSERT_NE(lever.dib_sprite_mask, 0);
        EXPECT_EQ(speed.shown_bitmap(), lever.dib_lever_bg);
        EXPECT_EQ(image_from_dib(lever.dib_lever_bg), before);
        EXPECT_EQ(lever.lever_pos, 120);
        EXPECT_DOUBLE_EQ(lever.speed_set, 7.5);
        EXPECT_FALSE(restore_lever_sheet(lever, speed, temp)); // once only
        // The spare area holds the clean canvas again: the next frame restores the track under the handle.
        lever.lever_pos = 0;
        lever.lever_shown = 0;
        draw_lever(lever);
        const int cx = LEVER_HANDLE_X + LEVER_HANDLE_W / 2;
        load_lever_bitmaps(lever, speed, temp);
        const QImage clean = image_from_dib(lever.dib_lever_bg);
        EXPECT_EQ(image_from_dib(lever.dib_sprites).pixelColor(LEVER_SPARE_X + cx, LEVER_SPARE_Y + LEVER_TRACK_Y + 130),
                  clean.pixelColor(cx, LEVER_TRACK_Y + 130));
    }
    // A screen that never loaded its lever has nothing to give back or read again.
    speed_lever bare;
    park_lever_sheet(bare);
    EXPECT_FALSE(restore_lever_sheet(bare, speed, temp));
    EXPECT_EQ(bare.dib_sprites, 0);
}

} // namespace

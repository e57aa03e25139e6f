// The ship slide on pictures of its own: loading, every pixel of composed frames, the ticks that move it.
#include "screenkit/slide.h"

#include "core/globals.h"
#include "platform/dib_image.h"
#include "screenkit/dib_loading.h"

#include "media_files.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace media_test;

namespace {

// Both sides are even, so the halves in expect_frame lose no row or column: centred at 238 the
// ship covers columns 218 to 257.
constexpr int SHIP_W = 40, SHIP_H = 20;
const QColor SHIP_COLOUR(30, 200, 90);

// A strip whose every column and row can be told apart, with its mask set from the sea row down.
QColor strip_colour(int x, int y) { return QColor(x / 256 * 80, y, x % 256); }
// The strip's mask is all or nothing: 0 above the sea row leaves the ship in view, 255 from that
// row down puts the water back over the hull.
int strip_mask_value(int y) { return y >= SLIDE_SEA_ROW ? 255 : 0; }

// The shift divides by 256 while the weights add up to 255, so every pass darkens a non-zero
// channel by one, whatever the mask. A sea value of 100 becomes (100 * 255) >> 8 = 99 even where
// the mask is 0, and a ship pixel's green of 200 goes to 199 and then 198 after two passes. The
// expected picture has to repeat each pass for this reason.
int blend(int d, int s, int m) { return (d * (255 - m) + s * m) >> 8; }
QColor blend(QColor d, QColor s, int m) {
    return QColor(blend(d.red(), s.red(), m), blend(d.green(), s.green(), m), blend(d.blue(), s.blue(), m));
}

ShipTypeRecord ship_type(const QString& picture, int32_t waterline, int32_t waterempty) {
    ShipTypeRecord t;
    t.bildinforeferenz = picture;
    t.waterline = waterline;
    t.waterempty = waterempty;
    return t;
}

// Each test gets its own data folder with a known strip and one ship type, "coaster", which the
// tests start as type 0. The slide's state is global, so it is cleared on both sides of a test.
class slide : public ::testing::Test {
protected:
    void SetUp() override {
        init_game_globals();
        g_app_path = folder.app_path();
        free_slide();
        // free_slide is followed by an explicit reset of the position, so no test starts from
        // where an earlier one stopped.
        g_slide_pos = 0;
        folder.put(QStringLiteral("images\\slide\\slidebk1.png"), painted(954, 150, strip_colour));
        folder.put(QStringLiteral("images\\slide\\slidebk1_m.png"), painted(954, 150, [](int, int y) {
                       const int m = strip_mask_value(y);
                       return QColor(m, m, m);
                   }));
        put_side_view(QStringLiteral("ships\\new_ships\\"), QStringLiteral("coaster"), SHIP_W, SHIP_H);
        add_type(ship_type(QStringLiteral("coaster"), 15, 18));
    }
    void TearDown() override {
        free_slide();
        // One test switches the edition on, and left that way it would change which folders later
        // tests search.
        g_edition_halvard = 0;
    }

    // The ship's mask is white all over, so the side view is an opaque rectangle. Passing false
    // for with_mask writes the picture alone, for a view that loads without its mask.
    void put_side_view(const QString& folder_path, const QString& name, int w, int h, bool with_mask = true) {
        folder.put(folder_path + name + QStringLiteral(".png"), plain(w, h, SHIP_COLOUR));
        if (with_mask)
            folder.put(folder_path + name + QStringLiteral("_m.png"), plain(w, h, Qt::white));
    }
    // Room is made before the write, because the new record goes in at the current count. The
    // index returned is the type number that start_slide takes, so a test's first added type is 1,
    // after the coaster.
    int32_t add_type(const ShipTypeRecord& type) {
        make_room_for_record(g_shiptypes, ship_info_cnt, g_shiptypes_capacity);
        g_shiptypes.at(std::size_t(ship_info_cnt)) = type;
        return ship_info_cnt++;
    }

    // Every canvas pixel as the game composes it: the strip from (x + c) mod 954, the ship over it centred
    // at (cx, cy), then the strip blended back over both through its mask.
    void expect_frame(int32_t x, int32_t cx, int32_t cy, int ship_w = SHIP_W, int ship_h = SHIP_H) {
        const QImage shown = target.buffer().picture();
        // A wrong size ends only this helper, not the calling test, and keeps the loop below from
        // reading pixels outside the picture.
        ASSERT_EQ(shown.size(), QSize(SLIDE_CANVAS_WIDTH, SLIDE_CANVAS_HEIGHT));
        int wrong = 0;
        for (int row = 0; row < SLIDE_CANVAS_HEIGHT; ++row)
            for (int col = 0; col < SLIDE_CANVAS_WIDTH; ++col) {
                // At position 700, column 253 still shows strip column 953 and column 254 wraps to
                // strip column 0.
                const QColor sea = strip_colour((x + col) % 954, row);
                QColor want = sea;
                // The right and bottom edges are exclusive. The ship may reach past the canvas,
                // since only canvas pixels are visited.
                const bool in_ship = col >= cx - ship_w / 2 && col < cx + ship_w / 2 && row >= cy - ship_h / 2 &&
                                     row < cy + ship_h / 2;
                if (in_ship)
                    want = blend(want, SHIP_COLOUR, 255);
                // This pass runs for every pixel, not just the ship's: it takes one level off the
                // sky too, and below the sea row it replaces the ship with the strip.
                want = blend(want, sea, strip_mask_value(row));
                // Only the first five wrong pixels are reported, but all are counted, so a shifted
                // frame does not flood the log.
                if (shown.pixelColor(col, row) != want && ++wrong <= 5)
                    ADD_FAILURE() << "frame at " << x << ": pixel " << col << "," << row << (in_ship ? " (ship)" : "");
            }
        EXPECT_EQ(wrong, 0);
    }

    data_folder folder;
    test_control target{SLIDE_CANVAS_WIDTH, SLIDE_CANVAS_HEIGHT};
};

} // namespace

TEST_F(slide, start_loads_the_strip_the_side_view_and_their_masks) {
    start_slide(target, 0, 0.25);
    EXPECT_EQ(g_slide_ready, 1);
    EXPECT_NE(g_slide_bk, 0);
    EXPECT_NE(g_slide_bk_mask, 0);
    EXPECT_NE(g_slide_ship, 0);
    EXPECT_NE(g_slide_ship_mask, 0);
    EXPECT_NE(g_slide_canvas, 0);
    EXPECT_EQ(g_slide_ship_width, SHIP_W);
    EXPECT_EQ(g_slide_ship_height, SHIP_H);
    EXPECT_EQ(g_slide_waterline, 15);
    EXPECT_EQ(g_slide_waterempty, 18);
    EXPECT_DOUBLE_EQ(g_slide_load, 0.25);
    // The shift is the view's width less the canvas width, here 40 - 477 = -437. It is negative
    // for a view that fits, which is then centred and not moved.
    EXPECT_DOUBLE_EQ(g_slide_shift, SHIP_W - 477);

    free_slide();
    EXPECT_EQ(g_slide_ready, 0);
    EXPECT_EQ(g_slide_bk, 0);
    EXPECT_EQ(g_slide_ship_mask, 0);
    EXPECT_NE(g_slide_canvas, 0) << "the canvas stays for the whole run";
}

TEST_F(slide, the_canvas_is_made_blue_once_and_reused_by_every_later_slide) {
    free_dib(g_slide_canvas);
    start_slide(target, 0, 0);
    ASSERT_NE(g_slide_canvas, 0);
    const QImage blank = image_from_dib(g_slide_canvas);
    EXPECT_EQ(blank.size(), QSize(477, 150));
    EXPECT_EQ(blank.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(blank.pixelColor(476, 149), QColor(0, 0, 255));

    const vel_bitmap canvas = g_slide_canvas;
    test_control other(100, 40);
    start_slide(other, 0, 1);
    // The second slide has another target and load but must keep the same handle; draw_slide then
    // shows that very bitmap on the smaller control.
    EXPECT_EQ(g_slide_canvas, canvas);
    draw_slide(other, 0);
    EXPECT_EQ(other.buffer().shown_bitmap(), canvas);
}

TEST_F(slide, frames_show_the_strip_from_the_position_with_the_ship_in_the_water) {
    // Empty the picture row 18 lies on row 93: centre 93 - 18 + 10 = 85; laden row 15 does: 88.
    start_slide(target, 0, 0);
    // These are the edge cases of the wrap: 477 is the last position served by one piece, since
    // 477 + 477 = 954, and 953 shows one column from the strip's end and 476 from its start.
    for (int32_t x : {0, 477, 700, 953}) {
        draw_slide(target, x);
        expect_frame(x, 238, 85);
    }
    start_slide(target, 0, 1);
    draw_slide(target, 700);
    expect_frame(700, 238, 88);
    // Positions outside the strip draw position 0.
    draw_slide(target, 954);
    expect_frame(0, 238, 88);
    draw_slide(target, -3);
    expect_frame(0, 238, 88);
}

TEST_F(slide, a_side_view_wider_than_the_canvas_is_shifted_left) {
    put_side_view(QStringLiteral("ships\\new_ships\\"), QStringLiteral("giant"), 578, 30);
    const int32_t giant = add_type(ship_type(QStringLiteral("giant"), 20, 0));
    start_slide(target, giant, 0.5);
    draw_slide(target, 100);
    // 238.5 - 101 rounds to 138; without waterempty the centre row is (95 - 20) - 0 + 15 = 90.
    expect_frame(100, 138, 90, 578, 30);
}

TEST_F(slide, a_waterempty_below_the_picture_is_lowered_to_its_height_and_stays_so) {
    add_type(ship_type(QStringLiteral("coaster"), 15, 30));
    start_slide(target, 1, 0);
    // Starting keeps the record's value; the first draw lowers it. Unlowered, the centre would be
    // 93 - 30 + 10 = 73 instead of 83.
    EXPECT_EQ(g_slide_waterempty, 30);
    draw_slide(target, 0);
    EXPECT_EQ(g_slide_waterempty, SHIP_H);
    expect_frame(0, 238, 93 - 20 + 10);
}

TEST_F(slide, nothing_is_drawn_while_a_picture_of_the_slide_is_missing) {
    put_side_view(QStringLiteral("ships\\new_ships\\"), QStringLiteral("maskless"), SHIP_W, SHIP_H, false);
    const int32_t maskless = add_type(ship_type(QStringLiteral("maskless"), 15, 18));
    const int32_t unknown = add_type(ship_type(QStringLiteral("no_such_ship"), 15, 18));
    struct {
        int32_t type;
        bool has_view;
    } cases[] = {{maskless, true}, {unknown, false}};
    for (const auto& c : cases) {
        start_slide(target, c.type, 0);
        EXPECT_EQ(g_slide_ship != 0, c.has_view) << "type " << c.type;
        EXPECT_EQ(g_slide_ship_mask, 0) << "type " << c.type;
        // The small picture is a marker: any drawing would replace it with the 477 by 150 canvas.
        target.buffer().create_blank(10, 10, 0x00FF00);
        draw_slide(target, 5);
        EXPECT_EQ(target.buffer().picture().size(), QSize(10, 10)) << "type " << c.type << " keeps the last picture";
    }
}

// The three widths tell which folder a view came from: 30 for the Halvard folder, 24 and 36 for
// the general one. With the edition on, its folder goes first, and a name it lacks is still found
// in the general folder.
TEST_F(slide, side_views_missing_from_the_ship_folder_come_from_the_add_on_folders) {
    put_side_view(QStringLiteral("halvard_adds\\user_addons\\ships\\sideview\\"), QStringLiteral("edition"), 30, 12);
    put_side_view(QStringLiteral("user_addons\\ships\\sideview\\"), QStringLiteral("edition"), 24, 10);
    put_side_view(QStringLiteral("user_addons\\ships\\sideview\\"), QStringLiteral("addon"), 36, 16);
    const int32_t edition = add_type(ship_type(QStringLiteral("edition"), 8, 0));
    const int32_t addon = add_type(ship_type(QStringLiteral("addon"), 8, 0));

    start_slide(target, edition, 0);
    EXPECT_EQ(g_slide_ship_width, 24) << "without the Halvard edition its folder is not looked at";
    g_edition_halvard = -1;
    start_slide(target, edition, 0);
    EXPECT_EQ(g_slide_ship_width, 30);
    start_slide(target, addon, 0);
    EXPECT_EQ(g_slide_ship_width, 36);
    EXPECT_NE(g_slide_ship_mask, 0);
}

TEST_F(slide, a_picture_name_that_is_not_a_plain_file_name_loads_nothing) {
    // From the ship folder this path leads to the strip picture that SetUp wrote, so the file
    // exists and only a check of the name can keep it from loading.
    const int32_t escaping = add_type(ship_type(QStringLiteral("..\\..\\images\\slide\\slidebk1"), 15, 18));
    start_slide(target, escaping, 0);
    EXPECT_EQ(g_slide_ship, 0);
    EXPECT_NE(g_slide_bk, 0);
    const int32_t past_the_catalogue = 77;
    start_slide(target, past_the_catalogue, 0);
    EXPECT_EQ(g_slide_ship, 0);
    EXPECT_EQ(g_slide_ready, 1) << "the start finishes; draw_slide then draws nothing";
}

TEST_F(slide, each_tick_draws_the_rounded_position_and_moves_on_by_the_time_since_the_last) {
    start_slide(target, 0, 0);
    QTimer timer;
    // No event loop runs here, so the timer never fires; the ticks are made by hand.
    timer.start(1000);
    hand_clock clock;

    struct {
        double pos;
        int64_t ms;
        double speed;
        int32_t drawn;
        double next;
    } ticks[] = {
        {950, 10, 1.0, 950, 6},      // 960 wraps round to 6
        {2.5, 20, 0.5, 2, 12.5},     // halves round to even
        {953.5, 1, 0.5, 0, 954 - 954}, // rounds to 954, drawn at 0; 954 wraps to 0
        {100, 1500, 0.5, 100, 105},  // a gap above a second counts as 10 ms
        {100, 1000, 0.1, 100, 200},  // a gap of exactly a second counts in full
    };
    for (const auto& t : ticks) {
        // The position is set afresh for each row, but the clock runs on, so a row's ms is the gap
        // since the previous tick. The frame shows the position before the move: 950 is drawn,
        // then 950 + 10 * 1.0 = 960 wraps to 6.
        g_slide_pos = t.pos;
        clock.now += t.ms;
        advance_slide(target, timer, t.speed);
        EXPECT_DOUBLE_EQ(g_slide_pos, t.next) << "from " << t.pos;
        expect_frame(t.drawn, 238, 85);
    }
    EXPECT_TRUE(timer.isActive());
}

TEST_F(slide, a_tick_while_the_target_is_hidden_stops_the_timer_and_draws_nothing) {
    start_slide(target, 0, 0);
    draw_slide(target, 0);
    const QImage before = target.buffer().picture();
    target.set_visible(false);
    QTimer timer;
    timer.start(1000);
    hand_clock clock;
    g_slide_pos = 10;
    clock.now += 100;
    advance_slide(target, timer, 1.0);
    EXPECT_FALSE(timer.isActive());
    // The position still moves by the 100 ms that passed, from 10 to 110, though nothing is drawn.
    EXPECT_DOUBLE_EQ(g_slide_pos, 110);
    EXPECT_EQ(target.buffer().picture(), before);
}

TEST(slide_data, the_data_set_holds_the_strip_and_its_mask_at_the_slide_size) {
    const QString saved = g_app_path;
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    int16_t width = 0, height = 0;
    vel_bitmap strip = load_dib(QStringLiteral("images\\slide\\slidebk1.png"), width, height);
    vel_bitmap mask = load_mask_dib(QStringLiteral("images\\slide\\slidebk1_m.png"), width, height);
    // The path is put back before the first ASSERT, which would leave the test and let the data
    // set's path reach later tests.
    g_app_path = saved;
    ASSERT_NE(strip, 0);
    ASSERT_NE(mask, 0);
    EXPECT_EQ(width, SLIDE_STRIP_WIDTH);
    EXPECT_EQ(height, SLIDE_CANVAS_HEIGHT);
    const QImage m = image_from_dib(mask);
    // The sky and the sea behind the ships stay clear; the water below the sea row covers the hull.
    for (int x = 0; x < width; x += 53) {
        EXPECT_EQ(m.pixelColor(x, SLIDE_SEA_ROW - 5).blue(), 0) << x;
        // Three rows below the edge the mask may still be slightly soft, so 200 is enough; the
        // bottom row must be full.
        EXPECT_GE(m.pixelColor(x, SLIDE_SEA_ROW + 3).blue(), 200) << x;
        EXPECT_EQ(m.pixelColor(x, SLIDE_CANVAS_HEIGHT - 1).blue(), 255) << x;
    }
    free_dib(strip);
    free_dib(mask);
}

TEST(slide_data, a_ship_type_of_the_data_set_slides_through_the_strip) {
    init_game_globals();
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    make_room_for_record(g_shiptypes, 0, g_shiptypes_capacity);
    g_shiptypes.at(0) = ship_type(QStringLiteral("feeder_300"), 48, 53);
    test_control target(SLIDE_CANVAS_WIDTH, SLIDE_CANVAS_HEIGHT);
    start_slide(target, 0, 0.5);
    EXPECT_NE(g_slide_ship, 0);
    EXPECT_NE(g_slide_ship_mask, 0);
    draw_slide(target, 300);
    EXPECT_EQ(target.buffer().shown_bitmap(), g_slide_canvas);
    // No fixture cleans up here, so the pictures and globals are cleared by hand.
    free_slide();
    init_game_globals();
}

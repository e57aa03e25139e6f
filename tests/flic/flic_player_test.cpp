// The animation player: frames falling due on the playback clock, handles, parameters.
#include "platform/flic_player.h"

#include "flic_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One pixel stands for the whole picture because plain_frames fills each frame with one colour.
// Alpha is masked on both sides.
QRgb shown_colour(const flic_playback& p) { return p.frame().pixel(0, 0) & 0xFFFFFF; }
QRgb frame_colour(const flc::animation& a, int frame) { return flic_files::colour_at(a, frame, 0, 0) & 0xFFFFFF; }

} // namespace

// Four frames of 100 ms: each is shown from its start until the next one's; the animation has
// finished once the last has had its 100 ms.
TEST(flic_playback, frames_fall_due_on_the_clock) {
    QTemporaryDir dir;
    const flc::animation a = flic_files::plain_frames(8, 4, 4, 100);
    flic_playback p;
    ASSERT_TRUE(p.open(flic_files::save(dir, QStringLiteral("four.flc"), flc::write(a))));
    // The first picture is ready straight after open, before the clock has been moved. Frame
    // numbers count from 1 while the animation's frames are indexed from 0, hence the - 1 further
    // down.
    EXPECT_EQ(p.frame_number(), 1);
    EXPECT_EQ(shown_colour(p), frame_colour(a, 0));
    struct step {
        int64_t ms;
        int frame;
        bool finished;
    };
    // The steps share one playback, so their times must not go back. They sit on the borders: 99
    // still shows frame 1 and 100 shows frame 2; 399 is the last moment of frame 4 and 400
    // finishes it. Later times keep the last picture.
    const step steps[] = {{0, 1, false}, {99, 1, false}, {100, 2, false}, {250, 3, false},
                          {399, 4, false}, {400, 4, true}, {5000, 4, true}};
    for (const step& s : steps) {
        p.advance_to(s.ms);
        EXPECT_EQ(p.frame_number(), s.frame) << s.ms << " ms";
        EXPECT_EQ(shown_colour(p), frame_colour(a, s.frame - 1)) << s.ms << " ms";
        EXPECT_EQ(p.finished(), s.finished) << s.ms << " ms";
    }
}

TEST(flic_playback, a_late_clock_skips_to_the_frame_due) {
    QTemporaryDir dir;
    const flc::animation a = flic_files::plain_frames(8, 4, 5, 50);
    flic_playback p;
    ASSERT_TRUE(p.open(flic_files::save(dir, QStringLiteral("five.flc"), flc::write(a))));
    // The frames start at 0, 50, 100, 150 and 200 ms, so 160 belongs to frame 4. One call passes
    // over frames 2 and 3, yet the picture must still be right, which matters where a frame stores
    // just its changes. The end comes at 250.
    p.advance_to(160);
    EXPECT_EQ(p.frame_number(), 4);
    EXPECT_EQ(shown_colour(p), frame_colour(a, 3));
    EXPECT_FALSE(p.finished());
}

TEST(flic_player, handles_answer_their_parameters_until_closed) {
    QTemporaryDir dir;
    const QString path = flic_files::save(dir, QStringLiteral("a.flc"), flc::write(flic_files::plain_frames(30, 20, 2, 100)));
    // The same file is opened twice to show that the handles do not share their state.
    const int32_t first = flic_open(path);
    const int32_t second = flic_open(path);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(flic_get_param(first, FLIC_PARAM_WIDTH), 30);
    EXPECT_EQ(flic_get_param(first, FLIC_PARAM_HEIGHT), 20);
    EXPECT_EQ(flic_get_param(first, FLIC_PARAM_FRAME), 1);
    EXPECT_EQ(flic_get_param(first, FLIC_PARAM_FINISHED), 0) << "an animation not yet played has not finished";
    // An unknown parameter gives 0, the same answer as a closed handle, so 0 alone does not tell
    // which it was.
    EXPECT_EQ(flic_get_param(first, 99), 0);
    EXPECT_FALSE(flic_current_frame(first).isNull());

    // From here on the first handle answers as if it had never been opened: width 0 and a null
    // picture.
    flic_close(first);
    EXPECT_EQ(flic_get_param(first, FLIC_PARAM_WIDTH), 0);
    EXPECT_TRUE(flic_current_frame(first).isNull());
    EXPECT_EQ(flic_get_param(second, FLIC_PARAM_WIDTH), 30) << "closing one leaves the other";
    flic_close(second);
    flic_close(second); // closing twice is harmless
}

TEST(flic_player, missing_and_broken_files_give_no_handle) {
    QTemporaryDir dir;
    EXPECT_EQ(flic_open(dir.filePath(QStringLiteral("none.flc"))), 0);
    // The file exists and can be read, but its content is no animation; the answer is the same 0
    // as for a missing one.
    EXPECT_EQ(flic_open(flic_files::save(dir, QStringLiteral("junk.flc"), std::vector<uint8_t>(300, 0xAF))), 0);
    EXPECT_EQ(flic_open(dir.path()), 0) << "a folder";
}

TEST(flic_player, unset_window_hooks_make_no_window) {
    const flic_window_hooks saved = flic_window_hooks_table();
    // An empty table stands for a program that has installed no window code. Creating then gives
    // 0, and the other two calls must return without reaching for a hook.
    flic_window_hooks_table() = flic_window_hooks{};
    EXPECT_EQ(flic_create_window(0, 0, 10, 10), 0);
    flic_place_topmost(0, 0, 0, 10, 10);
    flic_destroy_window(0);
    // The table is shared, so tests that run later need the earlier hooks back.
    flic_window_hooks_table() = saved;
}

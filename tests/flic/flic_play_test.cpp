// play_flic, poll_flic and close_flic: placement, one animation at a time, files that show nothing, the end.
#include "screenkit/flic.h"

#include "core/globals.h"

#include "platform/flic_player.h"
#include "platform/widgets/flic_window.h"

#include "flic_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One recorded request. Fields that a request does not use stay 0, and "timer off" carries nothing
// but its name.
struct window_call {
    std::string what;
    intptr_t window = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t handle = 0;
};

// Records what play_flic and close_flic ask of the window, and Timer_egi found stopped when the window goes;
// no window is made.
class flic_calls : public ::testing::Test {
protected:
    // The hook table is shared by the whole process, so the earlier hooks are kept for TearDown to
    // put back.
    void SetUp() override {
        saved_window_hooks_ = flic_window_hooks_table();
        flic_window_hooks& h = flic_window_hooks_table();
        // Hands out 101, 102 and so on: never 0, and different for each window, so a check can
        // tell the old window from the new one.
        h.create = [this](int32_t x, int32_t y, int32_t w, int32_t hh) {
            calls.push_back({"create", ++last_window_, x, y, w, hh});
            return last_window_;
        };
        h.place_topmost = [this](intptr_t win, int32_t x, int32_t y, int32_t w, int32_t hh) {
            calls.push_back({"place", win, x, y, w, hh});
        };
        h.show = [this](intptr_t win, int32_t handle) { calls.push_back({"show", win, 0, 0, 0, 0, handle}); };
        // The timer's state is sampled at the moment the window goes. If it were still running,
        // "timer off" would be missing from the list, so the order of the two steps can be
        // checked.
        h.destroy = [this](intptr_t win) {
            if (!timer_egi().isActive())
                calls.push_back({"timer off"});
            calls.push_back({"destroy", win});
        };
    }
    // Closing comes first, while the recording hooks are still in place. The timer is stopped
    // separately because close_flic leaves it alone when nothing plays. The hooks hold this
    // fixture's address and must be out of the table before it is destroyed.
    void TearDown() override {
        close_flic();
        timer_egi().stop();
        flic_window_hooks_table() = saved_window_hooks_;
    }
    std::vector<std::string> call_names() const {
        std::vector<std::string> names;
        for (const window_call& c : calls)
            names.push_back(c.what);
        return names;
    }

    // The name may contain a subfolder, but that folder has to be made beforehand.
    QString animation(const QString& name, int width, int height, int frames, int speed_ms) {
        return flic_files::save(dir, name, flc::write(flic_files::plain_frames(width, height, frames, speed_ms)));
    }
    // Needs a running QGuiApplication with a primary screen.
    static QSize screen() { return QGuiApplication::primaryScreen()->geometry().size(); }

    QTemporaryDir dir;
    std::vector<window_call> calls;

private:
    flic_window_hooks saved_window_hooks_;
    intptr_t last_window_ = 100;
};

// Lets the event loop run until `done` holds or the time is up.
bool run_until(const std::function<bool()>& done, int timeout_ms) {
    // Timers fire inside processEvents, so a plain sleep would wait in vain. The condition is
    // tested before the clock, so a result that arrives on the last pass still counts.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

} // namespace

TEST(flic_position, negative_corners_become_zero_and_the_animation_ends_at_the_screen_edge) {
    struct case_ {
        int32_t x, y, width, height;
        QPoint expected;
    };
    // A fixed size keeps the expected numbers independent of the machine's real screen.
    const QSize screen(1024, 768);
    // The order of the two steps decides the last case: -5 becomes 0, then 0 + 1100 passes 1024,
    // so x is 1024 - 1100 = -76. Fitting first and raising negatives afterwards would give 0.
    const case_ cases[] = {
        {900, 10, 300, 100, {724, 10}},     // past the right edge: moved back to end there
        {-20, -30, 300, 100, {0, 0}},       // negative: 0
        {-20, 700, 300, 100, {0, 668}},     // 0 first, then the fit of the other coordinate
        {724, 668, 300, 100, {724, 668}},   // ends exactly at the edges: stays
        {100, 50, 300, 100, {100, 50}},
        {-5, -5, 1100, 800, {-76, -32}},    // larger than the screen: its far edges meet the screen's
    };
    for (const case_& c : cases)
        EXPECT_EQ(flic_position(c.x, c.y, c.width, c.height, screen), c.expected)
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
}

TEST_F(flic_calls, play_opens_places_on_top_and_starts_the_poll) {
    const QString file = animation(QStringLiteral("a.flc"), 300, 100, 3, 1000);
    play_flic(900, -30, file);
    ASSERT_GT(g_flic_handle, 0);
    const QPoint at = flic_position(900, -30, 300, 100, screen());
    // On a screen 1920 wide the corner stays at 900; at 1024 it moves back to 724.
    EXPECT_EQ(at, QPoint(std::min(900, screen().width() - 300), 0));
    ASSERT_EQ(call_names(), (std::vector<std::string>{"create", "place", "show"}));
    // The window is created at the fitted corner already, not at the raw 900, -30, and the placing
    // call repeats the same rectangle.
    EXPECT_EQ(QRect(calls[0].x, calls[0].y, calls[0].width, calls[0].height), QRect(at, QSize(300, 100)));
    EXPECT_EQ(calls[1].window, calls[0].window);
    EXPECT_EQ(QRect(calls[1].x, calls[1].y, calls[1].width, calls[1].height), QRect(at, QSize(300, 100)));
    // The window receives the animation's handle, through which it can ask for the current
    // picture.
    EXPECT_EQ(calls[2].handle, g_flic_handle);
    EXPECT_EQ(g_flic_window, calls[0].window);
    EXPECT_TRUE(timer_egi().isActive());
    EXPECT_EQ(timer_egi().interval(), 100);

    // Called directly, so the outcome does not depend on when the timer fires.
    poll_flic();
    EXPECT_GT(g_flic_handle, 0) << "a second-long first frame is still playing";
}

TEST_F(flic_calls, starting_one_while_another_plays_closes_the_first) {
    const QString file = animation(QStringLiteral("a.flc"), 40, 20, 2, 1000);
    play_flic(10, 10, file);
    const int32_t first = g_flic_handle;
    // Both globals are overwritten by the second play_flic, so the first pair is copied now.
    const intptr_t first_window = g_flic_window;
    ASSERT_GT(first, 0);
    calls.clear();
    play_flic(20, 20, file);
    // The old animation is gone completely before the new window is created, and its timer stops
    // before its window is destroyed.
    ASSERT_EQ(call_names(), (std::vector<std::string>{"timer off", "destroy", "create", "place", "show"}));
    EXPECT_EQ(calls[1].window, first_window);
    // A closed handle answers 0 for its width, which is how the release shows from outside.
    EXPECT_EQ(flic_get_param(first, FLIC_PARAM_WIDTH), 0) << "the first animation is released";
    EXPECT_GT(g_flic_handle, 0);
    EXPECT_NE(g_flic_handle, first);
    EXPECT_TRUE(timer_egi().isActive());
}

TEST_F(flic_calls, close_without_an_animation_does_nothing) {
    // Started by hand so that an unwanted stop would be noticed. The event loop does not run here,
    // so it can't fire.
    timer_egi().start();
    close_flic();
    EXPECT_TRUE(calls.empty()) << "not even the timer is switched";
    EXPECT_TRUE(timer_egi().isActive());
    EXPECT_EQ(g_flic_handle, 0);
    poll_flic();
    EXPECT_TRUE(calls.empty());
}

TEST_F(flic_calls, missing_and_broken_files_show_nothing) {
    // No file, an empty file, 500 bytes that are not an animation, and a folder, which exists but
    // can't be read as a file.
    const QString files[] = {
        dir.filePath(QStringLiteral("missing.flc")),
        flic_files::save(dir, QStringLiteral("empty.flc"), {}),
        flic_files::save(dir, QStringLiteral("junk.flc"), std::vector<uint8_t>(500, 0x5A)),
        dir.path(),
    };
    for (const QString& f : files) {
        play_flic(0, 0, f);
        EXPECT_EQ(g_flic_handle, 0) << f.toStdString();
        // The list is never cleared in this loop, so it also proves that no earlier file had asked
        // for a window.
        EXPECT_TRUE(calls.empty()) << f.toStdString();
        EXPECT_FALSE(timer_egi().isActive()) << f.toStdString();
    }
}

// Quitting and a new game close the animation with a plain call.
TEST_F(flic_calls, close_flic_closes_the_animation) {
    play_flic(0, 0, animation(QStringLiteral("a.flc"), 40, 20, 2, 1000));
    ASSERT_GT(g_flic_handle, 0);
    close_flic();
    EXPECT_EQ(g_flic_handle, 0);
    EXPECT_FALSE(timer_egi().isActive());
}

// The file can be read, so the playing animation is closed first; the new one then fails to open.
TEST_F(flic_calls, a_broken_file_after_a_playing_one_leaves_nothing_open) {
    play_flic(0, 0, animation(QStringLiteral("a.flc"), 40, 20, 2, 1000));
    const int32_t first = g_flic_handle;
    ASSERT_GT(first, 0);
    // Drops the calls of the first start, so the list below holds just what the broken file
    // causes.
    calls.clear();
    play_flic(0, 0, flic_files::save(dir, QStringLiteral("junk.flc"), std::vector<uint8_t>(500, 0x5A)));
    EXPECT_EQ(g_flic_handle, 0);
    EXPECT_EQ(flic_get_param(first, FLIC_PARAM_WIDTH), 0);
    // No "create" follows: the new file fails before a window is asked for.
    EXPECT_EQ(call_names(), (std::vector<std::string>{"timer off", "destroy"}));
    EXPECT_FALSE(timer_egi().isActive());
}

TEST_F(flic_calls, the_game_path_with_backslashes_and_other_letter_case_is_found) {
    // Saving does not create folders, so egi has to be there first.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("egi")));
    animation(QStringLiteral("egi/ratte2.flc"), 40, 20, 2, 1000);
    // The file is stored as egi/ratte2.flc. On a file system that tells letter case apart, this
    // spelling matches only if play_flic resolves the name itself.
    play_flic(0, 0, dir.path() + QStringLiteral("\\EGI\\Ratte2.flc"));
    EXPECT_GT(g_flic_handle, 0);
}

TEST_F(flic_calls, the_timer_closes_the_animation_once_it_has_finished) {
    const QString file = animation(QStringLiteral("short.flc"), 40, 20, 2, 30);
    // Started before play_flic, so the measured time can't come out shorter than the playing time:
    // two frames of 30 ms make the 60 checked below.
    QElapsedTimer t;
    t.start();
    play_flic(0, 0, file);
    ASSERT_GT(g_flic_handle, 0);
    // Read while the animation still plays, as the number is needed after the close.
    const intptr_t window = g_flic_window;
    ASSERT_TRUE(run_until([] { return g_flic_handle == 0; }, 5000)) << "Timer_egi closes it";
    EXPECT_GE(t.elapsed(), 60) << "not before both frames had their time";
    EXPECT_FALSE(timer_egi().isActive());
    // Guards the index below: with fewer than two calls, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].what, "timer off");
    EXPECT_EQ(calls.back().what, "destroy");
    EXPECT_EQ(calls.back().window, window);
}

// The real window: frameless, above the others, where play_flic put it, showing the frames in turn.
TEST(flic_window, shows_the_frames_on_top_and_goes_with_close) {
    // This test stands outside the fixture, so it saves and restores the shared hook table itself.
    const flic_window_hooks saved = flic_window_hooks_table();
    install_flic_window_hooks();
    QTemporaryDir dir;
    const flc::animation a = flic_files::plain_frames(60, 40, 2, 300);
    play_flic(10, 20, flic_files::save(dir, QStringLiteral("two.flc"), flc::write(a)));
    // With Timer_egi off, the change to the second frame has to come from the window's own side,
    // and nothing closes the animation early.
    timer_egi().stop(); // this test ends the animation itself
    ASSERT_GT(g_flic_handle, 0);
    flic_window* w = find_flic_window(g_flic_window);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->geometry(), QRect(10, 20, 60, 40));

    // Samples the middle of the 60 x 40 window. One pixel is enough, as each frame has a single
    // colour, and the mask drops the alpha byte.
    auto shown = [w] { return w->grab().toImage().pixel(30, 20) & 0xFFFFFF; };
    EXPECT_EQ(shown(), flic_files::colour_at(a, 0, 0, 0) & 0xFFFFFF);
    const QRgb second = flic_files::colour_at(a, 1, 0, 0) & 0xFFFFFF;
    EXPECT_TRUE(run_until([&] { return shown() == second; }, 3000)) << "the second frame follows";

    // After the close the lookup goes by number; the pointer w must not be used again, since its
    // window may be gone.
    const intptr_t window = g_flic_window;
    close_flic();
    EXPECT_EQ(find_flic_window(window), nullptr);
    flic_window_hooks_table() = saved;
}

// Animations by handle, each with its playback clock; windows through the widget half's hooks.
#include "platform/flic_player.h"

#include <QElapsedTimer>

#include <map>
#include <memory>

// Plays animations by handle, decoding only when somebody asks. A flic_playback holds the frame
// shown and the one after it, because the start time of the next frame decides when to move on.
// flic_play() starts the handle's clock; flic_get_param() and flic_current_frame() first bring the
// playback up to that clock, then answer. Window calls pass through a shared table of hooks and do
// nothing when the hook is unset.
bool flic_playback::open(const QString& path) {
    if (!decoder_.open(path) || !decoder_.read_frame(shown_))
        return false;
    number_ = 1;
    has_next_ = decoder_.read_frame(next_);
    return true;
}

void flic_playback::advance_to(int64_t elapsed_ms) {
    if (number_ == 0)
        return;
    // With starts at 0, 67 and 133 ms, an elapsed time of 140 passes over the second frame and
    // shows the third. Each frame is still decoded; the playback only goes forward.
    while (has_next_ && next_.start_ms <= elapsed_ms) {
        shown_ = std::move(next_);
        ++number_;
        has_next_ = decoder_.read_frame(next_);
    }
    // A last frame starting at 133 ms and lasting 67 finishes at 200; it stays in `shown_` after
    // that.
    if (!has_next_ && elapsed_ms >= shown_.start_ms + shown_.duration_ms)
        finished_ = true;
}

namespace {

struct open_animation {
    flic_playback playback;
    QElapsedTimer clock; // started by flic_play
};

std::map<int32_t, std::unique_ptr<open_animation>>& animations() {
    static std::map<int32_t, std::unique_ptr<open_animation>> all;
    return all;
}

open_animation* find(int32_t handle) {
    const auto it = animations().find(handle);
    return it == animations().end() ? nullptr : it->second.get();
}

// Brings a playing animation up to its clock; one not yet played stays on its first frame.
void catch_up(open_animation& a) {
    if (a.clock.isValid())
        a.playback.advance_to(a.clock.elapsed());
}

int32_t next_handle() {
    static int32_t last = 0;
    // After INT32_MAX the count goes on from 1, so 0 and negative numbers are not given out;
    // numbers still in the map are skipped.
    do
        last = last == INT32_MAX ? 1 : last + 1;
    while (find(last));
    return last;
}

} // namespace

int32_t flic_open(const QString& path) {
    auto a = std::make_unique<open_animation>();
    if (!a->playback.open(path))
        return 0;
    // The number is drawn after the file has opened, so a refused file uses up none.
    const int32_t handle = next_handle();
    animations()[handle] = std::move(a);
    return handle;
}

int32_t flic_get_param(int32_t handle, int32_t param) {
    open_animation* a = find(handle);
    if (!a)
        return 0;
    catch_up(*a);
    switch (param) {
    case FLIC_PARAM_WIDTH: return a->playback.width();
    case FLIC_PARAM_HEIGHT: return a->playback.height();
    case FLIC_PARAM_FRAME: return a->playback.frame_number();
    case FLIC_PARAM_FINISHED: return a->playback.finished() ? 1 : 0;
    default: return 0;
    }
}

void flic_play(int32_t handle, intptr_t window) {
    open_animation* a = find(handle);
    if (!a)
        return;
    // The clock starts even without a window or a hook, and before show() runs, so a frame asked
    // for by the hook is already timed.
    a->clock.start();
    const auto& show = flic_window_hooks_table().show;
    if (window != 0 && show)
        show(window, handle);
}

QImage flic_current_frame(int32_t handle) {
    open_animation* a = find(handle);
    if (!a)
        return {};
    catch_up(*a);
    // The returned QImage shares its pixels by reference count and stays valid when the playback
    // moves on or is closed.
    return a->playback.frame();
}

void flic_close(int32_t handle) { animations().erase(handle); }

flic_window_hooks& flic_window_hooks_table() {
    static flic_window_hooks hooks;
    return hooks;
}

intptr_t flic_create_window(int32_t x, int32_t y, int32_t width, int32_t height) {
    const auto& create = flic_window_hooks_table().create;
    return create ? create(x, y, width, height) : 0;
}

void flic_place_topmost(intptr_t window, int32_t x, int32_t y, int32_t width, int32_t height) {
    const auto& place = flic_window_hooks_table().place_topmost;
    if (window != 0 && place)
        place(window, x, y, width, height);
}

void flic_destroy_window(intptr_t window) {
    const auto& destroy = flic_window_hooks_table().destroy;
    if (window != 0 && destroy)
        destroy(window);
}

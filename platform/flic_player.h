// The animation player the game calls by role: open a FLIC file, ask its size and state, play it in a window, close it.
#pragma once

#include "platform/flic_decoder.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

// Parameter numbers of flic_get_param.
constexpr int32_t FLIC_PARAM_WIDTH = 1;    // pixels
constexpr int32_t FLIC_PARAM_HEIGHT = 2;   // pixels
constexpr int32_t FLIC_PARAM_FRAME = 4;    // number of the frame shown, from 1
constexpr int32_t FLIC_PARAM_FINISHED = 12; // 1 once the last frame has had its time

// One run of an animation against its own clock: frames are decoded as they fall due.
class flic_playback {
public:
    // Reads the header and the first frame; a file without one is refused. Called once.
    bool open(const QString& path);
    int width() const { return decoder_.width(); }
    int height() const { return decoder_.height(); }

    // Moves on to the frame due `elapsed_ms` after the start (frames in between are passed over).
    void advance_to(int64_t elapsed_ms);
    const QImage& frame() const { return shown_.image; }
    int frame_number() const { return number_; }
    bool finished() const { return finished_; }

private:
    flic_decoder decoder_;
    flic_frame shown_;
    flic_frame next_;
    bool has_next_ = false;
    bool finished_ = false;
    int number_ = 0;
};

// Animations by handle. Handles are positive; 0 means none.
int32_t flic_open(const QString& path);                 // 0 when the file is no readable animation
int32_t flic_get_param(int32_t handle, int32_t param);  // 0 for an unknown handle or parameter
void flic_play(int32_t handle, intptr_t window);        // starts its clock and shows it in the window (0: none)
QImage flic_current_frame(int32_t handle);              // the frame due now; null for an unknown handle
void flic_close(int32_t handle);

// The animation's window, made by the widget half (platform/widgets/flic_window). Unset hooks make
// no window: the animation then runs against its clock unseen.
struct flic_window_hooks {
    std::function<intptr_t(int32_t x, int32_t y, int32_t width, int32_t height)> create; // id, 0 when none
    std::function<void(intptr_t window, int32_t x, int32_t y, int32_t width, int32_t height)> place_topmost;
    std::function<void(intptr_t window, int32_t handle)> show;
    std::function<void(intptr_t window)> destroy;
};
flic_window_hooks& flic_window_hooks_table();

intptr_t flic_create_window(int32_t x, int32_t y, int32_t width, int32_t height);
void flic_place_topmost(intptr_t window, int32_t x, int32_t y, int32_t width, int32_t height);
void flic_destroy_window(intptr_t window);

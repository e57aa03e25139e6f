// A picture buffer control without a window, filled with one colour: for drawing code in tests and benchmarks.
#pragma once

#include "platform/colour.h"
#include "platform/picbuf.h"
#include "platform/picbuf_control.h"

#include <cstdint>

class blank_control : public picbuf_control {
public:
    // `twips_per_pixel` gives the control's size in twips, as the screens' controls report it.
    blank_control(int32_t width, int32_t height, game_colour colour, int32_t twips_per_pixel = 15)
        : width_(width * twips_per_pixel), height_(height * twips_per_pixel) {
        buffer_.create_blank(width, height, colour);
    }
    picbuf& buffer() override { return buffer_; }
    int32_t control_width() const override { return width_; }
    int32_t control_height() const override { return height_; }
    bool control_visible() const override { return true; }

private:
    picbuf buffer_;
    int32_t width_, height_;
};

// A picture buffer as a control on a form: its buffer, its size in screen units and whether it is shown.
#pragma once

#include "platform/picbuf.h"

#include <cstdint>

// What the engine's drawing routines need of a screen's picture buffer beyond the picture itself.
// picbuf_widget (platform/widgets) is the control the screens use; tests may stand in their own.
class picbuf_control {
public:
    virtual ~picbuf_control() = default;

    virtual picbuf& buffer() = 0;
    virtual int32_t control_width() const = 0;  ///< Width, screen units (twips)
    virtual int32_t control_height() const = 0; ///< Height, screen units (twips)
    virtual bool control_visible() const = 0;   ///< shown on the screen
};

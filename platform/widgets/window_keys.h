// Who has the keyboard on the window system: one of the program's own windows, another program's, or no window.
#pragma once

enum class keys_holder {
    unknown, ///< the window system tells no program about others' windows (offscreen, Wayland)
    nobody,  ///< no window has the keys: a key goes nowhere
    ours,    ///< one of this program's windows
    other,   ///< another program's window (or the window manager's own)
};

// Asked of the X server itself, not of Qt: Qt tells only of this program's windows, and not of a focus that the
// pointer decides (focus on the root window or following the pointer, as a window manager may leave it).
keys_holder keys_holder_now();

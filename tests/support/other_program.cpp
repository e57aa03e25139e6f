// Another X client's window, made with a connection of its own.
#include "tests/support/other_program.h"

#include <QWindow>

#include <QElapsedTimer>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Viewable means that the window and all its ancestors are mapped, so a window manager's frame
// must be up too. A failed request gives a null reply, which counts as not shown.
bool viewable(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool shown = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return shown;
}

} // namespace

// Without a display or a working connection it returns early, before any window is made. Otherwise
// it returns once the window is viewable, or after about five seconds of waiting.
other_program_window::other_program_window(const QRect& where) : where_(where) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    c_ = xcb_connect(nullptr, nullptr);
    if (!c_ || xcb_connection_has_error(c_))
        return;
    // The first screen of the server's list, whichever one DISPLAY names.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = screen->root;
    window_ = xcb_generate_id(c_);
    const uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, int16_t(where.x()), int16_t(where.y()),
                      uint16_t(where.width()), uint16_t(where.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const char title[] = "other program";
    // The length leaves out the closing zero: 13 characters.
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(sizeof title - 1), title);
    // It takes keyboard input, and asks for its place (twm honours it with UsePPosition).
    const uint32_t hints[9] = {1 /* InputHint */, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    uint32_t size_hints[18] = {};
    size_hints[0] = 1 | 4; // USPosition | PPosition
    size_hints[1] = uint32_t(where.x());
    size_hints[2] = uint32_t(where.y());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        18, size_hints);
    xcb_map_window(c_, window_);
    xcb_flush(c_);
    QElapsedTimer waited;
    waited.start();
    // Waiting through QTest keeps this program's own events running while the window manager maps
    // the window.
    while (!viewable(c_, window_) && waited.elapsed() < 5000)
        QTest::qWait(20);
    // Where the window manager put it, frame and all.
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window_, root_, 0, 0), nullptr);
    // The window's own origin in root coordinates replaces the place asked for; the size stays.
    // point_into and has_keys reckon with this rectangle, so it must match the screen.
    if (at)
        where_.moveTo(at->dst_x, at->dst_y);
    std::free(at);
}

// Closing the connection also makes the server destroy the window. A connection that failed still
// has to be disconnected, hence the test of the pointer alone.
other_program_window::~other_program_window() {
    if (c_)
        xcb_disconnect(c_);
}

void other_program_window::point_into() {
    if (!exists())
        return;
    // Through the window's edge onto its middle, as a hand moves it: the window manager sees it come in.
    const QPoint at = where_.center();
    // Two pixels inside the left edge first, then the middle. The flush and the pause keep the two
    // warps apart, so that the pointer is seen at both points.
    xcb_warp_pointer(c_, XCB_NONE, root_, 0, 0, 0, 0, int16_t(where_.left() + 2), int16_t(at.y()));
    xcb_flush(c_);
    QTest::qWait(20);
    xcb_warp_pointer(c_, XCB_NONE, root_, 0, 0, 0, 0, int16_t(at.x()), int16_t(at.y()));
    xcb_flush(c_);
}

void other_program_window::take_keys() {
    if (!exists())
        return;
    // Should the window vanish, the focus falls back to following the pointer. The current time
    // keeps the server from dropping the request as older than the last focus change.
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window_, XCB_CURRENT_TIME);
    xcb_flush(c_);
}

void other_program_window::give_keys_to(const QWindow& window) {
    if (!exists())
        return;
    // Window ids hold for the whole server, so this connection can name a window that Qt made on
    // its own.
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(window.winId()), XCB_CURRENT_TIME);
    xcb_flush(c_);
}

void other_program_window::keys_follow_pointer() {
    if (!exists())
        return;
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
    xcb_flush(c_);
}

void other_program_window::put_keys_on_no_window() {
    if (!exists())
        return;
    // With the focus on none, the server discards keys until a focus is set again.
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_flush(c_);
}

// Asks the server rather than remembering the calls above, so a focus moved by the window manager
// or another client counts too.
bool other_program_window::has_keys() const {
    if (!exists())
        return false;
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    bool ours = false;
    if (focus) {
        xcb_window_t w = focus->focus;
        // Here the keys go by the pointer, so its place decides. The bounds are inclusive because
        // QRect's right is left plus width minus one: left 10, width 100 covers 10 to 109.
        if (w == XCB_INPUT_FOCUS_POINTER_ROOT || w == root_) {
            xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, window_), nullptr);
            ours = p && p->same_screen && p->root_x >= where_.left() && p->root_x <= where_.right() &&
                   p->root_y >= where_.top() && p->root_y <= where_.bottom();
            std::free(p);
        } else {
            ours = w == window_;
        }
    }
    std::free(focus);
    return ours;
}

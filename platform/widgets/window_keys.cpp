// The X server's input focus, read directly: whose window a key pressed now would go to.
#include "platform/widgets/window_keys.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct free_reply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using reply_ptr = std::unique_ptr<Reply, free_reply>;

// The window's ancestor that is a child of the root: the frame a window manager put round a program's window, or
// the window itself where none did. XCB_NONE when the server no longer knows the window.
xcb_window_t top_of(xcb_connection_t* c, xcb_window_t root, xcb_window_t w) {
    for (int depth = 0; w != XCB_NONE && depth < 64; ++depth) {
        const reply_ptr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!tree)
            return XCB_NONE;
        if (tree->parent == root || tree->parent == XCB_NONE)
            return w;
        w = tree->parent;
    }
    return XCB_NONE;
}

} // namespace

keys_holder keys_holder_now() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return keys_holder::unknown;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return keys_holder::unknown;
    const xcb_window_t root = screen->root;
    const reply_ptr<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!focus)
        return keys_holder::unknown;
    xcb_window_t top = XCB_NONE;
    if (focus->focus == XCB_NONE)
        return keys_holder::nobody;
    if (focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == root) {
        // Keys go to the window under the pointer.
        const reply_ptr<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
        if (!pointer || pointer->child == XCB_NONE)
            return keys_holder::nobody;
        top = pointer->child;
    } else {
        top = top_of(c, root, focus->focus);
        if (top == XCB_NONE)
            return keys_holder::nobody;
    }
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && w->isVisible() && top_of(c, root, xcb_window_t(w->winId())) == top)
            return keys_holder::ours;
    return keys_holder::other;
}

// A window of another program on the test's X server: a connection of its own, so that the X server and the window
// manager take it for another client, as a terminal beside the game would be.
#pragma once

#include <QRect>

#include <cstdint>

struct xcb_connection_t;

class other_program_window {
public:
    // Maps a plain window at `where` (screen pixels) and waits until the window manager has shown it. Without an X
    // server (offscreen) there is none: exists() is false.
    explicit other_program_window(const QRect& where);
    ~other_program_window();
    other_program_window(const other_program_window&) = delete;
    other_program_window& operator=(const other_program_window&) = delete;

    bool exists() const { return window_ != 0; }
    // The player moves the pointer into it: where the focus follows the pointer (twm), the window manager gives it
    // the keys.
    void point_into();
    // It takes the keys itself, the pointer staying where it is: as a desktop whose keys go to the window clicked
    // gives them, or a program the player picked from a task bar.
    void take_keys();
    // The keys go with the pointer, which lies on this window: the X server's focus on PointerRoot, as a desktop
    // without a window manager, or one whose focus follows the pointer, may leave it.
    void keys_follow_pointer();
    // As a window manager does with the keys of a window it deals with: the keys go to no window, at the X server's
    // time now, later than any the game has seen, so that a request of the game's made with its own older time
    // goes unheard.
    void put_keys_on_no_window();
    // As a window manager hands the keys to a window the player turns to (Alt-Tab, a task bar's click, the pointer
    // where the focus follows it): `window` gets them, at the X server's time now, later than any the game has seen.
    void give_keys_to(const class QWindow& window);
    // The X server gives a key pressed now to this window.
    bool has_keys() const;
    QPoint centre() const { return where_.center(); }

private:
    xcb_connection_t* c_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t root_ = 0;
    QRect where_;
};

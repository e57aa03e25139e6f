// Every game form takes the size the window mode gives (g_form_width, g_form_height), frame included.
#pragma once

#include <QPointer>

class QCloseEvent;
class QColor;
class QWidget;

// Queries

// The height of the form's frame (title bar and borders) in pixels; 0 while the window has none yet.
int frame_height_px(const QWidget* form);
// True once the game runs full screen: forms then have no frame and cover the screen.
bool full_screen_forms();

// Operations

// Gives the form its game size: the outer width g_form_width and the outer height g_form_height (screen units
// turned into pixels), so that in a window the inner area is the play area's 800 x 600 pixels. The form then
// takes no click for a moment after it appears (fresh_clicks.h). That size is also the smallest the form can be
// made.
void size_game_form(QWidget* form);
// From now on every form sized with size_game_form is frameless and asks the window system for its full-screen
// state; where the window manager frames it all the same, the game is fitted into what the frame leaves of the
// screen once the frame is known.
void set_full_screen_forms(bool on);
// Moves the form to where the main screen stands, for the screens that take its place; nothing without one.
void move_to_main_screen(QWidget* form);
// A screen that takes the main screen's place, as it loads: its back colour, the game title as caption, the
// game size and the main screen's place.
void load_screen_form(QWidget* form, const QColor& back);

// Screens kept for the whole run

// Where the one form of its class is kept once made; empty before (and after a test deleted it).
template <typename Form> QPointer<Form>& kept_form_slot() {
    static QPointer<Form> form;
    return form;
}
// The one form of its class, made (and loaded) on first use.
template <typename Form> Form& kept_form() {
    QPointer<Form>& form = kept_form_slot<Form>();
    if (!form)
        form = new Form;
    return *form;
}
// Shows the form on top and gives it the keys for the activation that follows: a showing by code is a real one,
// so a box closed earlier over another screen does not make it skip its set-up.
void present_form(QWidget& form);
// A form that runs on its own timer: while it is shown, every wait of the game waits for events instead of
// sleeping, so the form keeps its own frame rate whoever waits for its end.
void run_on_own_timer(QWidget& form);
// What a button or the engine's hook does: the kept form shown on top and activated.
template <typename Form> void open_kept_form() {
    Form& form = kept_form<Form>();
    present_form(form);
    form.Form_Activate();
}
// Closing a game window runs the quit routine; the window stays when the player does not quit.
void close_game_form(QCloseEvent* event);

// What has just appeared under the pointer takes no click and no key for a moment: a click or key meant for what
// was there a moment earlier (the screen below, the panel a button just closed, the main screen under a box) must
// not press whatever now lies under the pointer or has the focus. A key reaches a button only once the player chose
// it.
#pragma once

class QLineEdit;
class QWidget;

// A slow hand's double click takes longer than the desktop's double-click interval: its second press, still where
// the first one changed the screen, counts as one of the pair for this much longer, and never for less than
// GAME_FRESH_CLICK_MIN_MS.
constexpr int GAME_FRESH_CLICK_MARGIN_MS = 200;
constexpr int GAME_FRESH_CLICK_MIN_MS = 600;

// A button that came up where the player had just pressed one, or that costs money or turns a page wherever it
// came from (an order cancelled for a fee, a page of the wizard), waits at least this long: a slow hand's double
// click, whose first press brought the button up under the pointer, must not press it.
constexpr int GAME_FRESH_WEIGHTY_CLICK_MS = 1000;

// The game's moment: the desktop's double-click interval and the margin, at least GAME_FRESH_CLICK_MIN_MS.
int game_fresh_click_ms();
// How long something new ignores the mouse buttons and the keys, in milliseconds: the game's moment unless set.
int fresh_click_ms();
// Sets that time (0: clicks and keys count at once).
void set_fresh_click_ms(int ms);

// Installs the one rule for the whole program (once is enough; every game form gets it with its size) and marks
// the form as a game form:
// - every window (game form, box) ignores presses, double clicks, keys and their releases during fresh_click_ms()
//   after each showing, and after each note_form_appeared;
// - inside a game form, the place where a panel of controls or a button was shown or hidden ignores presses and
//   double clicks for as long, and keys while the focus lies there; so does a button whose caption changed, and
//   a picture with hot spots (see mark_hot_spot_picture) given a new picture;
// - a button or hot spot whose click changed anything in its form (a page turned, a panel swapped) means
//   something else from then on: it too ignores presses and double clicks for as long, so a double click on it
//   acts once.
// A press counts as meant for what was there only while the pointer stands where it stood when the place changed
// (within the desktop's double-click distance) and has not left it since: a press after the pointer moved is aimed
// at what the player sees.
// A button or hot spot that a click on a button or hot spot brought up in that one's place, the pointer resting
// there (a page turned, a panel swapped, a box or screen opened over it, the button's own caption changed), takes
// no press for at least GAME_FRESH_WEIGHTY_CLICK_MS: a slow hand's second press, meant for the button it pressed,
// must not spend money, send a ship or turn a page. What comes up otherwise keeps the game's moment.
// The moment counts from when the change is drawn on the screen, not from when it was made: what the player did
// while the machine was still busy with it never lands on it, wherever the pointer went.
// A button takes the keyboard focus only from the player's click on it or the Tab key: not when its window comes
// to the front, nor when the focus moves on from a control hidden or turned off; and it keeps it only until a panel
// or button of its form is shown or hidden. The window itself keeps the keys then, so its own keys (Escape, Enter)
// act and Space presses nothing.
void guard_fresh_clicks(QWidget* form);
// A page or box whose purpose is typing opens with the keys in `box` (shown already), its text selected so that
// the typing replaces it; from then on the box takes the typing at once, however new the page, since a letter or
// blank typed there presses nothing. A button clicked on the page before never keeps the keys once a panel or
// button of its form is shown or hidden (a page turned): the form takes them back.
void give_typing_focus(QLineEdit* box);
// A further box of such a page, reached with Tab: it takes the typing at once as well.
void take_typing_at_once(QLineEdit* box);
// The form came to the front without a showing of its own (raised while already shown).
void note_form_appeared(QWidget* form);
// The game form that came to the front last (shown, or raised as above), while it is still shown; nullptr once it
// is hidden. The window system may still give its keys to the window that was there before.
QWidget* front_form();

// A press on `place` (a button, or the lit picture of a hot spot) costs money or turns a page: what appeared there
// under a resting pointer takes no press for at least GAME_FRESH_WEIGHTY_CLICK_MS (never less than fresh_click_ms(),
// nothing while clicks count at once). A press after the pointer moved still counts at once.
void guard_longer(QWidget* place);

// A picture the form tests its hot spots on: loading another picture into it changes what a click there does.
void mark_hot_spot_picture(QWidget* picture);
// A picture was loaded into the control (the kit's picture loaders call this).
void note_picture_loaded(QWidget* control);

// While one lives, a click on `place` (a hot spot's lit picture) is being handled: what the handler changes in
// the form changes what the place does next. Buttons are followed without it.
class fresh_click_place {
public:
    explicit fresh_click_place(QWidget* place);
    ~fresh_click_place();
    fresh_click_place(const fresh_click_place&) = delete;
    fresh_click_place& operator=(const fresh_click_place&) = delete;

private:
    QWidget* place_;
};

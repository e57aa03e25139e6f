// A screen that has just appeared takes no click: a click aimed at the screen below it, a moment earlier, must not
// press whatever button of the new screen now lies under the pointer.
#pragma once

class QWidget;

// How long a game form ignores the mouse buttons after it appears, in milliseconds.
int fresh_click_ms();
// Sets that time (0: clicks count at once).
void set_fresh_click_ms(int ms);

// The form ignores presses, double clicks and their releases during fresh_click_ms() after each showing, and
// after each note_form_appeared. Once per form; every game form gets it with its size.
void guard_fresh_clicks(QWidget* form);
// The form came to the front without a showing of its own (raised while already shown).
void note_form_appeared(QWidget* form);

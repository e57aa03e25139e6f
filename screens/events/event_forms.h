// What the storm dialog, the event popup and the sinking screen share: their form, their text, their looping media.
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>

class QAbstractButton;
class QCloseEvent;
class QLabel;
class QWidget;
class mci_player;

// Loading: the background RGB(69, 68, 76), the game title, the game form's size, the main screen's place
// (load_screen_form; move_to_main_screen of screens/kit/form_size.h moves it there again). A screen with one
// answer (`answer`, its OK) takes it from the keys a message box closes with, Return, Enter and Escape, wherever
// its focus lies; a screen that asks a question (nullptr) takes no answer from them, as the question box does not.
void load_event_form(QWidget* form, QAbstractButton* answer);
// Kept for the run, opened and closed as every game screen: kept_form, open_kept_form and close_game_form of
// core/widgets/form_size.h.
// The picture control of a form's background, and the label of its text (light text of `pixels`, word wrapped).
QLabel* make_picture_control(QWidget* form, const char* name);
QLabel* make_text_label(QWidget* form, const char* name, int pixels);
// A text of CR LF lines as a label shows it.
QString label_text(const QString& game_text);

// Looping media: the control gets its display window (or none), notice on, sharing off and the device type;
// a file still open is closed first; then the file, "Open", one pass of the event loop, "Play" (the kit's
// play_media_file: "Close" instead when the screen was left during that pass).
void play_looping(mci_player& control, QWidget* display, const QString& device_type, const QString& path);
// The completion notice: a film or sound that played to its end starts again from the beginning.
void loop_at_end(mci_player& control, int16_t notify_code);
// The full path of a film or sound of the anim2021 folder.
QString media_path(const QString& name, const char* extension);

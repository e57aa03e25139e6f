// Small helpers the new-game forms share: places from layout tables, colours, captions, the busy pointer.
#pragma once

#include "platform/event_loop.h"
#include "screenkit/screen_layout.h"
#include "screens/kit/named_control.h"

#include <QColor>
#include <QString>

#include <cstdint>

class QWidget;

constexpr QColor FORM_BACK(69, 68, 76);    // every new-game form
constexpr QColor FRAME_BACK(241, 241, 242); // their frames, option buttons and check boxes

// A control of the form, named as the game names it ("Option1(3)").
template <typename Control> Control* make_control(QWidget* parent, const QString& name) {
    return kit_controls::make<Control>(parent, name);
}
template <typename Control> Control* make_control(QWidget* parent, const char* name) {
    return make_control<Control>(parent, QString::fromLatin1(name));
}

// place_control_inner with a table row, for a control inside a frame.
void place_inner(QWidget* control, const control_rect& r);
// A frame placed at (x, y) keeping the size it was designed with, given in twips.
void place_frame(QWidget* frame, int16_t x, int16_t y, int32_t width_twips, int32_t height_twips);
void set_back_colour(QWidget* w, const QColor& back);
// The forms' small sans-serif type, sized for the places the game gives its controls.
void use_form_font(QWidget* form);
// A control's caption: the text of a button, label or line, the title of a frame.
void set_caption(QWidget* control, const QString& text);
// The language text of `key` as the caption.
void set_caption_key(QWidget* control, const char* key);


// What the harbour entry and exit screens share: the controls of their first view, their text labels and the
// hooks they install.
#pragma once

#include "screenkit/screen_layout.h"

#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class picbuf_widget;

// The controls both screens show before anything else: background, text, the harbour's map, the two buttons.
struct tug_controls {
    QLabel* Image_main = nullptr;
    QLabel* Label_info = nullptr;          ///< ship, harbour and tug fee
    picbuf_widget* Picbuf1 = nullptr;      ///< the harbour's map
    QPushButton* Command_manual = nullptr; ///< steering by hand
    QPushButton* Command_schlepper = nullptr; ///< the tug
    QPushButton* Command_wait = nullptr;      ///< shown only while the tugs strike
};

// A label of the screens' Arial type, dark on the pictures' paper, text from the top left.
QLabel* info_label(QWidget* parent, const char* name);
// The first view's controls made on `form`, the background lowest.
void make_tug_controls(QWidget* form, tug_controls& c);
// Placed on the logical grid as both screens place them.
void place_tug_controls(const tug_controls& c);
// The activation's first steps: the form at the main screen's place, `background` (after g_app_path) shown,
// the buttons' captions.
void show_tug_controls(QWidget* form, const tug_controls& c, const QString& background);
// The strike's message tells the player to wait for a better day: the way to do it is shown with it.
void show_wait_button(const tug_controls& c, bool strike);
// Fills g_hooks.entry and g_hooks.exit: the screens opened for the day step and hidden when it goes on.
void install_entry_exit_hooks();

// Boxes where the player types a name that travels into save games and network lines.
#pragma once

#include <QString>

class QLineEdit;

// The box takes no control characters (line breaks, tabs, line and paragraph separators, typed or pasted): they would
// break the lines a name is written into and show as nothing on the screens.
void refuse_control_characters(QLineEdit* box);
// The text a paste or a key would have made of the box's text, had the box not refused it for its control characters,
// when nothing changed the box since; empty otherwise. Taking it forgets it: the player is told once.
QString take_refused_entry(QLineEdit* box);

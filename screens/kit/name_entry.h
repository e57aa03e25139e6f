// Boxes where the player types a name that travels into save games and network lines.
#pragma once

class QLineEdit;

// The box takes no control characters (line breaks, tabs, line and paragraph separators, typed or pasted): they would
// break the lines a name is written into and show as nothing on the screens.
void refuse_control_characters(QLineEdit* box);

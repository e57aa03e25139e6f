// The storm dialog's sound: wind, breaking seas and a far thunder, synthesised as 16-bit mono PCM.
#pragma once

#include <QString>

// Writes the storm sound (4 s, made to loop) as a WAVE file; false when it cannot be written.
bool write_storm_sound(const QString& path);

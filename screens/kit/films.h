// The game's looping films on its screens: a film of anim2021 started in a display window and kept going.
#pragma once

#include <QString>

#include <cstdint>

class QWidget;
class mci_player;

// Opens and plays the file at `path` (a game path) in `display` with that device type ("AVIVideo" or
// "WaveAudio"), the control reporting its end; a file already open in the control is closed first. One yield
// between opening and playing; a control whose screen was hidden meanwhile is closed instead of played.
void play_media_file(mci_player& player, QWidget* display, const QString& device_type, const QString& path);
// Plays anim2021\<name>.avi of the data folder in `display` with the device type "AVIVideo", the control
// reporting a film's end; a film already open in the control is closed first. One yield between opening
// and playing.
void play_film(mci_player& player, QWidget* display, const QString& name);
// The control's completion notice of a looping film: a film that played to its end starts again from its
// first frame; any other notice changes nothing.
void loop_film(mci_player& player, int16_t notify_code);

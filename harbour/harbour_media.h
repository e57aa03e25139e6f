// The harbour's sound, film and photographs in the window of the wall: which files are played and shown.
#pragma once

#include <QString>

#include <cstdint>

constexpr int MOST_HARBOUR_PHOTOGRAPHS = 51;
constexpr double OWN_FILM_SKIP_ABOVE = 0.05; ///< harbours 2 and 4 show their own film only up to this number 7
constexpr double FILM_B_ABOVE = 0.5;         ///< the general film's b variant above this number 9

// What the wall's window shows and plays for a harbour, as game paths (g_app_path and the file's text);
// empty where nothing is present. At most one of film and photo.
struct harbour_media {
    QString sound;
    QString film;       ///< the harbour's own film or a general one
    bool own_film = false;
    QString photo;
};

// A file counts as present when it opens for reading (folders, FIFOs and devices do not).
bool media_file_present(const QString& game_text_path);

// The stem the photographs' letters and ".jpg" follow: the catalogue's harbi<N> for a picture name under two
// characters, else the add-on's <name up to its first ".">_harbi0. Empty when the add-on's name is not a plain
// file name: its photographs count as missing.
QString harbour_photo_stem(int32_t hidx, const QString& picture_name);
// Photographs a, b, c ... of the stem present in a row, at most 51.
int count_harbour_photos(const QString& stem);

// The choice of the wall's window for harbour hidx with the visit's numbers 7 and 9: its own film (not for
// harbours 2 and 4 when number 7 is above 0.05), else one of its photographs by number 7, else general film
// harbf0b by number 9 above 0.5 or harbf0; the sound whenever present.
harbour_media choose_harbour_media(int32_t hidx, const QString& picture_name, double rnd7, double rnd9);


// The sea events' films, drawn frame by frame; each ends where it began, so it loops without a jump.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

constexpr int EVENT_FILM_FPS = 12;

struct event_film {
    QString name; ///< under anim2021\, without ".avi"
    std::vector<QImage> frames;
};

// The storm dialog's film (wetter8, 560 x 240) and the event popup's films (320 x 240): pirates, war zone,
// emergency rescue, Bermuda area, oil spill, fire.
std::vector<event_film> event_films();

// The ship broker's floor films: one short loop per offer floor's film name, drawn frame by frame.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

constexpr int BROKER_FILM_FPS = 12;

struct broker_film {
    QString name; ///< anim2021/<name>.avi
    std::vector<QImage> frames;
};

// liners, hightech, special, preowned and lowcost, each 144 x 232 and looping without a seam.
std::vector<broker_film> broker_films();

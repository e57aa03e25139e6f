// The films of the start-up and the options screen, drawn frame by frame.
#pragma once

#include <QImage>

#include <vector>

constexpr int INTRO_FPS = 15;
constexpr int RADAR_FPS = 12;

// The intro: a calm sea at dawn, a freighter crossing, the game's title rising (320 x 240).
std::vector<QImage> intro_frames();
// The options clip: a radar scope sweeping a coast and a few ships, one turn, made to loop (262 x 576).
std::vector<QImage> radar_frames();

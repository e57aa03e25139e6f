// The game's screen unit, the twip, and the one conversion between twips and pixels.
#pragma once

// The game was laid out at 15 twips per pixel; positions it reports or takes in twips use this factor.
constexpr int TWIPS_PER_PIXEL = 15;

constexpr double pixels_to_twips(double pixels) { return pixels * TWIPS_PER_PIXEL; }
constexpr double twips_to_pixels(double twips) { return twips / TWIPS_PER_PIXEL; }

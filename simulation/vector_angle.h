// The direction of a vector in degrees, shared by the hourly movement and the harbour simulator's scenes.
#pragma once

// Degrees counter-clockwise from +x, in -45..315: 0 along +x, 90 along +y, 180 along -x, 270 along -y.
// (0, 0) gives 90: the division that fails there leaves the angle at 0 before the quarter turn is added.
double get_vector_angle(double x, double y);

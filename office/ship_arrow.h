// The heading arrow the ship performance screen draws over the ship at the globe's centre.
#pragma once

#include <QPolygon>

// The six corners of the arrow for a heading (degrees, 0 east, 90 north) in the middle of a picture
// width x height pixels; its tip points along the heading.
QPolygon ship_arrow(double phiship, int width, int height);

// The heading arrow the ship performance screen draws over the ship at the globe's centre.
#include "office/ship_arrow.h"

#include "core/numbers.h"

#include <array>
#include <cmath>

namespace {

// The game's pi; the arrow's corners round as the game's did.
constexpr double GAME_PI = 3.141592;

// The tip first, pointing to the left before turning; closed back at the tip.
constexpr std::array<std::array<double, 2>, 6> ARROW{{{-9, 0}, {-3, 3}, {9, 3}, {9, -3}, {-3, -3}, {-9, 0}}};

} // namespace

QPolygon ship_arrow(double phiship, int width, int height) {
    const double a = (360 - phiship + 180) / 180 * GAME_PI;
    const double c = std::cos(a);
    const double s = std::sin(a);
    QPolygon points;
    for (const auto& [x, y] : ARROW)
        points << QPoint(to_integer(x * c + width / 2.0 - y * s), to_integer(x * s + height / 2.0 + y * c));
    return points;
}

// The direction of a vector in degrees.
#include "simulation/vector_angle.h"

#include <cmath>

namespace {
// The game's half turn; its results differ from the full value of pi in the last digits.
constexpr double HALF_TURN = 3.141592653;
} // namespace

double get_vector_angle(double x, double y) {
    double a = 0;
    if (std::fabs(y) < std::fabs(x)) {
        a = std::atan(y / x);
        if (x < 0)
            a = HALF_TURN + a;
    } else {
        if (y != 0)
            a = std::atan(x / y);
        a = y < 0 ? 3 * HALF_TURN / 2 - a : HALF_TURN / 2 - a;
    }
    return a / HALF_TURN * 180;
}

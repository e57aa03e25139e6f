// A synthetic world of continents and channels.
#include "continents.h"

bool continents_land(int x, int y) {
    if (y == 120 && x >= 60 && x < 260) // a canal across the first continent
        return false;
    if ((x == 385 || x == 386) && y >= 40 && y < 300) // a strait through the third and fourth
        return false;
    struct blob {
        double cx, cy, rx, ry;
    };
    static const blob blobs[] = {{150, 110, 90, 60}, {190, 230, 45, 70}, {380, 100, 70, 55}, {390, 220, 55, 75},
                                 {540, 110, 120, 60}, {600, 250, 50, 35}, {300, 320, 200, 12}, {50, 60, 40, 20}};
    for (const blob& b : blobs) {
        const double dx = (x - b.cx) / b.rx, dy = (y - b.cy) / b.ry;
        if (dx * dx + dy * dy <= 1)
            return true;
    }
    return false;
}

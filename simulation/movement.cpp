// Hourly ship movement.
#include "simulation/movement.h"

#include "core/globals.h"
#include "platform/event_loop.h"
#include "simulation/vector_angle.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

bool under_way(const ShipRecord& s) {
    return s.valid == SHIP_IN_SERVICE && s.auf_see == 1 && s.wartezeit == 0 && s.seezeit == 0 &&
           s.aufliegezeit == 0 && s.ladezeit == 0 && s.werftzeit == 0 && s.loeschzeit == 0;
}

// The longitude difference from a to b the short way round: two points either side of the date line
// are 2 degrees apart, not 358.
double shorter_longitude_step(double from, double to) {
    double dx = to - from;
    if (dx > 180)
        dx -= 360;
    else if (dx < -180)
        dx += 360;
    return dx;
}

// Moving a ship takes well under a microsecond, less than reading the clock for the pace: the clock is read
// at every 8th yield only, which keeps the event loop's passes as often as before to within microseconds.
constexpr int32_t YIELDS_PER_CLOCK_READ = 8;
void yield_to_events() {
    static int yields = 0;
    do_events_paced(yields, YIELDS_PER_CLOCK_READ);
}

void advance_on_route(int32_t i, double hours) {
    {
        ShipRecord& s = g_ships.at(std::size_t(i));
        s.currentroutenpos += hours * s.fahrtschub;
    }
    const double ox = g_ships.at(std::size_t(i)).posx, oy = g_ships.at(std::size_t(i)).posy;
    // Code run during this yield may buy ships (moving the array) or change this one: read it afresh.
    yield_to_events();
    ShipRecord& s = g_ships.at(std::size_t(i));
    place_on_route(s, ox, oy);
    if (s.posx == ox && s.posy == oy)
        return;
    turn_heading(s, ox, oy);
}

} // namespace

double longitude_in_range(double x) {
    if (x > 180)
        x -= 360;
    if (x < -180)
        x += 360;
    return x;
}

namespace {

// The first point of the route not yet reached: the first distance the position is not at or past.
// Kept for each route as it stands (its stamp) is how far the walk got and the largest distance it passed:
// ships sail forwards, so the next hour's walk goes on from there. A position short of that largest
// distance walks from the start again (distances read from a file need not grow), and a route that changed
// has another stamp. A slot shared by two routes only costs a walk from the start.
std::size_t first_point_ahead(const game_list<double>& distances, double position) {
    struct walked {
        uint64_t route = 0;
        std::size_t next = 0;
        double passed = 0;
    };
    static std::array<walked, 4096> walks;
    const std::vector<double>& dist = distances.items();
    const uint64_t route = distances.stamp();
    walked& w = walks[route % walks.size()];
    if (w.route != route || !(position >= w.passed))
        w = walked{route, 0, 0};
    while (w.next < dist.size() && position >= dist[w.next])
        w.passed = std::max(w.passed, dist[w.next++]);
    return w.next;
}

} // namespace

void place_on_route(ShipRecord& s, double ox, double oy) {
    // Only the first point not yet reached matters, and the one before it.
    const std::vector<double>& dist = s.c_routenposl.items();
    const std::size_t points = dist.size();
    const std::size_t next = first_point_ahead(s.c_routenposl, s.currentroutenpos);
    double px = ox, py = oy, pd = 0;
    if (next > 0) {
        const int32_t k = int32_t(next);
        px = longitude_in_range(s.c_routenposx.item(k));
        py = s.c_routenposy.item(k);
        pd = dist[next - 1];
        s.posx = px;
        s.posy = py;
    }
    if (next == points || dist[next] == pd)
        return;
    const int32_t k = int32_t(next) + 1;
    const double x = longitude_in_range(s.c_routenposx.item(k));
    const double y = s.c_routenposy.item(k);
    const double f = (s.currentroutenpos - pd) / (dist[next] - pd);
    s.posx = longitude_in_range(px + shorter_longitude_step(px, x) * f);
    s.posy = py + (y - py) * f;
}

void turn_heading(ShipRecord& s, double ox, double oy) {
    double dx = s.posx - ox;
    const double dy = s.posy - oy;
    if (ox < -90 && s.posx > 90)
        dx = s.posx - ox - 360;
    else if (s.posx < -90 && ox > 90)
        dx = s.posx - ox + 360;
    // posy grows southwards, so the angle is mirrored: 0 east, 90 north, 180 west, 270 south.
    const double h = 360 - get_vector_angle(dx, dy);
    const double p = s.phiship;
    // Halfway towards the sailed direction, across the 0/360 seam the short way.
    double heading = std::fabs(h - p) > 180 ? (h + p) / 2 + 180 : (h + p) / 2;
    if (heading < 0)
        heading += 360;
    if (heading > 360)
        heading -= 360;
    s.phiship = heading;
}

bool move_ship(int32_t i, double hours) {
    yield_to_events();
    if (!under_way(g_ships.at(std::size_t(i))))
        return false;
    advance_on_route(i, hours);
    return true;
}

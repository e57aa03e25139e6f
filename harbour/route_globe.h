// The freight panel's globe: the view, the two harbour markers, the route of the route buffer and the mouse.
#pragma once

#include "platform/picbuf_control.h"

#include <QPolygon>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

constexpr int32_t ROUTE_GLOBE_CENTRED_RADIUS = 1000;
constexpr int32_t ROUTE_GLOBE_MIN_RADIUS = 50;
constexpr int32_t ROUTE_GLOBE_MAX_RADIUS = 2000;  ///< not the home-port globe's 3000
constexpr int32_t ROUTE_GLOBE_SPLINE_RADIUS = 1200; ///< from here on the route is smoothed
constexpr int32_t ROUTE_GLOBE_MOST_POINTS = 8000; ///< list and polyline stop growing beyond this

// Orthographic projection of (phi_o, phi_l), tenths of a degree (longitude, y south positive), on a globe of
// radius1 pixels seen from (phi_dreh, phi_neig): x, y the offset from the picture's centre (y down), z the
// depth; only z > 0 is on the visible side. Pi is taken as 3.1415926 here.
void calc_kugelphito2d(double phi_dreh, double phi_neig, double phi_o, double phi_l, double radius1, int32_t& x,
                       int32_t& y, int32_t& z);

// A longitude brought into (-180, 180].
double wrap_longitude(double lon);

// The globe's view and markers live for the whole run; the control is the screen's picture buffer, none for
// a harbour logic without a screen (then only the view changes).
class route_globe {
public:
    int32_t globe_phi_dreh = 0; ///< longitude of the view centre, tenths of a degree, never wrapped
    int32_t globe_phi_neig = 0; ///< tilt: the centre's latitude north positive, tenths of a degree, never limited
    int32_t globe_radius = 0;   ///< pixels
    QString mytown_name;        ///< the visit's harbour marker; empty none
    int32_t mytown_phi_o = 0, mytown_phi_l = 0;
    QString desttown_name;      ///< the destination marker; empty none
    int32_t desttown_phi_o = 0, desttown_phi_l = 0;
    int16_t globe_last_x = 0, globe_last_y = 0; ///< pointer at the last event, pixels
    int16_t globe_move_busy = 0;                ///< 1 while a move is handled: further moves are dropped
    picbuf_control* Picbuf_erde1 = nullptr;

    // Centres the globe on harbour hidx at radius 1000 and sets the visit's marker (mytownflg) or the
    // destination's to it; then globe, markers and route drawn.
    void do_showposerde(int16_t hidx, bool mytownflg);
    // Globe, visit's marker, destination marker and route, in that order.
    void redraw();
    // One marker at (xi, yi) from the picture's centre: a dot in red (the visit's) or light yellow and the name
    // beside it; nothing for an empty name.
    static void draw_testdot(picbuf& target, int32_t xi, int32_t yi, const QString& townname, bool mytownflg);
    // The route buffer over the globe as it stands, in white; nothing for an empty buffer.
    void draw_route3d(picbuf& target) const;
    // A red dot at the centre with the name above it in white.
    static void show_town(picbuf& target, const QString& tname);

    // The route buffer's points as (longitude, y) in degrees, smoothed from radius 1200 on.
    std::vector<std::pair<double, double>> route_points() const;
    // The polylines draw_route3d draws on a picture w x h: the visible stretches, lone visible points between
    // hidden ones dropped.
    std::vector<QPolygon> route_polylines(int w, int h) const;

    // Mouse of the globe, positions in twips; Button 1 left, Shift bit 2 Ctrl.
    void mouse_down(int button, int shift, float x, float y);
    // Left drag turns, Ctrl-left drag zooms within 50..2000; a move arriving while one is handled is dropped.
    void mouse_move(int button, int shift, float x, float y);
    void mouse_up(int button, int shift, float x, float y);

private:
    void draw_markers_and_route();
};

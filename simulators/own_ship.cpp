// The own ship of the 2D simulator: kind, sprite, outlines, drawing and the dynamics step of a tick.
#include "simulators/own_ship.h"

#include "screenkit/dib_loading.h"
#include "core/globals.h"
#include "core/paths.h"
#include "platform/dib_image.h"
#include "platform/velrout2_api.h"
#include "simulators/scene_model.h"
#include "simulators/scene_placement.h"
#include "simulators/ship_contacts.h"
#include "simulators/ship_dynamics.h"
#include "simulators/ship_outlines.h"
#include "simulators/sim2d_fields.h"

#include <algorithm>
#include <cmath>

std::array<int32_t, SHIP_FINE_CAPACITY> g_ship_fine_x, g_ship_fine_y;
int32_t g_ship_fine_count = 0;

namespace {

constexpr double MAX_STEP_MS = 100;          // longest dynamics step of a stalled tick
constexpr int32_t MAX_DRAWN_OUTLINE = 50;    // points of the outline the drawing takes
constexpr double MIN_DRAWN_LENGTH_PX = 16;   // a ship drawn shorter is drawn as a mark of this length
constexpr double MIN_DRAWN_BEAM_PX = 6;      // and at least this broad

// The generic pictures by kind, entry 0 for every number outside 1..7.
const QString GENERIC_PICTURES[8] = {
    QStringLiteral("cargo1"),     QStringLiteral("liner1"),     QStringLiteral("container1"),
    QStringLiteral("cargo1"),     QStringLiteral("tanker1"),    QStringLiteral("tankergas1"),
    QStringLiteral("submarine1"), QStringLiteral("surface"),
};

double radians(double degrees) { return degrees / 180 * SIM_HALF_TURN; }

std::array<double, 2> turned(double x, double y, double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {c * x - s * y, s * x + c * y};
}

// The folders a top view is searched in, in order.
QStringList top_view_folders() {
    QStringList folders{QStringLiteral("harbors\\sim2d\\tships\\")};
    if (g_edition_halvard != 0)
        folders << QStringLiteral("halvard_adds\\user_addons\\ships\\topview\\");
    folders << QStringLiteral("user_addons\\ships\\topview\\");
    return folders;
}

// The first of the folders that holds `file` as a loadable picture; 0 when none does.
vel_bitmap load_first(const QStringList& folders, const QString& file, int16_t& w, int16_t& h) {
    for (const QString& folder : folders)
        if (vel_bitmap b = load_dib(folder + file, w, h); b != 0)
            return b;
    return 0;
}

// A picture stretched over a black canvas of w x h; 0 when it does not load or the canvas has no size.
vel_bitmap load_stretched(const QString& path, int32_t w, int32_t h) {
    if (w < 1 || h < 1 || w > DIB_MAX_SIDE || h > DIB_MAX_SIDE)
        return 0;
    int16_t pw = 0, ph = 0;
    vel_bitmap picture = load_dib(path, pw, ph);
    if (picture == 0)
        return 0;
    const QImage image = image_from_dib(picture).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    free_dib(picture);
    return dib_from_image(image);
}

// The top view by picture reference with its mask of the same size; false when none was taken.
bool load_top_view(vel_bitmap& shipdib, vel_bitmap& shipmdib, int32_t& xres, int32_t& yres, const QString& shipname) {
    // The reference comes from the catalogues: it names a file, never a folder.
    if (!is_plain_file_name(shipname))
        return false;
    const QStringList folders = top_view_folders();
    int16_t w = 0, h = 0;
    shipdib = load_first(folders, shipname + QStringLiteral(".png"), w, h);
    if (shipdib == 0)
        return false;
    xres = w;
    yres = h;
    int16_t mw = 0, mh = 0;
    vel_bitmap mask = load_first(folders, shipname + QStringLiteral("_m.png"), mw, mh);
    if (mask == 0 || mw != w || mh != h) {
        free_dib(mask);
        free_dib(shipdib);
    } else {
        shipmdib = mask;
    }
    return true;
}

} // namespace

int16_t get_2dsimshipsinfoart(int32_t sinfo) {
    if (sinfo < 0 || std::size_t(sinfo) >= g_shiptypes.size())
        return KIND_UNKNOWN;
    const ShipTypeRecord& t = g_shiptypes[std::size_t(sinfo)];
    int16_t kind = KIND_CONTAINER;
    if (t.kategorie_typ == QLatin1String("LINERS"))
        kind = KIND_LINER;
    else if (t.sub_typ == QLatin1String("CARGO"))
        kind = t.flags.contains(QLatin1String("submarine")) ? KIND_SUBMARINE : KIND_CARGO;
    else if (t.sub_typ == QLatin1String("TANKER"))
        kind = t.sonderschiff_frachtart == QLatin1String("liquified gas") ? KIND_GAS_TANKER : KIND_TANKER;
    else if (t.sub_typ == QLatin1String("FERRY"))
        kind = KIND_LINER;
    if (t.flags.contains(QLatin1String("surface")))
        kind = KIND_SURFACE;
    return kind;
}

int16_t get_2dsimshipart(int32_t sidx) {
    if (sidx < 0 || std::size_t(sidx) >= g_ships.size())
        return KIND_UNKNOWN;
    return get_2dsimshipsinfoart(g_ships[std::size_t(sidx)].s_info_idx);
}

QString generic_ship_picture(int16_t kind) {
    return GENERIC_PICTURES[kind >= KIND_LINER && kind <= KIND_SURFACE ? kind : 0];
}

void get_ship_dibs(vel_bitmap& shipdib, vel_bitmap& shipmdib, int32_t& xres, int32_t& yres, double l1, double b1,
                   int16_t shipart, const QString& shipname) {
    free_dib(shipdib);
    free_dib(shipmdib);
    xres = yres = 0;
    if (load_top_view(shipdib, shipmdib, xres, yres, shipname))
        return;
    // A generic picture is fitted to the ship's real size.
    const int32_t w = scene_whole(b1), h = scene_whole(l1);
    const QString stem = QStringLiteral("harbors\\sim2d\\ships\\") + generic_ship_picture(shipart);
    shipdib = load_stretched(stem + QStringLiteral(".png"), w, h);
    if (shipdib == 0)
        return;
    xres = w;
    yres = h;
    shipmdib = load_stretched(stem + QStringLiteral("_m.png"), w, h);
    if (shipmdib == 0)
        free_dib(shipdib);
}

void get_shipshape() {
    Sim2dFields& f = g_sim2d;
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(g_ships.at(std::size_t(f.sim_ship)).s_info_idx));
    f.ship_length_m = t.laenge;
    f.ship_beam_m = t.breite;
    const double l1 = scene_whole(f.ship_length_m / SCENE_UNIT_M), b1 = scene_whole(f.ship_beam_m / SCENE_UNIT_M);
    get_ship_dibs(f.ship_dib, f.ship_mask_dib, f.ship_dib_w, f.ship_dib_h, l1, b1, f.ship_kind, t.bildinforeferenz);
}

OwnShipPose own_ship_pose() {
    const ShipDynamicsState& s = g_own_ship_state;
    OwnShipPose pose;
    pose.x = s.pos_x * SCENE_UNITS_PER_POSITION;
    pose.y = s.pos_y * SCENE_UNITS_PER_POSITION;
    pose.h = scene_whole(-s.heading);
    pose.length = scene_whole(g_sim2d.ship_length_m / SCENE_UNIT_M);
    pose.beam = scene_whole(g_sim2d.ship_beam_m / SCENE_UNIT_M);
    return pose;
}

std::array<std::array<double, 2>, 4> ship_corners(const OwnShipPose& pose, double origin_x, double origin_y, double turn) {
    // In ship axes the ship points along its y axis.
    const double l = pose.length / 2, b = pose.beam / 2;
    const double corners[4][2] = {{-b, -l}, {-b, l}, {b, l}, {b, -l}};
    const std::array<double, 2> centre = turned(pose.x - origin_x, pose.y - origin_y, -turn);
    std::array<std::array<double, 2>, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::array<double, 2> c = turned(corners[i][0], corners[i][1], pose.h - turn);
        out[i] = {c[0] + centre[0], c[1] + centre[1]};
    }
    return out;
}

void build_ship_outlines() {
    const OwnShipPose pose = own_ship_pose();
    const auto rect = ship_corners(pose, 0, 0, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        g_ship_poly_x[i] = scene_whole(rect[i % 4][0]);
        g_ship_poly_y[i] = scene_whole(rect[i % 4][1]);
    }
    g_ship_poly_count = 5;

    const int16_t entry = int16_t(std::max(g_sim2d.ship_kind - 1, 0));
    const ShipOutlineRecord* shape = entry < g_ship_outline_count ? &g_ship_outlines[std::size_t(entry)] : nullptr;
    // Without an outline of its kind the ship would touch nothing: its rectangle stands in.
    if (shape == nullptr || shape->outline_points < 2) {
        for (std::size_t i = 0; i < 5; ++i) {
            g_ship_fine_x[i] = g_ship_poly_x[i];
            g_ship_fine_y[i] = g_ship_poly_y[i];
        }
        g_ship_fine_count = 5;
        return;
    }
    int32_t n = 0;
    for (std::size_t i = 0; i < std::size_t(shape->outline_points); ++i, ++n) {
        const auto p = turned(pose.beam * shape->outline_x[i], pose.length * shape->outline_y[i], pose.h);
        g_ship_fine_x[i] = scene_whole(p[0] + pose.x);
        g_ship_fine_y[i] = scene_whole(p[1] + pose.y);
    }
    if (g_ship_fine_x[std::size_t(n - 1)] != g_ship_fine_x[0] || g_ship_fine_y[std::size_t(n - 1)] != g_ship_fine_y[0]) {
        g_ship_fine_x[std::size_t(n)] = g_ship_fine_x[0];
        g_ship_fine_y[std::size_t(n)] = g_ship_fine_y[0];
        ++n;
    }
    g_ship_fine_count = n;
}

void drift_raft(double tick_ms) {
    Sim2dFields& f = g_sim2d;
    if (f.sim_code != 2 || f.sim_art != 4 || !(tick_ms > 0))
        return;
    // A drift per frame would follow the frame rate: at 100 frames a second the raft outran the ships.
    const double step = f.raft_step * tick_ms / RAFT_STEP_MS;
    f.raft_x += std::cos(radians(f.raft_course)) * step;
    f.raft_y += std::sin(radians(f.raft_course)) * step;
}

void redraw_ship() {
    Sim2dFields& f = g_sim2d;
    if (f.sim_code == 2 && f.sim_art == 4) {
        double phi = 0;
        setze_insel(f.raft_x, f.raft_y, phi);
    }
    if (f.ship_dib == 0 || f.ship_mask_dib == 0)
        return;
    const OwnShipPose pose = own_ship_pose();
    const int32_t rect[6] = {scene_whole(pose.x / f.zoom_scale + SCENE_DIB_CENTRE + f.view_x),
                             scene_whole(pose.y / f.zoom_scale + SCENE_DIB_CENTRE + f.view_y), f.ship_dib_w, f.ship_dib_h,
                             0, 0};
    velrout2_api::fnVelblitAll(f.scene_dib, f.ship_dib, f.ship_mask_dib, rect, 1,
                               radians(scene_whole(g_own_ship_state.heading)), f.zoom_scale, 0, 0, 0, 0);
}

namespace {

// The ship as its outline: filled in sand colour when it has no sprite, always with a faint white border; over a
// sprite only while the contour test box is ticked.
void draw_ship_outline() {
    const Sim2dFields& f = g_sim2d;
    const bool sprite = f.ship_dib != 0 && f.ship_mask_dib != 0;
    if ((sprite && g_contour_test != 1) || g_ship_fine_count > MAX_DRAWN_OUTLINE)
        return;
    int32_t points[2 * MAX_DRAWN_OUTLINE];
    for (std::size_t i = 0; i < std::size_t(g_ship_fine_count); ++i) {
        points[2 * i] = scene_whole(g_ship_fine_x[i] / f.zoom_scale);
        points[2 * i + 1] = scene_whole(g_ship_fine_y[i] / f.zoom_scale);
    }
    const int32_t ox = f.view_x + SCENE_DIB_CENTRE, oy = f.view_y + SCENE_DIB_CENTRE;
    if (!sprite)
        velrout2_api::fnVelPoly1(f.scene_dib, f.scene_pattern_dib, points, g_ship_fine_count, ox, oy, 0, 512, 256, 255, 1,
                                 211, 180, 56);
    velrout2_api::fnVelPolyLine(f.scene_dib, points, g_ship_fine_count, ox, oy, 3, 0, 43, 255, 255, 255);
}

// At the widest zooms the sprite shrinks to a pixel or two, or to nothing, and the player loses the ship: below a
// length the eye finds, the ship is drawn as its outline grown about its centre to that length (and a breadth the
// eye finds), in sand colour with a white border, over the sprite. Only the drawing grows; contacts take the true
// outline.
void draw_ship_mark() {
    const Sim2dFields& f = g_sim2d;
    const OwnShipPose pose = own_ship_pose();
    if (pose.length <= 0 || f.zoom_scale <= 0 || pose.length / f.zoom_scale >= MIN_DRAWN_LENGTH_PX)
        return;
    const bool fine = g_ship_fine_count <= MAX_DRAWN_OUTLINE;
    const int32_t count = fine ? g_ship_fine_count : g_ship_poly_count;
    const double grow_length = MIN_DRAWN_LENGTH_PX * f.zoom_scale / pose.length;
    const double grow_beam =
        pose.beam > 0 ? std::max(grow_length, MIN_DRAWN_BEAM_PX * f.zoom_scale / pose.beam) : grow_length;
    int32_t points[2 * MAX_DRAWN_OUTLINE];
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const double x = fine ? g_ship_fine_x[i] : g_ship_poly_x[i];
        const double y = fine ? g_ship_fine_y[i] : g_ship_poly_y[i];
        // Grown in the ship's own axes: across by grow_beam, along by grow_length.
        const auto axes = turned(x - pose.x, y - pose.y, -pose.h);
        const auto grown = turned(axes[0] * grow_beam, axes[1] * grow_length, pose.h);
        points[2 * i] = scene_whole((pose.x + grown[0]) / f.zoom_scale);
        points[2 * i + 1] = scene_whole((pose.y + grown[1]) / f.zoom_scale);
    }
    const int32_t ox = f.view_x + SCENE_DIB_CENTRE, oy = f.view_y + SCENE_DIB_CENTRE;
    velrout2_api::fnVelPoly1(f.scene_dib, f.scene_pattern_dib, points, count, ox, oy, 0, 512, 256, 255, 1, 211, 180, 56);
    velrout2_api::fnVelPolyLine(f.scene_dib, points, count, ox, oy, 1, 0, 255, 255, 255, 255);
}

} // namespace

void gen_ship2dpoly() {
    build_ship_outlines();
    test_ship_contacts(true);
    draw_ship_outline();
    draw_ship_mark();
}

void step_own_ship(double tick_ms) {
    const int32_t steps = tick_ms > MAX_STEP_MS ? int32_t(std::ceil(tick_ms / MAX_STEP_MS)) : 1;
    for (int32_t k = 0; k < steps; ++k) {
        if (k > 0) {
            build_ship_outlines();
            test_ship_contacts(false);
            // The ship stands still after an outcome.
            if (g_sim2d_result != 0)
                return;
        }
        double dt = tick_ms / 10 / steps;
        step_ship_dynamics(g_own_ship_state, dt);
    }
}

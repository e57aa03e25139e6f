// Container yards and placed assets.
#include "simulators/container_yards.h"

#include "core/random.h"
#include "simulators/asset_sprites.h"
#include "simulators/movers.h"
#include "simulators/scene_drawing.h"
#include "simulators/scene_model.h"
#include "simulators/sim2d_fields.h"

#include <algorithm>

namespace {

// Stacks stand this far apart along a yard, from its start; each is a 134 x 96 picture.
constexpr double STACK_SPACING = 139;
constexpr int32_t STACK_WIDTH = 134, STACK_HEIGHT = 96;
constexpr int32_t STACK_PICTURES[4][2] = {{0, 0}, {136, 0}, {0, 96}, {136, 96}};
constexpr int32_t CARRIER_WIDTH = 38, CARRIER_HEIGHT = 48;
constexpr float CARRIER_SPEED = 7; // scene units a second
// A yard draws at most this many stacks (278 km of them), so that no scene file can hold a frame up.
constexpr int32_t STACKS_PER_YARD = 2000;

void clamp_position(ContainerMoverRecord& r) { r.position = std::max(0.0, std::min(r.position, r.path_length)); }

// A fresh value r x scale + offset, worked out in single precision as the generator gives r.
double fresh(float scale, float offset) { return double(rnd() * scale + offset); }

} // namespace

void get_ctpathpos(double pos, int32_t yard, double& x, double& y, double& angle) {
    if (yard < 0 || yard >= CONTAINER_MOVER_CAPACITY)
        return;
    const ContainerMoverRecord& r = g_container_movers[std::size_t(yard)];
    path_position(g_container_path_points, r.first_point, r.point_count, r.path_length, false, pos, x, y, angle);
}

void drive_container(double dt) {
    for (int32_t c = 0; c < g_container_mover_count; ++c) {
        ContainerMoverRecord& r = g_container_movers.at(std::size_t(c));
        clamp_position(r);
        if (r.pause_timer > 0) {
            r.pause_timer = std::max(0.0, r.pause_timer - dt / 1000);
        } else if (r.travel_timer > 0) {
            r.position += double(CARRIER_SPEED) / 1000 * dt * r.direction;
            if (r.position > r.path_length) {
                r.direction = -1;
                r.pause_timer = fresh(3, 1);
            }
            if (r.position < 0) {
                r.direction = 1;
                r.pause_timer = fresh(3, 1);
            }
            r.travel_timer -= dt / 1000;
        } else {
            // Every trip starts with a standstill.
            r.pause_timer = fresh(10, 1);
            r.travel_timer = fresh(20, 2);
            r.direction = rnd() < 0.5f ? 1 : -1;
        }
        clamp_position(r);
    }
}

void show_container() {
    const Sim2dFields& f = g_sim2d;
    if (!f.container_sheet.loaded() || !f.carrier_sheet.loaded())
        return;
    double x = 0, y = 0, a = 0;
    for (int32_t c = 0; c < g_container_mover_count && c < CONTAINER_MOVER_CAPACITY; ++c) {
        const ContainerMoverRecord& r = g_container_movers[std::size_t(c)];
        int32_t stacks = 0;
        for (double u = 0; u <= r.path_length && stacks < STACKS_PER_YARD; u += STACK_SPACING, ++stacks) {
            get_ctpathpos(u, c, x, y, a);
            // The table is read in the same order every frame, so each stack keeps its picture.
            const double pick = get_rnd();
            const int tile = pick < 0.25 ? 0 : pick < 0.5 ? 1 : pick < 0.75 ? 2 : 3;
            draw_scene_sprite(f.container_sheet, view_pixel_x(x), view_pixel_y(y), STACK_WIDTH, STACK_HEIGHT,
                              STACK_PICTURES[tile][0], STACK_PICTURES[tile][1], sim_radians(-a), f.zoom_scale);
        }
        get_ctpathpos(r.position, c, x, y, a);
        draw_scene_sprite(f.carrier_sheet, view_pixel_x(x), view_pixel_y(y), CARRIER_WIDTH, CARRIER_HEIGHT, 0, 0,
                          sim_radians(-a), f.zoom_scale);
    }
}

void show_assets() {
    const Sim2dFields& f = g_sim2d;
    if (!f.asset_sheet.loaded())
        return;
    for (int32_t i = 0; i < g_asset_count && i < ASSET_CAPACITY; ++i) {
        const AssetRecord& asset = g_assets[std::size_t(i)];
        // Assets turn by their angle as it stands, unlike the yards and movers.
        const AssetSpriteRecord& s = g_asset_sprites.at(std::size_t(int64_t(asset.sprite_index)));
        draw_scene_sprite(f.asset_sheet, view_pixel_x(asset.x), view_pixel_y(asset.y), s.width, s.height, s.x, s.y,
                          sim_radians(asset.angle), f.zoom_scale);
    }
}

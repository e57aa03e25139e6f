// Painting the scene's area polygons from the land atlas and in plain colours.
#include "simulators/area_painter.h"

#include "platform/velrout2_api.h"
#include "simulators/scene_model.h"
#include "simulators/sim2d_fields.h"

#include <vector>

namespace {

// Entries of the point list handed to the library: two a point.
constexpr int32_t POINT_BUFFER_ENTRIES = 23001;

// How one kind of area is painted: from an atlas tile (column, row) or in a colour, and its outline.
struct area_style {
    int32_t kind;
    bool textured;          // a tile of the atlas; else a solid colour
    int32_t tile_column, tile_row;
    int32_t alpha;
    int32_t red, green, blue;
    int32_t outline_pens;   // outline pen width in units of the zoom's w; 0 none
    int32_t outline_alpha;
    int32_t outline_red, outline_green, outline_blue;
};

constexpr area_style AREA_STYLES[] = {
    {1, true, 2, 0, 255, 0, 0, 0, 1, 50, 181, 165, 140},              // land
    {2, true, 2, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0},                     // land without a border
    {3, true, 1, 0, 255, 0, 0, 0, 2, 24, 80, 120, 80},                // grass
    {4, false, 0, 0, 69, 120, 150, 170, 0, 0, 0, 0, 0},               // shallow water
    {POLY_ICE, true, 3, 1, 255, 0, 0, 0, 2, 40, 100, 120, 150},       // ice
    {POLY_REEF, true, 0, 1, 255, 0, 0, 0, 2, 20, 80, 65, 20},         // reef
    {POLY_DARKEN, false, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0},           // shadow
    {POLY_LIGHTEN, false, 0, 0, 50, 255, 255, 255, 0, 0, 0, 0, 0},    // light
    {POLY_DARKEN2, false, 0, 0, 15, 10, 10, 70, 0, 0, 0, 0, 0},       // dark blue shade
    {POLY_UNDERWATER, false, 0, 0, 64, 0, 0, 255, 0, 0, 0, 0, 0},     // under water
    {POLY_HOUSES, false, 0, 0, 255, 140, 120, 130, 0, 0, 0, 0, 0},    // houses
    {POLY_SAND, true, 1, 1, 255, 0, 0, 0, 0, 0, 0, 0, 0},             // sand
};
static_assert(sizeof(AREA_STYLES) / sizeof(AREA_STYLES[0]) == 12);

const area_style* style_of(int32_t kind) {
    for (const area_style& s : AREA_STYLES)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

// Paints polygon p; false when its points do not fit the point buffer.
bool paint_polygon(const ScenePolygonRecord& poly, std::vector<int32_t>& points) {
    const Sim2dFields& f = g_sim2d;
    const double left = poly.min_x / f.zoom_scale + f.view_x + SCENE_DIB_CENTRE;
    const double top = poly.min_y / f.zoom_scale + f.view_y + SCENE_DIB_CENTRE;
    const double right = poly.max_x / f.zoom_scale + f.view_x + SCENE_DIB_CENTRE;
    const double bottom = poly.max_y / f.zoom_scale + f.view_y + SCENE_DIB_CENTRE;
    if (!(right >= 0 && bottom >= 0 && left <= SCENE_DIB_SIZE - 1 && top <= SCENE_DIB_SIZE - 1))
        return true;
    if (int64_t(poly.point_count) * 2 > POINT_BUFFER_ENTRIES)
        return false;
    points.clear();
    for (int32_t k = 0; k < poly.point_count; ++k) {
        const std::size_t i = std::size_t(poly.first_point + k);
        points.push_back(view_pixels(g_scene_pt_x.at(i)));
        points.push_back(view_pixels(g_scene_pt_y.at(i)));
    }
    // A polygon is painted only from four points on: a triangle must be stored closed.
    if (poly.point_count <= 3)
        return true;
    const AtlasTier tier = atlas_tier(f.zoom_scale);
    const int32_t ox = f.view_x + SCENE_DIB_CENTRE, oy = f.view_y + SCENE_DIB_CENTRE;
    if (poly.poly_kind == POLY_LINE) {
        velrout2_api::fnVelPolyLine(f.scene_dib, points.data(), poly.point_count, ox, oy, tier.pen, 0, 233, 0, 0, 0);
        return true;
    }
    const area_style* s = style_of(poly.poly_kind);
    if (s == nullptr)
        return true;
    if (s->textured)
        velrout2_api::fnVelPoly1(f.scene_dib, f.scene_pattern_dib, points.data(), poly.point_count, ox, oy,
                                 tier.base_x + s->tile_column * tier.tile_size,
                                 tier.base_y + s->tile_row * tier.tile_size, tier.tile_size, 255, 0, 0, 0, 0);
    else
        velrout2_api::fnVelPoly1(f.scene_dib, f.scene_pattern_dib, points.data(), poly.point_count, ox, oy, 0, 0,
                                 tier.tile_size, s->alpha, 1, s->red, s->green, s->blue);
    if (s->outline_pens > 0)
        velrout2_api::fnVelPolyLine(f.scene_dib, points.data(), poly.point_count, ox, oy, s->outline_pens * tier.pen, 0,
                                    s->outline_alpha, s->outline_red, s->outline_green, s->outline_blue);
    return true;
}

} // namespace

AtlasTier atlas_tier(double zoom_scale) {
    if (zoom_scale == 1)
        return {512, 0, 0, 4};
    if (zoom_scale == 2)
        return {256, 2048, 0, 3};
    if (zoom_scale <= 4)
        return {128, 2048, 512, 2};
    if (zoom_scale <= 8)
        return {64, 2048, 768, 1};
    if (zoom_scale <= 16)
        return {32, 2048, 896, 1};
    if (zoom_scale <= 32)
        return {16, 2048, 960, 1};
    return {512, 0, 0, 4};
}

void setze_poly() {
    std::vector<int32_t> points;
    points.reserve(POINT_BUFFER_ENTRIES);
    for (int32_t p = 0; p < g_scene_poly_count && p < SCENE_POLY_CAPACITY; ++p)
        if (!paint_polygon(g_scene_polys[std::size_t(p)], points))
            return;
}

void tshowminmax(int32_t polygon, int32_t dx, int32_t dy) {
    const ScenePolygonRecord& poly = g_scene_polys.at(std::size_t(polygon));
    const int32_t left = view_pixels(poly.min_x), top = view_pixels(poly.min_y);
    const int32_t right = view_pixels(poly.max_x), bottom = view_pixels(poly.max_y);
    const int32_t box[10] = {left, top, right, top, right, bottom, left, bottom, left, top};
    velrout2_api::fnVelPolyLine(g_sim2d.scene_dib, box, 5, g_sim2d.view_x + dx + SCENE_DIB_CENTRE,
                                g_sim2d.view_y + dy + SCENE_DIB_CENTRE, 2, 0, 40, 230, 120, 25);
}

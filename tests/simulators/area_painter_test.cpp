// The area polygon painter: which atlas tile or colour each kind gets at each zoom, which polygons it skips.
#include "drawing_fixture.h"

#include "simulators/area_painter.h"

namespace {

// A closed square of kind `kind` from (x0, y0) to (x1, y1), scene units.
QString square(int kind, int x0, int y0, int x1, int y1) {
    // The file's y is negated and scaled by 1 / 0.61: give file values that land on the scene values.
    auto fx = [](int v) { return QString::number(v * 0.61, 'f', 4); };
    auto fy = [](int v) { return QString::number(-v * 0.61, 'f', 4); };
    // Kind 1 is written as a bare "poly", so these squares also cover the reader's default kind.
    QString kw = kind == 1 ? QStringLiteral("poly") : QStringLiteral("poly %1").arg(kind);
    // The first corner is repeated as the fifth point, which closes the outline.
    return QStringLiteral("%1\r\n5\r\n%2,%3\r\n%4,%3\r\n%4,%5\r\n%2,%5\r\n%2,%3\r\n")
        .arg(kw, fx(x0), fy(y0), fx(x1), fy(y1));
}

// The blocks follow a first line of their own. Each load replaces the polygons of the one before.
void load(const QString& blocks) { load_harbour_scene_text(QStringLiteral("t\r\n") + blocks); }

} // namespace

TEST(area_painter, the_atlas_tier_follows_the_zoom_scale) {
    // Zooms 1 and 2 match exactly, the others by upper limit: 1.5 and 3 both take the tier of 4,
    // and 33, past the last limit, falls back to the first. From the 256 tier on, each tier lies
    // two tile rows below the one before: 512 = 2 * 256, 768 = 512 + 2 * 128.
    const struct { double zoom; AtlasTier tier; } cases[] = {
        {1, {512, 0, 0, 4}},       {2, {256, 2048, 0, 3}},   {1.5, {128, 2048, 512, 2}}, {3, {128, 2048, 512, 2}},
        {4, {128, 2048, 512, 2}},  {6, {64, 2048, 768, 1}},  {8, {64, 2048, 768, 1}},    {16, {32, 2048, 896, 1}},
        {32, {16, 2048, 960, 1}},  {33, {512, 0, 0, 4}},
    };
    for (const auto& c : cases) {
        const AtlasTier t = atlas_tier(c.zoom);
        EXPECT_EQ(t.tile_size, c.tier.tile_size) << c.zoom;
        EXPECT_EQ(t.base_x, c.tier.base_x) << c.zoom;
        EXPECT_EQ(t.base_y, c.tier.base_y) << c.zoom;
        EXPECT_EQ(t.pen, c.tier.pen) << c.zoom;
    }
}

TEST_F(drawing_test, textured_kinds_fill_from_their_tile_of_the_zooms_tier) {
    // Kinds 1 and 2 share a tile, so the picture cannot tell them apart.
    const struct { int kind, column, row; } kinds[] = {{1, 2, 0}, {2, 2, 0}, {3, 1, 0}, {11, 3, 1}, {12, 0, 1}, {22, 1, 1}};
    const struct { double zoom; int tier; } zooms[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {32, 5}};
    for (const auto& k : kinds)
        for (const auto& z : zooms) {
            test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
            // Grows with the zoom, so the square is 200 pixels wide at every scale and its centre
            // stays on pixel 256.
            const int half = int(100 * z.zoom);
            load(square(k.kind, -half, -half, half, half));
            g_sim2d.zoom_scale = z.zoom;
            setze_poly();
            EXPECT_EQ(at(256, 256), atlas_colour(z.tier, k.column, k.row)) << "kind " << k.kind << " zoom " << z.zoom;
        }
}

TEST_F(drawing_test, plain_kinds_blend_their_colour_and_the_rest_draw_nothing) {
    const struct { int kind, alpha; rgb colour; } solid[] = {
        {4, 69, {120, 150, 170}}, {13, 60, {0, 0, 0}},  {14, 50, {255, 255, 255}}, {15, 15, {10, 10, 70}},
        {20, 64, {0, 0, 255}},    {21, 255, {140, 120, 130}},
    };
    // Grey rather than black, so that the share of the old pixel shows in the blend.
    const rgb under{100, 100, 100};
    for (const auto& s : solid) {
        test_dib::fill(g_sim2d.scene_dib, uint8_t(under.b), uint8_t(under.g), uint8_t(under.r));
        load(square(s.kind, -50, -50, 50, 50));
        setze_poly();
        // The weights add up to 255 but the sum is divided by 256: red of kind 4 gives (120 * 69 +
        // 100 * 186) / 256 = 105. Alpha 255 must bypass this, or 140 would come out as 139.
        const auto mix = [&](int src, int dst) { return s.alpha == 255 ? src : (src * s.alpha + dst * (255 - s.alpha)) / 256; };
        EXPECT_EQ(at(256, 256), (rgb{mix(s.colour.r, under.r), mix(s.colour.g, under.g), mix(s.colour.b, under.b)}))
            << s.kind;
    }
    // Kind 16 is absent because it draws a line. The whole bitmap is compared, so a stray pixel
    // anywhere fails.
    for (int kind : {0, 5, 6, 7, 8, 9, 10, 17, 18, 19, 23, 99, -1}) {
        test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
        const auto before = scene_pixels();
        load(square(kind, -50, -50, 50, 50));
        setze_poly();
        EXPECT_EQ(scene_pixels(), before) << kind;
    }
}

TEST_F(drawing_test, polygons_are_painted_from_four_points_so_triangles_must_be_closed) {
    // 30.5 in the file is 50 scene units, so the triangle spans pixels 206 to 306 and the probe
    // lies well inside it.
    load(QStringLiteral("poly 21\r\n3\r\n-30.5,30.5\r\n30.5,30.5\r\n0,-30.5\r\n"));
    setze_poly();
    EXPECT_TRUE(black(256, 240));
    load(QStringLiteral("poly 21\r\n4\r\n-30.5,30.5\r\n30.5,30.5\r\n0,-30.5\r\n-30.5,30.5\r\n"));
    setze_poly();
    EXPECT_EQ(at(256, 240), (rgb{140, 120, 130}));
}

TEST_F(drawing_test, a_polygon_is_painted_while_its_box_touches_the_bitmap) {
    // Kind 1's outline reaches a pixel either side of the box edge, so the edge pixel shows whether it was drawn.
    const struct { double zoom; int x0, x1; int probe; bool painted; } cases[] = {
        {1, -300, -256, 0, true},   // right edge at pixel 0
        {1, 255, 300, 511, true},   // left edge at pixel 511
        {2, 511, 600, 511, false},  // left edge at 511.5
        {1, -300, -258, 0, false},  // right edge at -2
    };
    for (const auto& c : cases) {
        test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
        load(square(1, c.x0, -40, c.x1, 40));
        g_sim2d.zoom_scale = c.zoom;
        setze_poly();
        // A scene x lands on pixel 256 + x / zoom: -256 gives 0 and -258 gives -2, while 511 at
        // zoom 2 gives 511.5, just past the last pixel.
        EXPECT_EQ(!black(c.probe, 256), c.painted) << c.x0 << ".." << c.x1 << " at zoom " << c.zoom;
    }
}

TEST_F(drawing_test, outlines_take_the_zooms_pen_and_a_line_kind_is_open_unless_closed) {
    const rgb land = atlas_colour(0, 2, 0);
    load(square(1, -150, -150, 150, 150)); // pixels 106..406
    setze_poly();
    EXPECT_NE(at(108, 256), land) << "the 4-pixel pen reaches two pixels in";
    EXPECT_EQ(at(110, 256), land);
    test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
    // 1200 / 8 = 150, so the edges fall on the same pixels as before and only the pen and the tile
    // differ.
    load(square(1, -1200, -1200, 1200, 1200));
    g_sim2d.zoom_scale = 8;
    setze_poly();
    EXPECT_EQ(at(107, 256), atlas_colour(3, 2, 0)) << "one pixel at zoom 8";

    // White, because a black line would not show on a black bitmap.
    test_dib::fill(g_sim2d.scene_dib, 255, 255, 255);
    g_sim2d.zoom_scale = 1;
    // Three sides of a square as a line: the fourth side (x = 306) stays white.
    load(QStringLiteral("poly 16\r\n4\r\n30.5,-30.5\r\n-30.5,-30.5\r\n-30.5,30.5\r\n30.5,30.5\r\n"));
    setze_poly();
    // White keeps 255 * 22 / 256, about 21, under the line, hence a limit of 40 instead of pure
    // black.
    EXPECT_LT(at(206, 256).r, 40) << "black at alpha 233";
    // The last point is not joined to the first, and the inside is not filled either.
    EXPECT_EQ(at(306, 256), (rgb{255, 255, 255}));
    EXPECT_EQ(at(256, 256), (rgb{255, 255, 255}));
}

TEST_F(drawing_test, painting_stops_at_a_polygon_too_long_for_the_point_buffer) {
    // 11500 points still fit. One more ends the whole pass, so polygons later in the list are lost
    // too, not just the long one.
    for (const auto& [points, later_painted] : {std::pair{11500, true}, std::pair{11501, false}}) {
        test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
        QString text = QStringLiteral("poly 21\r\n%1\r\n").arg(points);
        // The points zigzag between file y -10 and -20, which is pixel rows 272 to 289. The probe
        // at row 256 therefore sees only the square added afterwards.
        for (int i = 0; i < points; ++i)
            text += QStringLiteral("%1,%2\r\n").arg(-30 + (i % 2) * 60).arg(-10 - (i / 2 % 2) * 10);
        text += square(21, -50, -50, 50, 50);
        load(text);
        setze_poly();
        EXPECT_EQ(!black(256, 256), later_painted) << points;
    }
}

TEST_F(drawing_test, tshowminmax_outlines_a_polygons_box_in_orange) {
    load(square(1, -100, -50, 100, 50));
    // Called without setze_poly, so the box is all that is drawn. Its left edge lies at 256 - 100
    // + 10 = 166, and its centre at 266 stays black.
    tshowminmax(0, 10, 0);
    EXPECT_FALSE(black(166, 256)) << "the left edge, moved 10 pixels";
    EXPECT_TRUE(black(266, 256));
    const rgb edge = at(166, 256);
    // Only red against blue is compared, which leaves the exact shade open.
    EXPECT_GT(edge.r, edge.b);
}

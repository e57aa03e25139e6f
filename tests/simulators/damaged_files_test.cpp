// Damaged and oversized scene files: a report that names the file, every array within bounds, drawing still safe.
#include "drawing_fixture.h"

#include "core/harbour_berths.h"
#include "simulators/area_painter.h"
#include "simulators/scene_placement.h"

#include <QElapsedTimer>

namespace {

// Loads the bytes from a file of that name in the test's folder, checks the model and paints it at both ends of
// the zoom range; returns the load's report.
PlyReadReport load_and_paint(const QString& path, const QByteArray& bytes) {
    write_file(path, bytes);
    // The clock starts after the file is written and is read right after the load, so neither
    // writing nor painting counts against the minute.
    QElapsedTimer clock;
    clock.start();
    load_harbour_scene(path);
    // Only a reader that crawls (reads without end or grows without bound) takes this long, even on a busy machine.
    EXPECT_LT(clock.elapsed(), 60000) << path.toStdString();
    expect_scene_consistent();
    // do_norm moves the scene so that the given point becomes the origin; a damaged file may leave
    // no road, and then there is no start point to take.
    if (g_road_count > 0)
        do_norm(g_roads[0].cx, g_roads[0].cy);
    for (double zoom : {1.0, 32.0}) {
        g_sim2d.zoom_scale = zoom;
        setze_poly();
        // The limit of 50 bounds the work: of a scene with 60 polygons, indices 50 to 59 are
        // skipped.
        for (int32_t p = 0; p < g_scene_poly_count && p < 50; ++p)
            tshowminmax(p, 0, 0);
    }
    // The berths' fittings and a raft at the far ends of the scene.
    for (int32_t b = 0; b < g_berth_count; ++b) {
        int16_t frame = 0;
        setze_object(g_berths[std::size_t(b)].x1, g_berths[std::size_t(b)].y1, 0, 1, 0, frame);
        setze_object(g_berths[std::size_t(b)].x2, g_berths[std::size_t(b)].y2, 0, 1, 0, frame);
    }
    // Finite, but far beyond the range of int32_t and at opposite corners, so the position has to
    // be limited before it can serve as a pixel index.
    for (const double far : {1e300, -1e300}) {
        double phi = 0;
        setze_insel(far, -far, phi);
    }
    // Latin-1 has a character for every byte value, so damaged bytes cannot fail to decode; the
    // result is dropped because the call only has to come back.
    count_berth_blocks(QString::fromLatin1(bytes)); // the catalogue's reader of the same file
    return last_scene_read();
}

} // namespace

TEST_F(drawing_test, damaged_scene_files_load_partly_with_a_report_naming_the_file) {
    // The text begins with a zero byte, so its length must come from sizeof, less the closing
    // zero; taken as a C string it would be empty.
    static const char garbage[] = "\x00\xff\xfe poly\r\n\x01\x02,\x03\r\n\xff\r\nberth\r\n\x80,\x81";
    // The flag says whether the report must count unreadable lines. Negative counts, huge finite
    // numbers and the lowest int32_t still parse and expect false; a count larger than the points
    // that follow, or text such as nan, 0x10 and 1e999, expects true.
    const struct { const char* name; QByteArray bytes; bool unreadable; } cases[] = {
        {"cut.ply", "t\r\npoly\r\n5\r\n1,2\r\n3,", true},
        {"garbage.ply", QByteArray(garbage, sizeof garbage - 1), true},
        {"long_count.ply", "t\r\npoly\r\n32767\r\n1,1\r\n", true},
        {"count_overflow.ply", "t\r\npoly\r\n99999\r\n1,1\r\n2,2\r\n", true},
        {"negative_counts.ply", "t\r\nrail 1\r\n-5\r\npath 1\r\n-3\r\nx\r\n0\r\n1\r\n0\r\n0\r\n0\r\n-9\r\nassets\r\n-2\r\n"
                                "container 1\r\n-1\r\npoly\r\n-4\r\n", false},
        {"huge_numbers.ply", "t\r\npoly\r\n5\r\n1e300,1e300\r\n-1e300,1e300\r\n-1e300,-1e300\r\n1e300,-1e300\r\n"
                             "1e300,1e300\r\nberth\r\n1e308,1e308\r\n-1e308,-1e308\r\nCargo\r\n1e308,1\r\n"
                             "road\r\n1e308,0\r\n-1e308,0\r\nlock 1\r\n0,0\r\n1e308,0\r\n1e308\r\n1e308\r\n", false},
        {"lowest_copies.ply", "t\r\npath 1\r\n2\r\n0,0\r\n5,0\r\nferry1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n-2147483648\r\n",
         false},
        {"tiny_calibration.ply", "t\r\ncalibration\r\n0,0\r\n1e-300,0\r\npoly\r\n4\r\n1,1\r\n2,2\r\n3,1\r\n1,1\r\n", false},
        {"no_numbers.ply", "t\r\nberth\r\nnan,inf\r\n0x10,1e999\r\nCargo\r\n--1,1\r\n", true},
        {"empty.ply", "", true}, // not even the free first line
    };
    // Made once for all cases, since painting does not use them up; the fixture's TearDown
    // releases them.
    g_sim2d.raft_sheet = make_sheet(12, 12, {{{0, 0, 12, 12}, {250, 120, 20}}});
    g_sim2d.crane_sheet = make_sheet(256, 320, {{{0, 0, 256, 320}, {90, 90, 90}}});
    g_sim2d.objects_sheet = make_sheet(700, 250, {{{0, 0, 700, 250}, {60, 60, 60}}});
    for (const auto& c : cases) {
        const QString path = data(QStringLiteral("harbors/shapes/") + QString::fromLatin1(c.name));
        const PlyReadReport report = load_and_paint(path, c.bytes);
        EXPECT_TRUE(report.opened) << c.name;
        // Comparing two booleans catches both errors: damage that goes unreported and a readable
        // file that is reported.
        EXPECT_EQ(report.unreadable > 0, c.unreadable) << c.name << ": " << report.text().toStdString();
        if (c.unreadable) {
            EXPECT_TRUE(report.text().startsWith(path)) << report.text().toStdString();
            EXPECT_TRUE(report.text().contains(QStringLiteral("could not be read, the first at line")))
                << report.text().toStdString();
        }
        // In tiny_calibration.ply the two calibration points lie 1e-300 apart; a scale computed
        // from that distance could end up zero or infinite and spoil all coordinates.
        EXPECT_TRUE(std::isfinite(scene_scale) && scene_scale > 0) << c.name;
    }
}

// The blocks are well formed, so whatever is missing afterwards was lost to capacity alone.
TEST_F(drawing_test, a_scene_beyond_every_limit_keeps_what_fits_and_reports_the_rest) {
    QByteArray text = "beyond every limit\r\n";
    for (int p = 0; p < 60; ++p) { // 30,000 polygon points
        text += "poly 21\r\n500\r\n";
        for (int i = 0; i < 500; ++i)
            text += QByteArray::number(p * 10 + i % 7) + "," + QByteArray::number(i % 11) + "\r\n";
    }
    for (int m = 0; m < 600; ++m)
        text += "path 1\r\n2\r\n0,0\r\n" + QByteArray::number(m + 1) + ",0\r\nferry1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n5\r\n";
    // The length 100 + b marks each berth, so a stored entry can be traced back to its block.
    for (int b = 0; b < 300; ++b)
        text += "berth\r\n0,0\r\n10,0\r\nCargo\r\n" + QByteArray::number(100 + b) + ",1\r\n";
    for (int r = 0; r < 20; ++r)
        text += "road\r\n0,0\r\n0,10\r\n";
    for (int b = 0; b < 100; ++b)
        text += "bridge\r\n0,0\r\n10,0\r\n";
    for (int l = 0; l < 120; ++l)
        text += "lock 1\r\n0,0\r\n10,0\r\n50\r\n10\r\n";
    // One single track, so the limit falls inside it and not between two tracks.
    text += "rail 1\r\n1200\r\n";
    for (int i = 0; i < 1200; ++i)
        text += QByteArray::number(i) + ",0\r\n";
    for (int c = 0; c < 600; ++c)
        text += "container 1\r\n12\r\n" + QByteArray("1,1\r\n").repeated(12);
    text += "assets\r\n5000\r\n" + QByteArray("3\r\nlabel\r\n10\r\n5\r\n5\r\n").repeated(5000);

    const QString path = data(QStringLiteral("harbors/shapes/beyond.ply"));
    const PlyReadReport report = load_and_paint(path, text);
    // Polygons 0 to 49 take 50 x 500 = 25,000 points and polygon 50 gets one more, 25,001 in all;
    // later polygons keep their records without points.
    EXPECT_EQ(g_scene_point_count, SCENE_POINT_CAPACITY);
    EXPECT_EQ(g_scene_poly_count, 60);
    EXPECT_EQ(g_scene_polys[50].point_count, 1); // the polygon that reached the end of the points
    EXPECT_EQ(g_scene_polys[51].point_count, 0);
    EXPECT_EQ(g_mover_count, MOVER_CAPACITY);
    EXPECT_EQ(g_berth_count, BERTH_CAPACITY);
    // 100 + 200 = 300: the last blocks did not overwrite this entry.
    EXPECT_EQ(g_berths[200].max_ship_length, 300);
    EXPECT_EQ(g_road_count, ROAD_CAPACITY);
    EXPECT_EQ(g_bridge_count, BRIDGE_CAPACITY);
    EXPECT_EQ(g_lock_count, LOCK_CAPACITY);
    EXPECT_EQ(g_rail_point_count, RAIL_POINT_CAPACITY);
    EXPECT_EQ(g_rail_points[0].track_points, RAIL_POINT_CAPACITY) << "a cut track counts the points it kept";
    EXPECT_EQ(g_container_mover_count, CONTAINER_MOVER_CAPACITY);
    EXPECT_EQ(g_container_path_point_count, CONTAINER_POINT_CAPACITY);
    // Rows 0 to 415 take 416 x 12 = 4,992 points and nine more fill the array at 5,001, so row 417
    // is left with none.
    EXPECT_EQ(g_container_movers[416].point_count, 9);
    EXPECT_EQ(g_container_movers[417].point_count, 0);
    EXPECT_EQ(g_asset_count, ASSET_CAPACITY);
    // Entries without room count as dropped, not as unreadable.
    EXPECT_EQ(report.unreadable, 0);
    EXPECT_GT(report.dropped, 0);
    EXPECT_TRUE(report.text().contains(QStringLiteral("entries beyond the arrays left out"))) << report.text().toStdString();
    // The berth counter reads the same file to its end and stops at 299.
    EXPECT_EQ(count_berth_blocks(QString::fromLatin1(text)).count, 300);
}

// Scene tests: a data folder of their own, scene texts loaded as the simulator loads them, a scene bitmap.
#pragma once

#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "simulators/scene_file.h"
#include "simulators/scene_model.h"
#include "simulators/sim2d_fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/qt_print.h"

// A scene file's text from its lines after the free first line, joined with CR LF.
inline QString scene_text(std::initializer_list<const char*> lines) {
    QString text = QStringLiteral("test scene\r\n");
    for (const char* line : lines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

// Creates the parent folders first, since opening a file does not. A failed open ends only this
// helper: the ASSERT returns from here, and the calling test goes on.
inline void write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every count within its array and every polygon's, mover's and container row's points within the points
// in use, one after another.
inline void expect_scene_consistent() {
    EXPECT_GE(g_scene_point_count, 0);
    EXPECT_LE(g_scene_point_count, SCENE_POINT_CAPACITY);
    EXPECT_LE(g_scene_poly_count, SCENE_POLY_CAPACITY);
    EXPECT_LE(g_berth_count, BERTH_CAPACITY);
    EXPECT_LE(g_road_count, ROAD_CAPACITY);
    EXPECT_LE(g_bridge_count, BRIDGE_CAPACITY);
    EXPECT_LE(g_lock_count, LOCK_CAPACITY);
    EXPECT_LE(g_rail_point_count, RAIL_POINT_CAPACITY);
    EXPECT_LE(g_path_point_count, PATH_POINT_CAPACITY);
    EXPECT_LE(g_mover_count, MOVER_CAPACITY);
    EXPECT_LE(g_container_path_point_count, CONTAINER_POINT_CAPACITY);
    EXPECT_LE(g_container_mover_count, CONTAINER_MOVER_CAPACITY);
    EXPECT_GE(g_asset_count, 0);
    EXPECT_LE(g_asset_count, ASSET_CAPACITY);
    // The index at which the next record's points must begin. Polygons of 2 and 3 points must
    // start at 0 and 2, and the point count must then be 5.
    int32_t next = 0;
    for (int32_t p = 0; p < g_scene_poly_count; ++p) {
        const ScenePolygonRecord& poly = g_scene_polys[std::size_t(p)];
        EXPECT_EQ(poly.first_point, next) << "polygon " << p;
        EXPECT_GE(poly.point_count, 0);
        next = poly.first_point + poly.point_count;
    }
    // The last range must end at the count, so no point is left without an owner.
    EXPECT_EQ(next, g_scene_point_count);
    int32_t copies = 0;
    next = 0;
    for (int32_t m = 0; m < g_mover_count; ++m) {
        const MoverRecord& mover = g_movers[std::size_t(m)];
        EXPECT_EQ(mover.first_point, next) << "mover " << m;
        next = mover.first_point + mover.point_count;
        // A count of 0 is drawn as one mover, so it weighs as one against the capacity.
        copies += std::max(mover.mover_count, 1);
    }
    EXPECT_EQ(next, g_path_point_count);
    EXPECT_LE(copies, MOVER_COPIES_CAPACITY);
    next = 0;
    for (int32_t c = 0; c < g_container_mover_count; ++c) {
        EXPECT_EQ(g_container_movers[std::size_t(c)].first_point, next) << "container row " << c;
        next += g_container_movers[std::size_t(c)].point_count;
    }
    EXPECT_EQ(next, g_container_path_point_count);
}

// The scene lives in globals, so each test starts from its own empty folder and the default random
// seed, and leaves the globals cleared for the next. A derived fixture that overrides SetUp or
// TearDown has to call these.
class scene_test : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here keeps the test body from running.
        ASSERT_TRUE(dir_.isValid());
        set_data_folder(dir_.path());
        // This path ends in a slash, unlike the one given to set_data_folder.
        g_app_path = dir_.path() + QLatin1Char('/');
        g_edition_halvard = 0;
        reseed_random(DEFAULT_RANDOM_SEED);
    }
    void TearDown() override {
        // The mover records hold the sprite handles, so these are released before clear_scene
        // empties the records.
        release_scene_sprites();
        clear_scene();
        // Drops scripted values a test has left unused, which the next test would otherwise draw.
        script_random({});
        g_sim2d = Sim2dFields{};
    }
    QString data(const QString& relative) const { return dir_.filePath(relative); }

    QTemporaryDir dir_;
};

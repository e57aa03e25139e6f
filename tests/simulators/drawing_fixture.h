// Drawing tests of the scene: a black scene bitmap and sheets in which every tile and sprite area has a colour
// of its own, so a pixel tells which source the library copied.
#pragma once

#include "scene_fixture.h"

#include "bench/reference/dib_fixture.h"
#include "core/settings.h"
#include "screenkit/dib_loading.h"

struct rgb {
    int r, g, b;
    bool operator==(const rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Atlas tiers in the order of the zoom table: 512 px from (0, 0), then 256, 128, 64, 32 and 16.
inline rgb atlas_colour(int tier, int column, int row) { return {20 + 100 * row, 20 + 50 * column, 20 + 30 * tier}; }
inline rgb frame_colour(int frame) { return {200, 40 * frame, 10}; }

class drawing_test : public scene_test {
protected:
    void SetUp() override {
        scene_test::SetUp();
        g_sim2d.scene_dib = test_dib::make(SCENE_DIB_SIZE, SCENE_DIB_SIZE);
        g_sim2d.scene_pattern_dib = make_atlas();
        g_sim2d.zoom_scale = 1;
        g_contour_test = 0;
    }
    void TearDown() override {
        for (vel_bitmap* b : {&g_sim2d.scene_dib, &g_sim2d.scene_pattern_dib, &g_sim2d.crane_sheet.picture,
                              &g_sim2d.crane_sheet.mask, &g_sim2d.objects_sheet.picture, &g_sim2d.objects_sheet.mask,
                              &g_sim2d.raft_sheet.picture, &g_sim2d.raft_sheet.mask})
            if (*b != 0)
                test_dib::release(*b);
        g_contour_test = 0;
        scene_test::TearDown();
    }

    static vel_bitmap make_atlas() {
        vel_bitmap atlas = test_dib::make(3072, 1024);
        const int tiers[6][3] = {{512, 0, 0}, {256, 2048, 0}, {128, 2048, 512}, {64, 2048, 768}, {32, 2048, 896}, {16, 2048, 960}};
        for (int t = 0; t < 6; ++t)
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 4; ++col) {
                    const rgb c = atlas_colour(t, col, row);
                    const int size = tiers[t][0];
                    for (int y = 0; y < size; ++y)
                        for (int x = 0; x < size; ++x)
                            test_dib::set(atlas, tiers[t][1] + col * size + x, tiers[t][2] + row * size + y,
                                          uint8_t(c.b), uint8_t(c.g), uint8_t(c.r));
                }
        return atlas;
    }

    // A sheet of the given size, black, with opaque areas (x, y, w, h) in their colours; and its mask.
    static SpriteSheet make_sheet(int w, int h, const std::vector<std::pair<std::array<int, 4>, rgb>>& areas) {
        SpriteSheet sheet{test_dib::make(w, h), test_dib::make(w, h)};
        for (const auto& [a, c] : areas)
            for (int y = a[1]; y < a[1] + a[3]; ++y)
                for (int x = a[0]; x < a[0] + a[2]; ++x) {
                    test_dib::set(sheet.picture, x, y, uint8_t(c.b), uint8_t(c.g), uint8_t(c.r));
                    test_dib::set(sheet.mask, x, y, 255, 255, 255);
                }
        return sheet;
    }

    // The game's own data folder and land atlas instead of the test's; the settings stay in the test's folder.
    // The atlas's size as loaded.
    std::pair<int16_t, int16_t> use_shipped_data() {
        set_settings_file(data(QStringLiteral("settings.ini")));
        set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        test_dib::release(g_sim2d.scene_pattern_dib);
        int16_t w = 0, h = 0;
        g_sim2d.scene_pattern_dib = load_dib(QStringLiteral("harbors\\sim2d\\landparts1.jpg"), w, h);
        return {w, h};
    }

    static rgb at(int x, int y) {
        const uint8_t* p = test_dib::pixel(g_sim2d.scene_dib, x, y);
        return {p[2], p[1], p[0]};
    }
    static bool black(int x, int y) { return at(x, y) == rgb{0, 0, 0}; }
    static std::vector<uint8_t> scene_pixels() { return test_dib::snapshot(g_sim2d.scene_dib); }
};

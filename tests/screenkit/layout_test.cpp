// Placing controls on the logical 800 x 600 grid: screen units, the play area's offset, combo boxes.
#include "core/globals.h"
#include "screenkit/screen_layout.h"
#include "screens/kit/placement.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

inline void PrintTo(const control_place& p, std::ostream* os) {
    *os << '(' << p.left << ", " << p.top << ", " << p.width << ", " << p.height << ')';
}

namespace {

class layout : public ::testing::Test {
protected:
    void SetUp() override { init_game_globals(); }
    void TearDown() override { init_game_globals(); }
};

TEST_F(layout, full_screen_places_the_grid_centred_and_unscaled) {
    // A 1024 x 768 screen: the play area starts (1024 - 800) / 2 and (768 - 600) / 2 pixels in.
    g_area_offset_x = 112 * 15;
    g_area_offset_y = 84 * 15;
    EXPECT_EQ(place_twips(0, 0, 800, 600), (control_place{1680, 1260, 12000, 9000}));
    EXPECT_EQ(place_twips(17, 158, 720, 360), (control_place{1935, 3630, 10800, 5400}));
    EXPECT_EQ(place_inner_twips(5, 5, 375, 198), (control_place{75, 75, 5625, 2970}));

    QLabel label;
    place_control(&label, 0, 0, 800, 600);
    EXPECT_EQ(label.geometry(), QRect(112, 84, 800, 600));
    place_control_inner(&label, 150, 203, 100, 20);
    EXPECT_EQ(label.geometry(), QRect(150, 203, 100, 20));
}

TEST_F(layout, a_window_has_no_offset_and_a_combo_box_keeps_its_height) {
    QComboBox combo;
    const int platform_height = combo.height();
    place_control(&combo, 10, 20, 150, 200);
    EXPECT_EQ(combo.geometry(), QRect(10, 20, 150, platform_height));
    QLabel label;
    place_control(&label, 10, 20, 150, 200);
    EXPECT_EQ(label.geometry(), QRect(10, 20, 150, 200));
    place_control(nullptr, 1, 2, 3, 4); // nothing to place: nothing happens
}

TEST_F(layout, values_beyond_sixteen_bits_are_kept_whole) {
    // A very wide full screen: the right edge of the play area lies past 32767 screen units.
    g_area_offset_x = 1500 * 15;
    const control_place at = place_twips(790, 0, 10, 10);
    EXPECT_EQ(at.left, (1500 + 790) * 15);
    QLabel label;
    place_control(&label, 790, 0, 10, 10);
    EXPECT_EQ(label.x(), 2290);
}

} // namespace

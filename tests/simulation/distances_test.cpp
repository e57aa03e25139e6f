// Great-circle distances: equal points, a degree on the equator, antipodes, harbours of the catalogue.
#include "simulation/distances.h"
#include "world_fixture.h"

#include <cmath>
#include <stdexcept>

namespace {
using distances = clean_world;
constexpr double NM_PER_RADIAN = 3963.1 / 1.1528;
} // namespace

TEST(arc_cosine, ends_and_middle_and_outside) {
    EXPECT_EQ(calc_arccos(1), 0);
    EXPECT_DOUBLE_EQ(calc_arccos(-1), std::acos(-1.0));
    EXPECT_NEAR(calc_arccos(0.5), std::acos(0.5), 1e-15);
    EXPECT_NEAR(calc_arccos(-0.3), std::acos(-0.3), 1e-15);
    EXPECT_THROW(calc_arccos(1.0000001), std::domain_error);
    EXPECT_THROW(calc_arccos(std::nan("")), std::domain_error);
}

TEST(position_distance, worked_values) {
    EXPECT_EQ(get_position_distance(12.5, -40, 12.5, -40), 0);
    EXPECT_NEAR(get_position_distance(0, 0, 1, 0), NM_PER_RADIAN * 3.141592653 / 180, 1e-9);
    EXPECT_NEAR(get_position_distance(0, 0, 1, 0), 60.0, 0.05);
    // The latitude sign convention does not matter as long as both points share it.
    EXPECT_DOUBLE_EQ(get_position_distance(10, 20, 30, 40), get_position_distance(10, -20, 30, -40));
}

TEST(position_distance, antipodes_give_half_the_globe_never_nan) {
    const struct {
        double lon1, lat1, lon2, lat2;
    } cases[] = {{0, 0, 180, 0}, {-170, 0, 10, 0}, {45, 30, -135, -30}, {0, 90, 0, -90},
                 {177.0, -5.5, -3.0, 5.5}}; // the last one's cosine rounds below -1
    for (const auto& c : cases) {
        const double d = get_position_distance(c.lon1, c.lat1, c.lon2, c.lat2);
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, 3.141592653 * NM_PER_RADIAN, 0.01) << c.lon1 << " " << c.lat1;
        EXPECT_NEAR(d, 10800, 1);
    }
}

TEST(position_distance, nearly_equal_points_are_never_nan) {
    // Their cosine rounds to just above 1 without the cap.
    const double d = get_position_distance(0, 4.84, 1e-9, 4.84);
    EXPECT_FALSE(std::isnan(d));
    EXPECT_LT(d, 0.001);
}

TEST_F(distances, harbours_are_measured_from_their_catalogue_positions) {
    HarbourRecord a, b;
    a.x = 4.4;
    a.y = -51.9; // latitude positive south, as in the catalogue
    b.x = -74.0;
    b.y = -40.7;
    add_harbour(a);
    add_harbour(b);
    EXPECT_DOUBLE_EQ(get_harbour_distance(0, 1), get_position_distance(4.4, -51.9, -74.0, -40.7));
    EXPECT_EQ(get_harbour_distance(1, 1), 0);
    EXPECT_THROW(get_harbour_distance(0, g_harbours_capacity + 1), std::out_of_range);
}

// Distances asked for again are kept; a harbour that moves, or a catalogue of other harbours, is measured afresh.
TEST_F(distances, a_kept_harbour_distance_follows_the_harbours) {
    HarbourRecord a, b;
    a.x = 4.4;
    a.y = -51.9;
    b.x = -74.0;
    b.y = -40.7;
    add_harbour(a);
    add_harbour(b);
    const double first = get_harbour_distance(0, 1);
    EXPECT_EQ(get_harbour_distance(0, 1), first);
    g_harbours.at(1).x = 139.7; // the same index, another place
    g_harbours.at(1).y = -35.6;
    EXPECT_EQ(get_harbour_distance(0, 1), get_position_distance(4.4, -51.9, 139.7, -35.6));
    EXPECT_EQ(get_harbour_distance(1, 0), get_position_distance(139.7, -35.6, 4.4, -51.9));
    g_harbours.at(0).y = std::nan("");
    EXPECT_THROW(get_harbour_distance(0, 1), std::domain_error); // no kept answer hides a broken position
    g_harbours.at(0).y = -51.9;
    HarbourRecord c;
    c.x = -0.1;
    c.y = -51.5;
    add_harbour(c); // one more harbour: the kept answers of the smaller catalogue are not mixed up
    EXPECT_EQ(get_harbour_distance(0, 2), get_position_distance(4.4, -51.9, -0.1, -51.5));
    EXPECT_EQ(get_harbour_distance(0, 1), get_position_distance(4.4, -51.9, 139.7, -35.6));
}

// A harbour found elsewhere through one pair loses the kept answers of all its pairs, either way round.
TEST_F(distances, a_moved_harbour_is_measured_afresh_with_every_partner) {
    const double places[3][2] = {{4.4, -51.9}, {-74.0, -40.7}, {-0.1, -51.5}};
    for (const auto& p : places) {
        HarbourRecord h;
        h.x = p[0];
        h.y = p[1];
        add_harbour(h);
    }
    for (int32_t a = 0; a < 3; ++a)
        for (int32_t b = 0; b < 3; ++b)
            get_harbour_distance(a, b);
    g_harbours.at(0).x = 139.7;
    g_harbours.at(0).y = -35.6;
    EXPECT_EQ(get_harbour_distance(1, 0), get_position_distance(-74.0, -40.7, 139.7, -35.6));
    const struct {
        int32_t a, b;
        double ax, ay, bx, by;
    } pairs[] = {
        {0, 2, 139.7, -35.6, -0.1, -51.5},  {2, 0, -0.1, -51.5, 139.7, -35.6},
        {0, 1, 139.7, -35.6, -74.0, -40.7}, {1, 2, -74.0, -40.7, -0.1, -51.5},
        {0, 0, 139.7, -35.6, 139.7, -35.6},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(get_harbour_distance(p.a, p.b), get_position_distance(p.ax, p.ay, p.bx, p.by)) << p.a << "-" << p.b;
}

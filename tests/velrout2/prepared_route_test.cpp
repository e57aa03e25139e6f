// Searches answered from a kept wave against the literal search: points, count and the returned picture.
#include "bench/data_set.h"
#include "bench/reference/dib_fixture.h"
#include "core/numbers.h"
#include "libs/velrout2/prepared.h"
#include "velrout_reference.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t LAND = 255;

struct result {
    std::vector<int32_t> xs = std::vector<int32_t>(VEL_ROUTE_CAPACITY, -7);
    std::vector<int32_t> ys = std::vector<int32_t>(VEL_ROUTE_CAPACITY, -7);
    int32_t count = -5;
    std::vector<uint8_t> picture;
};

// The library linked in (not the bound one), so its kept waves can be inspected.
result kept(vel_bitmap mask, int x1, int y1, int x2, int y2) {
    result r;
    const vel_bitmap copy = ::fnVelrout(mask, x1, y1, x2, y2, r.xs.data(), r.ys.data(), &r.count);
    r.picture = test_dib::snapshot(copy);
    test_dib::release(copy);
    return r;
}

// The export without a picture, on the same kept waves.
result points_only(vel_bitmap mask, int x1, int y1, int x2, int y2) {
    result r;
    EXPECT_EQ(::fnVelroutPoints(mask, x1, y1, x2, y2, r.xs.data(), r.ys.data(), &r.count), 1);
    return r;
}

result literal(vel_bitmap mask, int x1, int y1, int x2, int y2) {
    result r;
    const vel_bitmap copy = velrout_reference(mask, x1, y1, x2, y2, r.xs.data(), r.ys.data(), &r.count);
    r.picture = test_dib::snapshot(copy);
    test_dib::release(copy);
    return r;
}

// The points-only export goes first, so it meets waves not yet kept as often as kept ones, and must leave the
// caller's mask as it was.
void expect_same(vel_bitmap mask, int x1, int y1, int x2, int y2) {
    const result want = literal(mask, x1, y1, x2, y2);
    const std::vector<uint8_t> before = test_dib::snapshot(mask);
    const result points = points_only(mask, x1, y1, x2, y2);
    EXPECT_TRUE(test_dib::snapshot(mask) == before) << x1 << "," << y1 << " <- " << x2 << "," << y2;
    const result got = kept(mask, x1, y1, x2, y2);
    for (const result* r : {&got, &points}) {
        ASSERT_EQ(r->count, want.count) << x1 << "," << y1 << " <- " << x2 << "," << y2;
        EXPECT_EQ(r->xs, want.xs) << x1 << "," << y1 << " <- " << x2 << "," << y2;
        EXPECT_EQ(r->ys, want.ys) << x1 << "," << y1 << " <- " << x2 << "," << y2;
    }
    EXPECT_TRUE(got.picture == want.picture) << x1 << "," << y1 << " <- " << x2 << "," << y2;
}

// A named search whose wave is not kept answers 2 with the literal search's route, the caller's mask left as
// it was.
int32_t expect_cold(vel_bitmap mask, uint32_t name, int x1, int y1, int x2, int y2) {
    const std::string where = std::to_string(x1) + "," + std::to_string(y1) + " <- " + std::to_string(x2) + "," +
                              std::to_string(y2);
    const result want = literal(mask, x1, y1, x2, y2);
    const std::vector<uint8_t> before = test_dib::snapshot(mask);
    result got;
    const int32_t answer = ::fnVelroutPointsNamed(mask, name, x1, y1, x2, y2, got.xs.data(), got.ys.data(), &got.count);
    EXPECT_TRUE(test_dib::snapshot(mask) == before) << where;
    EXPECT_EQ(got.count, want.count) << where;
    EXPECT_EQ(got.xs, want.xs) << where;
    EXPECT_EQ(got.ys, want.ys) << where;
    return answer;
}

vel_bitmap game_mask(const char* name) {
    return test_dib::from_file(QStringLiteral(TWK_SOURCE_DIR "/data/images/") + QLatin1String(name));
}

// A corridor winding through the band, so a route runs well past the 253 wave values.
vel_bitmap winding_mask() {
    vel_bitmap m = test_dib::make(48, 90, LAND, LAND, LAND);
    for (int y = 5; y <= 55; y += 2) {
        for (int x = 1; x <= 46; ++x)
            test_dib::set(m, x, y, 0, 0, 0);
        test_dib::set(m, (y / 2) % 2 ? 46 : 1, y + 1, 0, 0, 0);
    }
    for (int x = 20; x < 30; ++x) // a pool, so equal-length ways and the tie-breaks matter
        for (int y = 20; y < 26; ++y)
            test_dib::set(m, x, y, 0, 0, 0);
    test_dib::set(m, 47, 31, 0, 0, 0); // water on the right edge: steps wrap in storage order
    test_dib::set(m, 0, 30, 0, 0, 0);
    return m;
}

} // namespace

TEST(prepared_route, game_mask_routes_match_the_literal_search) {
    velrout2::forget_prepared_routes();
    vel_bitmap mask = game_mask("map3mask.png");
    ASSERT_NE(mask, 0);
    // Destinations (where the wave starts) and starts: open sea, coasts, land, outside the band, off the map.
    const int destinations[][2] = {{100, 200}, {400, 150}, {650, 300}, {5, 45}, {360, 10}};
    const int starts[][2] = {{101, 200}, {300, 250}, {700, 60}, {20, 330}, {450, 170}, {100, 200},
                             {719, 180}, {0, 180},   {360, 5},  {-30, 400}, {250, 100}, {600, 320}};
    for (const auto& d : destinations)
        for (const auto& s : starts)
            expect_same(mask, d[0], d[1], s[0], s[1]);
    test_dib::release(mask);
}

TEST(prepared_route, hand_made_mask_routes_match_the_literal_search) {
    velrout2::forget_prepared_routes();
    vel_bitmap mask = winding_mask();
    const int points[][2] = {{1, 5}, {46, 5}, {25, 22}, {1, 55}, {46, 55}, {10, 31}, {47, 31},
                             {0, 30}, {3, 3},  {24, 40}, {30, 88}, {46, 40}};
    for (const auto& d : points)
        for (const auto& s : points)
            expect_cold(mask, 5, d[0], d[1], s[0], s[1]);
    for (const auto& d : points)
        for (const auto& s : points)
            expect_same(mask, d[0], d[1], s[0], s[1]);
    // The far end of the corridor is more than 253 fronts away.
    const result longest = kept(mask, 1, 5, 46, 55);
    EXPECT_GT(longest.count, 300);
    test_dib::release(mask);
}

TEST(prepared_route, changed_mask_and_marked_masks_are_searched_afresh) {
    velrout2::forget_prepared_routes();
    vel_bitmap mask = winding_mask();
    expect_same(mask, 1, 5, 46, 55);
    // The same bitmap with the corridor cut: the kept wave must not answer.
    test_dib::set(mask, 46, 8, LAND, LAND, LAND);
    expect_same(mask, 1, 5, 46, 55);
    test_dib::set(mask, 46, 8, 0, 0, 0);
    // A stray wave value on the way acts as a barrier in the plain search.
    test_dib::set(mask, 30, 9, 77, 0, 0);
    expect_same(mask, 1, 5, 46, 55);
    expect_same(mask, 46, 55, 1, 5);
    test_dib::release(mask);
}

// A name stands for one mask's pixels: searches under it give the literal routes and share the kept waves
// of the same pixels met without a name; another mask under another name routes on its own pixels. A named
// search whose wave is not kept yet searches towards its goal alone (2) and leaves the wave to be prepared.
TEST(prepared_route, named_masks_route_as_the_literal_search_on_their_own_pixels) {
    velrout2::forget_prepared_routes();
    vel_bitmap open = winding_mask();
    vel_bitmap cut = winding_mask();
    test_dib::set(cut, 46, 8, LAND, LAND, LAND);
    const auto expect_literal = [&](vel_bitmap mask, uint32_t name, int x1, int y1, int x2, int y2) {
        const result want = literal(mask, x1, y1, x2, y2);
        result got;
        const int32_t answer = ::fnVelroutPointsNamed(mask, name, x1, y1, x2, y2, got.xs.data(), got.ys.data(), &got.count);
        EXPECT_EQ(got.count, want.count) << name << ": " << x1 << "," << y1 << " <- " << x2 << "," << y2;
        EXPECT_EQ(got.xs, want.xs) << name;
        EXPECT_EQ(got.ys, want.ys) << name;
        return answer;
    };
    expect_same(open, 1, 5, 46, 55);
    const std::size_t unnamed = velrout2::prepared_route_memory();
    EXPECT_EQ(expect_literal(open, 7, 1, 5, 46, 55), 1);
    EXPECT_EQ(expect_cold(cut, 8, 1, 5, 46, 55), 2);
    EXPECT_EQ(expect_cold(open, 7, 46, 55, 1, 5), 2);
    // Only the cut mask's pixels were kept, for its name: no wave was spread.
    EXPECT_EQ(velrout2::prepared_route_memory(), unnamed + 48 * 90 * 3);
    EXPECT_EQ(::fnVelroutPrepareNamed(cut, 8, 1, 5), 1);
    EXPECT_EQ(::fnVelroutPrepareNamed(open, 7, 46, 55), 1);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(expect_literal(cut, 8, 1, 5, 46, 55), 1);
        EXPECT_EQ(expect_literal(open, 7, 1, 5, 46, 55), 1);
        EXPECT_EQ(expect_literal(open, 7, 46, 55, 1, 5), 1);
    }
    // Forgotten waves: the names are met as new ones, their pixels compared again.
    velrout2::forget_prepared_routes();
    EXPECT_EQ(expect_cold(cut, 8, 1, 5, 46, 55), 2);
    EXPECT_EQ(expect_cold(open, 7, 1, 5, 46, 55), 2);
    EXPECT_EQ(::fnVelroutPrepareNamed(open, 7, 1, 5), 1);
    EXPECT_EQ(expect_literal(open, 7, 1, 5, 46, 55), 1);
    test_dib::release(open);
    test_dib::release(cut);
}

// Cold named searches on the game's mask: open sea, across the map's edge, coasts, land, outside the band and
// off the map, each the literal search's route and none spreading a wave.
TEST(prepared_route, cold_named_routes_are_the_literal_searchs) {
    velrout2::forget_prepared_routes();
    vel_bitmap mask = game_mask("map3mask.png");
    ASSERT_NE(mask, 0);
    const int destinations[][2] = {{100, 200}, {400, 150}, {650, 300}, {5, 45}, {360, 10}, {715, 180}};
    const int starts[][2] = {{101, 200}, {300, 250}, {700, 60}, {20, 330}, {450, 170}, {100, 200},
                             {719, 180}, {0, 180},   {360, 5},  {-30, 400}, {250, 100}, {5, 170}};
    int routed = 0;
    for (const auto& d : destinations)
        for (const auto& s : starts) {
            const int32_t answer = expect_cold(mask, 31, d[0], d[1], s[0], s[1]);
            EXPECT_TRUE(answer == 1 || answer == 2) << answer;
            routed += answer == 2;
        }
    EXPECT_GT(routed, 30);
    EXPECT_EQ(velrout2::prepared_route_memory(), std::size_t(720) * 360 * 3); // the mask's copy, no wave
    test_dib::release(mask);
}

// Every harbour of the data set as a destination on each of the game's masks, from three other harbours:
// a search whose wave is not kept gives the route its kept wave gives afterwards, so a game's routes never hang
// on whether the worker was done; and the waves of every harbour on all three masks are kept at once, with
// room for add-on harbours.
TEST(prepared_route, data_set_harbours_route_alike_cold_and_warm) {
    static const QTemporaryDir settings;
    start_data_set_world(settings.filePath(QStringLiteral("settings.ini")));
    ASSERT_GT(glob_hafen_cnt, 100);
    std::vector<std::array<int32_t, 2>> cells;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
        const HarbourRecord& harbour = g_harbours.at(std::size_t(h));
        cells.push_back({to_long((harbour.x + 180) * 2), to_long((harbour.y + 90) * 2)});
    }
    const std::size_t n = cells.size();
    const std::size_t offsets[] = {1, n / 3, 2 * n / 3};
    velrout2::forget_prepared_routes();
    uint32_t name = 60;
    for (const char* file : {"map3mask.png", "map4mask.png", "map5mask.png"}) {
        SCOPED_TRACE(file);
        vel_bitmap mask = game_mask(file);
        ASSERT_NE(mask, 0);
        ++name;
        std::vector<result> cold;
        int32_t answered_cold = 0;
        for (std::size_t d = 0; d < n; ++d)
            for (const std::size_t k : offsets) {
                const auto& [x1, y1] = cells[d];
                const auto& [x2, y2] = cells[(d + k) % n];
                result& r = cold.emplace_back();
                answered_cold += ::fnVelroutPointsNamed(mask, name, x1, y1, x2, y2, r.xs.data(), r.ys.data(), &r.count) == 2;
            }
        EXPECT_GT(answered_cold, int32_t(cold.size() * 9 / 10));
        for (const auto& [x, y] : cells)
            ::fnVelroutPrepareNamed(mask, name, x, y);
        std::size_t at = 0;
        for (std::size_t d = 0; d < n; ++d)
            for (const std::size_t k : offsets) {
                const auto& [x1, y1] = cells[d];
                const auto& [x2, y2] = cells[(d + k) % n];
                const std::string where = std::to_string(d) + " <- " + std::to_string((d + k) % n);
                result warm;
                EXPECT_EQ(::fnVelroutPointsNamed(mask, name, x1, y1, x2, y2, warm.xs.data(), warm.ys.data(), &warm.count), 1)
                    << where;
                const result& r = cold[at++];
                ASSERT_EQ(warm.count, r.count) << where;
                EXPECT_EQ(warm.xs, r.xs) << where;
                EXPECT_EQ(warm.ys, r.ys) << where;
                if (at % 50 == 0) {
                    const result want = literal(mask, x1, y1, x2, y2);
                    EXPECT_EQ(want.xs, r.xs) << where;
                    EXPECT_EQ(want.ys, r.ys) << where;
                }
            }
        test_dib::release(mask);
    }
    RecordProperty("kept_bytes", std::to_string(velrout2::prepared_route_memory()));
    EXPECT_LT(velrout2::prepared_route_memory(), velrout2::PREPARED_MEMORY_LIMIT * 3 / 4);
}

TEST(prepared_route, kept_waves_stay_within_their_memory) {
    velrout2::forget_prepared_routes();
    vel_bitmap mask = test_dib::make(720, 360, 0, 0, 0);
    const std::size_t wave = 720 * 360 * sizeof(uint16_t), copy = 720 * 360 * 3;
    int32_t xs[VEL_ROUTE_CAPACITY], ys[VEL_ROUTE_CAPACITY], count = 0;
    for (int k = 0; k < 1200; ++k) {
        const vel_bitmap c = ::fnVelrout(mask, k % 720, 40 + k % 250, 700, 300, xs, ys, &count);
        test_dib::release(c);
        ASSERT_GT(count, 0);
        ASSERT_LE(velrout2::prepared_route_memory(), velrout2::PREPARED_MEMORY_LIMIT) << k;
    }
    EXPECT_GE(velrout2::prepared_route_memory(), velrout2::PREPARED_MEMORY_LIMIT - wave - copy);
    expect_same(mask, 0, 40, 700, 300); // evicted long ago: spread again
    expect_same(mask, 699, 239, 700, 300);
    velrout2::forget_prepared_routes();
    EXPECT_EQ(velrout2::prepared_route_memory(), 0u);
    test_dib::release(mask);
}

// Diagonal neighbours across a land corner, joined only by a detour of 2h + 4 cells: at h = 12 their fronts
// differ by 28, which the short count cannot tell from a step back; such a source must be searched plainly.
TEST(prepared_route, neighbours_far_apart_on_the_wave_trace_as_plainly) {
    for (int h = 8; h <= 16; ++h) {
        velrout2::forget_prepared_routes();
        vel_bitmap mask = test_dib::make(24, 90, LAND, LAND, LAND);
        for (int x = 3; x <= 10; ++x)
            test_dib::set(mask, x, 40, 0, 0, 0);
        for (int y = 40 - h; y <= 40; ++y)
            test_dib::set(mask, 10, y, 0, 0, 0);
        for (int x = 10; x <= 12; ++x)
            test_dib::set(mask, x, 40 - h, 0, 0, 0);
        for (int y = 40 - h; y <= 41; ++y)
            test_dib::set(mask, 12, y, 0, 0, 0);
        test_dib::set(mask, 11, 41, 0, 0, 0);
        const std::pair<int, int> starts[] = {{10, 40}, {11, 41}, {12, 30}, {6, 40}};
        for (const auto& [x, y] : starts)
            EXPECT_EQ(expect_cold(mask, 9, 3, 40, x, y), 2);
        for (const auto& [x, y] : starts)
            expect_same(mask, 3, 40, x, y);
        test_dib::release(mask);
    }
}

// A corner the trace cuts diagonally lands it on (4, y0), whose diagonal neighbour (3, y0 - 1) is joined to it only
// by a long loop round the mask, 2 * y0 - 56 fronts farther out. At y0 = 281 that is two whole cycles of wave
// values: the full wave has marked that neighbour with the value the trace looks for, where the plain search
// has not reached it yet, so such a source must not be traced from its whole wave.
TEST(prepared_route, neighbours_whole_wave_cycles_apart_trace_as_plainly) {
    for (int y0 = 279; y0 <= 283; ++y0) {
        velrout2::forget_prepared_routes();
        vel_bitmap mask = test_dib::make(12, 340, LAND, LAND, LAND);
        auto water = [&](int x, int y) { test_dib::set(mask, x, y, 0, 0, 0); };
        for (int y = y0; y <= y0 + 3; ++y) // from the source (4, y0 + 3) up to the corner cell (4, y0)
            water(4, y);
        for (int y = 40; y <= y0; ++y)
            water(5, y);
        water(6, 40);
        for (int y = 40; y <= y0 + 5; ++y)
            water(7, y);
        for (int x = 1; x <= 7; ++x)
            water(x, y0 + 5);
        for (int y = y0 - 1; y <= y0 + 5; ++y)
            water(1, y);
        water(2, y0 - 1);
        water(3, y0 - 1); // the far neighbour
        const std::pair<int, int> goals[] = {{5, y0 - 10}, {7, 100}, {1, y0}, {4, y0 + 1}};
        for (const auto& [x, y] : goals)
            EXPECT_EQ(expect_cold(mask, 9, 4, y0 + 3, x, y), 2);
        for (const auto& [x, y] : goals)
            expect_same(mask, 4, y0 + 3, x, y);
        test_dib::release(mask);
    }
}

// Waves spread ahead on another thread while searches run on this one: every route is the literal search's,
// whether its wave was ready, spread by the search itself or both at once; a mask changed in place after its
// waves were spread is searched on its new content.
TEST(prepared_route, waves_spread_ahead_on_another_thread_give_the_literal_routes) {
    velrout2::forget_prepared_routes();
    vel_bitmap mask = game_mask("map4mask.png");
    ASSERT_NE(mask, 0);
    const int destinations[][2] = {{100, 200}, {400, 150}, {650, 300}, {200, 120}, {520, 260}, {360, 10}};
    const int starts[][2] = {{300, 250}, {700, 60}, {450, 170}, {600, 320}};
    int32_t ready = 0;
    std::thread ahead([&] {
        for (const auto& d : destinations)
            ready += ::fnVelroutPrepare(mask, d[0], d[1]);
    });
    for (const auto& d : destinations)
        for (const auto& s : starts)
            expect_same(mask, d[0], d[1], s[0], s[1]);
    ahead.join();
    EXPECT_EQ(ready, int32_t(std::size(destinations)));
    EXPECT_GT(velrout2::prepared_route_memory(), 0u);
    for (const auto& d : destinations)
        for (const auto& s : starts)
            expect_same(mask, d[0], d[1], s[0], s[1]);

    velrout2::forget_prepared_routes();
    EXPECT_EQ(::fnVelroutPrepare(mask, 100, 200), 1);
    ASSERT_GT(kept(mask, 100, 200, 300, 250).count, 0);
    for (int d = -3; d <= 3; ++d) // a ring of land round the destination
        for (const auto& [x, y] : {std::pair{100 + d, 197}, std::pair{100 + d, 203}, std::pair{97, 200 + d}, std::pair{103, 200 + d}})
            test_dib::set(mask, x, y, LAND, LAND, LAND);
    expect_same(mask, 100, 200, 300, 250);
    EXPECT_EQ(kept(mask, 100, 200, 300, 250).count, 0);
    test_dib::release(mask);
}

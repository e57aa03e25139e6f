// Drawing: the globe and the sprite blit of the library against their literal per-pixel references.
#include "library_bench.h"
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"
#include "velrout_draw_reference.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// A world texture of the game's size with some structure in every channel.
vel_bitmap world_texture() {
    vel_bitmap t = test_dib::make(2880, 1440);
    for (int32_t y = 0; y < 1440; ++y) {
        uint8_t* row = test_dib::pixel(t, 0, y);
        for (int32_t x = 0; x < 2880; ++x) {
            // The cast keeps the low eight bits, so the value wraps: x = 40, y = 0 gives 280,
            // stored as 24. The third channel needs no wrap, as 1439 / 6 is 239.
            row[3 * x] = uint8_t(x * 7 + y);
            row[3 * x + 1] = uint8_t((x ^ y) & 0xff);
            row[3 * x + 2] = uint8_t(y / 6);
        }
    }
    return t;
}

template <typename Globe> void run_globe(benchmark::State& state, Globe globe) {
    vel_bitmap texture = world_texture();
    vel_bitmap dest = test_dib::make(600, 600);
    int32_t lon = 0;
    for (auto _ : state) {
        globe(dest, texture, lon, 350, 300);
        // The view turns between frames, so no single longitude decides the result. As 77 and 3600
        // share no factor, all 3600 values come up before one repeats.
        lon = (lon + 77) % 3600;
        benchmark::DoNotOptimize(test_dib::pixel(dest, 300, 300)[0]);
    }
    // The library multiplies this per-frame count of 360000 by the iterations and divides by the
    // elapsed time.
    state.counters["pixels/s"] = benchmark::Counter(600.0 * 600.0, benchmark::Counter::kIsIterationInvariantRate);
    test_dib::release(dest);
    test_dib::release(texture);
}

// A sheet of four 64 x 64 ship sprites with a round mask.
struct sprite_sheet {
    // The sheet owns both bitmaps and releases them in its destructor, so it must not be copied:
    // two copies would release the same bitmaps.
    vel_bitmap source = test_dib::make(256, 64);
    vel_bitmap mask = test_dib::make(256, 64);
    sprite_sheet() {
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 256; ++x) {
                const int32_t fx = x % 64 - 32, fy = y - 32;
                test_dib::set(source, x, y, uint8_t(x), uint8_t(y * 4), uint8_t(200 - x / 2));
                const int32_t r2 = fx * fx + fy * fy;
                // Only the first channel carries the mask: 255 within radius 30, 128 on the rim up
                // to 32, and 0 beyond. A pixel at fx = 31, fy = 0 has r2 = 961 and falls on the
                // rim.
                test_dib::set(mask, x, y, uint8_t(r2 < 900 ? 255 : (r2 < 1024 ? 128 : 0)), 0, 0);
            }
    }
    ~sprite_sheet() {
        test_dib::release(source);
        test_dib::release(mask);
    }
};

// 200 sprites, one call each as the game draws its ships, spread over the map and past its edges.
const std::vector<std::array<int32_t, 6>>& sprite_records() {
    static const std::vector<std::array<int32_t, 6>> records = [] {
        std::vector<std::array<int32_t, 6>> r;
        // Positions run from -30 to 829 across and -30 to 629 down on an 800 x 600 target, so some
        // sprites are clipped: i = 9 gives x = 873 % 860 - 30 = -17. The fifth value steps through
        // the sheet's four sprites at 0, 64, 128 and 192.
        for (int32_t i = 0; i < 200; ++i)
            r.push_back({(i * 97) % 860 - 30, (i * 61) % 660 - 30, 64, 64, 64 * (i % 4), 0});
        return r;
    }();
    return records;
}

template <typename Blit> void run_sprites(benchmark::State& state, Blit blit, int32_t mode) {
    sprite_sheet sheet;
    // The target is not cleared between iterations, so later passes draw over earlier ones.
    vel_bitmap dest = test_dib::make(800, 600, 90, 60, 30);
    for (auto _ : state)
        for (size_t i = 0; i < sprite_records().size(); ++i) {
            // Each sprite gets its own angle, from 0 up to about 6.25 for the last.
            const double angle = 0.0314 * double(i);
            blit(dest, sheet.source, sheet.mask, sprite_records()[i].data(), 1, angle, 1.0, mode, 240, 200, 40);
        }
    benchmark::DoNotOptimize(test_dib::pixel(dest, 400, 300)[0]);
    state.counters["sprites"] = double(sprite_records().size());
    test_dib::release(dest);
}

void BM_fnVelray(benchmark::State& state) { run_globe(state, velrout2_api::fnVelray); }
void BM_velray_literal_reference(benchmark::State& state) { run_globe(state, velray_reference); }
void BM_fnVelblitAll_mask(benchmark::State& state) { run_sprites(state, velrout2_api::fnVelblitAll, 0); }
void BM_velblitall_literal_mask(benchmark::State& state) { run_sprites(state, velblitall_reference, 0); }
void BM_fnVelblitAll_tint(benchmark::State& state) { run_sprites(state, velrout2_api::fnVelblitAll, 1); }
void BM_velblitall_literal_tint(benchmark::State& state) { run_sprites(state, velblitall_reference, 1); }

} // namespace

int main(int argc, char** argv) {
    // Registration has to come before the run below, which executes what has been registered. Each
    // library function is followed by its reference.
    register_timed("fnVelray", BM_fnVelray);
    register_timed("velray_literal_reference", BM_velray_literal_reference);
    register_timed("fnVelblitAll_mask", BM_fnVelblitAll_mask);
    register_timed("velblitall_literal_mask", BM_velblitall_literal_mask);
    register_timed("fnVelblitAll_tint", BM_fnVelblitAll_tint);
    register_timed("velblitall_literal_tint", BM_velblitall_literal_tint);
    return run_library_benchmarks(argc, argv);
}

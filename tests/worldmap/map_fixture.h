// A small world for the map's tests: a texture, a symbol sheet, harbours, ships, and a recording stand-in of the blits.
#pragma once

#include "bench/reference/dib_fixture.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/random.h"
#include "worldmap/world_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One call of a blit as the map made it.
struct blit_call {
    std::string kind; // "blit", "scale" or "all"
    vel_bitmap dest = 0, source = 0, mask = 0;
    std::vector<blit_rect> rects;
    int32_t flag = 0;   // mask switch of blit and scale
    int32_t step = 0;   // scale
    double angle = 0;   // all
    double divisor = 0; // all
    int32_t mode = 0, red = 0, green = 0, blue = 0;
};

// Records every blit instead of drawing; `also` runs inside each call (re-entry tests).
struct blit_recorder {
    std::vector<blit_call> calls;
    std::function<void()> also;

    map_blits blits();
    std::vector<blit_call> of(const std::string& kind) const;
    // Sprite calls whose source rectangle starts at the sheet position (x, y).
    std::vector<blit_call> sprites_from(int32_t x, int32_t y) const;

private:
    blit_call& record(const char* kind, vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                      int32_t count);
    void after_call();
};

class map_world : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A texture of the given size in g_map_texture, the symbol sheet and mask in the overlay globals.
    static void load_texture(int32_t width, int32_t height);
    static void free_bitmaps();

    static int32_t add_ship_type(const QString& kategorie, const QString& sub, double laenge = 200,
                                 const QString& flags = {}, const QString& special = {});
    static int32_t add_harbour(const QString& name, double longitude, double latitude);
    // A ship in service of a company at a position (degrees, latitude positive south).
    static int32_t add_ship(int32_t owner, double longitude, double latitude, int32_t type = 0,
                            const QString& name = QStringLiteral("Tide"));
    static void set_companies(int32_t count);
    // The player list with `entries` entries, `selected`'s entry chosen, and Check_ships.
    void select_entry(int32_t entries, int32_t selected, bool all_ships);

    world_map map;
    blit_recorder rec;
    map_controls controls; // what the map reads; the tests change it
};

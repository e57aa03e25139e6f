// A busy world for the map: eight companies of a hundred ships in view at every zoom level, harbours, storms.
#include "bench/reference/busy_map.h"

#include "core/globals.h"
#include "screenkit/dib_loading.h"
#include "worldmap/map_textures.h"

#include <memory>

namespace busy_map {

namespace {

// Ships lie within 40 W..40 E and 0..40 N (stored latitude -40..0): inside a level-2 view of 90 x 45 degrees.
constexpr double WEST = -40, EAST = 40, NORTH = -40, SOUTH = 0;

} // namespace

bool load_pictures() {
    g_app_path = QStringLiteral(TWK_GAME_DIR "/");
    init_map_textures();
    return g_map_texture != 0 && g_map_overlay != 0 && g_map_overlay_mask != 0;
}

void free_pictures() {
    free_dib(g_map_texture);
    free_dib(g_map_overlay);
    free_dib(g_map_overlay_mask);
    free_dib(g_map_view);
    g_map_texture_width = g_map_texture_height = 0;
}

void build() {
    const char* kinds[][2] = {{"CARGO", "CONTAINER"}, {"LINERS", "FERRY"}, {"CARGO", "CARGO"},
                              {"SPECIAL", "TANKER"},  {"SPECIAL", "CARGO"}, {"WHATEVER", "X"}};
    for (const auto& k : kinds) {
        make_room_for_record(g_shiptypes, ship_info_cnt, g_shiptypes_capacity);
        ShipTypeRecord& t = g_shiptypes.at(std::size_t(ship_info_cnt++));
        t.kategorie_typ = QString::fromLatin1(k[0]);
        t.sub_typ = QString::fromLatin1(k[1]);
        t.laenge = 100 + 40 * ship_info_cnt;
    }
    for (int32_t i = 0; i < HARBOURS; ++i) {
        make_room_for_record(g_harbours, glob_hafen_cnt, g_harbours_capacity);
        HarbourRecord& h = g_harbours.at(std::size_t(glob_hafen_cnt++));
        h.name = QStringLiteral("Harbour %1").arg(i);
        h.x = -179 + (i * 97) % 358;
        h.y = -70 + (i * 61) % 140;
    }
    noplayers = COMPANIES;
    for (int32_t c = 0; c < COMPANIES; ++c) {
        g_companies.at(std::size_t(c)).namereeder = QStringLiteral("Owner %1").arg(c);
        for (int32_t n = 0; n < SHIPS_PER_COMPANY; ++n) {
            const int32_t k = c * SHIPS_PER_COMPANY + n;
            ShipRecord s;
            s.valid = k % 97 == 13 ? SHIP_LOST : SHIP_IN_SERVICE;
            s.ownerindex = c;
            s.s_info_idx = k % ship_info_cnt;
            s.name1 = QStringLiteral("Ship %1").arg(k);
            s.posx = WEST + (EAST - WEST) * ((k * 37) % 800) / 800.0;
            s.posy = NORTH + (SOUTH - NORTH) * ((k * 53) % 800) / 800.0;
            s.phiship = (k * 29) % 360;
            append_ship(s);
        }
    }
}

// Centred on 0 E, 20 N.
map_view_state view_at(int16_t zoom) {
    switch (zoom) {
    case 0:
        return {0, 0, 0};
    case 1:
        return {1, 360, 100};
    default:
        return {2, 1080, 380};
    }
}

map_weather weather() {
    auto state = std::make_shared<uint32_t>(1);
    map_weather w;
    w.cell = [](int32_t lat, int32_t lon) { return int16_t(std::abs(lat + lon * 7) % 13); };
    w.reset_seed = [state] { *state = 1; };
    w.next_rnd = [state] {
        *state = *state * 1103515245u + 12345u;
        return double((*state >> 8) & 0xFFFF) / 65536.0;
    };
    return w;
}

} // namespace busy_map

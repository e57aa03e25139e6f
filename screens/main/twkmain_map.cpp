// A plain world map until the full map drawing lands: the texture at its widest view and a dot for every ship at sea.
#include "screens/main/twkmain.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/picbuf.h"
#include "platform/widgets/picbuf_widget.h"

#include <QCheckBox>
#include <QRect>

namespace {

constexpr int MAP_WIDTH = 720;  // Picbuf_main at zoom 0: half a degree a pixel
constexpr int MAP_HEIGHT = 360;
constexpr int PIXELS_PER_DEGREE = 2;
constexpr int SHIP_DOT = 5;
constexpr int16_t LOST_SHIP_COLOUR = 0;

// The texture scaled once to the map's size; every redraw starts from it.
picbuf& map_base() {
    static picbuf base;
    if (!base.has_picture()) {
        picbuf texture;
        texture.load(game_path(g_app_path + QStringLiteral("\\images\\map3.jpg")));
        base.create_blank(MAP_WIDTH, MAP_HEIGHT, game_rgb(52, 96, 140));
        if (texture.has_picture())
            base.copy_scaled_from(texture);
    }
    return base;
}

} // namespace

void twkmain::draw_map(int32_t /*flag*/) {
    picbuf& view = Picbuf_main->buffer();
    if (view.width() != MAP_WIDTH || view.height() != MAP_HEIGHT)
        view.create_blank(MAP_WIDTH, MAP_HEIGHT, COLOUR_BLACK);
    view.copy_rect_from(map_base(), QRect(0, 0, MAP_WIDTH, MAP_HEIGHT), QPoint(0, 0));
    int32_t shown = -1;
    const bool own_ships_only = !Check_ships->isChecked() && selected_company(shown);
    for (int32_t i = 0; i < ship_cnt && std::size_t(i) < g_ships.size(); ++i) {
        const ShipRecord& s = g_ships[std::size_t(i)];
        if (s.valid == SHIP_REMOVED || (own_ships_only && s.ownerindex != shown))
            continue;
        const int x = int(round_half_even((s.posx + 180.0) * PIXELS_PER_DEGREE));
        const int y = int(round_half_even((s.posy + 90.0) * PIXELS_PER_DEGREE));
        const int16_t colour = s.valid == SHIP_LOST ? LOST_SHIP_COLOUR : int16_t(s.ownerindex + 1);
        const pen_style rim{COLOUR_BLACK, 1, line_style::solid};
        view.draw_ellipse(QRect(x - SHIP_DOT / 2, y - SHIP_DOT / 2, SHIP_DOT, SHIP_DOT), rim, get_coloruser(colour));
    }
}

// The hooks through which the engine reaches the main screen's map, blink and chart.
#include "screens/main/map_hooks.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/ship_category.h"
#include "screens/main/map_pointer.h"
#include "screens/main/value_chart.h"
#include "screens/main/world_map.h"

// Fills slots of the global hook table with small closures that pass the engine's calls on to the
// map, the pointer handling and the chart buffer. The closures hold references, not copies.
void install_map_hooks(world_map& map, map_pointer& pointer, picbuf& strip) {
    g_hooks.draw_map = [&map](int32_t flag) { map.draw_map(flag); };
    g_hooks.ship_blink = [&pointer](int32_t ship) { pointer.ship_blink(ship); };
    g_hooks.get_shipinfoart = [](int32_t ship_type) { return int32_t(get_shipinfoart(ship_type)); };
    g_hooks.redraw_strip = [&strip] { redraw_strip(strip); };
    g_hooks.show_wetter = [&map] {
        // A g_map_view of 0 makes the hook do nothing; other values are handed on.
        if (g_map_view != 0)
            map.show_wetter(g_map_view);
    };
    g_hooks.detach_map_view = [&map] { map.detach_view(); };
}

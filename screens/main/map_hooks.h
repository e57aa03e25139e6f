// The hooks through which the engine reaches the main screen's map, blink and chart.
#pragma once

class map_pointer;
class picbuf;
class world_map;

// Installs draw_map, ship_blink, get_shipinfoart, redraw_strip, show_wetter and detach_map_view over the
// main screen's map, its pointer handling and its chart buffer Picbuf_strip; all must outlive the hooks.
void install_map_hooks(world_map& map, map_pointer& pointer, picbuf& strip);

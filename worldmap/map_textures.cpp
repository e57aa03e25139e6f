// The world map's three pictures.
#include "worldmap/map_textures.h"

#include "core/globals.h"
#include "screenkit/dib_loading.h"

namespace {

// Only the base folder is searched: no language, edition or add-on picture replaces the map.
void load_into(intptr_t& handle, const QString& picture, int32_t* width = nullptr, int32_t* height = nullptr) {
    int16_t w = 0;
    int16_t h = 0;
    const vel_bitmap loaded = load_dib(picture, w, h);
    if (loaded == 0)
        return;
    // Without a texture a second call loads the symbol sheets again; the earlier copies are not lost.
    free_dib(handle);
    handle = loaded;
    if (width && height) {
        *width = w;
        *height = h;
    }
}

} // namespace

void init_map_textures() {
    if (g_map_texture != 0)
        return;
    load_into(g_map_texture, MAP_TEXTURE_PICTURE, &g_map_texture_width, &g_map_texture_height);
    load_into(g_map_overlay, MAP_OVERLAY_PICTURE);
    load_into(g_map_overlay_mask, MAP_OVERLAY_MASK_PICTURE);
}

// The world map's three pictures, loaded once per run into bitmap handles.
#pragma once

#include <QString>

inline const QString MAP_TEXTURE_PICTURE = QStringLiteral("images\\map3.jpg");
inline const QString MAP_OVERLAY_PICTURE = QStringLiteral("images\\mapcont1.png");
inline const QString MAP_OVERLAY_MASK_PICTURE = QStringLiteral("images\\mapcont1msk.png");

// Loads g_map_texture (with its size), g_map_overlay and g_map_overlay_mask from under g_app_path, unless the
// texture is loaded already. A picture that does not load leaves its global as it was; nothing is reported.
void init_map_textures();

// What the main screen needs of a test's world.
#include "tests/support/main_screen_world.h"

#include "bench/reference/dib_fixture.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/settings.h"
#include "screenkit/dib_loading.h"

#include <QString>

void use_shipped_data(const QString& settings_file) {
    set_settings_file(settings_file);
    // The data folder has no trailing slash, while the program's path below ends in one.
    set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
    // The English file serves as both arguments, so no second language takes part.
    load_language_texts(english, english);
}

void load_map_pictures() {
    // The two globals below repeat this picture's size and must change with it.
    g_map_texture = test_dib::make(720, 360, 120, 80, 40);
    g_map_texture_width = 720;
    g_map_texture_height = 360;
    g_map_overlay = test_dib::make(650, 170, 200, 200, 200);
    g_map_overlay_mask = test_dib::make(650, 170, 255, 255, 255);
}

// Also frees the map's view, which load_map_pictures does not make. The loop holds pointers, so
// free_dib gets the globals themselves, not copies.
void free_map_pictures() {
    for (intptr_t* h : {&g_map_texture, &g_map_overlay, &g_map_overlay_mask, &g_map_view})
        free_dib(*h);
}

// The data set's catalogues for the benchmarks that run on the real world.
#pragma once

#include "core/globals.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "platform/library_binding.h"

#include <QString>

// The data set's goods, harbours and ship types, read as the game reads them (settings kept apart).
inline void load_data_set(const QString& settings_file) {
    set_settings_file(settings_file);
    // The route search lives in the game's library beside the game, not beside the benchmark.
    bound_library::set_folder(TWK_BIN_DIR);
    set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    load_goods(0);
    load_harbours(0);
    load_ship_types(0);
}

// A clean world on the data set with the English texts: no hooks, the default seed.
inline void start_data_set_world(const QString& settings_file) {
    clear_hooks();
    init_game_globals();
    reseed_random(DEFAULT_RANDOM_SEED);
    load_data_set(settings_file);
    const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
    load_language_texts(english, english);
}

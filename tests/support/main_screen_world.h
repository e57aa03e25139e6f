// What the main screen needs of a test's world: the shipped data set and English texts, and the map's pictures.
#pragma once

class QString;

// The data folder and the program's path on the shipped data set, the settings in `settings_file`, the English
// texts loaded.
void use_shipped_data(const QString& settings_file);
// The map's three pictures as the start-up loads them: small stand-ins of the texture and the symbol sheet.
void load_map_pictures();
// Those pictures and the map's view freed.
void free_map_pictures();

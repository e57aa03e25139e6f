// The languages the start-up offers: the language files by their title lines, the stored choice, picture folders.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// One language file: its title line and its number N (language\lcode<N>.txt).
struct language_choice {
    QString title;
    int32_t number = 0;
};

// Settings values of the choice.
inline const QString LANGUAGE_SETTING = QStringLiteral("Language");
inline const QString ADDONS_SETTING = QStringLiteral("LoadAddons");
inline const QString SIM3D_PATH_SETTING = QStringLiteral("TwkSim3d Path");
inline const QString SIM3D2_PATH_SETTING = QStringLiteral("TwkSim3dII Path");
inline const QString SETTINGS_APP = QStringLiteral("Twk QZT");
inline const QString SETTINGS_SECTION = QStringLiteral("1");

constexpr int32_t NO_LANGUAGE = -1;

// Queries

// The file of language number N under g_app_path, in the game's text.
QString language_file(int32_t number);
// The language files 0, 1, 2, ... under g_app_path up to the first number that does not open; each listed by
// its first line.
std::vector<language_choice> list_language_files();
// The entry chosen at start: the first one, then every entry whose title equals the stored one exactly (letter
// case counts), so the last such entry wins; NO_LANGUAGE for an empty list.
int32_t stored_language_entry(const std::vector<language_choice>& languages, const QString& stored);
// The picture folder of a language title: "images_nl" for "Nederlands", "images_de" for "Deutsch", else none.
QString language_image_dir(const QString& title);

// Operations

// Loads the texts of language file `number` over those of the default file 0.
void load_language(int32_t number);

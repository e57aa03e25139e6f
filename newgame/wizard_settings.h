// The new-game wizard's start settings (autosave and map refresh) between runs, and its notice.
#pragma once

#include "core/globals.h"

#include <QString>

// The settings values the wizard keeps: "AutoSave", "AutoSaveName", "AutoAppend", "AutoSaveOption",
// "MapSlowModus". The controls hold the live values; clock_options (core/hooks.h) is their state.
constexpr int16_t NO_AUTOSAVE_PERIOD = -1; ///< no autosave interval button selected

// Queries

// The notice of the wizard's opening page in the language the "Language" setting names; English for any
// other name.
QString wizard_notice(const QString& language);

// Operations

// Applies the stored values to `controls` in the game's order; a missing or unexpected value leaves its
// control as it was, except that a missing "AutoSave" ticks the box. An autosave name longer than any file name can
// be is set back to its default, and the player told once.
void read_start_settings(clock_options& controls);
// Writes the five values from `controls`; no "AutoSaveOption" when no interval is selected.
void write_start_settings(const clock_options& controls);

// What the start-up sequence finds out before the first screen: edition, repair start, intro film, fonts, versions.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The program's own version and build date, as the version lines show them.
inline const QString PROGRAM_VERSION = QStringLiteral("2.1.2");
inline const QString PROGRAM_BUILD_DATE = QStringLiteral("31.03.2021");

inline const QString GAME_TITLE = QStringLiteral("Tidewick QZT");
inline const QString HALVARD_GAME_TITLE = QStringLiteral("Tidewick QZT - Halvard Edition");
// The edition is known by this file alone; it is never read or played.
inline const QString HALVARD_PROBE = QStringLiteral("halvard_adds\\flash\\twkintro.swf");
inline const QString INTRO_FILM = QStringLiteral("anim2021\\twkqzt-d2021-cs5.avi");

inline const QString ALREADY_STARTED_TAIL =
    QStringLiteral(" is already started, please change to TWK using the program manager.");
inline const QString FONT_WARNING = QStringLiteral(
    "Attention: please use 'small fonts or a smaller font DPI setting' for your display settings, some screens or "
    "buttons won't show up right. It depends on the grafic card/operating system, check you grafic card manual for "
    "this.");

// Queries

// The repair start: "recov" anywhere in the command line, in any letter case, also inside a longer word.
bool is_repair_start(const QStringList& arguments);
// The message when the intro film is missing; `folder` is where it was looked for, without a final separator.
QString intro_missing_message(const QString& folder);
// True when the intro film under g_app_path opens for reading.
bool intro_film_present();
// Screen units per pixel from the screen's dots per inch (15 at 96), to whole units, halves to even.
int32_t twips_per_pixel_of(double dots_per_inch);
// The large-font warning is due at 12 or fewer screen units per pixel on either axis (120 dpi and more).
bool font_warning_needed(int32_t twips_per_pixel_x, int32_t twips_per_pixel_y);
// The operating system's name for the version line.
QString os_name();
// "OS:<name>, TWK: 2.1.2 built:31.03.2021"
QString version_line(const QString& os);
// The version line once the routing library was asked: " dll:" and its version in hexadecimal follow.
QString version_line(const QString& os, int32_t library_version);
// The version line, CR LF and the step under way.
QString status_text(const QString& line, const QString& step);
// The status of the catalogue loading: the version without the system's name, CR LF and the step.
QString loading_status(const QString& step);

// Operations

// The edition flags and g_game_title from the edition probe under g_app_path; only Halvard is known.
void detect_edition();
// The game globals the start-up gives their first values: economy factors 1.0, game date and session start
// now, the revision in xatxt.
void set_start_values();

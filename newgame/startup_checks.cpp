// What the start-up sequence finds out before the first screen.
#include "newgame/startup_checks.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "newgame/version_line.h"
#include "platform/regular_file.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>

#include <limits>

namespace {

// Gathers what the start-up needs before the first screen: repair start, film and edition probes,
// screen scale and version texts. The probes only test whether a file under g_app_path opens, so
// that path must be set before intro_film_present and detect_edition run. The text functions only
// put strings together, while detect_edition and set_start_values write globals.
constexpr double TWIPS_PER_INCH = 1440;
constexpr int32_t LARGE_FONT_LIMIT = 12;

bool opens_for_reading(const QString& game_relative) {
    QFile file;
    // The largest possible limit, so that a big film file is not turned down for its size.
    return open_regular_file(file, game_path(g_app_path + game_relative), std::numeric_limits<qint64>::max());
}

} // namespace

bool is_repair_start(const QStringList& arguments) {
    // The space between arguments keeps "re" and "cov", given separately, from matching.
    return arguments.join(QLatin1Char(' ')).toLower().contains(QLatin1String("recov"));
}

QString intro_missing_message(const QString& folder) {
    return QStringLiteral("Cannot find twkqzt-d2021-cs5.avi in ") + folder +
           QStringLiteral("/anim2021 - check your installation.");
}

bool intro_film_present() { return opens_for_reading(INTRO_FILM); }

int32_t twips_per_pixel_of(double dots_per_inch) {
    // Written as a negated test so that NaN takes the default too; a plain "<= 0" would let it
    // through to the division.
    if (!(dots_per_inch > 0))
        return TWIPS_PER_PIXEL;
    // 1440 / 110 = 13.09 becomes 13, just above the font warning's limit.
    return to_long(TWIPS_PER_INCH / dots_per_inch);
}

bool font_warning_needed(int32_t twips_per_pixel_x, int32_t twips_per_pixel_y) {
    return twips_per_pixel_x <= LARGE_FONT_LIMIT || twips_per_pixel_y <= LARGE_FONT_LIMIT;
}

// Short, as the version line has one line of the status label: "Debian 12".
QString os_name() {
    QString name = QSysInfo::productType();
    // An empty name has no first character to index.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    const QString version = QSysInfo::productVersion();
    // Qt answers "unknown" when it cannot tell the version; the name then stands alone.
    return version.isEmpty() || version == QLatin1String("unknown") ? name : name + QLatin1Char(' ') + version;
}

QString version_line(const QString& os) {
    return QStringLiteral("OS:") + os + QStringLiteral(", TWK:") + QStringLiteral(" ") + PROGRAM_VERSION +
           QStringLiteral(" built:") + PROGRAM_BUILD_DATE;
}

QString version_line(const QString& os, int32_t library_version) {
    return version_line(os) + QStringLiteral(" dll:") + version_hex(library_version);
}

QString status_text(const QString& line, const QString& step) { return line + QStringLiteral("\r\n") + step; }

QString loading_status(const QString& step) {
    return status_text(PROGRAM_VERSION + QStringLiteral(" built:") + PROGRAM_BUILD_DATE, step);
}

void detect_edition() {
    // Clearing the flags first keeps a repeated call from retaining an edition whose probe no
    // longer opens.
    g_edition_halvard = g_edition_brisane = g_edition_ostvik = 0;
    g_game_title = GAME_TITLE;
    if (opens_for_reading(HALVARD_PROBE)) {
        g_edition_halvard = -1;
        g_game_title = HALVARD_GAME_TITLE;
    }
}

void set_start_values() {
    glob_konjunktur_mul = 1.0;
    glob_skonjunktur = 1.0;
    startedate = QDateTime::currentDateTime();
    g_session_start = QDateTime::currentDateTime();
    xatxt = XATXT_REVISION;
}

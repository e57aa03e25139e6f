// The wizard's five start settings in the settings store, and the notice in four languages.
#include "newgame/wizard_settings.h"

#include "core/settings.h"
#include "savegame/save_format.h"

#include <QFile>

#include <climits>

namespace {

// Moves five start settings between a clock_options and the settings store, and returns the
// wizard's notice for a language name. Both directions go through stored and store, which fix the
// application and section, so read_start_settings and write_start_settings agree only as long as
// they spell the keys alike. Flags travel as the exact words "true" and "false", and the autosave
// period as one digit. Reading decides for each key what a missing or odd value does, because the
// caller's controls may already hold values worth keeping.
const QString APP = QStringLiteral("Twk QZT");
const QString SECTION = QStringLiteral("1");
const QString TRUE_TEXT = QStringLiteral("true");
const QString FALSE_TEXT = QStringLiteral("false");

// The empty default lets a caller tell a missing value from a stored one: it equals neither flag
// word nor any period digit.
QString stored(const char* key) { return get_setting(APP, SECTION, QString::fromLatin1(key), QString()); }
void store(const char* key, const QString& value) { save_setting(APP, SECTION, QString::fromLatin1(key), value); }
QString flag_text(bool on) { return on ? TRUE_TEXT : FALSE_TEXT; }

// Closes a paragraph and leaves one blank line before the next.
const QString CRLF2 = QStringLiteral("\r\n\r\n");

QString english_notice() {
    return QStringLiteral("The commercial data of the game (cost per day etc.) are close to real values, but are intended only ") +
           QStringLiteral("for private use and not for commercial purpose.") + CRLF2 +
           QStringLiteral("Same applies for geographic data, like harbour information, routing information, distances and positions ") +
           QStringLiteral("which are not intended to be used for navigation, planning and usage for the real shipping business.") +
           CRLF2 +
           QStringLiteral("In addition to this, because the game is very addictive, we cannot be harmed for any personal damage "
                          "which results due to permanent or excessive playing the game.");
}

// The literals hold letters outside ASCII, so they are decoded as UTF-8; read as Latin-1, a
// two-byte letter such as "ä" would come out as two wrong characters.
QString german_notice() {
    return QString::fromUtf8("Die kaufmännischen Daten des Spiels (Kosten pro Tag usw.) liegen nahe an realen Werten, sind aber "
                             "nur für den privaten Gebrauch und nicht für kommerzielle Zwecke bestimmt.") +
           CRLF2 +
           QString::fromUtf8("Dasselbe gilt für geografische Daten wie Hafeninformationen, Routen, Entfernungen und Positionen, "
                             "die nicht für Navigation, Planung und den Einsatz in der realen Schifffahrt gedacht sind.") +
           CRLF2 +
           QString::fromUtf8("Da das Spiel sehr fesselnd ist, haften wir außerdem nicht für persönliche Schäden, die durch "
                             "dauerhaftes oder übermäßiges Spielen entstehen.");
}

QString turkish_notice() {
    return QString::fromUtf8("Oyunun ticari verileri (günlük maliyetler vb.) gerçek değerlere yakındır, ancak yalnızca kişisel "
                             "kullanım içindir ve ticari amaçla kullanılamaz.") +
           CRLF2 +
           QString::fromUtf8("Aynı durum liman bilgileri, rota bilgileri, mesafeler ve konumlar gibi coğrafi veriler için de "
                             "geçerlidir; bunlar seyir, planlama ve gerçek denizcilik işlerinde kullanılmak için değildir.") +
           CRLF2 +
           QString::fromUtf8("Ayrıca oyun çok bağımlılık yapıcı olduğundan, sürekli veya aşırı oynamaktan doğan kişisel "
                             "zararlardan sorumlu tutulamayız.");
}

QString dutch_notice() {
    return QString::fromUtf8("De commerciële gegevens van het spel (kosten per dag enz.) liggen dicht bij echte waarden, maar zijn "
                             "alleen bedoeld voor privégebruik en niet voor commerciële doeleinden.") +
           CRLF2 +
           QString::fromUtf8("Hetzelfde geldt voor geografische gegevens zoals haveninformatie, routes, afstanden en posities, "
                             "die niet bedoeld zijn voor navigatie, planning of gebruik in de echte scheepvaart.") +
           CRLF2 +
           QString::fromUtf8("Omdat het spel bovendien zeer verslavend is, zijn wij niet aansprakelijk voor persoonlijke schade "
                             "door voortdurend of overmatig spelen.");
}

} // namespace

// The comparison is exact and case-sensitive: "deutsch" or an empty name falls through to the
// English text.
QString wizard_notice(const QString& language) {
    if (language == QLatin1String("Deutsch"))
        return german_notice();
    // "ü" and "ç" take two bytes each in UTF-8, so a QLatin1String would be longer than the real
    // name and never match.
    if (language == QString::fromUtf8("Türkçe"))
        return turkish_notice();
    if (language == QLatin1String("Nederlands"))
        return dutch_notice();
    return english_notice();
}

void read_start_settings(clock_options& controls) {
    // Anything but the exact word "false" switches autosave on, a missing value included.
    controls.autosave = stored("AutoSave") != FALSE_TEXT;
    // The length test below counts encoded bytes, not characters, and includes the extension,
    // since that is what the file system limits. An empty name passes the test and leaves the
    // current name in place.
    const QString name = stored("AutoSaveName");
    // No disk holds a file of a longer name: every autosave would fail, and the wizard's box would cut the name and
    // write the cut one back without a word. The default serves, and the player is told once.
    if (QFile::encodeName(name.trimmed() + SAVE_EXTENSION).size() > NAME_MAX)
        reset_setting(QStringLiteral("AutoSaveName"));
    else if (!name.isEmpty())
        controls.autosave_name = name;
    // The opposite default to autosave: only the exact word "true" switches this on, and a missing
    // or odd value sets it to false.
    controls.append_date = stored("AutoAppend") == TRUE_TEXT;
    const QString period = stored("AutoSaveOption");
    // Comparing the text before converting it means toShort cannot fail here and no other spelling
    // slips in: "3", "01" and "-1" are all turned away and reset, while an empty value leaves the
    // period alone.
    if (period == QLatin1String("0") || period == QLatin1String("1") || period == QLatin1String("2"))
        controls.autosave_period = int16_t(period.toShort());
    else if (!period.isEmpty())
        reset_setting(QStringLiteral("AutoSaveOption")); // the buttons stay as they are; the file is told so
    // Both words are tested, so a missing or odd value keeps slow_refresh as the caller set it.
    const QString slow = stored("MapSlowModus");
    if (slow == TRUE_TEXT)
        controls.slow_refresh = true;
    else if (slow == FALSE_TEXT)
        controls.slow_refresh = false;
}

// The values must be written in the form read_start_settings compares against; another word for a
// flag would read back as its default.
void write_start_settings(const clock_options& controls) {
    store("AutoSave", flag_text(controls.autosave));
    store("AutoSaveName", controls.autosave_name);
    store("AutoAppend", flag_text(controls.append_date));
    // Keeps NO_AUTOSAVE_PERIOD (-1) out of the store. The key is then not touched, so a period
    // saved earlier stays and comes back at the next read.
    if (controls.autosave_period >= 0 && controls.autosave_period <= 2)
        store("AutoSaveOption", QString::number(controls.autosave_period));
    store("MapSlowModus", flag_text(controls.slow_refresh));
}

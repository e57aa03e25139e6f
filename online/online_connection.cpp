// clsOnlineConnection's texts, digests, dates and versions.
#include "online/online_connection.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "newgame/startup_checks.h"
#include "online/update_paths.h"
#include "platform/util.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Supplies the text work the online update and its neighbours share: digests and their short form,
// line ends, the update's messages, dates, sizes and version comparison. The functions keep no
// state between calls; they work on their arguments, the constant tables here and the program's
// settings and language texts. Several build on StripWord, which cuts a word off the caller's
// text, so repeated calls walk through a list or a version number. Dates pass through
// DateConversion before they are compared, and messages go through GetOCText, which falls back to
// the English table when the language file has no text.
const QString UPDATE_VERSION = QStringLiteral("0.6.37");
// The answer for a text that is no ten-character date. It lies so far back that an update with no
// stored date counts as due.
const QString NO_DATE = QStringLiteral("01-01-2000");

// The compressed digest's alphabet: character k stands for the value k.
const QString DIGEST_ALPHABET = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+-");
// 32 hexadecimal digits shrink to 22 characters: ten groups of three digits become two characters
// each, which makes 20, and the last two digits are copied.
constexpr qsizetype DIGEST_DIGITS = 32;
constexpr qsizetype COMPRESSED_DIGITS = 22;
constexpr int DIGEST_GROUPS = 10;

// A row of the fallback table. The key carries the "ou_" prefix, and the text is read as Latin-1,
// so a character outside that set would come out wrong.
struct default_text {
    const char* key;
    const char* text;
};

// The update's English texts for a language file that lacks them; "&" marks a button's access key.
constexpr default_text DEFAULT_TEXTS[] = {
    {"ou_onlineupdate", "OnlineUpdate"},
    {"ou_settings_intro", "Tidewick can check if updates are available online. Please select how Twk should check for updates:"},
    {"ou_settings_auto", "A&utomatic Update"},
    {"ou_settings_auto2", "Twk will inform you once a week about available updates. Use this setting only if you are always online, or have a flatrate internet connection."},
    {"ou_settings_manual", "&Manual Update"},
    {"ou_settings_manual2", "Twk will not check for available updates automatically. You still can check for updates manually."},
    {"ou_continue", "&Continue >>"},
    {"ou_settings", "&Settings >>"},
    {"ou_abort", "&Abort"},
    {"ou_ok", "&OK"},
    {"ou_init", "Initializing OnlineUpdate"},
    {"ou_noupdates", "There are currently no updates available"},
    {"ou_connstart", "Connecting to server..."},
    {"ou_connrun", "Requesting file"},
    {"ou_connwait", "waiting for the server"},
    {"ou_conndone", "Connection closed"},
    {"ou_byte", "Bytes"},
    {"ou_bytekilo", "KB"},
    {"ou_bytemega", "MB"},
    {"ou_bytegiga", "GB"},
    {"ou_updatecompleted", "Update completed"},
    {"ou_connfail", "Connection error. OnlineUpdate aborted"},
    {"ou_hashingfiles", "Checking existing files"},
    {"ou_updateavailable", "The following updates are available :"},
    {"ou_downloadupdate", "Download &Update"},
    {"ou_listdownload", "Downloading list of files"},
    {"ou_listbuild", "Parsing list of files"},
    {"ou_verify", "Verifying Updates"},
    {"ou_install", "Installing Updates"},
    {"ou_conn1run", "Retrieving version information"},
    {"ou_downloading", "Downloading"},
    {"ou_fail", "Update failed"},
    {"ou_failsize", "Wrong filesize"},
    {"ou_failhash", "Wrong checksum"},
    {"ou_failunrar", "Compression library not found. Onlineupdate will try to continue.\r\n"
                     "You will have to restart Onlineupdate if another error message appears."},
    // What became of an archive that could not be unpacked; the checks after it then refuse the file.
    {"ou_unrarfailed", "A downloaded archive is damaged or could not be unpacked; it was left as it came."},
    {"ou_unrarempty", "A downloaded archive holds no file to unpack; it was left as it came."},
    {"ou_notify", "Update completed. Notifying server..."},
    {"ou_2stage", "Multistage OnlineUpdate"},
    {"ou_backup", "Trying backup server..."},
    // Why an update was refused, each in words of its own so that none reads like "no updates".
    {"ou_listrefused", "The update server's list could not be verified; nothing was installed."},
    {"ou_notnewer", "The update server offered a version that is not newer than the installed one; nothing was installed."},
    {"ou_pathrefused", "The update named a file outside the game folder; nothing was installed."},
    // %1 the link, as this system writes its path.
    {"ou_linkrefused", "%1 is a link to another place, and the update does not write through links; nothing was installed."},
    {"ou_checksumrefused", "A downloaded file did not match the update server's signed list; nothing was installed. Please try again later."},
    {"ou_toolarge", "An update file is larger than allowed; nothing was installed."},
    {"ou_tooslow", "The update server sent its data too slowly, so the transfer was stopped; nothing was installed. Please try again later."},
    {"ou_targetrefused", "A file of the update cannot be written in the game folder (%1: %2); nothing was installed."},
    {"ou_addressrefused", "The update named an address that is not on the update server of the settings, or not a web address; nothing was installed."},
    {"ou_writefailed", "A downloaded file could not be written (%1: %2); nothing was installed."},
    {"ou_unpackfailed", "A downloaded archive could not be unpacked (%1: %2); nothing was installed."},
    {"ou_installfailed", "A file of the update could not be put in place (%1: %2); nothing was installed."},
    {"ou_makespace", "Please make space on the disk before you try again."},
    {"ou_compressed", "The update server sent its answer compressed, which the update does not take; nothing was installed."},
    {"ou_datedahead", "The update server's list is dated after this computer's date; nothing was installed. Please check the computer's date."},
    {"ou_kindrefused", "The update's list names a kind of file this update cannot install; nothing was installed."},
    {"ou_doubledtarget", "The update's list names the same file twice with different contents; nothing was installed."},
    // %1 the longest list the update reads, in bytes as the player reads sizes.
    {"ou_listtoolarge", "The update's list is larger than %1; nothing was installed."},
    {"ou_redirectloop", "The update server redirects the request round in a loop; nothing was installed."},
    // %1 the address the redirect led to.
    {"ou_redirectelsewhere", "The update server redirects the request to %1, which is not on the update server of the settings; nothing was installed."},
    // The server's own refusal of a request: %1 the address asked for, %2 the answer's HTTP status.
    {"ou_nofile", "The update server has no file %1; nothing was installed."},
    {"ou_serverrefused", "The server refused the request for %1 (HTTP %2); nothing was installed."},
    // The clause of the refusals above that a run which had put files in place already says instead.
    {"ou_nothinginstalled", "nothing was installed"},
    {"ou_partlyinstalled", "these files were installed before the update stopped: %1; the next update run completes the update"},
};
// Adding or removing a row stops the build until this count is changed with it.
static_assert(std::size(DEFAULT_TEXTS) == 64);

// Searches from the top, so the first row with the key counts. An unknown key gives an empty text.
QString default_text_of(const QString& key) {
    for (const default_text& row : DEFAULT_TEXTS)
        if (key == QLatin1String(row.key))
            return QString::fromLatin1(row.text);
    return {};
}

// A value rounded to one decimal as a single, halves to the even digit.
float round_to_tenths(float v) { return float(round_half_even(double(v) * 10.0) / 10.0); }

// The numeric value of a text as the game reads it, held in [low, high] before it becomes a whole number.
int32_t clamped_value(const QString& text, int32_t low, int32_t high) {
    // The value is clamped while still a double, because converting one beyond the 32-bit range to
    // an integer is undefined. A month of "99" becomes 12.
    const double v = std::clamp(val_number(text), double(low), double(high));
    return int32_t(round_half_even(v));
}

QString two_digits(int32_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// "DD-MM-YYYY" as a date; a day the month does not have counts as no date.
QDate as_date(const QString& day_month_year) {
    // Fields are taken by position: day at 0, month at 3, year at 6. DateConversion allows day 31
    // in every month, so "31-02-2024" can arrive here; it is no valid date and becomes 1 January
    // 2000.
    const QDate date(day_month_year.mid(6, 4).toInt(), day_month_year.mid(3, 2).toInt(), day_month_year.left(2).toInt());
    return date.isValid() ? date : QDate(2000, 1, 1);
}

// The first three fields of a version text, each the whole number it starts with.
std::array<double, 3> version_fields(QString text) {
    // The text is taken by value because StripWord consumes it. "0.6.37" gives 0, 6 and 37; a
    // fourth field stays unread.
    std::array<double, 3> fields{};
    const QString dot = QStringLiteral(".");
    for (double& field : fields)
        field = round_half_even(val_number(clsOnlineConnection::StripWord(text, dot)));
    return fields;
}

} // namespace

// Digests

QString clsOnlineConnection::MD5(const QString& Text) { return digest_bytes(encode_1252(Text)); }

// A name for which update_path gives no path has an empty digest, and no file is read for it.
QString clsOnlineConnection::MD5File(const QString& FileName) {
    const QString path = update_path(FileName);
    return path.isEmpty() ? QString() : digest_file(path);
}

// Three hexadecimal digits hold 12 bits, which split into two values of 6 bits, one alphabet
// character each. "1A2" is 418, that is 6 * 64 + 34, and becomes "6Y". A text that is not 32
// characters long gives an empty result.
QString clsOnlineConnection::MD5Compress(const QString& MD5) {
    if (MD5.size() != DIGEST_DIGITS)
        return {};
    QString compressed;
    for (int i = 0; i < DIGEST_GROUPS; ++i) {
        const double read = val_number(QStringLiteral("&H") + MD5.mid(3 * i, 3).toUpper());
        // The clamp keeps both indexes below within the alphabet's 64 characters, whatever the
        // three characters were read as.
        const int value = int(std::clamp(read, 0.0, 4095.0));
        compressed += DIGEST_ALPHABET[value / 64];
        compressed += DIGEST_ALPHABET[value % 64];
    }
    // These two digits keep their case, while MD5Decompress writes the first thirty in capitals.
    return compressed + MD5.right(2);
}

// Reverses MD5Compress: "6Y" is 6 * 64 + 34 = 418 and gives "1A2" again. A text that is not 22
// characters long gives an empty result.
QString clsOnlineConnection::MD5Decompress(const QString& MD5C) {
    if (MD5C.size() != COMPRESSED_DIGITS)
        return {};
    QString digest;
    for (int i = 0; i < DIGEST_GROUPS; ++i) {
        // A character outside the alphabet counts as its first one.
        const int high = int(std::max<qsizetype>(DIGEST_ALPHABET.indexOf(MD5C[2 * i]), 0));
        const int low = int(std::max<qsizetype>(DIGEST_ALPHABET.indexOf(MD5C[2 * i + 1]), 0));
        // Padding to three digits keeps the groups in place: 5 must become "005", or the digest
        // would come out shorter than 32 digits.
        digest += QStringLiteral("%1").arg(high * 64 + low, 3, 16, QLatin1Char('0')).toUpper();
    }
    return digest + MD5C.right(2);
}

// Update bookkeeping

bool update_due_on(const QString& last_update, const QString& today) {
    // Both dates arrive as MM-DD-YYYY and are turned round for as_date. From "03-01-2024" to
    // "03-08-2024" is seven days, so the update is due; a last update dated after today gives a
    // negative count and is not due.
    const QDate last = as_date(clsOnlineConnection::DateConversion(last_update));
    const QDate now = as_date(clsOnlineConnection::DateConversion(today));
    return last.daysTo(now) >= 7;
}

bool clsOnlineConnection::UpdateDue() {
    // The older per-user settings of the update exist only on the game's first platform.
    const QString last = get_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), QStringLiteral("LastUpdate"), QString());
    // Today is written month first, in ten characters, because DateConversion expects that form. A
    // missing setting gives an empty text, which counts as 1 January 2000 and makes the update
    // due.
    return update_due_on(last, QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")));
}

// The suffix tells an automatic check ("-a") from one the player started ("-m"), as in
// "TwkUpdate/0.6.37-a".
QString clsOnlineConnection::HTTP_Agentstring(bool Automatic) {
    return QStringLiteral("TwkUpdate/") + UPDATE_VERSION + (Automatic ? QStringLiteral("-a") : QStringLiteral("-m"));
}

// The update's own version, separate from PROGRAM_VERSION, which VersionInformation reports.
QString clsOnlineConnection::Version() { return UPDATE_VERSION; }

// Whatever Dev held is overwritten, and the answer does not depend on it.
bool clsOnlineConnection::IsDevelopment(QString& Dev) {
    Dev = QStringLiteral("dev");
    return true;
}

// Line ends

QString clsOnlineConnection::CrLfToLf(const QString& Text) {
    // The result starts and ends with LF, and a run of line ends becomes one, so blank lines
    // vanish: "a", CR LF, CR LF, "b" gives LF, "a", LF, "b", LF. Even an empty text gives one LF.
    // The hall of fame passes this form to VerifySignature, so the kind of line end in the file
    // makes no difference there.
    QString out;
    out.reserve(Text.size() + 2);
    out += QLatin1Char('\n');
    for (const QChar c : Text) {
        const bool line_end = c == QLatin1Char('\r') || c == QLatin1Char('\n');
        // Looking at what was already written, not at the next character, makes CR LF count once
        // and also swallows line ends at the very start.
        if (!line_end)
            out += c;
        else if (!out.endsWith(QLatin1Char('\n')))
            out += QLatin1Char('\n');
    }
    if (!out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    return out;
}

QString clsOnlineConnection::CrLfToLfTrim(const QString& Text) {
    // Every line lies between two LFs, so removing the blanks beside each LF trims every line.
    QStringList lines = CrLfToLf(Text).split(QLatin1Char('\n'));
    // Only blanks are removed; a tab stays. A line of blanks alone becomes empty but is kept, so
    // two LFs can stand side by side here, unlike in the result of CrLfToLf.
    for (QString& line : lines) {
        qsizetype first = 0;
        qsizetype last = line.size();
        while (first < last && line[first] == QLatin1Char(' '))
            ++first;
        while (last > first && line[last - 1] == QLatin1Char(' '))
            --last;
        line = line.mid(first, last - first);
    }
    return lines.join(QLatin1Char('\n'));
}

// Expects plain LF line ends: a CR already before an LF would be doubled.
QString clsOnlineConnection::LfToCrLF(const QString& Text) {
    QString out = Text;
    return out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Texts

QString clsOnlineConnection::GetOCText(QString& Key) {
    // The prefix is written into the caller's variable, so passing the same variable twice would
    // look up "ou_ou_...". The overload for a constant key works on a copy.
    Key = QStringLiteral("ou_") + Key;
    const QString text = get_text(Key);
    // A text that starts with "?=" is taken as missing from the language file, and the English one
    // takes its place.
    return text.startsWith(QStringLiteral("?=")) ? default_text_of(Key) : text;
}

QString clsOnlineConnection::GetOCText(const QString& Key) {
    QString key = Key;
    return GetOCText(key);
}

QString clsOnlineConnection::HumanReadable(int32_t Bytes) {
    // Negative counts also end here and are shown in bytes.
    if (Bytes <= 899)
        return QString::number(Bytes) + QLatin1Char(' ') + GetOCText(QStringLiteral("byte"));
    static const char* const units[] = {"bytekilo", "bytemega", "bytegiga"};
    float v = round_to_tenths(float(Bytes) / 1024.0f);
    int divisions = 1;
    // A unit is left at 900, not 1024, which keeps the number short. 1000000 bytes are 976.6 KB,
    // then 0.95 and so "1.0 MB". The limit of three divisions keeps the index within the three
    // units.
    while (v >= 900.0f && divisions < 3) {
        v = round_to_tenths(v / 1024.0f);
        ++divisions;
    }
    return format_value(double(v), QStringLiteral("##0.0")) + QLatin1Char(' ') +
           GetOCText(QString::fromLatin1(units[divisions - 1]));
}

QString clsOnlineConnection::StripWord(QString& Text, QString& Seperator) {
    // An empty separator would be found at position 0 and remove nothing, so a loop that runs
    // until the text is empty would never end. The blank put in its place also reaches the
    // caller's variable.
    if (Seperator.isEmpty())
        Seperator = QStringLiteral(" ");
    const qsizetype at = Text.indexOf(Seperator);
    // Without a separator the whole rest is the last word and the text becomes empty, which ends
    // such loops. A separator at the very end yields no extra empty word, since nothing is left
    // after it.
    if (at < 0) {
        const QString word = Text;
        Text.clear();
        return word;
    }
    const QString word = Text.left(at);
    Text = Text.mid(at + Seperator.size());
    return word;
}

// Works on a copy of the separator, so the blank that replaces an empty one does not reach the
// caller.
QString clsOnlineConnection::StripWord(QString& Text, const QString& Seperator) {
    QString separator = Seperator;
    return StripWord(Text, separator);
}

QString clsOnlineConnection::DateConversion(const QString& InDate) {
    // Only the length is checked, not the characters between the fields. "3-1-2024" has eight
    // characters and gives the fallback date.
    if (InDate.size() != 10)
        return NO_DATE;
    // The input has the month first, the result the day. Out-of-range fields are moved to the
    // nearest limit: "13-40-1999" gives "31-12-2000".
    const int32_t month = clamped_value(InDate.mid(0, 2), 1, 12);
    const int32_t day = clamped_value(InDate.mid(3, 2), 1, 31);
    const int32_t year = clamped_value(InDate.mid(6, 4), 2000, 2099);
    return two_digits(day) + QLatin1Char('-') + two_digits(month) + QLatin1Char('-') + QString::number(year);
}

QString clsOnlineConnection::GetTempFileName(int32_t Handle) {
    // Widening to 64 bits comes first because the lowest 32-bit number has no positive counterpart
    // in 32 bits. The sign is added apart from the digits, so both kinds are padded to seven: 42
    // gives "f0000042.tmp", -42 "f-0000042.tmp".
    const QString digits = QStringLiteral("%1").arg(qAbs(int64_t(Handle)), 7, 10, QLatin1Char('0'));
    return QStringLiteral("f") + (Handle < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(".tmp");
}

// Versions

void clsOnlineConnection::VersionInformation(const QString& FileName, int32_t& Major, int32_t& Minor,
                                             int32_t& Revision, int32_t& RevisionSub) {
    // Zeroed first, so each early return below reports version 0.0.0.0.
    Major = Minor = Revision = RevisionSub = 0;
    if (!QCoreApplication::instance() || FileName.isEmpty())
        return;
    QString path = FileName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The canonical path resolves links and relative parts, so different spellings of one file
    // compare equal. It is empty for a file that does not exist.
    const QString file = QFileInfo(path).canonicalFilePath();
    // Only the running program's own file gets an answer, taken from PROGRAM_VERSION and not from
    // the file; another file keeps the zeros.
    if (file.isEmpty() || file != QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return;
    const QStringList parts = PROGRAM_VERSION.split(QLatin1Char('.'));
    int32_t* const fields[] = {&Major, &Minor, &Revision, &RevisionSub};
    // Missing parts stay 0, a part that is no number counts as 0, and the rest is held to what 16
    // bits can carry.
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        *fields[i] = std::clamp(parts[i].toInt(), 0, 65535);
}

// The arrays compare field by field from the left and as numbers, so "0.10.0" is newer than
// "0.9.5", which a comparison of texts would deny.
bool clsOnlineConnection::IsVersionNewer(const QString& VersionA, const QString& VersionB) {
    return version_fields(VersionA) > version_fields(VersionB);
}

bool clsOnlineConnection::IsVersionEqual(const QString& VersionA, const QString& VersionB) {
    return version_fields(VersionA) == version_fields(VersionB);
}

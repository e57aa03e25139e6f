// The high-score query. The program sends nothing itself: the browser requests the page with the query.
#include "online/highscore.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/records.h"
#include "core/settings.h"
#include "online/online_connection.h"

namespace {

// Turns a company's figures and a typed name into the address of the high-score page, with the
// result and its check value in the query. highscore_entry_of gathers the figures;
// highscore_submission then filters and escapes the name, writes the numbers and appends a digest
// of the same values. Query and digest must therefore write each number and the revision in the
// same form. Address and salt are settings with defaults here, looked up again at each call.
const QString DEFAULT_ADDRESS = QStringLiteral("http://highscore.tidewick.invalid/twkhighscore/index.php");
// Known to the high-score server too; kept in a setting, never shown or logged.
const QString DEFAULT_SALT = QStringLiteral("qZt-h1Sc0re/S4lt:2021x");

QString online_setting(const QString& key, const QString& default_value) {
    return get_setting(QStringLiteral("Twk QZT"), QStringLiteral("Online"), key, default_value);
}

// Numbers as the network lines write them: the plain conversion without its sign blank.
template <typename T> QString trimmed_number(T v) { return number_str(v).trimmed(); }

// A character that encodes to no byte counts as "?", code 63. That lies between "9" (57) and "A"
// (65), so the name filter drops it.
uint8_t code_of(QChar c) {
    const QByteArray b = encode_1252(QString(c));
    return b.isEmpty() ? uint8_t('?') : uint8_t(b.front());
}

} // namespace

QString highscore_address() { return online_setting(HIGHSCORE_ADDRESS_SETTING, DEFAULT_ADDRESS); }

QString highscore_info(int32_t company) {
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    const QString crlf = QStringLiteral("\r\n");
    return get_text(QStringLiteral("bu_ginfo4")) + QLatin1Char(' ') + format_money(c.barvermoegen) +
           QStringLiteral(" USD") + crlf + get_text(QStringLiteral("bu_ginfo5")) + QLatin1Char(' ') +
           number_str(ships_in_service(company)) + crlf + get_text(QStringLiteral("bu_ginfo6")) + QLatin1Char(' ') +
           number_str(c.statusreeder) + crlf;
}

QString highscore_name_problem(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter a name for the highscore list.");
    if (name.size() < HIGHSCORE_NAME_MIN)
        return QStringLiteral("The name must have at least 5 characters.");
    return {};
}

QString highscore_filtered_name(const QString& name) {
    QString kept;
    for (const QChar c : name) {
        const uint8_t code = code_of(c);
        // "5" (53) passes as a digit and "B" (66) as a code from "A" up, while ":" (58) fails both
        // inner tests and "." (46) the outer one. "[" (91) passes too and is left to the escaping.
        if ((code >= '0' && (code >= 'A' || code <= '9')) || c == QLatin1Char('_') || c == QLatin1Char('-') ||
            c == QLatin1Char(' '))
            kept += c;
    }
    return kept;
}

QString highscore_escaped_name(const QString& filtered) {
    static const QString escaped = QStringLiteral(" <>#%{}|\\^~[]`;/?:@=&$");
    QString out;
    for (const QChar c : filtered) {
        const uint8_t code = code_of(c);
        // The percent sign is doubled because a batch file reads "%%" as one "%". "ü" has code 252
        // and becomes "%%FC"; a blank has code 32 and becomes "%%20".
        if (escaped.contains(c) || code > 128)
            out += QStringLiteral("%%") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString highscore_revision(int32_t revision, bool modified_data) {
    // With modified data 320 becomes "314", but 300 stays "300"; without modified data 320 stays
    // "320".
    return revision >= 315 && modified_data ? QStringLiteral("314") : trimmed_number(revision);
}

// The values are joined without separators, so their order and number form are part of the digest.
// The name goes in filtered but not escaped, unlike in the query.
QString highscore_check_value(const highscore_entry& e) {
    const QString name = highscore_filtered_name(e.name.trimmed());
    return clsOnlineConnection::MD5(name + trimmed_number(e.status) + trimmed_number(e.ships) +
                                    trimmed_number(e.money) + highscore_revision(e.revision, e.modified_data) +
                                    trimmed_number(e.level) + online_setting(HIGHSCORE_SALT_SETTING, DEFAULT_SALT));
}

// The caret before each "&" keeps the command interpreter from ending the command there. The
// digest is built from the same entry, whose name it filters again in the same way.
QString highscore_submission(const highscore_entry& e) {
    const QString name = highscore_filtered_name(e.name.trimmed());
    return highscore_address() + QStringLiteral("?^&name=") + highscore_escaped_name(name) +
           QStringLiteral("^&status=") + trimmed_number(e.status) + QStringLiteral("^&schiffe=") +
           trimmed_number(e.ships) + QStringLiteral("^&money=") + trimmed_number(e.money) +
           QStringLiteral("^&startrev=") + highscore_revision(e.revision, e.modified_data) +
           QStringLiteral("^&glevel=") + trimmed_number(e.level) + QStringLiteral("^&skey=") + highscore_check_value(e);
}

highscore_entry highscore_entry_of(int32_t company, const QString& typed_name) {
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    return {typed_name, c.statusreeder, ships_in_service(company), c.barvermoegen, xatxt,
            glob_scenexml_modified == 1, playlevel};
}

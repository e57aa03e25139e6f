// The save-game file's encodings, check value and cipher, shared by the writer and the reader.
#include "savegame/save_format.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/settings.h"
#include "core/xml_text.h"
#include "platform/regular_file.h"
#include "platform/util.h"

#include <QCryptographicHash>
#include <QDir>

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The built-in keys; installations may set their own under SAVE_SALT_KEY and SAVE_PASS_PHRASE_KEY.
const QString DEFAULT_SAVE_SALT = QStringLiteral("MQW7JU576MAYWVSH");
const QString DEFAULT_SAVE_PASS_PHRASE =
    QStringLiteral("k4uolughamb2vhvp3k954tn1wd8xikdixsus1puegs8u20sxw1gmqm9oxecreimkou");

const QString CRLF = QStringLiteral("\r\n");

QString element(const QString& tag, const QString& value) {
    return QLatin1Char('<') + tag + QLatin1Char('>') + value + QLatin1String("</") + tag + QLatin1Char('>');
}

QString indexed(const QString& key, int32_t index) { return key + QString::number(index); }

} // namespace

QString make_xml_text(const QString& key, const QString& value) { return element(key, escape_save_text(value)); }
QString make_xml_text_indexed(const QString& key, int32_t index, const QString& value) {
    return element(indexed(key, index), escape_save_text(value));
}
QString make_xml_block_indexed(const QString& key, int32_t index, const QString& elements) {
    return element(indexed(key, index), elements);
}

namespace {

bool plain_ascii(QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'&' && c != u'<' && c != u'>'; }

bool fits_1252(char32_t c) {
    const QByteArray byte = encode_1252(QString::fromUcs4(&c, 1));
    return byte.size() == 1 && byte != QByteArrayLiteral("?");
}

} // namespace

QString escape_save_text(const QString& text) {
    // Numbers and lists, most of a file, hold nothing to escape.
    if (std::all_of(text.begin(), text.end(), plain_ascii))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const char32_t c : text.toUcs4()) {
        if (c == U'&')
            out += QLatin1String("&amp;");
        else if (c == U'<')
            out += QLatin1String("&lt;");
        else if (c == U'>')
            out += QLatin1String("&gt;");
        else if (c < 0x20 || c == 0x7f || (c >= 0x80 && !fits_1252(c)))
            out += QStringLiteral("&#%1;").arg(uint32_t(c));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString unescape_save_text(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const qsizetype semi = ch == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        if (semi < 0 || semi - i > 10) {
            out += ch;
            continue;
        }
        const QStringView name = QStringView(text).mid(i + 1, semi - i - 1);
        bool ok = false;
        char32_t code = 0;
        if (name == QLatin1String("amp"))
            code = U'&', ok = true;
        else if (name == QLatin1String("lt"))
            code = U'<', ok = true;
        else if (name == QLatin1String("gt"))
            code = U'>', ok = true;
        else if (name.startsWith(QLatin1Char('#')))
            code = char32_t(name.mid(1).toUInt(&ok));
        if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += ch;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = semi;
    }
    return out;
}
QString make_xml_long(const QString& key, int32_t value) { return element(key, format_list_long(value)); }
QString make_xml_long_indexed(const QString& key, int32_t index, int32_t value) {
    return element(indexed(key, index), format_list_long(value));
}
QString make_xml_real(const QString& key, double value) { return element(key, format_list_real(value)); }
QString make_xml_real_indexed(const QString& key, int32_t index, double value) {
    return element(indexed(key, index), format_list_real(value));
}

QString format_list_long(int32_t value) {
    QString text;
    append_list_long(text, value);
    return text;
}

QString format_list_real(double value) {
    QString text;
    append_list_real(text, value);
    return text;
}

void append_list_long(QString& out, int32_t value) {
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out += QLatin1String(buffer, r.ptr - buffer);
}

// The classic conversion less its sign blank: ".5", "-.25", "1E+15", written without a text of its own.
// Fifteen significant digits where they give the same double back, more (up to 17) where they do not, and a
// negative zero keeps its sign: a loaded game computes on with the very values it was saved with.
void append_list_real(QString& out, double value) {
    if (!std::isfinite(value)) {
        QString text = double_str(value);
        if (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        out += text;
        return;
    }
    char buffer[64];
    std::to_chars_result r{};
    for (int digits = 15; digits <= 17; ++digits) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
        double back = 0;
        std::from_chars(buffer, r.ptr, back);
        if (back == value)
            break;
    }
    char* first = buffer;
    if (r.ptr - first >= 2 && first[0] == '0' && first[1] == '.')
        ++first; // "0.5" is ".5"
    else if (r.ptr - first >= 3 && first[0] == '-' && first[1] == '0' && first[2] == '.')
        *++first = '-'; // "-0.25" is "-.25"
    std::replace(first, r.ptr, 'e', 'E');
    out += QLatin1String(first, r.ptr - first);
}

QString save_date_text(const QDate& date) {
    return QString::asprintf("%02d %02d %04d", date.day(), date.month(), date.year());
}

QString save_game_salt() {
    return get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), SAVE_SALT_KEY, DEFAULT_SAVE_SALT);
}

QByteArray save_game_pass_phrase() {
    return encode_1252(
        get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), SAVE_PASS_PHRASE_KEY, DEFAULT_SAVE_PASS_PHRASE));
}

namespace {

// The check value over the data in pieces, so that a file's data is neither copied nor encoded whole; a
// piece never ends between the halves of a surrogate pair, which encode as one "?".
QString check_value_of(QStringView data, const QString& salt) {
    constexpr qsizetype PIECE = 1 << 16;
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (qsizetype at = 0; at < data.size();) {
        qsizetype n = std::min(PIECE, data.size() - at);
        if (at + n < data.size() && data[at + n - 1].isHighSurrogate())
            ++n;
        md5.addData(encode_1252(data.mid(at, n).toString()));
        at += n;
    }
    md5.addData(encode_1252(salt));
    return QString::fromLatin1(md5.result().toHex());
}

// Where game_data_of's text lies in the plain layer; empty when there is no "gamedata" element.
QStringView game_data_view(const QString& plain) {
    const QString open = QStringLiteral("<gamedata>");
    const qsizetype found = plain.indexOf(open);
    if (found < 0)
        return {};
    const qsizetype start = found + open.size();
    const qsizetype end = xml_element_end(plain, start, QStringLiteral("gamedata"));
    if (end < 0)
        return {};
    QStringView data = QStringView(plain).mid(start, end - start);
    if (data.startsWith(QLatin1Char('\r')))
        data = data.mid(std::min<qsizetype>(2, data.size()));
    if (data.endsWith(QLatin1Char('\n')))
        data.chop(std::min<qsizetype>(2, data.size()));
    return data;
}

} // namespace

QString save_check_value(const QString& data, const QString& salt) { return check_value_of(data, salt); }

QString make_plain_layer(const QString& data, const QString& salt) {
    QString plain;
    plain.reserve(data.size() + 200);
    plain += make_xml_header() + CRLF;
    for (const char* line : {"<xml>", "<body>", "<game>", "<gamedata>"})
        plain += QLatin1String(line) + CRLF;
    plain += data + CRLF;
    plain += QLatin1String("</gamedata>") + CRLF;
    plain += element(QStringLiteral("crc"), save_check_value(data, salt)) + CRLF;
    for (const char* line : {"</game>", "</body>", "</xml>"})
        plain += QLatin1String(line) + CRLF;
    return plain + CRLF;
}

QString game_data_of(const QString& plain) { return game_data_view(plain).toString(); }

bool check_value_matches(const QString& plain, const QString& salt) {
    const QString stored = get_xml_value(plain, QStringLiteral("crc"), 1, QString());
    return !stored.isEmpty() && stored == check_value_of(game_data_view(plain), salt);
}

int32_t cipher_save_file(const QString& path) { return cipher_file(path, save_game_pass_phrase()); }

bool cipher_save_bytes(QByteArray& bytes) {
    cipher_bytes(bytes, save_game_pass_phrase());
    return true;
}

namespace {

// Why a file cannot be read, in the player's words.
QString unreadable_reason(const QString& path) {
    switch (why_refused(path, SAVE_FILE_LIMIT)) {
    case file_refusal::missing:
        return QStringLiteral("the file does not exist");
    case file_refusal::not_regular:
        return QStringLiteral("it is not a saved game but a folder, a device or a pipe");
    case file_refusal::too_large:
        return QStringLiteral("the file is too large to be a saved game");
    case file_refusal::unreadable:
        return QStringLiteral("there is no permission to read it");
    case file_refusal::link_loop:
        return QStringLiteral("it is a loop of links that leads to no file");
    case file_refusal::none:
        break;
    }
    return QStringLiteral("the file could not be read");
}

} // namespace

bool read_plain_layer(const QString& path, QString& plain, QString& error) {
    // Deciphered in memory: the file is never changed and no plain copy of it lands on a disk.
    std::optional<QByteArray> bytes = read_regular_file(path, SAVE_FILE_LIMIT);
    if (!bytes) {
        error = unreadable_reason(path);
        return false;
    }
    try {
        cipher_bytes(*bytes, save_game_pass_phrase()); // bytes that do not decipher read as text without save data
    } catch (const settings_error& e) {
        error = e.description;
        return false;
    }
    plain = decode_1252(*bytes);
    return true;
}

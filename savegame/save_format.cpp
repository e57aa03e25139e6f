// The save-game file's encodings, check value and cipher, shared by the writer and the reader.
#include "savegame/save_format.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/settings.h"
#include "core/xml_text.h"
#include "platform/util.h"

#include <QDir>
#include <QFile>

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

QString make_xml_text(const QString& key, const QString& value) { return element(key, value); }
QString make_xml_text_indexed(const QString& key, int32_t index, const QString& value) {
    return element(indexed(key, index), value);
}
QString make_xml_long(const QString& key, int32_t value) { return element(key, format_list_long(value)); }
QString make_xml_long_indexed(const QString& key, int32_t index, int32_t value) {
    return element(indexed(key, index), format_list_long(value));
}
QString make_xml_real(const QString& key, double value) { return element(key, format_list_real(value)); }
QString make_xml_real_indexed(const QString& key, int32_t index, double value) {
    return element(indexed(key, index), format_list_real(value));
}

QString format_list_long(int32_t value) { return QString::number(value); }

// The classic conversion less its sign blank: ".5", "-.25", "1E+15".
QString format_list_real(double value) {
    QString text = double_str(value);
    if (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    return text;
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

QString save_check_value(const QString& data, const QString& salt) { return digest_bytes(encode_1252(data + salt)); }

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

QString game_data_of(const QString& plain) {
    QString data = get_xml_value(plain, QStringLiteral("gamedata"), 1, QString());
    if (data.startsWith(QLatin1Char('\r')))
        data.remove(0, 2);
    if (data.endsWith(QLatin1Char('\n')))
        data.chop(2);
    return data;
}

bool check_value_matches(const QString& plain, const QString& salt) {
    const QString stored = get_xml_value(plain, QStringLiteral("crc"), 1, QString());
    return !stored.isEmpty() && stored == save_check_value(game_data_of(plain), salt);
}

int32_t cipher_save_file(const QString& path) { return cipher_file(path, save_game_pass_phrase()); }

bool read_plain_layer(const QString& path, QString& plain, QString& error) {
    const QString folder = get_temp_folder(-3);
    if (folder.isEmpty()) {
        error = QStringLiteral("no folder for temporary files");
        return false;
    }
    const QString copy = QDir(folder).filePath(SAVE_TEMP_COPY);
    if (copy_file_over(path, copy, 1) != 0) {
        QFile original(path);
        error = original.open(QIODevice::ReadOnly) ? QStringLiteral("the file cannot be copied") : original.errorString();
        return false;
    }
    try {
        cipher_save_file(copy); // a copy that does not decipher reads as text without save data
    } catch (const settings_error& e) {
        QFile::remove(copy);
        error = e.description;
        return false;
    }
    QFile in(copy);
    const bool opened = in.open(QIODevice::ReadOnly);
    if (opened)
        plain = decode_1252(in.readAll());
    error = in.errorString();
    const bool read = opened && in.error() == QFileDevice::NoError;
    in.close();
    QFile::remove(copy);
    return read;
}

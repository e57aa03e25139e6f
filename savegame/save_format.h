// The save-game file shared by writer and reader: element and number texts, the plain layer, its check value and the cipher.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>

// A save file has two layers. The plain layer is Windows-1252 text of twelve CR LF lines: the XML header,
// "<xml>", "<body>", "<game>", "<gamedata>", the game data on one line, "</gamedata>", "<crc>" check value
// "</crc>", "</game>", "</body>", "</xml>" and an empty line. The stored layer, the file on disk, is the
// plain layer passed whole through cipher_file with the pass phrase.

// The format revision every file written now carries, and the program version written beside it.
inline const QString SAVE_REVISION = QStringLiteral("337");
inline const QString SAVE_BUILT_CODE = QStringLiteral("2.1.2");
// Save games are "<name>.tQs".
inline const QString SAVE_EXTENSION = QStringLiteral(".tQs");

// Settings keys of the salt of the check value (16 upper-case letters and digits) and of the cipher's pass
// phrase (66 lower-case letters and digits). Both have built-in defaults; never logged or shown. An
// installation that sets its own reads only the files it wrote with them.
inline const QString SAVE_SALT_KEY = QStringLiteral("SaveGameSalt");
inline const QString SAVE_PASS_PHRASE_KEY = QStringLiteral("SaveGamePassPhrase");

// Element formatters: "<key>value</key>", an index written directly behind the key in both tags. Texts are
// neither quoted nor trimmed; "&", "<", ">", control characters and letters Windows-1252 lacks are escaped
// ("&amp;", "&lt;", "&gt;", "&#NNN;"), so that a typed name can neither end its element early nor come back
// as "?". Files with escaped texts say so in SAVE_ESCAPED_KEY; older files hold their texts as typed.

QString make_xml_text(const QString& key, const QString& value);
QString make_xml_text_indexed(const QString& key, int32_t index, const QString& value);
// A wrapper of elements already made (a ship's or a harbour's block): the value goes in as it is.
QString make_xml_block_indexed(const QString& key, int32_t index, const QString& elements);
inline const QString SAVE_ESCAPED_KEY = QStringLiteral("escapedtexts");
QString escape_save_text(const QString& text);
// The text as typed: the escapes above undone; anything else, a lone "&" among it, stays as it is.
QString unescape_save_text(const QString& text);
QString make_xml_long(const QString& key, int32_t value);
QString make_xml_long_indexed(const QString& key, int32_t index, int32_t value);
QString make_xml_real(const QString& key, double value);
QString make_xml_real_indexed(const QString& key, int32_t index, double value);

// Number texts, the same in every locale. Whole numbers: digits with "-" before a negative value.
// Reals: 15 significant digits, or up to 17 where 15 would not read back as the same double (a negative zero
// is "-0"); "." as the decimal mark, no "0" before it (".5", "-.25"), no trailing zeros, the exponent form
// from 1E+15 up (where 15 digits suffice) and below 1E-04 ("1E+15", "2.5E-07").
QString format_list_long(int32_t value);
QString format_list_real(double value);
// The same texts put at the end of `out`: a save writes hundreds of thousands of them.
void append_list_long(QString& out, int32_t value);
void append_list_real(QString& out, double value);
// The game date as "dd mm yyyy".
QString save_date_text(const QDate& date);

// Queries

// The salt and the pass phrase from the settings, or their built-in defaults. A store that cannot be
// read raises its settings_error: a file written or checked with a wrong key would not load.
QString save_game_salt();
QByteArray save_game_pass_phrase();

// The check value of the game data: the MD5 digest of the data and the salt, taken over the bytes the
// file stores (Windows-1252), so that a character the code page lacks (stored as "?") checks alike on reading.
QString save_check_value(const QString& data, const QString& salt);
// The whole plain layer of the game data with its check value.
QString make_plain_layer(const QString& data, const QString& salt);
// The game data of a plain layer as the check value covers it: the contents of the first "gamedata"
// element less the CR LF behind its opening and before its closing tag.
QString game_data_of(const QString& plain);
// Whether the "crc" element of a plain layer is the check value of its game data.
bool check_value_matches(const QString& plain, const QString& salt);

// Operations

// Save files are far smaller; a larger file is no save game and is not read.
constexpr qint64 SAVE_FILE_LIMIT = qint64(64) << 20;
// The deciphered copy's name of older versions, which read a file through it; nothing writes it now.
inline const QString SAVE_TEMP_COPY = QStringLiteral("twk_tempencode.xml");
// The plain layer of a save file (any text, should the file not be a save game), deciphered in memory; the
// file itself is never changed. Only a regular file within SAVE_FILE_LIMIT is read, and its open never
// blocks (a FIFO or a device is refused at once). False with the reason, in the player's words, otherwise.
bool read_plain_layer(const QString& path, QString& plain, QString& error);

// cipher_file with the save-game pass phrase: enciphers a plain layer, deciphers a stored one. 0 when
// done, UTIL_FAILED (-1) when the file cannot be read or written back.
int32_t cipher_save_file(const QString& path);
// The same on bytes in memory; true (the cipher on bytes cannot fail).
bool cipher_save_bytes(QByteArray& bytes);

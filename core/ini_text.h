// The text of a value as an INI settings file holds it, read the way QSettings reads the file but with a comma
// taken as a character of the text: a hand-written value with a comma is one text, never a list.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The text of `key` in the section `section` of the INI file `data` (the last line of that key, as QSettings
// takes the last); nothing when no line holds it.
std::optional<QString> ini_text(const QByteArray& data, const QString& section, const QString& key);
// The value of `key` in `section` as the file writes it (quotes and escapes as they stand, blanks around it left
// out), for a value QSettings cannot read and would write back as "@Invalid()"; nothing when no line holds it.
std::optional<QByteArray> ini_value_as_written(const QByteArray& data, const QString& section, const QString& key);
// `data` with the value of `key` in `section` (its last line) replaced by `value`, written as it stands.
QByteArray ini_with_value_as_written(const QByteArray& data, const QString& section, const QString& key,
                                     const QByteArray& value);
// The numbers (from 1, as an editor shows them: a line ends at a line feed, a carriage return and line feed, or a
// carriage return alone) of the lines of `data` that hold no setting: a line with no "=" that opens no section, a
// section never closed, a section's header with text after its "]" (which Qt drops), or a key of no name ("=value",
// any key under a section of no name) or with a NUL in its name, which Qt reads but the game can neither read nor
// remove alone. A byte-order mark is no line.
QList<int> ini_passed_over_lines(const QByteArray& data);
// The group a line that opens one and never closes it ("[Tidewick" and no "]") opens, as QSettings reads the keys
// below it; nothing for any other line.
std::optional<QString> ini_unclosed_section(QByteArrayView line);
// Every such line of `data`, by its number (as ini_passed_over_lines numbers them), with the group it opens.
QMap<int, QString> ini_unclosed_sections(const QByteArray& data);
// How many lines of `data` end in it, each way of ending a line counted once.
int ini_line_ends(QByteArrayView data);
// Whether the game can name `key` (a full key as QSettings read it, groups and all) to read or remove it alone: no
// part of it is empty, and it holds no NUL.
bool ini_key_named(const QString& key);
// False for a file of text with two or four bytes a character (UTF-16 or UTF-32, by its byte-order mark or, without
// one, when more lines of its beginning hold settings read so than read a byte a character), which QSettings reads
// as junk keys, whatever its alphabet and line ends; true for UTF-8 or Latin-1 text, also with NUL bytes in its
// values.
bool ini_is_narrow_text(const QByteArray& data);

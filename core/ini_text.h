// The text of a value as an INI settings file holds it, read the way QSettings reads the file but with a comma
// taken as a character of the text: a hand-written value with a comma is one text, never a list.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The text of `key` in the section `section` of the INI file `data` (the last line of that key, as QSettings
// takes the last); nothing when no line holds it.
std::optional<QString> ini_text(const QByteArray& data, const QString& section, const QString& key);
// The numbers (from 1, counted by line feeds as an editor shows them) of the lines of `data` QSettings passes over
// as no setting: a line with no "=" that opens no section, or a section never closed. A byte-order mark is no line.
QList<int> ini_passed_over_lines(const QByteArray& data);

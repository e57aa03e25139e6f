// The text of a value as an INI settings file holds it, read the way QSettings reads the file but with a comma
// taken as a character of the text: a hand-written value with a comma is one text, never a list.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The text of `key` in the section `section` of the INI file `data` (the last line of that key, as QSettings
// takes the last); nothing when no line holds it.
std::optional<QString> ini_text(const QByteArray& data, const QString& section, const QString& key);

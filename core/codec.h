// Windows-1252, the encoding of the game's single-byte files, decoded and encoded at the file boundary.
#pragma once

#include <QByteArray>
#include <QString>

QString decode_1252(const QByteArray& bytes);
// Characters without a Windows-1252 byte become "?".
QByteArray encode_1252(const QString& text);

// The utility library's services the game calls: the MD5 digest of a text.
#pragma once

#include <QString>

// MD5 of the text as the program holds it (16-bit units, little-endian bytes, no code-page conversion),
// written as 32 lower-case hexadecimal digits.
QString digest_text(const QString& text);

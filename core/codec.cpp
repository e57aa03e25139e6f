// Windows-1252: Latin-1 with printable characters in 0x80..0x9F.
#include "core/codec.h"

#include <array>

namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined (they map to the same control code).
constexpr std::array<char16_t, 32> HIGH_CONTROLS = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98
};
static_assert(HIGH_CONTROLS.size() == 32);

} // namespace

// Each byte becomes exactly one character, so positions in the text equal positions in the file.
QString decode_1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
        // the table.
        const auto b = uint8_t(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b <= 0x9F && HIGH_CONTROLS[b - 0x80] != 0)
            c = HIGH_CONTROLS[b - 0x80];
        out[i] = QChar(c);
    }
    return text;
}

QByteArray encode_1252(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = char(c);
        } else if (c >= 0x80 && c <= 0x9F) {
            // U+0081 goes back to byte 0x81, which the code page leaves undefined. U+0080 becomes
            // a question mark, because byte 0x80 belongs to U+20AC.
            b = HIGH_CONTROLS[c - 0x80] == 0 ? char(c) : '?';
        } else {
            // Only characters above 0xFF get here, so the table's zeros cannot match. U+2122
            // stands at index 25 and gives 0x99; a character not in the table stays a question
            // mark.
            for (std::size_t k = 0; k < HIGH_CONTROLS.size(); ++k)
                if (HIGH_CONTROLS[k] == c) {
                    b = char(0x80 + k);
                    break;
                }
        }
        bytes[i] = b;
    }
    return bytes;
}

// The utility library's services on QtCore.
#include "platform/util.h"

#include <QCryptographicHash>

QString digest_text(const QString& text) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Two bytes per unit, low byte first, whatever the machine's own order.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[2 * i] = char(u & 0xFF);
        bytes[2 * i + 1] = char(u >> 8);
    }
    hash.addData(bytes);
    return QString::fromLatin1(hash.result().toHex());
}

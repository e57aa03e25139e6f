// Fuzz target: a hand-edited settings file as the game reads it. QSettings itself reads the bytes from a file, and
// the lines the game tells as passed over must be exactly those Qt passes over or reads as a key of no name: none when
// Qt reads the file clean with every key named, some when it reports damage other than a byte-order mark or reads a
// key of no name; in a file of valid UTF-8, a value of the game's group that
// Qt reads as a text reads as that text (a broken sequence at a value's end Qt drops, where the game's reader shows
// a replacement character).
#include "core/ini_text.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static int run = 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<int> passed_over = ini_passed_over_lines(input);
    const int lines = ini_line_ends(input) + 1;
    for (qsizetype i = 0; i < passed_over.size(); ++i)
        if (passed_over[i] < 1 || passed_over[i] > lines || (i > 0 && passed_over[i] < passed_over[i - 1]))
            std::abort();
    // A new name each time: Qt keeps what it read of a file by its name.
    const QString file = dir.filePath(QStringLiteral("s%1.ini").arg(run++));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
            return 0;
    }
    bool damaged = false;
    QStringList keys;
    {
        QSettings qt(file, QSettings::IniFormat);
        keys = qt.allKeys();
        damaged = qt.status() == QSettings::FormatError;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(input);
        qt.beginGroup(QStringLiteral("Tidewick"));
        for (const QString& key : utf8.hasError() ? QStringList() : qt.childKeys()) {
            const QVariant value = key.isEmpty() ? QVariant() : qt.value(key);
            if (value.typeId() == QMetaType::QString &&
                ini_text(input, QStringLiteral("Tidewick"), key) != std::optional<QString>(value.toString()))
                std::abort();
        }
    }
    QFile::remove(file);
    const bool mark = input.startsWith("\xef\xbb\xbf");
    // A key of no name Qt reads without a word, and the game passes its line over.
    const bool nameless = std::any_of(keys.begin(), keys.end(), [](const QString& key) { return !ini_key_named(key); });
    if (!damaged && !passed_over.isEmpty() && !nameless)
        std::abort();
    if (nameless && passed_over.isEmpty())
        std::abort();
    if (damaged && !mark && passed_over.isEmpty())
        std::abort();
    return keys.size() < 0 ? 1 : 0;
}

// Fuzz target: a hand-edited settings file as the game reads it. QSettings itself reads the bytes from a file, and
// the lines the game tells as passed over must be exactly those Qt passes over, reads as a key of no name (a key
// under "[]" among them) or cuts short (a section's header with text after its "]", which Qt drops without a word):
// when Qt reads the file clean with every key named, only such headers; some when it reports damage other than a
// byte-order mark or reads a key of no name; in a file of valid UTF-8, a value of the game's group that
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
#include <optional>

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The file's lines, as an editor numbers them (from 1), a byte-order mark no part of the first.
QList<QByteArrayView> editor_lines(const QByteArray& input) {
    QByteArrayView rest(input);
    if (rest.startsWith("\xef\xbb\xbf"))
        rest = rest.sliced(3);
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] != '\n' && rest[i] != '\r')
            continue;
        lines << rest.sliced(start, i - start);
        if (rest[i] == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines << rest.sliced(start);
    return lines;
}

QByteArrayView without_blanks_before(QByteArrayView line) {
    while (!line.isEmpty() && blank(line.front()))
        line = line.sliced(1);
    return line;
}

// The numbers of the lines holding a section's header with text after its "]", found line by line; only in a file
// with no quote and no backslash, where no line of Qt's runs on past its line's end.
std::optional<QList<int>> headers_with_text(const QByteArray& input, const QList<QByteArrayView>& lines) {
    if (input.contains('"') || input.contains('\\'))
        return std::nullopt;
    QList<int> found;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArrayView line = without_blanks_before(lines[n]);
        // A ';' ends what Qt reads of a line.
        if (const qsizetype comment = line.indexOf(';'); comment >= 0)
            line = line.first(comment);
        const qsizetype close = line.indexOf(']');
        if (line.startsWith('[') && close >= 0 &&
            std::any_of(line.begin() + close + 1, line.end(), [](char c) { return !blank(c); }))
            found << int(n + 1);
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static int run = 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Whether the file is wide text is read from any bytes, and one with the mark of UTF-16 is never narrow; a
    // group a line opens without closing it is only ever read from a line that opens one.
    if (ini_is_narrow_text(input) && (input.startsWith("\xff\xfe") || input.startsWith("\xfe\xff")))
        std::abort();
    if (ini_unclosed_section(input) && !input.trimmed().startsWith('['))
        std::abort();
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
        // Stateless: a sequence cut short at the end is an error, not a state kept for more bytes.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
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
    // So too a header's text after its "]": in a file Qt reads clean with every key named, a line told is such a
    // header, and every such header is told.
    const QList<QByteArrayView> text_lines = editor_lines(input);
    const std::optional<QList<int>> headers = headers_with_text(input, text_lines);
    if (!damaged && !nameless) {
        for (const int told : passed_over)
            if (!without_blanks_before(text_lines[told - 1]).startsWith('['))
                std::abort();
        if (headers && *headers != passed_over)
            std::abort();
    }
    if (headers && std::any_of(headers->begin(), headers->end(), [&](int line) { return !passed_over.contains(line); }))
        std::abort();
    if (nameless && passed_over.isEmpty())
        std::abort();
    if (damaged && !mark && passed_over.isEmpty())
        std::abort();
    return keys.size() < 0 ? 1 : 0;
}

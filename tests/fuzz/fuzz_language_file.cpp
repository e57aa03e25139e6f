// Fuzz target: the language-file reader on damaged files. Byte 0 chooses the files: even, one file read as
// default and chosen; odd, a default file and a chosen file separated by a NUL byte.
#include "core/language.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QString write_file(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    return path;
}

// The loader speaks only in its two messages.
void check_message(const QString& message) {
    if (message != QStringLiteral("Language file corrupt or unknown version") &&
        !(message.startsWith(QStringLiteral("Sorry, error in ")) &&
          message.contains(QStringLiteral(": counter wrong, check last key: "))))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    if (size == 0 || !dir.isValid())
        return 0;
    set_language_message_sink(check_message);
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QByteArray default_bytes = input, chosen_bytes;
    if (data[0] & 1) {
        const qsizetype nul = input.indexOf('\0');
        default_bytes = nul < 0 ? input : input.left(nul);
        chosen_bytes = nul < 0 ? QByteArray() : input.mid(nul + 1);
    }
    const QString default_file = write_file(dir, "lcode0.txt", default_bytes);
    const QString chosen_file = data[0] & 1 ? write_file(dir, "lcode1.txt", chosen_bytes) : default_file;
    load_language_texts(chosen_file, default_file);

    if (g_text_table.empty() || !g_text_table[0].key.isEmpty())
        std::abort();
    // A loaded key finds its own text, whatever placeholders it holds.
    for (std::size_t i = 1; i < g_text_table.size() && i < 8; ++i) {
        const text_entry& e = g_text_table[i];
        if (!e.key.isEmpty() && get_text(e.key).startsWith(QStringLiteral("?=")) && !e.text.startsWith(QStringLiteral("?=")))
            std::abort();
        get_text(e.key, QStringLiteral("%1"), 2, 3.5);
    }
    language_file_info info;
    read_language_file_info(default_file, info);
    set_language_message_sink({});
    return 0;
}

// Looks inside save games with the installation's keys, as the game reads them:
//
//   savetool decode FILE   prints the deciphered plain layer (Windows-1252, as stored)
//   savetool verify FILE   prints the revision and whether the check value holds; exit 1 when it does not
//   savetool encode FILE   FILE holds a plain layer (from decode, perhaps edited): its check value is made
//                          anew and FILE is replaced by the enciphered save game
//
// For example: build/test/tools/savetool/savetool decode ~/.local/share/twkqzt/games/untitled.tQs
#include "core/codec.h"
#include "core/settings.h"
#include "core/xml_text.h"
#include "platform/regular_file.h"
#include "platform/util.h"
#include "savegame/save_file.h"
#include "savegame/save_format.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

int fail(const QString& path, const QString& reason) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(reason));
    return 1;
}

bool read_save(const QString& path, QString& plain) {
    QString error;
    if (read_plain_layer(path, plain, error))
        return true;
    fail(path, error);
    return false;
}

int decode(const QString& path) {
    QString plain;
    if (!read_save(path, plain))
        return 1;
    const QByteArray bytes = encode_1252(plain);
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size()) ? 0 : 1;
}

int verify(const QString& path) {
    QString plain;
    if (!read_save(path, plain))
        return 1;
    const QString revision = get_xml_value(plain, QStringLiteral("rev"), 1, QString());
    if (revision.isEmpty())
        return fail(path, QStringLiteral("no save game (no revision after deciphering)"));
    const bool ok = check_value_matches(plain, save_game_salt());
    std::printf("%s: revision %s, check value %s\n", qPrintable(path), qPrintable(revision), ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}

int encode(const QString& path) {
    // As the game reads: a regular file of a save game's size, never a FIFO that would block the open.
    const std::optional<QByteArray> bytes = read_regular_file(path, SAVE_FILE_LIMIT);
    if (!bytes)
        return fail(path, QStringLiteral("not a regular file of a save game's size, or unreadable"));
    const QString plain = decode_1252(*bytes);
    if (!plain.startsWith(make_xml_header()))
        return fail(path, QStringLiteral("not a plain layer (already enciphered?)"));
    const QByteArray sealed = encode_1252(make_plain_layer(game_data_of(plain), save_game_salt()));
    const save_file_outcome outcome = write_save_file(path, sealed, cipher_save_bytes);
    if (outcome.result != save_file_result::written)
        return fail(path, outcome.error.isEmpty() ? QStringLiteral("cannot be enciphered") : outcome.error);
    std::printf("%s: enciphered\n", qPrintable(path));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: savetool decode|verify|encode FILE\n");
        return 2;
    }
    try {
        if (args[0] == QLatin1String("decode"))
            return decode(args[1]);
        if (args[0] == QLatin1String("verify"))
            return verify(args[1]);
        if (args[0] == QLatin1String("encode"))
            return encode(args[1]);
    } catch (const settings_error& e) {
        return fail(args[1], e.description);
    }
    std::fprintf(stderr, "usage: savetool decode|verify|encode FILE\n");
    return 2;
}

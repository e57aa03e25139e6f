// Fuzz target: the save-game check value on damaged plain layers. Any text checks without crashing, and
// any game data the writer seals, whatever its characters, checks once stored and read back.
#include "core/codec.h"
#include "savegame/save_format.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString salt = QStringLiteral("ABCDEFGH12345678");
    const QString text = decode_1252(input);
    (void)check_value_matches(text, salt);
    (void)game_data_of(text);

    // Data as the writer makes it: no line breaks, no gamedata or crc tags of its own.
    QString game_data = QString::fromUtf8(input);
    for (qsizetype before = -1; before != game_data.size();) {
        before = game_data.size();
        game_data.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        game_data.remove(QStringLiteral("gamedata>")).remove(QStringLiteral("crc>"));
    }
    const QString stored = decode_1252(encode_1252(make_plain_layer(game_data, salt)));
    if (!check_value_matches(stored, salt))
        std::abort();
    return 0;
}

// A played game's fixture back into its save file.
#include "played_game.h"

#include "savegame/save_format.h"

#include <QFile>
#include <QSaveFile>

bool write_played_game(const QString& fixture, const QString& file) {
    QFile in(fixture);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = qUncompress(in.readAll());
    if (bytes.isEmpty())
        return false;
    cipher_save_bytes(bytes);
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

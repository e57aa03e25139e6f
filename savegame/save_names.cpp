// The save name rule of the save/load screen.
#include "savegame/savegame.h"

#include "core/paths.h"
#include "savegame/save_format.h"

QString save_file_name(const QString& typed) {
    QString name = typed.toLower().trimmed();
    if (name.isEmpty() || name.contains(QLatin1String("..")) || !is_plain_file_name(name))
        return {};
    const qsizetype xml = name.indexOf(QLatin1String(".xml"));
    if (xml >= 0)
        name = name.left(xml) + SAVE_EXTENSION;
    if (!name.contains(SAVE_EXTENSION, Qt::CaseSensitive)) {
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        name += SAVE_EXTENSION;
    }
    return name;
}

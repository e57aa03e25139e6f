// The save name rule of the save/load screen.
#include "savegame/savegame.h"

#include "core/paths.h"
#include "savegame/save_format.h"

QString save_file_name(const QString& typed) {
    // The letter case stays as typed: "Auto" names the file the autosave writes, not a second one beside it.
    QString name = typed.trimmed();
    if (name.isEmpty() || name.contains(QLatin1String("..")) || !is_plain_file_name(name) || has_control_character(name))
        return {};
    const qsizetype xml = name.indexOf(QLatin1String(".xml"), 0, Qt::CaseInsensitive);
    if (xml >= 0)
        name = name.left(xml) + SAVE_EXTENSION;
    // Only a name that ends in the extension has it: the lists show "*.tQs", so "my.tqsx" or "notes.tqs.old"
    // keep what they hold and end in it too.
    if (name.endsWith(SAVE_EXTENSION, Qt::CaseInsensitive)) {
        name.replace(name.size() - SAVE_EXTENSION.size(), SAVE_EXTENSION.size(), SAVE_EXTENSION);
    } else if (name.contains(SAVE_EXTENSION, Qt::CaseInsensitive)) {
        name += SAVE_EXTENSION;
    } else {
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        name += SAVE_EXTENSION;
    }
    // A name with nothing before its first dot (".hidden") would be a hidden file no list shows, the same one
    // for every such name.
    if (name.startsWith(QLatin1Char('.')))
        return {};
    return name;
}

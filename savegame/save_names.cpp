// The save name rule of the save/load screen.
#include "savegame/savegame.h"

#include "core/globals.h"
#include "core/paths.h"
#include "savegame/save_format.h"

#include <QFileInfo>

save_name_refusal refusal_of_save_name(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return save_name_refusal::empty;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return save_name_refusal::separator;
    if (has_control_character(name))
        return save_name_refusal::control_character;
    if (name.count(QLatin1Char('.')) == name.size())
        return save_name_refusal::dots_alone;
    if (name.contains(QLatin1String("..")))
        return save_name_refusal::two_dots;
    // Nothing before the first dot: the extension takes the place of all after it, and the file is hidden.
    if (name.startsWith(QLatin1Char('.')))
        return save_name_refusal::leading_dot;
    return save_name_refusal::none;
}

QString save_file_name(const QString& typed) {
    if (refusal_of_save_name(typed) != save_name_refusal::none)
        return {};
    // The letter case stays as typed: "Auto" names the file the autosave writes, not a second one beside it.
    QString name = typed.trimmed();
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
    return name;
}

void note_running_game_file(const QString& folder, const QString& name) {
    g_save_name = name;
    g_save_folder = QFileInfo(folder).canonicalFilePath();
}

bool is_running_game_file(const QString& folder, const QString& name) {
    return !g_save_name.isEmpty() && name == g_save_name && !g_save_folder.isEmpty() &&
           QFileInfo(folder).canonicalFilePath() == g_save_folder;
}

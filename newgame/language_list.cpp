// The languages the start-up offers.
#include "newgame/language_list.h"

#include "core/codec.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/paths.h"
#include "platform/regular_file.h"

#include <QFile>

namespace {

// The title line: up to the first CR or LF.
bool read_title(const QString& path, QString& title) {
    QFile file;
    // A file that does not open leaves `title` untouched, and the false result ends the listing.
    if (!open_regular_file(file, game_path(path), TEXT_FILE_LIMIT))
        return false;
    QByteArray line = file.readLine();
    // Cutting at the CR also removes the LF behind it; a line ended by LF alone is trimmed by the
    // next step.
    const qsizetype end = line.indexOf('\r');
    if (end >= 0)
        line.truncate(end);
    if (line.endsWith('\n'))
        line.chop(1);
    title = decode_1252(line);
    return true;
}

} // namespace

QString language_file(int32_t number) {
    return g_app_path + QStringLiteral("language\\lcode") + QString::number(number) + QStringLiteral(".txt");
}

std::vector<language_choice> list_language_files() {
    std::vector<language_choice> languages;
    QString title;
    // The numbers must follow each other without a gap: with files 0, 1 and 3 the listing stops at
    // 2, and file 3 is not offered. An empty title line still makes an entry.
    for (int32_t n = 0; read_title(language_file(n), title); ++n)
        languages.push_back({title, n});
    return languages;
}

int32_t stored_language_entry(const std::vector<language_choice>& languages, const QString& stored) {
    // The result is a position in the list; it equals the file number only because
    // list_language_files counts from 0 without gaps.
    int32_t chosen = languages.empty() ? NO_LANGUAGE : 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].title == stored)
            chosen = int32_t(i);
    return chosen;
}

QString language_image_dir(const QString& title) {
    if (title == QLatin1String("Nederlands"))
        return QStringLiteral("images_nl");
    if (title == QLatin1String("Deutsch"))
        return QStringLiteral("images_de");
    return {};
}

void load_language(int32_t number) { load_language_texts(language_file(number), language_file(0)); }

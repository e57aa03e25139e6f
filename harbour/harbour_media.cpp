// The harbour's media files and the choice between them.
#include "harbour/harbour_media.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/regular_file.h"

#include <QFile>

#include <algorithm>

namespace {

// Picks what the wall's window plays and shows by probing for files on disk, so a missing file
// leads to the next choice and not to an error. The sound is looked up on its own; film and
// photograph exclude each other, because the first one found ends the search. Paths are kept as
// game paths and translated only when a file is opened.
constexpr qint64 MEDIA_FILE_LIMIT = qint64(1) << 30;
constexpr int FIRST_PHOTO_LETTER = 97; // 'a'

// Harbour indexes start at 0 but file names at 1: index 2 looks for harbf3.avi.
QString number_of(int32_t hidx) { return QString::number(hidx + 1); }

QString photo_path(const QString& stem, int i) {
    return stem + QChar(FIRST_PHOTO_LETTER + i) + QStringLiteral(".jpg");
}

} // namespace

bool media_file_present(const QString& game_text_path) {
    QFile f;
    if (!open_regular_file(f, game_path(game_text_path), MEDIA_FILE_LIMIT))
        return false;
    f.close();
    return true;
}

QString harbour_photo_stem(int32_t hidx, const QString& picture_name) {
    if (picture_name.size() < 2)
        return g_app_path + QStringLiteral("harbors\\image2\\harbi") + number_of(hidx);
    const qsizetype dot = picture_name.indexOf(QLatin1Char('.'));
    const QString name = dot < 0 ? picture_name : picture_name.left(dot);
    // An add-on's text names a file in the add-on folder, never one elsewhere.
    if (!is_plain_file_name(name))
        return QString();
    return g_app_path + QStringLiteral("user_addons\\harbors\\") + name + QStringLiteral("_harbi0");
}

int count_harbour_photos(const QString& stem) {
    if (stem.isEmpty())
        return 0;
    int n = 0;
    // The first gap ends the count: with a, b and d present it is 2, and d is never shown.
    while (n < MOST_HARBOUR_PHOTOGRAPHS && media_file_present(photo_path(stem, n)))
        ++n;
    return n;
}

harbour_media choose_harbour_media(int32_t hidx, const QString& picture_name, double rnd7, double rnd9) {
    harbour_media m;
    const QString sound = g_app_path + QStringLiteral("\\anim2021\\harbs") + number_of(hidx) + QStringLiteral(".wav");
    if (media_file_present(sound))
        m.sound = sound;
    QString own = g_app_path + QStringLiteral("\\anim2021\\harbf") + number_of(hidx) + QStringLiteral(".avi");
    // Clearing the path sends these two harbours on to the photographs even when their film
    // exists.
    if ((hidx == 2 || hidx == 4) && rnd7 > OWN_FILM_SKIP_ABOVE)
        own.clear();
    if (!own.isEmpty() && media_file_present(own)) {
        m.film = own;
        m.own_film = true;
        return m;
    }
    const QString stem = harbour_photo_stem(hidx, picture_name);
    const int n = count_harbour_photos(stem);
    if (n >= 1) {
        // Number 7 is spread over the indexes 0 to n - 1: with four photographs, 0.5 gives 1.5,
        // rounded to 2, the photograph c. The clamp keeps the index on a counted photograph.
        const int i = std::clamp(int(round_half_even(rnd7 * (n - 1))), 0, n - 1);
        m.photo = photo_path(stem, i);
        return m;
    }
    const QString general = g_app_path + (rnd9 > FILM_B_ABOVE ? QStringLiteral("\\anim2021\\harbf0b.avi")
                                                              : QStringLiteral("\\anim2021\\harbf0.avi"));
    if (media_file_present(general))
        m.film = general;
    return m;
}


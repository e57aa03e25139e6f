// Pictures by name: the override folders, the loader buffer and the harbour maps.
#include "screenkit/pictures.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/paths.h"
#include "platform/picbuf.h"
#include "platform/regular_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace {

const QString MARKER = QStringLiteral("\\images\\");
const QString PNG = QStringLiteral(".png");
const QString JPG = QStringLiteral(".jpg");

// The harbour's name on the stand-in map: a text box 460 x 34 pixels at (20, 242), 12 pt bold black.
const QRect MAP_NAME_BOX(20, 242, 460, 34);
constexpr double MAP_NAME_POINTS = 12;

QString game_text(const QString& path) {
    QString p = path;
    return p.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The file is opened only as a test: the local QFile closes it on return, and the picture is read
// later by its name.
bool opens(const QString& game_file) {
    QFile f;
    return open_regular_file(f, game_path(game_file), PICTURE_FILE_LIMIT);
}

// The path with ".png", else ".jpg", when one of them opens; empty otherwise.
QString png_or_jpg(const QString& path) {
    for (const QString& extension : {PNG, JPG}) {
        const QString file = with_extension(path, extension);
        if (opens(file))
            return file;
    }
    return {};
}

// The order of the tests is the priority when several editions are flagged. Each folder starts and
// ends with a backslash because it takes the place of the whole marker.
QString edition_folder() {
    if (g_edition_halvard == -1)
        return QStringLiteral("\\halvard_adds\\images\\");
    if (g_edition_brisane == -1)
        return QStringLiteral("\\brisane\\");
    if (g_edition_ostvik == -1)
        return QStringLiteral("\\ostvik\\");
    return {};
}

} // namespace

QStringList picture_candidates(const QString& path) {
    const QString p = game_text(path);
    const qsizetype at = p.indexOf(MARKER);
    if (at < 0)
        return {};
    const QString base = p.left(at);
    // Skips the marker with both its separators: "C:\game\images\ships\a.bmp" gives base "C:\game"
    // and rest "ships\a.bmp", so a folder put between them must bring its own separators.
    const QString rest = p.mid(at + MARKER.size());
    QStringList candidates;
    if (const QString edition = edition_folder(); !edition.isEmpty())
        candidates << base + edition + rest;
    if (g_load_addons == 1)
        candidates << base + QStringLiteral("\\user_addons\\images\\") + rest;
    if (!g_lang_image_dir.isEmpty())
        candidates << base + QLatin1Char('\\') + g_lang_image_dir + QLatin1Char('\\') + rest;
    return candidates;
}

QString with_extension(const QString& path, const QString& extension) {
    const QString p = game_text(path);
    // Without a separator lastIndexOf gives -1, so the name starts at 0. "a.b\ship.v2.bmp" with
    // ".png" becomes "a.b\ship.png".
    const qsizetype name_start = p.lastIndexOf(QLatin1Char('\\')) + 1;
    const qsizetype dot = p.indexOf(QLatin1Char('.'), name_start);
    return (dot < 0 ? p : p.left(dot)) + extension;
}

QString find_picture_file(const QString& path) {
    for (const QString& candidate : picture_candidates(path))
        if (const QString file = png_or_jpg(candidate); !file.isEmpty())
            return game_path(file);
    if (const QString file = png_or_jpg(path); !file.isEmpty())
        return game_path(file);
    return game_path(with_extension(path, QStringLiteral(".bmp")));
}

bool load_picture_24(picbuf& buffer, const QString& path) {
    if (!buffer.load(find_picture_file(path)))
        return false;
    if (buffer.depth() < 24)
        buffer.convert_depth(24);
    return true;
}

harbour_map_choice harbour_map_file(int32_t harbour) {
    failure_record ignored;
    QString picture_name;
    // An index outside the list makes at() throw inside the guard; the name then stays empty and
    // the search goes on with the numbered map.
    guarded(ignored, "picture name", [&] { picture_name = g_harbours.at(std::size_t(harbour)).bildinfostadtnummer; });
    // The name comes from an add-on catalogue: only a plain file name may reach the file system.
    if (picture_name.size() >= 2 && is_plain_file_name(picture_name)) {
        const QString file = g_app_path + QStringLiteral("user_addons\\harbors\\") + picture_name;
        if (opens(file))
            return {game_path(file), false};
    }
    // Harbours count from 0 and the map files from 1: harbour 0 has map1.png.
    const QString numbered = g_app_path + QStringLiteral("harbors\\maps\\map") + QString::number(harbour + 1) + PNG;
    if (opens(numbered))
        return {game_path(numbered), false};
    return {game_path(g_app_path + QStringLiteral("harbors\\maps\\nomaps.png")), true};
}

picbuf& picture_loader() {
    // The application owns the buffer. The QPointer turns null when the buffer is destroyed, so no
    // dangling pointer is handed out.
    static QPointer<picbuf> loader;
    if (!loader) {
        loader = new picbuf(QCoreApplication::instance());
        loader->setObjectName(QStringLiteral("Picbuf_loader"));
    }
    return *loader;
}

bool load_through_loader(const QString& file, const std::function<bool(const picbuf&)>& take) {
    picbuf& loader = picture_loader();
    const bool loaded = loader.load(file);
    const bool taken = take(loader);
    // The picture is gone after this, so `take` must copy whatever it wants to keep.
    loader.release();
    return loaded && taken;
}

void load_harbour_map(picbuf& buffer, int32_t harbour) {
    failure_record ignored;
    const harbour_map_choice map = harbour_map_file(harbour);
    buffer.load(map.file);
    if (!map.missing)
        return;
    guarded(ignored, "harbour name", [&] {
        text_style style;
        style.size = MAP_NAME_POINTS;
        style.bold = true;
        style.colour = COLOUR_BLACK;
        buffer.draw_text(g_harbours.at(std::size_t(harbour)).name, MAP_NAME_BOX, style);
    });
    buffer.refresh();
}

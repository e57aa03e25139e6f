// Draws the sea events' art into the data set: the storm dialog's film and sound, the event popup's films and
// pictures, the sinking screen's background and its underwater layers.
//
// Remake everything from the source folder, after a build:
//   build/test/tools/eventart/eventart data
// or one part:  ... eventart data films   |   ... eventart data sound   |   ... eventart data pictures
// To look at the films' frames side by side: ... eventart /tmp sheets
// The films are MPEG-4 part 2 in AVI, which Qt Multimedia's FFmpeg backend plays; the sound is 16-bit PCM.
#include "avi_writer.h"
#include "event_films.h"
#include "event_pictures.h"
#include "storm_sound.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace {

constexpr int FILM_QUALITY = 6;
constexpr int JPEG_QUALITY = 88;

bool write_films(const QString& data) {
    QDir(data).mkpath(QStringLiteral("anim2021"));
    for (const event_film& film : event_films())
        if (!write_avi(data + QStringLiteral("/anim2021/") + film.name + QStringLiteral(".avi"), film.frames,
                       EVENT_FILM_FPS, FILM_QUALITY))
            return false;
    return true;
}

bool write_sound(const QString& data) {
    QDir(data).mkpath(QStringLiteral("anim2021"));
    const QString path = data + QStringLiteral("/anim2021/wetter8b2.wav");
    if (write_storm_sound(path))
        return true;
    std::fprintf(stderr, "eventart: cannot write %s\n", qPrintable(path));
    return false;
}

bool write_pictures(const QString& data) {
    std::vector<art_picture> pictures = screen_pictures();
    for (art_picture& p : underwater_pictures())
        pictures.push_back(std::move(p));
    for (const art_picture& picture : pictures) {
        const QString path = data + QLatin1Char('/') + picture.name;
        QDir().mkpath(QFileInfo(path).path());
        const bool jpeg = path.endsWith(QLatin1String(".jpg"));
        if (!picture.image.save(path, nullptr, jpeg ? JPEG_QUALITY : -1)) {
            std::fprintf(stderr, "eventart: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// Every sixth frame of each film in one row, the films one under the other.
bool write_sheets(const QString& folder) {
    const std::vector<event_film> films = event_films();
    int width = 0, height = 0;
    for (const event_film& f : films) {
        width = std::max(width, f.frames.front().width() * 6);
        height += f.frames.front().height();
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    int y = 0;
    for (const event_film& f : films) {
        for (int i = 0; i < 6; ++i)
            p.drawImage(i * f.frames.front().width(), y, f.frames[std::size_t(i) * f.frames.size() / 6]);
        y += f.frames.front().height();
    }
    return sheet.save(folder + QStringLiteral("/event_films_sheet.png"));
}

} // namespace

int main(int argc, char** argv) {
    // Text is drawn with the fonts of the system; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: eventart <data folder> [films|sound|pictures]   or   eventart <folder> sheets\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    if (argc == 3 && std::strcmp(argv[2], "sheets") == 0)
        return write_sheets(data) ? 0 : 1;
    const auto wanted = [&](const char* part) { return argc == 2 || std::strcmp(argv[2], part) == 0; };
    if ((wanted("films") && !write_films(data)) || (wanted("sound") && !write_sound(data)) ||
        (wanted("pictures") && !write_pictures(data)))
        return 1;
    return 0;
}

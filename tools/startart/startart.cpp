// Draws the start-up and options art of the data set: the intro film, the options screen's radar clip, its
// background and the states of its buttons, rows and switches.
//
// Remake everything from the source folder, after a build:
//   build/test/tools/startart/startart data
// or one part:  ... startart data films   |   ... startart data pictures
// To look at the films' frames side by side: ... startart /tmp sheets
// The films are MPEG-4 part 2 in AVI, which Qt Multimedia's FFmpeg backend plays.
#include "avi_writer.h"
#include "films.h"
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace {

constexpr int FILM_QUALITY = 5;

bool write_films(const QString& data) {
    QDir(data).mkpath(QStringLiteral("anim2021"));
    return write_avi(data + QStringLiteral("/anim2021/twkqzt-d2021-cs5.avi"), intro_frames(), INTRO_FPS, FILM_QUALITY) &&
           write_avi(data + QStringLiteral("/anim2021/opt_radar_scene.avi"), radar_frames(), RADAR_FPS, FILM_QUALITY);
}

// Every fourth frame of a film in rows of six.
QImage contact_sheet(const std::vector<QImage>& frames) {
    const QSize size = frames.front().size();
    const int shown = int(frames.size() + 3) / 4;
    QImage sheet(size.width() * 6, size.height() * ((shown + 5) / 6), QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    for (int i = 0; i < shown; ++i)
        p.drawImage((i % 6) * size.width(), (i / 6) * size.height(), frames[std::size_t(i) * 4]);
    return sheet;
}

bool write_sheets(const QString& folder) {
    return contact_sheet(intro_frames()).save(folder + QStringLiteral("/intro_sheet.png")) &&
           contact_sheet(radar_frames()).save(folder + QStringLiteral("/radar_sheet.png"));
}

bool write_pictures(const QString& data) { return write_named_pictures(data, options_pictures()); }

} // namespace

int main(int argc, char** argv) {
    // Text is drawn with the fonts of the system; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: startart <data folder> [films|pictures]   or   startart <folder> sheets\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    if (argc == 3 && std::strcmp(argv[2], "sheets") == 0)
        return write_sheets(data) ? 0 : 1;
    const bool films = argc == 2 || std::strcmp(argv[2], "films") == 0;
    const bool pictures = argc == 2 || std::strcmp(argv[2], "pictures") == 0;
    if ((films && !write_films(data)) || (pictures && !write_pictures(data)))
        return 1;
    return 0;
}

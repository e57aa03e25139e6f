// Draws the ship broker's art of the data set: the elevator, the building's floors, the offer panel and the
// invoice with the states of their buttons, and one looping film per offer floor.
//
// Remake everything from the source folder, after a build:
//   build/test/tools/brokerart/brokerart data
// or one part:  ... brokerart data films   |   ... brokerart data pictures
// To look at the films' frames side by side: ... brokerart /tmp sheets
// The films are MPEG-4 part 2 in AVI, which Qt Multimedia's FFmpeg backend plays.
#include "avi_writer.h"
#include "broker_films.h"
#include "broker_pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace {

constexpr int FILM_QUALITY = 7; // small films: they play in a 145 x 232 window

bool write_films(const QString& data) {
    QDir(data).mkpath(QStringLiteral("anim2021"));
    for (const broker_film& film : broker_films())
        if (!write_avi(data + QStringLiteral("/anim2021/") + film.name + QStringLiteral(".avi"), film.frames,
                       BROKER_FILM_FPS, FILM_QUALITY))
            return false;
    return true;
}

// Every third frame of each film, one film per row.
bool write_sheets(const QString& folder) {
    const std::vector<broker_film> films = broker_films();
    const QSize size = films.front().frames.front().size();
    const int shown = int(films.front().frames.size() + 2) / 3;
    QImage sheet(size.width() * shown, size.height() * int(films.size()), QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    for (std::size_t row = 0; row < films.size(); ++row)
        for (int i = 0; i < shown; ++i)
            p.drawImage(i * size.width(), int(row) * size.height(), films[row].frames[std::size_t(i) * 3]);
    p.end();
    return sheet.save(folder + QStringLiteral("/broker_films_sheet.png"));
}

bool write_pictures(const QString& data) { return write_named_pictures(data, broker_pictures()); }

} // namespace

int main(int argc, char** argv) {
    // Text is drawn with the fonts of the system; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: brokerart DATA_FOLDER [films|pictures|sheets]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const char* part = argc > 2 ? argv[2] : "all";
    bool ok = true;
    if (std::strcmp(part, "sheets") == 0)
        ok = write_sheets(folder);
    if (std::strcmp(part, "all") == 0 || std::strcmp(part, "films") == 0)
        ok = ok && write_films(folder);
    if (std::strcmp(part, "all") == 0 || std::strcmp(part, "pictures") == 0)
        ok = ok && write_pictures(folder);
    return ok ? 0 : 1;
}

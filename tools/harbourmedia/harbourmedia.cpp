// Draws the harbour screen's media into the data set: anim2021/harbf0.avi and harbf0b.avi (the general
// harbour films), the own films of Antwerp and Singapore (harbf<N>.avi), and for the twenty busiest harbours of the
// catalogue (most offers, then catalogue order) the sound anim2021/harbs<N>.wav and the photographs
// harbors/image2/harbi<N>a.jpg (b, c ...): views of the harbour's map with its name.
//
// Remake everything from the source folder, after a build:
//   build/test/tools/harbourmedia/harbourmedia data
// The films are MPEG-4 part 2 in AVI (160 x 120, 2 s); the sounds 8-bit mono PCM at 11025 Hz.
#include "avi_writer.h"
#include "wave_writer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int BUSIEST = 20;
constexpr int FILM_W = 160, FILM_H = 120, FILM_FPS = 10, FILM_FRAMES = 20, FILM_QUALITY = 8;
constexpr int PHOTO_W = 320, PHOTO_H = 240, PHOTO_QUALITY = 70;
constexpr uint32_t RATE = 11025;
constexpr double SOUND_SECONDS = 1.2;
constexpr double PI = 3.14159265358979323846;

struct town {
    int index = 0; ///< position in the catalogue from 0
    QString name;
    int offers = 0;
};

// A small linear congruential generator: the same noise on every run.
struct noise_source {
    uint32_t state;
    explicit noise_source(uint32_t seed) : state(seed) {}
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1 << 24);
    }
};

std::vector<town> read_towns(const QString& data) {
    QFile f(data + QStringLiteral("/harbors/town/town0.xml"));
    std::vector<town> towns;
    if (!f.open(QIODevice::ReadOnly))
        return towns;
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression block(QStringLiteral("<town>(.*?)</town>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression name(QStringLiteral("<name>(.*?)</name>"));
    static const QRegularExpression offers(QStringLiteral("<anzfracht>(\\d+)</anzfracht>"));
    for (auto it = block.globalMatch(text); it.hasNext();) {
        const QString t = it.next().captured(1);
        town w;
        w.index = int(towns.size());
        w.name = name.match(t).captured(1);
        w.offers = offers.match(t).captured(1).toInt();
        towns.push_back(w);
    }
    return towns;
}

std::vector<town> busiest(std::vector<town> towns) {
    std::stable_sort(towns.begin(), towns.end(), [](const town& a, const town& b) { return a.offers > b.offers; });
    if (int(towns.size()) > BUSIEST)
        towns.resize(BUSIEST);
    return towns;
}

// A quay seen from the water: sky, a row of cranes, a ship gliding past, the waves moving. `variant` changes
// the time of day and the ship.
std::vector<QImage> harbour_film(int variant) {
    std::vector<QImage> frames;
    const QColor sky = variant == 1 ? QColor(235, 150, 90) : variant == 2 ? QColor(120, 160, 210) : QColor(150, 190, 225);
    const QColor hull = variant == 1 ? QColor(40, 60, 90) : variant == 2 ? QColor(150, 30, 30) : QColor(30, 90, 60);
    for (int f = 0; f < FILM_FRAMES; ++f) {
        QImage img(FILM_W, FILM_H, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(0, 0, FILM_W, 60, sky);
        p.fillRect(0, 50, FILM_W, 12, QColor(110, 110, 115)); // quay
        p.setPen(QPen(QColor(200, 120, 30), 2));
        for (int c = 0; c < 4; ++c) {
            const int x = 14 + c * 38;
            p.drawLine(x, 50, x, 18);
            p.drawLine(x - 8, 20, x + 22, 20);
        }
        p.fillRect(0, 62, FILM_W, FILM_H - 62, QColor(30, 70, 110));
        p.setPen(QPen(QColor(120, 170, 210), 1));
        for (int row = 0; row < 6; ++row) {
            const int y = 68 + row * 9;
            for (int x = -20; x < FILM_W; x += 20) {
                const double shift = std::fmod(f * (1.5 + row * 0.4), 20.0);
                p.drawLine(QPointF(x + shift, y), QPointF(x + shift + 8, y));
            }
        }
        const double sx = -60 + f * (FILM_W + 80) / double(FILM_FRAMES);
        QPainterPath ship;
        ship.moveTo(sx, 74);
        ship.lineTo(sx + 60, 74);
        ship.lineTo(sx + 54, 86);
        ship.lineTo(sx + 4, 86);
        ship.closeSubpath();
        p.fillPath(ship, hull);
        p.fillRect(QRectF(sx + 8, 66, 14, 8), QColor(235, 235, 235));
        for (int k = 0; k < 4; ++k)
            p.fillRect(QRectF(sx + 24 + k * 8, 68, 7, 6), QColor(60 + 40 * k, 90, 160 - 20 * k));
        frames.push_back(img);
    }
    return frames;
}

// The harbour's map (harbors/maps/map<N>.png) framed as a photograph, a part of it per letter, with the name.
QImage harbour_photo(const QString& data, const town& t, int letter) {
    QImage photo(PHOTO_W, PHOTO_H, QImage::Format_RGB32);
    photo.fill(QColor(60, 80, 100));
    QPainter p(&photo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage map(data + QStringLiteral("/harbors/maps/map%1.png").arg(t.index + 1));
    if (!map.isNull()) {
        // a: the whole map; b and c: closer views of its left and right half.
        const QRect part = letter == 0 ? map.rect()
                           : letter == 1 ? QRect(0, map.height() / 6, map.width() * 2 / 3, map.height() * 2 / 3)
                                         : QRect(map.width() / 3, map.height() / 6, map.width() * 2 / 3, map.height() * 2 / 3);
        p.drawImage(QRect(0, 0, PHOTO_W, PHOTO_H), map, part);
    }
    p.fillRect(0, PHOTO_H - 30, PHOTO_W, 30, QColor(0, 0, 0, 150));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(8, PHOTO_H - 30, PHOTO_W - 16, 30), Qt::AlignVCenter | Qt::AlignLeft, t.name);
    return photo;
}

velsound::wave_format pcm_mono8() {
    velsound::wave_format f(velsound::WAVE_FORMAT_HEADER_BYTES, 0);
    const uint32_t values[][2] = {{0, velsound::WAVE_FORMAT_PCM}, {2, 1}, {12, 1}, {14, 8}};
    for (const auto& [at, v] : values) {
        f[at] = uint8_t(v & 0xFF);
        f[at + 1] = uint8_t(v >> 8);
    }
    for (const auto& [at, v] : {std::pair<std::size_t, uint32_t>{4, RATE}, {8, RATE}})
        for (int b = 0; b < 4; ++b)
            f[at + std::size_t(b)] = uint8_t(v >> (8 * b));
    return f;
}

// Lapping water, a gull or two and, for every other harbour, a ship's horn; the seed is the harbour's number.
bool write_harbour_sound(const QString& path, int number) {
    noise_source noise(uint32_t(number) * 7919u + 17u);
    const std::size_t count = std::size_t(RATE * SOUND_SECONDS);
    std::vector<double> s(count);
    double wash = 0;
    const double gull_at = 0.2 + 0.5 * noise.next();
    const double horn_hz = 90 + 40 * noise.next();
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / RATE;
        wash += 0.05 * (noise.next() * 2 - 1 - wash);
        double v = 1.5 * wash * (0.6 + 0.4 * std::sin(2 * PI * t * 0.8));
        const double g = t - gull_at;
        if (g > 0 && g < 0.35) // a falling cry
            v += 0.35 * std::sin(PI * g / 0.35) * std::sin(2 * PI * (1800 - 2200 * g) * g);
        if (number % 2 == 1 && t > 0.5) // the horn, fading in and out
            v += 0.3 * std::sin(PI * (t - 0.5) / (SOUND_SECONDS - 0.5)) *
                 (std::sin(2 * PI * horn_hz * t) + 0.5 * std::sin(4 * PI * horn_hz * t));
        s[i] = v;
    }
    double peak = 1e-9;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    std::vector<uint8_t> bytes;
    bytes.reserve(count);
    for (double v : s)
        bytes.push_back(uint8_t(std::lround(128 + v / peak * 0.8 * 127)));
    const QByteArray file = path.toLocal8Bit();
    return velsound::save_wave_file(file.constData(), uint32_t(bytes.size()), uint32_t(count), pcm_mono8(),
                                    bytes.data()) == velsound::WAVE_OK;
}

bool write_film(const QString& data, const QString& name, int variant) {
    return write_avi(data + QStringLiteral("/anim2021/") + name, harbour_film(variant), FILM_FPS, FILM_QUALITY);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: harbourmedia DATA_FOLDER\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const std::vector<town> towns = read_towns(data);
    if (towns.size() < 5) {
        std::fprintf(stderr, "harbourmedia: no harbour catalogue in %s\n", argv[1]);
        return 1;
    }
    QDir(data).mkpath(QStringLiteral("anim2021"));
    // The general films; the own films of Antwerp, the catalogue's third harbour, which shows its own only now
    // and then, and of Singapore, which always does.
    if (!write_film(data, QStringLiteral("harbf0.avi"), 0) || !write_film(data, QStringLiteral("harbf0b.avi"), 1))
        return 1;
    int variant = 1;
    for (const town& t : towns)
        if (t.name == QLatin1String("Antwerp") || t.name == QLatin1String("Singapore"))
            if (!write_film(data, QStringLiteral("harbf%1.avi").arg(t.index + 1), 1 + variant++ % 2))
                return 1;
    QDir(data).mkpath(QStringLiteral("harbors/image2"));
    int rank = 0;
    for (const town& t : busiest(towns)) {
        const int number = t.index + 1;
        const QString sound = data + QStringLiteral("/anim2021/harbs%1.wav").arg(number);
        if (!write_harbour_sound(sound, number)) {
            std::fprintf(stderr, "harbourmedia: cannot write %s\n", qPrintable(sound));
            return 1;
        }
        // One to three photographs, so that every count is among them.
        const int count = 1 + rank++ % 3;
        for (int l = 0; l < count; ++l) {
            const QString path = data + QStringLiteral("/harbors/image2/harbi%1%2.jpg").arg(number).arg(QChar('a' + l));
            if (!harbour_photo(data, t, l).save(path, "JPG", PHOTO_QUALITY)) {
                std::fprintf(stderr, "harbourmedia: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}

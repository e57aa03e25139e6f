// Patterned FLC animations for the tests.
#include "flic_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace flic_files {

namespace {

// Red equals the index, so no two entries share a colour and a wrong palette index always shows as
// a wrong pixel. Entry 10, for example, is (10, 245, 70).
flc::palette test_palette() {
    flc::palette p{};
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = uint8_t(i);
        p[3 * i + 1] = uint8_t(255 - i);
        p[3 * i + 2] = uint8_t((i * 7) & 0xFF);
    }
    return p;
}

flc::animation without_frames(int width, int height, int speed_ms) {
    flc::animation a;
    a.width = width;
    a.height = height;
    a.speed_ms = speed_ms;
    a.colours = test_palette();
    return a;
}

} // namespace

flc::animation patterned(int width, int height, int frames, int speed_ms) {
    flc::animation a = without_frames(width, height, speed_ms);
    flc::picture first(size_t(width) * size_t(height));
    // The left half depends on y alone and gives runs of one value; the right half changes from
    // pixel to pixel and gives literals.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            first[size_t(y) * size_t(width) + size_t(x)] =
                uint8_t(x < width / 2 ? (y % 5) * 40 : (x * 13 + y * 29 + x * y) & 0xFF);
    a.frames.push_back(first);
    for (int f = 1; f < frames; ++f) {
        flc::picture next = a.frames.back();
        if (f % 3 != 2) { // every third frame repeats the one before
            // The changed stretch moves with the frame: at width 40, frame 3 starts at column 21
            // and is cut off at the right edge. Odd frames touch odd rows, even frames even rows.
            const int left = (f * 7) % width;
            for (int y = f % 2; y < height; y += 2)
                for (int x = left; x < std::min(width, left + 20); ++x)
                    next[size_t(y) * size_t(width) + size_t(x)] = uint8_t(x < left + 10 ? 200 + f : x * f);
            // In a picture 300 wide and 6 high, frame 1 changes columns 7 to 26 of the last row
            // and then column 299, leaving 272 unchanged pixels between them.
            next[size_t(height - 1) * size_t(width) + size_t(width - 1)] = uint8_t(f); // far from the rest
        }
        a.frames.push_back(next);
    }
    return a;
}

flc::animation plain_frames(int width, int height, int frames, int speed_ms) {
    flc::animation a = without_frames(width, height, speed_ms);
    for (int f = 0; f < frames; ++f)
        a.frames.emplace_back(size_t(width) * size_t(height), uint8_t(f + 1));
    return a;
}

// Both lookups use at(), so a frame or pixel outside the animation throws instead of giving a
// stray colour.
QRgb colour_at(const flc::animation& a, int frame, int x, int y) {
    const uint8_t i = a.frames.at(size_t(frame)).at(size_t(y) * size_t(a.width) + size_t(x));
    return qRgb(a.colours[3 * i], a.colours[3 * i + 1], a.colours[3 * i + 2]);
}

// The folder must exist already. If the file can't be opened, the path is returned all the same
// and the reader finds out. The QFile closes on return, so the bytes are written out before a
// caller opens the path.
QString save(const QTemporaryDir& dir, const QString& name, const std::vector<uint8_t>& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

} // namespace flic_files
